# Shell helpers of the tests that run real games side by side on data
# folders of their own. Sourced with BIN (the game), GAME (its content
# folder), T (the test's folder, where each game's stderr goes) and PIDS
# (the games to kill at the end) set.

# start NAME RUNTIME DATA: a game in the background (RUNTIME "" for
# XDG_RUNTIME_DIR unset), its pid in $STARTED, its stderr in NAME.err.
start() {
    if [ -n "$2" ]; then
        XDG_RUNTIME_DIR=$2 "$BIN" --data-dir "$3" --content "$GAME" 2>"$T/$1.err" &
    else
        env -u XDG_RUNTIME_DIR "$BIN" --data-dir "$3" --content "$GAME" 2>"$T/$1.err" &
    fi
    STARTED=$!
    PIDS="$PIDS $STARTED"
}

# holding PID DATA: waits until the game PID holds DATA (its id in the lock file).
holding() {
    local end=$((SECONDS + 60))
    while [ $SECONDS -lt $end ] && kill -0 "$1" 2>/dev/null; do
        [ "$(cat "$2/.KorvaneClassGame.lock" 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
