# Reading the screen of a virtual X display and driving the game's main menu
# on it; sourced by the Xvfb tests. SHOT names the server's frame buffer (an
# XWD file of Xvfb -fbdir: big-endian header, then 32-bit pixels B G R x);
# PX PY PW PH are where the game's 640 x 480 picture lies on the screen;
# GAMEPID is the game's process.

field() { od -An -tu4 --endian=big -j $(($1 * 4)) -N 4 "$SHOT" | tr -d " "; }
HEADER=$(field 0); LINE=$(field 12); COLOURS=$(field 19)
# The colour of a screen pixel as "R G B".
pixel() {
    local off=$((HEADER + COLOURS * 12 + $2 * LINE + $1 * 4))
    od -An -tu1 -j $off -N 3 "$SHOT" | awk '{print $3, $2, $1}'
}
# The screen pixel at the centre of client pixel (x, y).
screen() { echo $((PX + (2 * $1 + 1) * PW / 1280)) $((PY + (2 * $2 + 1) * PH / 960)); }
bright() { pixel $(screen $1 $2) | awk '{exit !($1 + $2 + $3 > 60)}'; }
black() { pixel $1 $2 | awk '{exit !($1 + $2 + $3 == 0)}'; }
# The main menu: its red Exit button; its dialog: white over the Play button.
menu() { pixel $(screen 540 445) | awk '{exit !($1 > 200 && $2 < 130)}'; }
dialog() { pixel $(screen 250 205) | awk '{exit !($1 > 240 && $2 > 240 && $3 > 240)}'; }
# Clicks the client pixel until the check answers yes (a few tries: a scene
# may still be coming in).
click_until() {
    local x=$1 y=$2 check=$3
    for try in $(seq 10); do
        xdotool mousemove $(screen $x $y) click 1
        for i in $(seq 20); do $check && return 0; sleep 0.1; done
    done
    return 1
}
gone() { ! kill -0 $GAMEPID 2>/dev/null; }
