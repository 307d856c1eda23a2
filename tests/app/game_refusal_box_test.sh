#!/bin/bash
# A start of the real game that cannot go on, on a 1024 x 768 virtual X
# display: its message box lies inside the screen, at most 640 pixels wide,
# with every line of its text inside the box's margins (a screen shot of the
# box), while stderr keeps the message on one line; SIGTERM and SIGINT end
# the box and the process within a few seconds.
# usage: game_refusal_box_test.sh PLOMVER_BINARY INSTALLED_PLOMVER_BINARY
set -u
BIN=$1
INSTALLED=$2
if ! command -v xvfb-run >/dev/null || ! command -v xwininfo >/dev/null; then
    echo "xvfb-run and xwininfo are needed"; exit 1
fi
T=$(mktemp -d /tmp/plomver_box.XXXXXX)
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/rt" "$T/fb" "$T/prefix/bin" "$T/prefix/share" "$T/data"
chmod 700 "$T/rt"
cp "$INSTALLED" "$T/prefix/bin/plomver"
# A folder name longer than the box is wide: it is broken between letters.
LONG=$T/$(printf 'content%.0s' $(seq 24))
HERE=$(cd "$(dirname "$0")" && pwd)
export XDG_RUNTIME_DIR=$T/rt SDL_AUDIODRIVER=dummy BIN T LONG HERE

xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $T/fb -noreset" bash -c '
    set -m  # the games get SIGINT as a start from a terminal would
    SHOT=$T/fb/Xvfb_screen0
    . "$HERE/xvfb_screen.sh"
    fail() { echo "FAIL: $1"; cat "$T/err"; kill -9 $GAME 2>/dev/null; exit 1; }
    # box SIGNAL TEXT COMMAND...: the box of a refused start, then the signal.
    box() {
        local sig=$1 text=$2
        shift 2
        "$@" --data-dir "$T/data" 2>"$T/err" &
        GAME=$!
        local geometry=""
        for i in $(seq 100); do
            geometry=$(xwininfo -root -tree | grep -F "\"Plomver Ruzo\"" | head -1 | grep -oE "[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+" | head -1)
            [ -n "$geometry" ] && break
            sleep 0.1
        done
        [ -n "$geometry" ] || fail "$*: no box"
        sleep 1  # drawn
        IFS="x+" read W H X Y <<<"$geometry"
        [ $W -le 640 ] || fail "$*: the box is $W pixels wide"
        [ $X -ge 0 ] && [ $Y -ge 0 ] && [ $((X + W)) -le 1024 ] && [ $((Y + H)) -le 768 ] ||
            fail "$*: the box at $geometry leaves the 1024 x 768 screen"
        # The screen shot: the text fills the box with margins on both
        # sides, over more than one line of text.
        read LEFT RIGHT ROWS < <(od -An -v -tu4 -w4 -j $((HEADER + COLOURS * 12 + Y * LINE)) -N $((H * LINE)) "$SHOT" |
            awk -v per=$((LINE / 4)) -v x0=$X -v w=$W "
                { i = NR - 1; x = i % per - x0; y = int(i / per) }
                x == 0 { bg = \$1 }
                x >= 0 && x < w && \$1 != bg { if (left == \"\" || x < left) left = x; if (x > right) right = x; row[y] = 1 }
                END { n = 0; for (r in row) n++; print left, right, n }")
        [ -n "$LEFT" ] && [ $LEFT -ge 4 ] && [ $RIGHT -le $((W - 5)) ] ||
            fail "$*: the box'"'"'s ink spans columns $LEFT to $RIGHT of its $W"
        [ $ROWS -ge 30 ] || fail "$*: the box'"'"'s text takes $ROWS rows: not broken into lines"
        [ "$(wc -l <"$T/err")" -eq 1 ] && grep -qxF -- "plomver: $text" "$T/err" || fail "$*: stderr is not the one line: $text"
        kill -$sig $GAME
        for i in $(seq 50); do kill -0 $GAME 2>/dev/null || break; sleep 0.1; done
        kill -0 $GAME 2>/dev/null && fail "$*: the box outlived SIG$sig by 5 seconds"
        wait $GAME 2>/dev/null
        [ -z "$(ls -A "$T/rt")" ] || fail "$*: left something in the runtime folder"
        echo "box of $*: $geometry, ended by SIG$sig"
    }
    box TERM "the content folder $T/prefix/share/plomver-ruzo (installed beside the program) is missing, and the game cannot start without its content: install the game again, or give the content folder with --content FOLDER" \
        "$T/prefix/bin/plomver"
    box INT "the content folder $LONG (given with --content) is missing, and the game cannot start without its content" \
        "$BIN" --content "$LONG"
    box TERM "the content folder /etc (given with --content) holds no plomver-content.manifest, the file that marks the game'"'"'s content, and the game cannot start without its content" \
        "$BIN" --content /etc
    echo "refusal box test passed"
'
