#!/bin/sh
# A fresh copy of the tree (the files git tracks, as they stand) configures
# the way ./play configures it whatever test packages this machine holds:
# each package that tests/ or bench/ ask for REQUIRED and the game does not
# is hidden from CMake in turn (find_package through
# CMAKE_DISABLE_FIND_PACKAGE_<NAME>, pkg-config modules through a pkg-config
# that answers "not found" for them), and so are the mixes where one of the
# two is there without the other. The configure then succeeds, leaves the
# tests or benchmarks out with one line naming what is missing, and the game
# builds where GoogleTest and Google Benchmark are there but giflib and
# pixman are not. With -DPLOMVER_REQUIRE_TEST_PACKAGES=ON (./test) a hidden
# package stops the configure, for that configure only. That build is made
# for a games/ bindir, as Debian lays games out, and what it installs passes
# install_test.sh (on the content folder given, which is not made anew).
# The list of packages is read from tests/ and bench/, so a REQUIRED added
# there that the top level does not probe turns this test red.
# usage: fresh_tree_test.sh SOURCE_DIR CMAKE CONTENT_FOLDER
# (KEEP=1 keeps the temporary folder)
set -u
SRC=$1
CMAKE_BIN=$2
GAME=$3
T=$(mktemp -d /tmp/plomver_fresh_tree.XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
fail() { echo "FAIL: $1"; exit 1; }
JOBS=${PLOMVER_FRESH_TREE_JOBS:-4}
# An unpacked source tarball has no git to ask what is tracked.
git -C "$SRC" rev-parse --is-inside-work-tree > /dev/null 2>&1 || { echo "skipped: $SRC is no git work tree"; exit 77; }

mkdir -p "$T/tree" "$T/bin"
(cd "$SRC" && git ls-files -z | tar --null -T - --ignore-failed-read -cf -) | tar -xf - -C "$T/tree" ||
    fail "the tracked files could not be copied"

# The REQUIRED calls of a set of CMake files, a call per line, whatever its
# line breaks: "find_package NAME" or "pkg-config MODULE".
required() {
    for f in "$@"; do tr '\n' ' ' < "$f"; echo; done |
        grep -oE '(find_package|pkg_check_modules)\([^)]*\bREQUIRED\b[^)]*\)' |
        sed -E 's/[()]/ /g' | while read -r call first rest; do
            if [ "$call" = find_package ]; then
                echo "find_package $first"
            else
                # pkg_check_modules(PREFIX [options] MODULE...)
                for word in $rest; do
                    case $word in
                        REQUIRED | QUIET | IMPORTED_TARGET | GLOBAL | NO_CMAKE_PATH | NO_CMAKE_ENVIRONMENT_PATH) ;;
                        *) echo "pkg-config ${word%%[<>=]*}" ;;
                    esac
                done
            fi
        done | sort -u
}
cd "$T/tree" || fail "no copy"
required $(find tests bench -name CMakeLists.txt -o -name '*.cmake') > "$T/tests_need"
required CMakeLists.txt $(find cmake src tools -name CMakeLists.txt -o -name '*.cmake') > "$T/game_needs"
comm -23 "$T/tests_need" "$T/game_needs" > "$T/test_only"
grep -q "^find_package GIF$" "$T/test_only" && grep -q "^pkg-config pixman-1$" "$T/test_only" &&
    grep -q "^find_package GTest$" "$T/test_only" && grep -q "^find_package benchmark$" "$T/test_only" ||
    { cat "$T/test_only"; fail "the scan of tests/ and bench/ misses packages they are known to need"; }

REAL_PKG_CONFIG=$(command -v pkg-config) || fail "no pkg-config"
cat > "$T/bin/pkg-config" <<EOF
#!/bin/sh
# pkg-config, with the modules of HIDDEN_MODULES not found.
for arg in "\$@"; do
    for hidden in \$HIDDEN_MODULES; do
        case \$arg in "\$hidden" | "\$hidden"[\<\>=]*) exit 1 ;; esac
    done
done
exec "$REAL_PKG_CONFIG" "\$@"
EOF
chmod +x "$T/bin/pkg-config"

