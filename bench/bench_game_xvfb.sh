#!/bin/bash
# The real game on a virtual X display, measured from outside as a player's
# desktop sees it: wall and processor time to the window's map and to its
# first picture, resident memory (RSS and PSS) and threads at the title, and
# the share of a core at the title. A fresh game folder each run; RUNS runs.
# usage: bench_game_xvfb.sh PLOMVER_BINARY GAME_FOLDER [RUNS] [SCREEN]
set -u
BIN=$(readlink -f "$1")
GAME=$(readlink -f "$2")
RUNS=${3:-3}
SCREEN=${4:-1280x1024}
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "xvfb-run and xdotool are needed"; exit 1
fi
export BIN GAME SCREEN
for run in $(seq "$RUNS"); do
    RT=$(mktemp -d /tmp/plomver_bench_rt.XXXXXX)
    WORK=$(mktemp -d /tmp/plomver_bench_game.XXXXXX)
    FB=$(mktemp -d /tmp/plomver_bench_fb.XXXXXX)
    chmod 700 "$RT"
    cp -r "$GAME"/. "$WORK"/
    XDG_RUNTIME_DIR=$RT XDG_DATA_HOME=$WORK/home SDL_AUDIODRIVER=dummy WORK=$WORK FB=$FB \
    xvfb-run -a -s "-screen 0 ${SCREEN}x24 -fbdir $FB" bash -c '
        SHOT=$FB/Xvfb_screen0
        field() { od -An -tu4 --endian=big -j $(($1 * 4)) -N 4 "$SHOT" | tr -d " "; }
        SKIP=$(( $(field 0) + $(field 19) * 12 ))
        # Processor seconds of the game so far (user + system, every thread).
        cpu() { awk "{printf \"%.2f\", (\$14 + \$15) / $(getconf CLK_TCK)}" /proc/$PID/stat; }
        now() { date +%s.%N; }
        lit() { [ "$(tail -c +$((SKIP + 1)) "$SHOT" | tr -d "\000" | head -c 1 | wc -c)" -gt 0 ]; }
        cd "$WORK"
        T0=$(now)
        "$BIN" 2>"$WORK/game.err" &
        PID=$!
        MAP="" MAPCPU="" PIC="" PICCPU=""
        for i in $(seq 2000); do
            kill -0 $PID 2>/dev/null || break
            if [ -z "$MAP" ] && xdotool search --onlyvisible --name "Plomver Ruzo" >/dev/null 2>&1; then
                MAP=$(now); MAPCPU=$(cpu)
            fi
            if [ -n "$MAP" ] && lit; then PIC=$(now); PICCPU=$(cpu); break; fi
            sleep 0.005
        done
        [ -n "$PIC" ] || { echo "no picture"; cat "$WORK/game.err"; kill -9 $PID; exit 1; }
        sleep 4  # the loading scene and into the title
        RSS=$(awk "/^VmRSS/{print \$2}" /proc/$PID/status)
        PSS=$(awk "/^Pss:/{print \$2}" /proc/$PID/smaps_rollup)
        THREADS=$(awk "/^Threads/{print \$2}" /proc/$PID/status)
        C0=$(cpu); W0=$(now); sleep 10; C1=$(cpu); W1=$(now)
        kill -TERM $PID; wait $PID
        awk -v t0=$T0 -v m=$MAP -v mc=$MAPCPU -v p=$PIC -v pc=$PICCPU -v rss=$RSS -v pss=$PSS -v th=$THREADS \
            -v c0=$C0 -v c1=$C1 -v w0=$W0 -v w1=$W1 "BEGIN {
            printf \"map %.3f s (cpu %.2f s)  first picture %.3f s (cpu %.2f s)  title: RSS %.0f MB PSS %.0f MB threads %d  cpu %.1f %% of a core (processor time of every thread over 10 s of wall time)\n\",
                m - t0, mc, p - t0, pc, rss / 1024, pss / 1024, th, 100 * (c1 - c0) / (w1 - w0) }"
    '
    rm -rf "$RT" "$WORK" "$FB"
done
