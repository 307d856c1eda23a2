#!/bin/bash
# The real game under a window manager (openbox) on a virtual X display of
# the given size, whose full-screen state is turned off and on again as a
# desktop's own key does (wmctrl sends _NET_WM_STATE_FULLSCREEN toggles):
# after each change the window lies inside the screen and shows the whole
# picture scaled into the window's real client area, centred between black
# bars; then clicks on the main menu's Exit and Yes buttons reach them (the
# mouse follows the picture) and the game ends with code 0. "doubled" starts
# the doubled window (the marker Double.kvn), which full screen makes fill
# the screen letterboxed, and which is maximised at the end.
# usage: xvfb_window_manager_test.sh PLOMVER_BINARY GAME_FOLDER W H [doubled]
set -u
BIN=$1
GAME=$2
SW=$3 SH=$4 DOUBLED=${5:-}
for tool in xvfb-run xdotool xwininfo xprop wmctrl openbox; do
    command -v $tool >/dev/null || { echo "$tool is needed (scripts/deps --tests)"; exit 1; }
done
RT=$(mktemp -d /tmp/plomver_wm_rt.XXXXXX)
WORK=$(mktemp -d /tmp/plomver_wm.XXXXXX)
FB=$(mktemp -d /tmp/plomver_wm_fb.XXXXXX)
trap 'rm -rf "$RT" "$WORK" "$FB"' EXIT
chmod 700 "$RT"
mkdir -p "$WORK/game" "$WORK/data/profile/Player1" "$WORK/home"  # a profile: the title goes on to the main menu
cp -r "$GAME"/. "$WORK/game"/
[ -n "$DOUBLED" ] && touch "$WORK/data/Double.kvn"  # read from the data folder
HERE=$(cd "$(dirname "$0")" && pwd)
export XDG_RUNTIME_DIR=$RT SDL_AUDIODRIVER=dummy HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home BIN WORK FB SW SH DOUBLED HERE

