#!/bin/bash
# The real game on a virtual X display: it starts and shows its window, takes
# a click, a second copy exits 0 and the first raises its window, and SIGTERM
# ends it through the normal shutdown with exit code 0.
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
cp -r "$GAME"/. "$WORK"/
export XDG_RUNTIME_DIR=$RT SDL_AUDIODRIVER=dummy BIN WORK

xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
    cd "$WORK"
    "$BIN" --data-dir "$WORK" --content "$WORK" 2>"$WORK/first.err" &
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
    timeout 60 "$BIN" --data-dir "$WORK" --content "$WORK"; SECOND=$?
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
