#!/bin/bash
# The real game (SDL's dummy drivers, no display) finds the player's data
# folder from the environment, makes it private, moves in the saves an older
# build left in its own content folder (and logs it) without following a
# link, and refuses a data folder that is a link, however it is spelt.
# usage: game_data_folder_test.sh PLOMVER_BINARY GAME_FOLDER OLD_BUILD_BINARY OLD_BUILD_GAME_FOLDER
# OLD_BUILD_BINARY is the game built with OLD_BUILD_GAME_FOLDER as its own
# content folder, which this test makes anew.
set -u
BIN=$1
GAME=$2
OLD_BIN=$3
OLD=$4
T=$(mktemp -d /tmp/plomver_data_folder.XXXXXX)
trap 'rm -rf "$T" "$OLD"' EXIT
mkdir -p "$T/home" "$T/rt" "$T/outside"
chmod 700 "$T/rt"
export XDG_RUNTIME_DIR=$T/rt SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME PLOMVER_DATA_DIR
fail() { echo "$1"; cat "$T/err" 2>/dev/null; exit 1; }

# The build's content as an older build left it: the player's saves beside
# the pictures.
rm -rf "$OLD"
mkdir -p "$(dirname "$OLD")"
cp -r "$GAME" "$OLD"
mkdir -p "$OLD/profile/Ann" "$OLD/Log"
printf '\003\000\000\000Ann' > "$OLD/profile/nplay.dat"
printf '\001\000\000\000' > "$OLD/Sound.dat"
echo "not the game's" > "$T/outside/keep.RP"
ln -s "$T/outside" "$OLD/Replay"
cp -r "$GAME" "$T/old"

# Runs the game until the check READY holds (at most a minute by the clock,
# with room for a busy machine); it must still be running then, and is
# stopped. usage: run READY PROGRAM ARGUMENTS...
run() {
    local ready=$1
    shift
    "$@" 2>"$T/err" &
    local pid=$! end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ] && kill -0 $pid 2>/dev/null && ! $ready; do sleep 0.1; done
    kill -TERM $pid 2>/dev/null || fail "the game ended by itself ($*)"
    wait $pid
}

DATA=$T/home/.local/share/plomver-ruzo
moved() { [ -d "$DATA/profile/Ann" ] && [ -e "$DATA/Sound.dat" ] && grep -qs "Old save profile moved" "$DATA"/Log/*.txt; }
HOME=$T/home run moved "$OLD_BIN"
[ -d "$DATA/profile/Ann" ] || fail "the old profile was not moved"
[ "$(od -An -tx1 "$DATA/Sound.dat" | tr -d ' \n')" = "01000000" ] || fail "Sound.dat was not moved whole"
[ ! -e "$OLD/profile" ] && [ ! -e "$OLD/Sound.dat" ] || fail "the old saves are still beside the content"
grep -q "Old save profile moved" "$DATA"/Log/*.txt || fail "the move was not logged"
[ -L "$OLD/Replay" ] && [ ! -e "$DATA/Replay" ] || fail "a link among the old saves was followed"
[ "$(cat "$T/outside/keep.RP")" = "not the game's" ] || fail "the link's target changed"
for d in "$T/home/.local" "$T/home/.local/share" "$DATA"; do
    [ "$(stat -c %a "$d")" = 700 ] || fail "$d is not private"
done

# XDG_DATA_HOME names the folder where it is absolute.
xdg_made() { [ -d "$T/xdg/plomver-ruzo" ]; }
HOME=$T/home XDG_DATA_HOME=$T/xdg run xdg_made "$BIN" --content "$T/old"
[ -d "$T/xdg/plomver-ruzo" ] || fail "XDG_DATA_HOME was not used"
home_made() { [ -d "$T/home2/.local/share/plomver-ruzo" ]; }
HOME=$T/home2 XDG_DATA_HOME=relative run home_made "$BIN" --content "$T/old"
[ -d "$T/home2/.local/share/plomver-ruzo" ] && [ ! -e relative ] || fail "a relative XDG_DATA_HOME was used"

# A data folder that is a link is refused with a message, however it is spelt
# (going up with ".." out of a folder the link leads to names the link's own).
mkdir -p "$T/target/real"
ln -s "$T/target" "$T/linked"
for spelt in "$T/linked" "$T/linked/" "$T/linked/." "$T/linked//" "$T/linked/real/.." "$T/linked/real/../"; do
    HOME=$T/home timeout 10 "$BIN" --data-dir "$spelt" --content "$T/old" 2>"$T/err"
    CODE=$?
    [ $CODE -eq 1 ] || fail "the linked data folder $spelt gave exit code $CODE"
    grep -q "symbolic link" "$T/err" || fail "no message says why ($spelt)"
done
[ "$(ls -A "$T/target")" = real ] && [ -z "$(ls -A "$T/target/real")" ] || fail "the game wrote through the link"
# A ".." before any link names what it says.
mkdir -p "$T/up/below"
up_made() { [ -d "$T/up/saves" ]; }
(cd "$T/up/below" && HOME=$T/home run up_made "$BIN" --data-dir ../saves --content "$T/old")
[ -d "$T/up/saves" ] || fail "the data folder ../saves was not made"
echo "game data folder test passed"
