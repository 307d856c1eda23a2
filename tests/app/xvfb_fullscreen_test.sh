#!/bin/bash
# The real game full screen on a bare virtual X display (no window manager,
# 1280 x 1024): the screen shows the whole 640 x 480 frame doubled between
# black bars, and clicks at the centres of the main menu's Exit button and of
# the dialog's Yes button reach them: the game ends by itself with code 0.
# usage: xvfb_fullscreen_test.sh PLOMVER_BINARY GAME_FOLDER
set -u
BIN=$1
GAME=$2
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "xvfb-run and xdotool are needed"; exit 1
fi
RT=$(mktemp -d /tmp/plomver_xvfb_rt.XXXXXX)
WORK=$(mktemp -d /tmp/plomver_xvfb_full.XXXXXX)
FB=$(mktemp -d /tmp/plomver_xvfb_fb.XXXXXX)
trap 'rm -rf "$RT" "$WORK" "$FB"' EXIT
chmod 700 "$RT"
cp -r "$GAME"/. "$WORK"/
mkdir -p "$WORK/profile/Player1"  # a profile: the title goes on to the main menu
export XDG_RUNTIME_DIR=$RT SDL_AUDIODRIVER=dummy BIN WORK FB

xvfb-run -a -s "-screen 0 1280x1024x24 -fbdir $FB" bash -c '
    SHOT=$FB/Xvfb_screen0
    # The colour of a screen pixel as "R G B", read from the server'"'"'s frame
    # buffer (an XWD file: big-endian header, then 32-bit pixels B G R x).
    field() { od -An -tu4 --endian=big -j $(($1 * 4)) -N 4 "$SHOT" | tr -d " "; }
    HEADER=$(field 0); LINE=$(field 12); COLOURS=$(field 19)
    pixel() {
        local off=$((HEADER + COLOURS * 12 + $2 * LINE + $1 * 4))
        od -An -tu1 -j $off -N 3 "$SHOT" | awk "{print \$3, \$2, \$1}"
    }
    # Client pixel (x, y) of the picture: doubled, below a 32-row bar.
    screen() { echo $((2 * $1 + 1)) $((32 + 2 * $2 + 1)); }
    bright() { pixel $(screen $1 $2) | awk "{exit !(\$1 + \$2 + \$3 > 60)}"; }
    black() { pixel $1 $2 | awk "{exit !(\$1 + \$2 + \$3 == 0)}"; }
    # The main menu: its red Exit button; its dialog: white over the Play button.
    menu() { pixel $(screen 540 445) | awk "{exit !(\$1 > 200 && \$2 < 130)}"; }
    dialog() { pixel $(screen 250 205) | awk "{exit !(\$1 > 240 && \$2 > 240 && \$3 > 240)}"; }
    # Clicks the client pixel until the check answers yes (a few tries: a
    # scene may still be coming in).
    click_until() {
        local x=$1 y=$2 check=$3
        for try in $(seq 10); do
            xdotool mousemove $(screen $x $y) click 1
            for i in $(seq 20); do $check && return 0; sleep 0.1; done
        done
        return 1
    }
    gone() { ! kill -0 $GAMEPID 2>/dev/null; }

    cd "$WORK"
    "$BIN" --data-dir "$WORK" --content "$WORK" 2>"$WORK/game.err" &
    GAMEPID=$!
    for i in $(seq 100); do
        WID=$(xdotool search --name "Plomver Ruzo" 2>/dev/null | head -1)
        [ -n "$WID" ] && break
        sleep 0.1
    done
    [ -n "$WID" ] || { echo "no window"; cat "$WORK/game.err"; kill -9 $GAMEPID; exit 1; }
    GEOMETRY=$(xwininfo -id "$WID" | grep -E "Width|Height" | tr -s " " | cut -d" " -f3 | tr "\n" " ")
    [ "$GEOMETRY" = "1280 1024 " ] || { echo "the window is $GEOMETRY, not the display"; kill -9 $GAMEPID; exit 1; }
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
    for p in "640 10" "5 5" "1274 1018" "640 1015"; do
        black $p || { echo "screen pixel $p should be a black bar: $(pixel $p)"; kill -9 $GAMEPID; exit 1; }
    done
    click_until 569 438 dialog || { echo "the click did not reach the Exit button"; kill -9 $GAMEPID; exit 1; }
    click_until 259 276 gone || { echo "the click did not reach the Yes button"; kill -9 $GAMEPID; exit 1; }
    wait $GAMEPID; CODE=$?
    [ $CODE -eq 0 ] || { echo "the game exited $CODE"; cat "$WORK/game.err"; exit 1; }
    echo "xvfb full-screen test passed"
'