xvfb-run -a -s "-screen 0 ${SW}x${SH}x24 -fbdir $FB -noreset" bash -c '
    SHOT=$FB/Xvfb_screen0
    . "$HERE/xvfb_screen.sh"
    fail() { echo "FAIL: $1"; cat "$WORK/game.err"; kill -9 $GAMEPID $WM 2>/dev/null; exit 1; }
    openbox >/dev/null 2>&1 &
    WM=$!
    for i in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
    cd "$WORK"
    "$BIN" --data-dir "$WORK/data" --content "$WORK/game" 2>"$WORK/game.err" &
    GAMEPID=$!
    for i in $(seq 600); do
        WID=$(xdotool search --name "^Plomver Ruzo\$" 2>/dev/null | head -1)
        [ -n "$WID" ] && break
        sleep 0.1
    done
    [ -n "$WID" ] || fail "no window"
    fullscreen() { xprop -id $WID _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
    # The client area as "X Y W H" on the screen.
    client() { xwininfo -id $WID | awk "/Absolute upper-left X/ {x = \$4} /Absolute upper-left Y/ {y = \$4}
                                       /Width/ {w = \$2} /Height/ {h = \$2} END {print x, y, w, h}"; }
    # Where the picture must lie in a client area W x H: the 640 x 480 frame
    # (the doubled window counts 1280 x 960) scaled by the largest whole
    # factor where that fills 85 % of what fits, else by the largest that
    # fits; centred.
    fit() {
        awk -v ow=$1 -v oh=$2 -v pw=$CW -v ph=$CH "BEGIN {
            s = int(ow / pw); t = int(oh / ph); if (t < s) s = t
            if (s >= 1 && (100 * s * pw >= 85 * ow || 100 * s * ph >= 85 * oh)) { w = pw * s; h = ph * s }
            else if (ow * ph <= oh * pw) { w = ow; h = int(ow * ph / pw) } else { h = oh; w = int(oh * pw / ph) }
            print int((ow - w) / 2), int((oh - h) / 2), w, h }"
    }
    if [ -n "$DOUBLED" ]; then CW=1280 CH=960; else CW=640 CH=480; fi
    # whole STATE [LEFT]: once the window manager has put the window in STATE
    # (full or windowed; away from the client area LEFT, "X Y W H", where
    # given) and the game has drawn into its new size, the window lies
    # inside the screen (the whole screen when full), the picture is where
    # the client area places it, every corner of it drawn, the bars black.
    whole() {
        local state=$1 left=${2:-} ok="" last=""
        for try in $(seq 100); do
            sleep 0.1
            if [ $state = full ]; then fullscreen || continue; else ! fullscreen || continue; fi
            read CX CY CWID CHEI < <(client)
            # Settled: the same place twice in a row.
            [ "$CX $CY $CWID $CHEI" = "$last" ] || { last="$CX $CY $CWID $CHEI"; continue; }
            [ "$last" != "$left" ] || continue
            [ $CX -ge 0 ] && [ $CY -ge 0 ] && [ $((CX + CWID)) -le $SW ] && [ $((CY + CHEI)) -le $SH ] || continue
            read FX FY PW PH < <(fit $CWID $CHEI)
            PX=$((CX + FX)) PY=$((CY + FY))
            ok=yes
            for p in "3 3" "636 3" "3 476" "636 476" "320 240"; do bright $p || { ok=""; break; }; done
            [ -n "$ok" ] && break
        done
        [ -n "$last" ] && [ "$last" != "$left" ] || fail "$state: the window never took that state: $(xprop -id $WID _NET_WM_STATE) $WID $(client)"
        [ $CX -ge 0 ] && [ $CY -ge 0 ] && [ $((CX + CWID)) -le $SW ] && [ $((CY + CHEI)) -le $SH ] ||
            fail "$state: the client area $CX,$CY ${CWID}x$CHEI leaves the ${SW}x$SH screen"
        [ -n "$ok" ] || fail "$state: the picture at $PX,$PY ${PW}x$PH of client area $CX,$CY ${CWID}x$CHEI is not whole"
        if [ $state = full ]; then
            [ "$CX $CY $CWID $CHEI" = "0 0 $SW $SH" ] || fail "full: the window is $CX,$CY ${CWID}x$CHEI, not the screen"
        fi
        [ $FX -gt 0 ] && { black $((CX + FX / 2)) $((CY + CHEI / 2)) && black $((CX + CWID - 1 - FX / 2)) $((CY + CHEI / 2)) ||
            fail "$state: the bars beside the picture are not black"; }
        [ $FY -gt 0 ] && { black $((CX + CWID / 2)) $((CY + FY / 2)) && black $((CX + CWID / 2)) $((CY + CHEI - 1 - FY / 2)) ||
            fail "$state: the bars above and below the picture are not black"; }
        echo "$state: client area $CX,$CY ${CWID}x$CHEI, picture $PX,$PY ${PW}x$PH"
    }
    toggle() { wmctrl -i -r $WID -b toggle,fullscreen; }
    if [ -n "$DOUBLED" ]; then FIRST=windowed SECOND=full; else FIRST=full SECOND=windowed; fi
    whole $FIRST
    # Through the loading scene and the title (Enter skips a card after its
    # first second) to the main menu.
    for i in $(seq 320); do
        menu && break
        [ $((i % 5)) -eq 0 ] && xdotool key --window $WID Return
        sleep 0.25
    done
    menu || fail "the main menu never showed"
    toggle; whole $SECOND
    toggle; whole $FIRST
    toggle; whole $SECOND
    if [ -n "$DOUBLED" ]; then
        # Back in its window, then maximised: as large as the desktop leaves
        # a framed window.
        toggle; whole windowed
        before=$(client)
        wmctrl -i -r $WID -b add,maximized_vert,maximized_horz
        whole windowed "$before"
    fi
    click_until 569 438 dialog || fail "the click did not reach the Exit button"
    click_until 259 276 gone || fail "the click did not reach the Yes button"
    wait $GAMEPID; CODE=$?
    kill $WM 2>/dev/null
    [ $CODE -eq 0 ] || fail "the game exited $CODE"
    echo "window manager test passed"
'
