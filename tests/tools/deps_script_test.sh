#!/bin/sh
# scripts/deps installs only what the game needs to build and run, and with
# --tests also what the tests need; it waits for another package manager's
# lock instead of failing at once; a user without sudo is told what is
# missing and the command to run as root. Runs the script with dpkg-query
# answering "not installed" for every package and apt-get, sudo and id
# replaced by recorders.
# usage: deps_script_test.sh SOURCE_DIR
set -u
SRC=$1
T=$(mktemp -d /tmp/plomver_deps_script.XXXXXX)
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/bin"
printf '#!/bin/sh\nexit 1\n' > "$T/bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get $*" >> "%s/log"\n' "$T" > "$T/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' > "$T/bin/sudo"
printf '#!/bin/sh\necho 1000\n' > "$T/bin/id"
chmod +x "$T/bin/"*
fail() { echo "FAIL: $1"; cat "$T/log"; exit 1; }

# The packages only ./test needs.
TEST_ONLY="clang libgtest-dev libbenchmark-dev libgif-dev libpixman-1-dev xvfb xdotool openbox wmctrl stress-ng strace appstream"
# What the game's build and the content generator cannot do without.
GAME="cmake g++ libsdl2-dev libsdl2-mixer-dev zlib1g-dev libjpeg62-turbo-dev libcairo2-dev libfreetype-dev fonts-dejavu-core fonts-tlwg-loma-otf xfonts-base"

for mode in game tests; do
    : > "$T/log"
    arg=""; [ $mode = tests ] && arg=--tests
    PATH="$T/bin:$PATH" sh "$SRC/scripts/deps" $arg > /dev/null || fail "scripts/deps $arg failed"
    install=$(grep ' install ' "$T/log" | head -1)
    [ -n "$install" ] || fail "scripts/deps $arg installed nothing"
    grep '^apt-get' "$T/log" | grep -v -q -- '-o DPkg::Lock::Timeout=[1-9]' &&
        fail "an apt-get call of scripts/deps $arg does not wait for the package lock"
    for p in $GAME; do
        echo " $install " | grep -q " $p " || fail "scripts/deps $arg does not install $p"
    done
    for p in $TEST_ONLY; do
        if [ $mode = game ]; then
            echo " $install " | grep -q " $p " && fail "scripts/deps installs $p, which only the tests need"
        else
            echo " $install " | grep -q " $p " || fail "scripts/deps --tests does not install $p"
        fi
    done
done
# A user on a system without sudo: nothing is run, the missing packages and
# the one command for root are named, and the exit code is 1.
mkdir -p "$T/nosudo"
for tool in dpkg-query apt-get id; do ln -s "$T/bin/$tool" "$T/nosudo/$tool"; done
ln -s "$(command -v grep)" "$T/nosudo/grep"
: > "$T/log"
PATH="$T/nosudo" /bin/sh "$SRC/scripts/deps" > "$T/out" 2> "$T/err"
code=$?
[ $code = 1 ] || { cat "$T/out" "$T/err"; fail "scripts/deps without sudo exits $code, not 1"; }
[ -s "$T/log" ] && fail "scripts/deps without sudo ran apt-get"
command=$(grep -E '^ *apt-get install ' "$T/err")
[ "$(echo "$command" | grep -c .)" = 1 ] || { cat "$T/err"; fail "scripts/deps without sudo names no one command to run"; }
for p in $GAME; do
    echo " $command " | grep -q " $p " || { cat "$T/err"; fail "the command for root does not install $p"; }
done
grep -q "root" "$T/err" || { cat "$T/err"; fail "scripts/deps without sudo does not say the command is for root"; }
echo "deps script test passed"
