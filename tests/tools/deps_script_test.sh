#!/bin/sh
# scripts/deps installs only what the game needs to build and run, and with
# --tests also what the tests need; it waits for another package manager's
# lock instead of failing at once. Runs the script with dpkg-query answering
# "not installed" for every package and apt-get, sudo and id replaced by
# recorders.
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
TEST_ONLY="clang libgtest-dev libgmock-dev libbenchmark-dev libgif-dev libpixman-1-dev xvfb xdotool openbox wmctrl stress-ng strace appstream"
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
echo "deps script test passed"
