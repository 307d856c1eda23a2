#!/bin/bash
# What `cmake --install` makes is a game a packager can ship: installed into a
# root-owned prefix and started as an unprivileged player (SDL's dummy
# drivers, no display), the game reads its content from PREFIX/share/
# plomver-ruzo (never from the build tree), changes nothing outside the
# player's data folder (its parents made on the way, and the single-instance
# lock in the player's runtime folder, aside) and is still running after 10 s.
# The desktop entry passes desktop-file-validate and the icons are there.
# usage: install_test.sh CMAKE BUILD_FOLDER
# Exits 77 (skipped) where it cannot run the game as another user. KEEP=1
# keeps the temporary folder (install, trace) for a look.
set -u
CMAKE=$1
BUILD=$2
skip() { echo "skipped: $1"; exit 77; }
fail() { echo "FAIL: $1"; exit 1; }

[ "$(id -u)" = 0 ] || skip "needs root to install into a root-owned prefix and start the game as another user"
command -v strace >/dev/null || skip "strace is missing (scripts/deps installs it)"
command -v desktop-file-validate >/dev/null || skip "desktop-file-validate is missing (scripts/deps installs it)"
setpriv --reuid=65534 --regid=65534 --clear-groups -- true 2>/dev/null || skip "setpriv cannot change the user here"

T=$(mktemp -d /tmp/plomver_install.XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
chmod 755 "$T"
PREFIX=$T/prefix
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$T/install.log" 2>&1 || { cat "$T/install.log"; fail "the install failed"; }
CONTENT=$PREFIX/share/plomver-ruzo

# What a package holds.
[ -x "$PREFIX/bin/plomver" ] || fail "no PREFIX/bin/plomver"
[ -f "$CONTENT/GWK/DATA/GWK.kan" ] || fail "no content in PREFIX/share/plomver-ruzo"
[ -z "$(find "$CONTENT" -perm /022 -o ! -user root)" ] || fail "the content can be changed by others than root"
[ -z "$(find "$CONTENT" ! -type f ! -type d)" ] || fail "the content holds links or special files"
ENTRY=$PREFIX/share/applications/plomver-ruzo.desktop
desktop-file-validate "$ENTRY" || fail "the desktop entry does not validate"
grep -qx "Exec=plomver" "$ENTRY" && grep -qx "Icon=plomver-ruzo" "$ENTRY" || fail "the entry does not start plomver with its icon"
for size in 48 128 256; do
    icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/plomver-ruzo.png
    [ -f "$icon" ] || fail "no icon at $size"
    # The PNG header: its signature, then the width and height of its IHDR.
    [ "$(od -An -tx1 -j1 -N3 "$icon" | tr -d ' \n')" = 504e47 ] || fail "the $size icon is no PNG"
    want=$(printf '%08x%08x' "$size" "$size")
    [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$want" ] || fail "the $size icon is not $size x $size"
done
strings "$PREFIX/bin/plomver" | grep -qF "$BUILD" && fail "the installed game names the build folder"

# The player: nobody, with a fresh home and runtime folder of its own (so no
# running game's lock is met).
mkdir -p "$T/home" "$T/run"
chown 65534:65534 "$T/home" "$T/run"
chmod 700 "$T/home" "$T/run"
DATA=$T/home/.local/share/plomver-ruzo
cd / || fail "no /"
env -i PATH=/usr/bin:/bin HOME="$T/home" XDG_RUNTIME_DIR="$T/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    strace -ff -qq -y -o "$T/trace" -e trace=%file,fchmod,fchown,ftruncate \
    timeout -s TERM 10 setpriv --reuid=65534 --regid=65534 --clear-groups -- "$PREFIX/bin/plomver" \
    >"$T/out" 2>&1
CODE=$?
[ $CODE -eq 124 ] || { cat "$T/out"; fail "the game was not running after 10 s (exit code $CODE)"; }
cat "$T"/trace.* > "$T/all"

# The title's pictures came from the installed content.
for picture in TitleMaker.tga TitleCard.tga; do
    grep -E '^openat\(' "$T/all" | grep -v '= -1 ' | grep -qiF "$CONTENT/data/Frontend/$picture>" ||
        fail "the title's $picture was not opened from $CONTENT"
done
grep -qF "$BUILD" "$T/all" && { grep -F "$BUILD" "$T/all" | head -5; fail "the game looked into the build folder"; }

# Every entry made, written, removed, renamed or changed, by path (-y gives a
# descriptor's path), from calls that succeeded.
awk -v cwd=/ '
/ = -1 / { next }
{
    call = $0; sub(/\(.*/, "", call)
    if (call !~ /^(open|openat|openat2|creat|mkdir|mkdirat|mknod|mknodat|unlink|unlinkat|rmdir|rename|renameat|renameat2|link|linkat|symlink|symlinkat|chmod|fchmod|fchmodat|fchmodat2|chown|lchown|fchown|fchownat|truncate|ftruncate|utime|utimes|utimensat|futimesat|setxattr|lsetxattr|fsetxattr|removexattr|lremovexattr|fremovexattr)$/) next
    if (call ~ /^(open|openat|openat2)$/ && $0 !~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/) next
    args = substr($0, length(call) + 2); sub(/\) += .*$/, "", args)
    while (length(args) > 0) {
        if (match(args, /^[A-Z_0-9]+<[^>]*>, "[^"]*"/)) {
            tok = substr(args, 1, RLENGTH); dir = tok; sub(/^[^<]*</, "", dir); sub(/>.*/, "", dir)
            name = tok; sub(/^[^"]*"/, "", name); sub(/"$/, "", name)
            path = name ~ /^\// ? name : (name == "" ? dir : dir "/" name)
        } else if (match(args, /^[A-Z_0-9]+<[^>]*>/)) {
            path = substr(args, 1, RLENGTH); sub(/^[^<]*</, "", path); sub(/>$/, "", path)
        } else if (match(args, /^"[^"]*"/)) {
            path = substr(args, 2, RLENGTH - 2); if (path !~ /^\//) path = cwd path
        } else { args = substr(args, 2); continue }
        print call " " path
        args = substr(args, RLENGTH + 1)
    }
}' "$T/all" | sort -u > "$T/changed"
outside=""
while read -r call path; do
    case $path in
        "$DATA" | "$DATA"/*) continue ;;  # the player's data folder
        "$T/run"/*) continue ;;           # the single-instance lock
    esac
    # The data folder's missing parents are made on the way to it.
    case $call in mkdir | mkdirat) case $DATA/ in "$path"/*) continue ;; esac ;; esac
    outside="$outside$call $path"$'\n'
done < "$T/changed"
[ -z "$outside" ] || { printf '%s' "$outside"; fail "the game changed the entries above outside its data folder"; }
[ -d "$DATA" ] && [ "$(stat -c %u "$DATA")" = 65534 ] || fail "the player's data folder was not made"
echo "install test passed"