# configure_hiding NAME "find_package A|pkg-config B ..." [cmake options]:
# configures the copy into $T/NAME with those hidden; its status.
configure_hiding() {
    folder=$1; hide=$2; shift 2
    defs=""; modules=""
    set -f
    for item in $(echo "$hide" | tr '|' ' '); do
        case $item in
            find_package:*) defs="$defs -DCMAKE_DISABLE_FIND_PACKAGE_${item#find_package:}=ON" ;;
            pkg-config:*) modules="$modules ${item#pkg-config:}" ;;
        esac
    done
    set +f
    # shellcheck disable=SC2086 # defs is a list of options
    HIDDEN_MODULES=$modules PATH="$T/bin:$PATH" cmake -S "$T/tree" -B "$T/$folder" -DCMAKE_BUILD_TYPE=Release \
        -DPKG_CONFIG_EXECUTABLE="$T/bin/pkg-config" $defs "$@" > "$T/$folder.out" 2> "$T/$folder.err"
}
# has_tests NAME / has_bench NAME: whether that configure added them.
has_tests() { [ -f "$T/$1/tests/CTestTestfile.cmake" ]; }
has_bench() { [ -f "$T/$1/bench/Makefile" ] || [ -f "$T/$1/bench/cmake_install.cmake" ]; }
configured() {  # configured NAME WHAT: the configure succeeded, left out what was missing, and said so
    [ -f "$T/$1/Makefile" ] || { cat "$T/$1.err"; fail "$2: the configure failed"; }
    [ "$(grep -c "Left out for want of" "$T/$1.out")" = 1 ] ||
        { cat "$T/$1.out"; fail "$2: no one line names what is missing"; }
    grep "Left out for want of" "$T/$1.out" | grep -q "scripts/deps --tests" ||
        fail "$2: the line does not say what installs the packages"
}

# Nothing hidden: this machine has every package (./test installed them), so
# the tests and the benchmarks are there.
configure_hiding all "" || { cat "$T/all.err"; fail "the plain configure failed"; }
has_tests all && has_bench all || fail "with every package there the tests or benchmarks are left out"
grep -q "Left out for want of" "$T/all.out" && fail "a line says a package is missing where none is"

# Each test-only package hidden alone.
n=0
while read -r how name; do
    n=$((n + 1))
    configure_hiding "one$n" "$how:$name"
    configured "one$n" "$name hidden"
done < "$T/test_only"

# The mixes: GoogleTest there without giflib; Google Benchmark alone; the
# tests off with Google Benchmark there and giflib not.
configure_hiding gtest_no_gif "find_package:GIF"
configured gtest_no_gif "GoogleTest without giflib"
has_tests gtest_no_gif && fail "the tests were added without giflib"
configure_hiding bench_alone "find_package:GTest|find_package:GIF|pkg-config:pixman-1"
configured bench_alone "Google Benchmark alone"
has_bench bench_alone && fail "the benchmarks were added without giflib and pixman"
configure_hiding tests_off "find_package:GIF" -DPLOMVER_TESTS=OFF
configured tests_off "-DPLOMVER_TESTS=OFF, Google Benchmark without giflib"

# ./test's configure stops on a missing package and says which; the same
# build folder configured again plainly (./play's) goes on without it.
configure_hiding required "find_package:GIF" -DPLOMVER_REQUIRE_TEST_PACKAGES=ON &&
    fail "a missing package did not stop the configure that requires the tests' packages"
grep -q "libgif-dev" "$T/required.err" || { cat "$T/required.err"; fail "the stop does not name libgif-dev"; }
configure_hiding required "find_package:GIF"
configured required "a plain configure after the one that required the tests' packages"

# The game builds where GoogleTest and Google Benchmark are there and giflib
# and pixman are not; laid out for games/, it installs there.
configure_hiding game "find_package:GIF|pkg-config:pixman-1" -DCMAKE_INSTALL_BINDIR=games \
    -DPLOMVER_CONTENT_DIR="$GAME"
configured game "giflib and pixman hidden"
cmake --build "$T/game" -j"$JOBS" --target plomver plomver-installed icons > "$T/game.build" 2>&1 ||
    { tail -30 "$T/game.build"; fail "the game does not build without giflib and pixman"; }
[ -x "$T/game/plomver" ] || fail "no game was built"
bash "$T/tree/tests/tools/install_test.sh" "$CMAKE_BIN" "$T/game" "$T/tree" "$GAME" > "$T/install.out" 2>&1
code=$?
case $code in
    0) ;;
    77) echo "note: the install of the games/ layout was not tried: $(tail -1 "$T/install.out")" ;;
    *) cat "$T/install.out"; fail "the games/ layout does not install as a package should" ;;
esac
echo "fresh tree test passed"
