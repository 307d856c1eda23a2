#!/bin/bash
# A second copy of the real game (SDL's dummy drivers, no display) started
# while the first runs raises the first and exits 0 before it touches any
# data folder: it makes none and carries no old saves into one.
# usage: game_second_copy_test.sh PLOMVER_BINARY GAME_FOLDER
set -u
BIN=$1
GAME=$2
T=$(mktemp -d /tmp/plomver_second_copy.XXXXXX)
FIRST=""
trap '[ -n "$FIRST" ] && kill -TERM $FIRST 2>/dev/null; rm -rf "$T"' EXIT
mkdir -p "$T/home" "$T/rt"
chmod 700 "$T/rt"
export HOME=$T/home XDG_RUNTIME_DIR=$T/rt SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME PLOMVER_DATA_DIR
fail() { echo "$1"; cat "$T/err1" "$T/err2" 2>/dev/null; exit 1; }

"$BIN" --data-dir "$T/first" --content "$GAME" 2>"$T/err1" &
FIRST=$!
end=$((SECONDS + 60))
while [ $SECONDS -lt $end ] && kill -0 $FIRST 2>/dev/null && [ ! -S "$T/rt/KorvaneClassGame.sock" ]; do sleep 0.1; done
[ -S "$T/rt/KorvaneClassGame.sock" ] || fail "the first copy holds no lock"

timeout 30 "$BIN" --data-dir "$T/second" --content "$GAME" 2>"$T/err2"
CODE=$?
[ $CODE -eq 0 ] || fail "the second copy gave exit code $CODE"
[ ! -e "$T/second" ] || fail "the second copy made its data folder"
end=$((SECONDS + 30))
while [ $SECONDS -lt $end ] && ! grep -qs "another copy was started" "$T/err1"; do sleep 0.1; done
grep -qs "another copy was started" "$T/err1" || fail "the first copy was not raised"
kill -0 $FIRST 2>/dev/null || fail "the first copy ended"
echo "game second copy test passed"
