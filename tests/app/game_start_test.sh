#!/bin/bash
# A start of the real game (SDL's dummy drivers) that cannot go on says why,
# exits 1 and touches no file: no data folder is made, nothing is carried,
# and every file around stays as it was, byte for byte. The content folder is
# only the one given, the build's, or the one installed beside the program,
# and holds the generator's marker; old saves are never looked for in an
# installed game's content or a folder given with --content; the data folder
# and the content folder lie apart; no display is "no display"; no audio
# device is a line on stderr.
# usage: game_start_test.sh PLOMVER_BINARY INSTALLED_PLOMVER_BINARY GAME_FOLDER
set -u
BIN=$1
INSTALLED=$2
GAME=$3
T=$(mktemp -d /tmp/plomver_start.XXXXXX)
trap 'rm -rf "$T"' EXIT
mkdir -p "$T/rt"
chmod 700 "$T/rt"
export HOME=$T/home XDG_RUNTIME_DIR=$T/rt SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME PLOMVER_DATA_DIR
DATA=$HOME/.local/share/plomver-ruzo
fail() { echo "FAIL: $1"; cat "$T/err" 2>/dev/null; exit 1; }

# Every name, kind, mode, size and the bytes of every file below a folder.
snapshot() { (cd "$1" && find . -printf '%p %y %m %s %l\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }

# refused CODE TEXT COMMAND...: exits CODE, says TEXT on stderr, makes no data folder.
refused() {
    local code=$1 text=$2
    shift 2
    timeout 20 "$@" >"$T/out" 2>"$T/err"
    local got=$?
    [ $got -eq "$code" ] || fail "$* exits $got, not $code"
    grep -qF -- "$text" "$T/err" || fail "$* does not say: $text"
    [ ! -e "$HOME/.local" ] || fail "$* made the data folder"
    [ -z "$(ls -A "$T/rt")" ] || fail "$* left something in the runtime folder"
}

# The options.
refused 2 "--data-dir needs a folder" "$BIN" --data-dir
refused 2 "--content needs a folder" "$BIN" --content
refused 2 '--data-dir "" names no folder: the folder given is empty' "$BIN" --data-dir ""
refused 2 '--content "" names no folder' "$BIN" --content ""

# No display: SDL's offscreen driver is never taken for one, and the claim of
# the one copy (in the runtime folder) is not made. Not where the machine has
# a graphics card, whose console SDL could take.
if ! ls /dev/dri/card* >/dev/null 2>&1; then
    refused 1 "no display" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$BIN"
    refused 1 "no display" env SDL_VIDEODRIVER=no-such-driver "$BIN"
fi

# Content folders that are none: missing, a file, no marker, another header,
# a marker that is a link or a folder.
mkdir -p "$T/plain" "$T/other" "$T/linked" "$T/foldered/plomver-content.manifest"
echo "a file" > "$T/file"
printf 'plomver-ruzo content manifest 2\n' > "$T/other/plomver-content.manifest"
ln -s "$GAME/plomver-content.manifest" "$T/linked/plomver-content.manifest"
refused 1 "the content folder $T/missing (given with --content) is missing" "$BIN" --content "$T/missing"
refused 1 "the content folder $T/file (given with --content) is not a folder" "$BIN" --content "$T/file"
for folder in plain linked; do
    refused 1 "the content folder $T/$folder (given with --content) holds no plomver-content.manifest" \
        "$BIN" --content "$T/$folder"
done
refused 1 "has a plomver-content.manifest that is no file" "$BIN" --content "$T/foldered"
refused 1 "whose first line is not \"plomver-ruzo content manifest 1\"" "$BIN" --content "$T/other"

# An installed game (the program in PREFIX/bin) whose content is gone, started
# in a home folder that holds the player's own files of the same names as an
# old build's saves: refused, and the files stay where they are.
mkdir -p "$T/prefix/bin" "$T/prefix/share"
cp "$INSTALLED" "$T/prefix/bin/plomver"
mkdir -p "$HOME/profile/notes" "$HOME/Log" "$HOME/Replay"
echo "my notes" > "$HOME/profile/notes/todo.txt"
echo "my log" > "$HOME/Log/today.txt"
echo "my replay" > "$HOME/Replay/mine.RP"
printf '\000\000\000\000' > "$HOME/Sound.dat"
before=$(snapshot "$HOME")
cd "$HOME" || fail "no home folder"
refused 1 "the content folder $T/prefix/share/plomver-ruzo (installed beside the program) is missing" \
    "$T/prefix/bin/plomver"
refused 1 "is missing" "$BIN" --content "$T/missing"
cd "$T" || fail "no test folder"
[ "$(snapshot "$HOME")" = "$before" ] || fail "the files of the working folder changed"
rm -rf "$HOME"

# A data folder inside the content folder, the content folder itself, or a
# content folder inside the data folder: refused, nothing made in either.
cp -r "$GAME" "$T/content"
mkdir -p "$T/outer"
cp -r "$GAME" "$T/outer/game"
before=$(snapshot "$T/content"; snapshot "$T/outer")
refused 1 "lies inside it" "$BIN" --content "$T/content" --data-dir "$T/content/profile"
refused 1 "lies inside it" "$BIN" --content "$T/content" --data-dir "$T/content/DATA/new/saves"
refused 1 "is the content folder" "$BIN" --content "$T/content" --data-dir "$T/content/."
refused 1 "lies inside the data folder $T/outer" "$BIN" --content "$T/outer/game" --data-dir "$T/outer"
[ "$(snapshot "$T/content"; snapshot "$T/outer")" = "$before" ] || fail "a refused start changed a file"

# Saves a packager's tree holds by mistake, in an installed game's content or
# in a folder given with --content, are never carried into the data folder;
# the game starts, and the content stays as it was.
cp -r "$GAME" "$T/prefix/share/plomver-ruzo"
for content in "$T/prefix/share/plomver-ruzo" "$T/content"; do
    mkdir -p "$content/HOF" "$content/Classic_Mode" "$content/profile/Bob"
    echo "stray trophies" > "$content/HOF/HOF.dat"
    echo "stray stage" > "$content/Classic_Mode/Current.Opt"
    printf '\003\000\000\000Bob' > "$content/profile/nplay.dat"
done
# started PROGRAM ARGS...: runs the game until it lists the player folders
# (it logs that none is there, unless one was carried), then stops it.
started() {
    rm -rf "$HOME"
    mkdir -p "$DATA/Log"
    chmod -R 700 "$HOME"
    "$@" 2>"$T/err" &
    local pid=$! end=$((SECONDS + 90))
    listed() { grep -qs "Save Data Directory" "$DATA"/Log/* || [ -e "$DATA/profile" ]; }
    while [ $SECONDS -lt $end ] && kill -0 $pid 2>/dev/null && ! listed; do sleep 0.2; done
    kill -TERM $pid 2>/dev/null || fail "the game ended by itself ($*)"
    wait $pid
    listed || fail "the game did not reach the player folders ($*)"
}
for start in "$T/prefix/bin/plomver" "$BIN --content $T/content"; do
    content=$T/content
    [ "$start" = "$T/prefix/bin/plomver" ] && content=$T/prefix/share/plomver-ruzo
    before=$(snapshot "$content")
    # shellcheck disable=SC2086 # the program and its arguments
    started $start
    for save in HOF Classic_Mode profile .old-saves-carried-over; do
        [ ! -e "$DATA/$save" ] || fail "$save was carried from $content"
    done
    ! grep -qs "Old save" "$DATA"/Log/* "$T/err" || fail "old saves were looked for in $content"
    [ "$(snapshot "$content")" = "$before" ] || fail "the content $content changed"
done
# Without an audio device the game plays on silently, and says so.
rm -rf "$HOME"
SDL_AUDIODRIVER=no-such-driver "$BIN" --content "$T/content" 2>"$T/err" &
pid=$!
end=$((SECONDS + 60))
while [ $SECONDS -lt $end ] && kill -0 $pid 2>/dev/null && ! grep -qs "no audio device" "$T/err"; do sleep 0.2; done
kill -0 $pid 2>/dev/null || fail "the game without an audio device ended by itself"
kill -TERM $pid
wait $pid
grep -q "no audio device (.*): the game plays without sound" "$T/err" || fail "no line says the game plays without sound"
echo "game start test passed"
