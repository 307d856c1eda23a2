#!/bin/bash
# One game per data folder, with real games (SDL's dummy drivers, no
# display). A second copy on the data folder of a running one never plays
# beside it: from the same runtime folder it raises the first, says so on
# stderr and exits 0; from another runtime folder, or with XDG_RUNTIME_DIR
# unset, it says the folder is in use by the first (its process id) and
# exits 1, leaving nothing in its runtime folder. Games on other data folders
# play side by side, and a raise reaches only the copy of its data folder. A
# start refused for its data folder, or on one that cannot be locked, leaves
# no file and holds nothing; once the first has ended, its data folder plays
# again.
# usage: game_second_copy_test.sh PLOMVER_BINARY GAME_FOLDER
set -u
BIN=$1
GAME=$2
T=$(mktemp -d /tmp/plomver_second_copy.XXXXXX)
PIDS=""
trap 'for p in $PIDS; do kill -KILL $p 2>/dev/null; done; rm -rf "$T"' EXIT
mkdir -p "$T/home" "$T/rt1" "$T/rt2" "$T/rt3"
chmod 700 "$T/rt1" "$T/rt2" "$T/rt3"
export HOME=$T/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME PLOMVER_DATA_DIR
fail() { echo "FAIL: $1"; for f in "$T"/*.err; do echo "== $f"; cat "$f"; done; exit 1; }

# sockets RUNTIME: how many raise sockets the runtime folder holds.
sockets() { find "$1" -maxdepth 1 -type s -name 'KorvaneClassGame.*.sock' | wc -l; }
# start NAME RUNTIME DATA and holding PID DATA.
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/game_processes.sh"
# second CODE NAME RUNTIME DATA: a second start exits CODE within 30 s.
second() {
    local code=$1 name=$2
    start "$name" "$3" "$4"
    local end=$((SECONDS + 30))
    while [ $SECONDS -lt $end ] && kill -0 $STARTED 2>/dev/null; do sleep 0.1; done
    kill -0 $STARTED 2>/dev/null && fail "$name still runs beside the first"
    wait $STARTED
    local got=$?
    [ $got -eq "$code" ] || fail "$name exits $got, not $code"
}
raises() { grep -c "another copy was started" "$T/$1.err"; }

start first "$T/rt1" "$T/data"
FIRST=$STARTED
holding $FIRST "$T/data" || fail "the first copy does not hold its data folder"
end=$((SECONDS + 30))
while [ $SECONDS -lt $end ] && [ "$(sockets "$T/rt1")" != 1 ]; do sleep 0.1; done
[ "$(sockets "$T/rt1")" = 1 ] || fail "the first copy does not listen in its runtime folder"

# From the same runtime folder: raised, said, exit 0.
second 0 same "$T/rt1" "$T/data"
grep -q "^plomver: the game already runs on the data folder $T/data (process $FIRST); it was asked to come forward$" \
    "$T/same.err" || fail "the raising copy does not say so"
end=$((SECONDS + 30))
while [ $SECONDS -lt $end ] && [ "$(raises first)" != 1 ]; do sleep 0.1; done
[ "$(raises first)" = 1 ] || fail "the first copy was not raised"

# From another runtime folder, or without one: refused with the first's id.
second 1 other "$T/rt2" "$T/data"
second 1 unset "" "$T/data"
for name in other unset; do
    grep -qF "the data folder $T/data is in use by another copy of the game (process $FIRST)" "$T/$name.err" ||
        fail "the $name start does not say the data folder is in use"
done
[ -z "$(ls -A "$T/rt2")" ] || fail "a refused start left a file in its runtime folder"

# Another data folder plays beside it, in the same runtime folder, and a
# second copy on that one raises that one only.
start beside "$T/rt1" "$T/data2"
BESIDE=$STARTED
holding $BESIDE "$T/data2" || fail "a game on another data folder does not play"
second 0 beside2 "$T/rt1" "$T/data2"
end=$((SECONDS + 30))
while [ $SECONDS -lt $end ] && [ "$(raises beside)" != 1 ]; do sleep 0.1; done
[ "$(raises beside)" = 1 ] || fail "the copy on the other data folder was not raised"
second 0 same2 "$T/rt1" "$T/data"
end=$((SECONDS + 30))
while [ $SECONDS -lt $end ] && [ "$(raises first)" != 2 ]; do sleep 0.1; done
[ "$(raises first)" = 2 ] || fail "the first copy was not raised beside the other"
sleep 0.5
[ "$(raises beside)" = 1 ] || fail "a raise for the first data folder reached the other copy"
kill -0 $FIRST 2>/dev/null || fail "the first copy ended"

# A start refused for its data folder (a link) leaves nothing and holds
# nothing: a good start from the same runtime folder plays right after.
mkdir -p "$T/real"
ln -s "$T/real" "$T/linked"
second 1 refused "$T/rt3" "$T/linked"
grep -q "the data folder $T/linked" "$T/refused.err" || fail "the refused start does not say why"
[ -z "$(ls -A "$T/rt3")" ] || fail "the refused start left a file in its runtime folder"
[ -z "$(ls -A "$T/real")" ] || fail "the refused start left a file in the linked folder"
# A data folder that cannot be locked (its lock file is no file) is refused.
mkdir -p "$T/unlockable/.KorvaneClassGame.lock"
second 1 unlockable "$T/rt3" "$T/unlockable"
grep -q "the data folder $T/unlockable cannot be locked" "$T/unlockable.err" || fail "the unlockable start does not say why"
[ -z "$(ls -A "$T/rt3")" ] || fail "the unlockable start left a file in its runtime folder"
start after "$T/rt3" "$T/data3"
AFTER=$STARTED
holding $AFTER "$T/data3" || fail "a good start after a refused one does not play"
kill -TERM $AFTER $BESIDE
wait $AFTER $BESIDE
[ "$(sockets "$T/rt1")" = 1 ] || fail "the game beside the first left its socket"

# Ended, the first copy lets go: no socket, no id, and its data folder plays again.
kill -TERM $FIRST
wait $FIRST
CODE=$?
[ $CODE -eq 0 ] || fail "the first copy exits $CODE after SIGTERM"
[ "$(sockets "$T/rt1")" = 0 ] || fail "the first copy left its socket"
[ -z "$(cat "$T/data/.KorvaneClassGame.lock")" ] || fail "the ended copy's id stays in the lock file"
start again "$T/rt2" "$T/data"
holding $STARTED "$T/data" || fail "the data folder does not play again after the first ended"
echo "game second copy test passed"
