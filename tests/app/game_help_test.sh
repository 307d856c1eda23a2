#!/bin/bash
# `plomver --help` prints the usage on standard output and exits 0 without
# starting the game, and `plomver --version` the version; an unknown option
# still exits 2 with the usage.
# usage: game_help_test.sh PLOMVER_BINARY
set -u
BIN=$1
fail() { echo "FAIL: $1"; exit 1; }
T=$(mktemp -d /tmp/plomver_help.XXXXXX)
trap 'rm -rf "$T"' EXIT
export HOME=$T/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME PLOMVER_DATA_DIR
for option in --help -h; do
    timeout 10 "$BIN" "$option" >"$T/out" 2>"$T/err"
    CODE=$?
    [ $CODE -eq 0 ] || fail "$option exits $CODE"
    grep -q "^usage: plomver \[--data-dir FOLDER\] \[--content FOLDER\]" "$T/out" || fail "$option prints no usage"
    grep -q -- "--help" "$T/out" || fail "the usage does not name --help"
    [ ! -s "$T/err" ] || fail "$option writes to standard error: $(cat "$T/err")"
    [ ! -e "$HOME" ] || fail "$option made the data folder"
done
timeout 10 "$BIN" --version >"$T/out" 2>"$T/err"
CODE=$?
[ $CODE -eq 0 ] || fail "--version exits $CODE"
grep -qx "Plomver Ruzo [0-9][0-9]*\.[0-9][0-9]*\.[0-9][0-9]*" "$T/out" || fail "--version prints \"$(cat "$T/out")\""
[ ! -s "$T/err" ] && [ ! -e "$HOME" ] || fail "--version wrote to standard error or made the data folder"
timeout 10 "$BIN" --bogus >"$T/out" 2>"$T/err"
CODE=$?
[ $CODE -eq 2 ] || fail "an unknown option exits $CODE"
grep -q "unknown option --bogus" "$T/err" && grep -q "^usage: plomver" "$T/err" || fail "an unknown option is not explained"
echo "help test passed"
