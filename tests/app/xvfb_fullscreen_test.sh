#!/bin/bash
# The real game full screen on a bare virtual X display (no window manager)
# of the given size: the screen shows the whole 640 x 480 frame at the given
# rectangle, between black bars where it leaves any, covering at least 85 %
# of the screen's height; clicks at the centres of the main menu's Exit
# button and of the dialog's Yes button reach them: the game ends by itself
# with code 0.
# usage: xvfb_fullscreen_test.sh PLOMVER_BINARY GAME_FOLDER [W H PX PY PW PH]
#   (screen size, then the picture's place; default 1280 x 1024, the picture
#   doubled below a 32-row bar)
set -u
BIN=$1
GAME=$2
SW=${3:-1280} SH=${4:-1024} PX=${5:-0} PY=${6:-32} PW=${7:-1280} PH=${8:-960}
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "xvfb-run and xdotool are needed"; exit 1
fi
RT=$(mktemp -d /tmp/plomver_xvfb_rt.XXXXXX)
WORK=$(mktemp -d /tmp/plomver_xvfb_full.XXXXXX)
FB=$(mktemp -d /tmp/plomver_xvfb_fb.XXXXXX)
trap 'rm -rf "$RT" "$WORK" "$FB"' EXIT
chmod 700 "$RT"
mkdir -p "$WORK/game" "$WORK/data"  # the content, and the player's data folder apart from it
cp -r "$GAME"/. "$WORK/game"/
mkdir -p "$WORK/data/profile/Player1"  # a profile: the title goes on to the main menu
HERE=$(cd "$(dirname "$0")" && pwd)
export XDG_RUNTIME_DIR=$RT SDL_AUDIODRIVER=dummy BIN WORK FB SW SH PX PY PW PH HERE

xvfb-run -a -s "-screen 0 ${SW}x${SH}x24 -fbdir $FB -noreset" bash -c '
    SHOT=$FB/Xvfb_screen0
    . "$HERE/xvfb_screen.sh"

    cd "$WORK"
    "$BIN" --data-dir "$WORK/data" --content "$WORK/game" 2>"$WORK/game.err" &
    GAMEPID=$!
    # By the clock, with room for a busy machine.
    END=$((SECONDS + 60))
    while [ $SECONDS -lt $END ]; do
        WID=$(xdotool search --name "Plomver Ruzo" 2>/dev/null | head -1)
        [ -n "$WID" ] && break
        kill -0 $GAMEPID 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$WID" ] || { echo "no window"; cat "$WORK/game.err"; kill -9 $GAMEPID; exit 1; }
    GEOMETRY=$(xwininfo -id "$WID" | grep -E "Width|Height" | tr -s " " | cut -d" " -f3 | tr "\n" " ")
    [ "$GEOMETRY" = "$SW $SH " ] || { echo "the window is $GEOMETRY, not the display"; kill -9 $GAMEPID; exit 1; }
    # Through the loading scene and the title (Enter skips a card after its
    # first second) to the main menu.
    for i in $(seq 320); do
        menu && break
        [ $((i % 5)) -eq 0 ] && xdotool key Return
        sleep 0.25
    done
    menu || { echo "the main menu never showed"; kill -9 $GAMEPID; exit 1; }
    sleep 0.5
    # The whole frame: every corner of the picture and its middle are drawn,
    # the bars above and below stay black.
    for p in "8 8" "631 8" "8 471" "631 471" "320 240"; do
        bright $p || { echo "client pixel $p is not on the screen: $(pixel $(screen $p))"; kill -9 $GAMEPID; exit 1; }
    done
    BARS=""
    [ $PY -gt 0 ] && BARS="$BARS $((SW / 2)),$((PY / 2)) 5,5 $((SW - 6)),$((SH - 6)) $((SW / 2)),$((SH - 1 - PY / 2))"
    [ $PX -gt 0 ] && BARS="$BARS $((PX / 2)),$((SH / 2)) 5,5 $((SW - 6)),$((SH - 6)) $((SW - 1 - PX / 2)),$((SH / 2))"
    for p in $BARS; do
        black ${p/,/ } || { echo "screen pixel $p should be a black bar: $(pixel ${p/,/ })"; kill -9 $GAMEPID; exit 1; }
    done
    # The picture covers at least 85 % of the screen'"'"'s height: the rows from
    # the first to the last with a pixel that is not black in one of three
    # columns, read in one pass over the frame buffer.
    read TOP BOTTOM < <(od -An -v -tu4 -w4 -j $((HEADER + COLOURS * 12)) -N $((SH * LINE)) "$SHOT" |
        awk -v per=$((LINE / 4)) -v w=$SW "
            { i = NR - 1; x = i % per; y = int(i / per) }
            (x == int(w / 4) || x == int(w / 2) || x == int(3 * w / 4)) && \$1 % 16777216 != 0 {
                if (top == \"\") top = y; bottom = y }
            END { print (top == \"\" ? -1 : top), (bottom == \"\" ? -1 : bottom) }")
    [ $((100 * (BOTTOM - TOP + 1))) -ge $((85 * SH)) ] ||
        { echo "the picture covers rows $TOP to $BOTTOM of $SH"; kill -9 $GAMEPID; exit 1; }
    click_until 569 438 dialog || { echo "the click did not reach the Exit button"; kill -9 $GAMEPID; exit 1; }
    click_until 259 276 gone || { echo "the click did not reach the Yes button"; kill -9 $GAMEPID; exit 1; }
    wait $GAMEPID; CODE=$?
    [ $CODE -eq 0 ] || { echo "the game exited $CODE"; cat "$WORK/game.err"; exit 1; }
    echo "xvfb full-screen test passed"
'
