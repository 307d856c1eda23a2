#!/bin/bash
# The real game on a virtual X display: a refused start holds nothing while
# its message box shows. A start refused for its data folder (a link) leaves
# its runtime folder empty, and a good start from that runtime folder plays
# meanwhile; a start refused because another copy on another runtime folder
# holds the data folder names that copy's process id, and once that copy has
# ended, a new one plays on the data folder while the box still shows.
# usage: xvfb_refused_box_test.sh PLOMVER_BINARY GAME_FOLDER
set -u
BIN=$1
GAME=$2
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null || ! command -v xwininfo >/dev/null; then
    echo "xvfb-run, xdotool and xwininfo are needed"; exit 1
fi
T=$(mktemp -d /tmp/plomver_xvfb_box.XXXXXX)
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/home" "$T/rt1" "$T/rt2" "$T/real"
chmod 700 "$T/rt1" "$T/rt2"
ln -s "$T/real" "$T/linked"
HERE=$(cd "$(dirname "$0")" && pwd)
export HOME=$T/home SDL_AUDIODRIVER=dummy BIN GAME T HERE
unset XDG_DATA_HOME PLOMVER_DATA_DIR SDL_VIDEODRIVER

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
    PIDS=""
    trap "for p in \$PIDS; do kill -KILL \$p 2>/dev/null; done" EXIT
    fail() { echo "FAIL: $1"; for f in "$T"/*.err; do echo "== $f"; cat "$f"; done; exit 1; }
    . "$HERE/game_processes.sh"
    # box PID: waits for a message box (a "Plomver Ruzo" window smaller than
    # the screen, which the game window fills) while PID runs; its id in $BOX.
    box() {
        local end=$((SECONDS + 60))
        BOX=""
        while [ $SECONDS -lt $end ] && kill -0 "$1" 2>/dev/null; do
            for id in $(xwininfo -root -tree | grep -F "\"Plomver Ruzo\"" | grep -v " 1024x768+" | awk "{print \$1}"); do
                xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && BOX=$id && return 0
            done
            sleep 0.1
        done
        grep -q "could not be shown in a box" "$T"/*.err && fail "this X server cannot draw the message box"
        fail "no message box"
    }
    ended() {  # PID CODE: the process ends with CODE once its box is closed
        xdotool key --window "$BOX" Return 2>/dev/null
        local end=$((SECONDS + 30))
        while [ $SECONDS -lt $end ] && kill -0 "$1" 2>/dev/null; do sleep 0.1; done
        kill -0 "$1" 2>/dev/null && kill -KILL "$1"
        wait "$1"
        local got=$?
        [ $got -eq "$2" ] || fail "a refused start exits $got, not $2"
    }

    # Refused for its data folder: nothing held while the box shows.
    start refused "$T/rt1" "$T/linked"
    REFUSED=$STARTED
    box $REFUSED
    grep -q "the data folder $T/linked" "$T/refused.err" || fail "the refused start does not say why"
    [ -z "$(ls -A "$T/rt1")" ] || fail "the refused start holds a file in its runtime folder"
    start good "$T/rt1" "$T/data"
    GOOD=$STARTED
    holding $GOOD "$T/data" || fail "a good start does not play while a refused one shows its box"
    ended $REFUSED 1
    [ -z "$(ls -A "$T/real")" ] || fail "the refused start left a file in the linked folder"

    # In use from another runtime folder: the box names the holder, and the
    # refused copy holds nothing while it shows.
    start inuse "$T/rt2" "$T/data"
    INUSE=$STARTED
    box $INUSE
    grep -qF "the data folder $T/data is in use by another copy of the game (process $GOOD)" "$T/inuse.err" ||
        fail "the refusal does not say the data folder is in use"
    [ -z "$(ls -A "$T/rt2")" ] || fail "the refused start holds a file in its runtime folder"
    kill -TERM $GOOD
    wait $GOOD
    start next "$T/rt1" "$T/data"
    NEXT=$STARTED
    holding $NEXT "$T/data" || fail "the data folder does not play while a refused start shows its box"
    ended $INUSE 1
    kill -TERM $NEXT
    wait $NEXT
    echo "xvfb refused box test passed"
'
