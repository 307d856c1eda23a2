#!/bin/sh
# ./play says what it does, builds only the game, its content and what the
# install installs, leaves the build folder's cache as ./test needs it, and
# starts the game with the arguments it got.
# The script runs in a copy of the tree's root with cmake, the package step
# and the game replaced by recorders.
# usage: play_script_test.sh SOURCE_DIR
set -u
SRC=$1
T=$(mktemp -d /tmp/plomver_play_script.XXXXXX)
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/root/scripts" "$T/bin" "$T/root/build"
cp "$SRC/play" "$T/root/play"
printf '#!/bin/sh\necho deps >> "%s/log"\n' "$T" > "$T/root/scripts/deps"
# The configure names test packages it found missing, among its other lines.
printf '#!/bin/sh\necho "cmake $*" >> "%s/log"\n[ "$1" = -S ] || exit 0\necho "-- Configuring done"\necho "-- Left out for want of libgif-dev: the tests (./test, or scripts/deps --tests, installs them)"\n' "$T" > "$T/bin/cmake"
printf '#!/bin/sh\necho "game in $(pwd): $*" >> "%s/log"\n' "$T" > "$T/root/build/plomver"
chmod +x "$T/root/play" "$T/root/scripts/deps" "$T/bin/cmake" "$T/root/build/plomver"
(cd / && PATH="$T/bin:$PATH" "$T/root/play" --data-dir /some/where >> "$T/log") ||
    { echo "./play failed"; cat "$T/log"; exit 1; }
fail() { echo "$1"; cat "$T/log"; exit 1; }
[ "$(head -1 "$T/log")" = deps ] || fail "the packages were not installed first"
sed -n 2p "$T/log" | grep -q "^./play: building the game and its content (about [0-9]* minutes\? the first time)" ||
    fail "./play does not say what it does before it builds"
builds=$(grep '^cmake --build' "$T/log")
[ -n "$builds" ] || fail "nothing was built"
echo "$builds" | grep -v -q -- '--target' && fail "a build without --target builds every test"
echo "$builds" | grep -q -- '--target plomver installable$' ||
    fail "the game, its content and what the install installs are not what is built"
grep '^cmake ' "$T/log" | grep -q -i 'PLOMVER_TESTS\|PLOMVER_BENCH' && fail "the build folder's cache was changed"
grep -q "^game in .*: --data-dir /some/where$" "$T/log" || fail "the game was not started with the arguments given"
grep -q "^./play: Left out for want of libgif-dev: the tests" "$T/log" || fail "./play does not say which tests were left out"
grep -q "Configuring done" "$T/log" && fail "./play shows the configure's other lines"
echo "play script test passed"
