#!/bin/bash
# The real game on a virtual X display: a start it refuses (no content) says
# why in a message box as well as on stderr and exits 1 once the box is
# closed; it starts and shows its window, takes a click, a second copy exits 0
# and the first raises its window, and SIGTERM ends it through the normal
# shutdown with exit code 0.
# usage: xvfb_game_test.sh PLOMVER_BINARY GAME_FOLDER
set -u
BIN=$1
GAME=$2
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "xvfb-run and xdotool are needed"; exit 1
fi
RT=$(mktemp -d /tmp/plomver_xvfb_rt.XXXXXX)
WORK=$(mktemp -d /tmp/plomver_xvfb_game.XXXXXX)
trap 'rm -rf "$RT" "$WORK"' EXIT
chmod 700 "$RT"
mkdir -p "$WORK/game" "$WORK/data"  # the content, and the player's data folder apart from it
cp -r "$GAME"/. "$WORK/game"/
export XDG_RUNTIME_DIR=$RT SDL_AUDIODRIVER=dummy BIN WORK

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
    cd "$WORK"
    "$BIN" --data-dir "$WORK/data" --content "$WORK/missing" 2>"$WORK/refused.err" &
    REFUSED=$!
    END=$((SECONDS + 60))
    while [ $SECONDS -lt $END ]; do
        # (Its name is UTF-8 only, which xdotool does not read.)
        BOX=$(xwininfo -root -tree | grep -F "\"Plomver Ruzo\"" | awk "{print \$1}" | head -1)
        [ -n "$BOX" ] && break
        kill -0 $REFUSED 2>/dev/null || break
        sleep 0.1
    done
    grep -q "content folder $WORK/missing (given with --content) is missing" "$WORK/refused.err" ||
        { echo "the refusal is not on stderr"; cat "$WORK/refused.err"; kill -9 $REFUSED; exit 1; }
    if [ -n "$BOX" ]; then
        xdotool key --window "$BOX" Return
    elif grep -q "could not be shown in a box" "$WORK/refused.err"; then
        # SDL draws its box with the X core fonts (Debian package xfonts-base).
        echo "note: the message box was tried, but this X server cannot draw it"
    else
        echo "a refused start showed no message box"; cat "$WORK/refused.err"; kill -9 $REFUSED; exit 1
    fi
    END=$((SECONDS + 30))
    while [ $SECONDS -lt $END ]; do kill -0 $REFUSED 2>/dev/null || break; sleep 0.1; done
    kill -0 $REFUSED 2>/dev/null && { echo "the message box did not close"; kill -9 $REFUSED; exit 1; }
    wait $REFUSED; CODE=$?
    [ $CODE -eq 1 ] || { echo "a refused start exited $CODE"; exit 1; }
    "$BIN" --data-dir "$WORK/data" --content "$WORK/game" 2>"$WORK/first.err" &
    FIRST=$!
    # Waits are by the clock, long enough for a busy machine.
    END=$((SECONDS + 60))
    while [ $SECONDS -lt $END ]; do
        WID=$(xdotool search --name "Plomver Ruzo" 2>/dev/null | head -1)
        [ -n "$WID" ] && break
        kill -0 $FIRST 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$WID" ] || { echo "no window"; kill -9 $FIRST; exit 1; }
    sleep 0.5
    xdotool mousemove 320 240 click 1
    sleep 0.3
    kill -0 $FIRST || { echo "the game ended after a click"; cat "$WORK/first.err"; exit 1; }
    timeout 60 "$BIN" --data-dir "$WORK/data" --content "$WORK/game"; SECOND=$?
    [ $SECOND -eq 0 ] || { echo "second copy exited $SECOND"; kill -9 $FIRST; exit 1; }
    END=$((SECONDS + 30))
    while [ $SECONDS -lt $END ]; do grep -q "raising" "$WORK/first.err" && break; sleep 0.1; done
    grep -q "raising" "$WORK/first.err" || { echo "the first copy got no raise"; kill -9 $FIRST; exit 1; }
    kill -TERM $FIRST
    END=$((SECONDS + 30))
    while [ $SECONDS -lt $END ]; do kill -0 $FIRST 2>/dev/null || break; sleep 0.1; done
    kill -0 $FIRST 2>/dev/null && { echo "SIGTERM did not end the game"; kill -9 $FIRST; exit 1; }
    wait $FIRST; CODE=$?
    [ $CODE -eq 0 ] || { echo "the game exited $CODE after SIGTERM"; cat "$WORK/first.err"; exit 1; }
    echo "xvfb game test passed"
'
