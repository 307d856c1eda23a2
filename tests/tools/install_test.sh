#!/bin/bash
# What `cmake --install` makes is a game a packager can ship: installed with
# DESTDIR into a root-owned tree and moved elsewhere (a package unpacked at
# another prefix), and started from there as an unprivileged player (SDL's
# dummy drivers, no display), the game reads its content from PREFIX/share/
# plomver-ruzo (never from the build tree), carries nothing over, changes
# nothing outside the player's data folder (its parents made on the way, and
# the single-instance lock in the player's runtime folder, aside) and is
# still running after 10 s; on a virtual X display its window carries the
# class the desktop entry's StartupWMClass names and the 64 px icon. The
# program lies in the bindir the build was configured with (bin, or games). The content is exactly what the generator's
# manifest lists: saves planted in the build's content (as the install alone
# sees it) are not installed. The version, the desktop entry, the AppStream
# metainfo, the icons, the manual page and the credits are checked as a
# distribution checks them.
# usage: install_test.sh CMAKE BUILD_FOLDER SOURCE_FOLDER CONTENT_FOLDER
# Exits 77 (skipped) where it cannot run the game as another user. KEEP=1
# keeps the temporary folder (install, trace) for a look.
set -u
CMAKE=$1
BUILD=$2
SRC=$3
GAME=$4
skip() { echo "skipped: $1"; exit 77; }
fail() { echo "FAIL: $1"; exit 1; }

[ "$(id -u)" = 0 ] || skip "needs root to install into a root-owned prefix and start the game as another user"
for tool in strace desktop-file-validate appstreamcli man lexgrog xvfb-run xdotool xprop; do
    command -v $tool >/dev/null || skip "$tool is missing (scripts/deps --tests installs it)"
done
setpriv --reuid=65534 --regid=65534 --clear-groups -- true 2>/dev/null || skip "setpriv cannot change the user here"
unshare --mount --propagation private true 2>/dev/null || skip "unshare cannot make a mount namespace here"

T=$(mktemp -d /tmp/plomver_install.XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
chmod 755 "$T"
# The build's content with saves an older build left there and a temporary
# of a save, seen only by the install: a copy of it with those planted is
# bound over it in a mount namespace of the install's own, so the tests
# running beside this one see the build's content as it is.
cp -a "$GAME" "$T/planted"
mkdir -p "$T/planted/HOF" "$T/planted/Classic_Mode" "$T/planted/DATA"
echo stray > "$T/planted/HOF/HOF.dat"
echo stray > "$T/planted/Classic_Mode/Current.Opt"
echo stray > "$T/planted/DATA/.hscore.dat.x1.tmp"
STAGE=$T/stage
# A prefix other than /usr, so that what names it is seen to follow it.
INSTALL_PREFIX=/opt/plomver-ruzo
export BUILD GAME STAGE CMAKE T INSTALL_PREFIX
unshare --mount --propagation private sh -c 'mount --bind "$T/planted" "$GAME" &&
    DESTDIR=$STAGE "$CMAKE" --install "$BUILD" --prefix "$INSTALL_PREFIX"' >"$T/install.log" 2>&1 ||
    { cat "$T/install.log"; fail "the install failed"; }
[ "$(cd "$STAGE" && find . -mindepth 1 -maxdepth 2)" = "$(printf './opt\n.%s' "$INSTALL_PREFIX")" ] ||
    fail "the install put something outside DESTDIR$INSTALL_PREFIX"
[ ! -e "$GAME/HOF" ] || fail "the planted saves reached the build's content"

# The package unpacked at another prefix.
PREFIX=$T/prefix
mv "$STAGE$INSTALL_PREFIX" "$PREFIX"
CONTENT=$PREFIX/share/plomver-ruzo

# What a package holds: the game in the configured bindir, and the content
# exactly as the manifest lists it.
BINDIR=$(sed -n 's/^CMAKE_INSTALL_BINDIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[ -n "$BINDIR" ] || fail "the build has no CMAKE_INSTALL_BINDIR"
GAME_BIN=$PREFIX/$BINDIR/plomver
[ -x "$GAME_BIN" ] || fail "no PREFIX/$BINDIR/plomver"
[ "$(ls "$PREFIX/$BINDIR")" = plomver ] || fail "PREFIX/$BINDIR holds more than plomver"
MANIFEST=$CONTENT/plomver-content.manifest
[ "$(head -1 "$MANIFEST" 2>/dev/null)" = "plomver-ruzo content manifest 1" ] || fail "no content manifest installed"
(cd "$CONTENT" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) > "$T/installed"
tail -n +2 "$MANIFEST" > "$T/listed"
diff "$T/listed" "$T/installed" > "$T/diff" || { cat "$T/diff"; fail "the installed content is not what the manifest lists"; }
cmp -s "$MANIFEST" "$GAME/plomver-content.manifest" || fail "the installed manifest is not the build's"
[ -z "$(find "$CONTENT" -perm /022 -o ! -user root)" ] || fail "the content can be changed by others than root"
[ -z "$(find "$CONTENT" -type f ! -perm 644 -o -type d ! -perm 755)" ] || fail "the content is not files 0644 and folders 0755"

# One version: the program's, the metainfo's newest release and the manual
# page's are the project's.
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[ -n "$VERSION" ] || fail "the build has no project version"
out=$("$GAME_BIN" --version) || fail "plomver --version failed"
[ "$out" = "Plomver Ruzo $VERSION" ] || fail "plomver --version printed \"$out\", not the version $VERSION"

# The AppStream metainfo, named by its id, and the desktop entry of the same id.
METAINFO=$(ls "$PREFIX"/share/metainfo/*.metainfo.xml 2>/dev/null)
[ "$(echo "$METAINFO" | wc -w)" = 1 ] || fail "not one metainfo file in PREFIX/share/metainfo"
ID=$(sed -n 's|^ *<id>\(.*\)</id>$|\1|p' "$METAINFO")
[ "$METAINFO" = "$PREFIX/share/metainfo/$ID.metainfo.xml" ] || fail "the metainfo is not named by its id $ID"
echo "$ID" | grep -Eq '^[a-z]+\.[a-z0-9_]+\.[A-Za-z0-9_.]+$' || fail "the id $ID is not a reverse-DNS name"
appstreamcli validate --no-net "$METAINFO" > "$T/appstream" 2>&1 || { cat "$T/appstream"; fail "the metainfo does not validate"; }
release=$(grep -o '<release [^>]*>' "$METAINFO" | head -1 | sed -n 's/.*version="\([^"]*\)".*/\1/p')
[ "$release" = "$VERSION" ] || fail "the metainfo's newest release is \"$release\", not $VERSION"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$METAINFO" || fail "the metainfo does not launch $ID.desktop"
grep -q '<content_rating type="oars-' "$METAINFO" || fail "the metainfo has no content rating"
ENTRY=$PREFIX/share/applications/$ID.desktop
[ -f "$ENTRY" ] || fail "no desktop entry $ID.desktop"
[ "$(ls "$PREFIX/share/applications")" = "$ID.desktop" ] || fail "other desktop entries than $ID.desktop"
# The validator's every word counts: no error, no warning, no hint.
desktop-file-validate "$ENTRY" > "$T/validate" 2>&1 && [ ! -s "$T/validate" ] ||
    { cat "$T/validate"; fail "the desktop entry does not validate"; }
grep -qx "Exec=plomver" "$ENTRY" && grep -qx "Icon=plomver-ruzo" "$ENTRY" || fail "the entry does not start plomver with its icon"
WM_CLASS_NAME=$(sed -n 's/^StartupWMClass=//p' "$ENTRY")
[ -n "$WM_CLASS_NAME" ] || fail "the entry names no StartupWMClass"
for size in 16 22 24 32 48 64 128 256; do
    icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/plomver-ruzo.png
    [ -f "$icon" ] || fail "no icon at $size"
    # The PNG header: its signature, then the width and height of its IHDR.
    [ "$(od -An -tx1 -j1 -N3 "$icon" | tr -d ' \n')" = 504e47 ] || fail "the $size icon is no PNG"
    want=$(printf '%08x%08x' "$size" "$size")
    [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$want" ] || fail "the $size icon is not $size x $size"
done

# The manual page: no warning from man (as lintian asks it), a whatis line,
# the sections a packager looks for, every option of --help, the version.
MAN=$PREFIX/share/man/man6/plomver.6
[ -f "$MAN" ] || fail "no manual page PREFIX/share/man/man6/plomver.6"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$MAN" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; fail "man warns about the manual page"; }
lexgrog "$MAN" | grep -q ': "plomver - ' || fail "the manual page has no whatis line for plomver"
page=$(MANPAGER=cat MANWIDTH=200 man -l "$MAN" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT; do
    echo "$page" | grep -qx "$section" || fail "the manual page has no $section section"
done
for option in $("$GAME_BIN" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    echo "$page" | grep -q -- "^ *$option\b" || fail "the manual page does not describe $option"
done
echo "$page" | grep -q "Plomver Ruzo $VERSION" || fail "the manual page is not of version $VERSION"

# The licence: the metainfo names it, the full text is installed beside the
# credits, and the manual page says it.
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$METAINFO" || fail "the metainfo names no project licence"
cmp -s "$PREFIX/share/doc/plomver-ruzo/LICENSE" "$SRC/LICENSE" || fail "no PREFIX/share/doc/plomver-ruzo/LICENSE as the source's"
grep -q "GNU GENERAL PUBLIC LICENSE" "$SRC/LICENSE" && grep -q "Version 3, 29 June 2007" "$SRC/LICENSE" ||
    fail "LICENSE is not the GPL version 3"
echo "$page" | grep -q "GPL-3.0-or-later" || fail "the manual page does not name the licence"
# The manual page names the content folder of this install's prefix, and
# the way to it from the program's folder.
echo "$page" | grep -qx " *$INSTALL_PREFIX/share/plomver-ruzo/" ||
    fail "the manual page does not name the content folder $INSTALL_PREFIX/share/plomver-ruzo/"
echo "$page" | grep -qF "$(realpath -m --relative-to="$PREFIX/$BINDIR" "$CONTENT")" ||
    fail "the manual page does not give the way from PREFIX/$BINDIR to the content"

# The credits name every font file the content generator draws from.
CREDITS=$PREFIX/share/doc/plomver-ruzo/CREDITS
[ -f "$CREDITS" ] || fail "no PREFIX/share/doc/plomver-ruzo/CREDITS"
fonts=$(grep -o '/usr/share/fonts/[^"]*' "$SRC/tools/content/Fonts.h" | xargs -n1 basename)
[ -n "$fonts" ] || fail "no font files found in tools/content/Fonts.h"
for font in $fonts; do
    grep -qF "$font" "$CREDITS" || fail "the credits do not name $font"
done
strings "$GAME_BIN" | grep -qF "$BUILD" && fail "the installed game names the build folder"

# The player: nobody, with a fresh home and runtime folder of its own (so no
# running game's lock is met).
mkdir -p "$T/home" "$T/run"
chown 65534:65534 "$T/home" "$T/run"
chmod 700 "$T/home" "$T/run"
DATA=$T/home/.local/share/plomver-ruzo
cd / || fail "no /"
env -i PATH=/usr/bin:/bin HOME="$T/home" XDG_RUNTIME_DIR="$T/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    strace -ff -qq -y -o "$T/trace" -e trace=%file,fchmod,fchown,ftruncate \
    timeout -s TERM 10 setpriv --reuid=65534 --regid=65534 --clear-groups -- "$GAME_BIN" \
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
# The first start carried nothing over: no save of any name came into the
# data folder.
carried=$(cd "$DATA" && find . -type f | sed 's|^\./||' | while read -r entry; do
    [ -e "$T/planted/$entry" ] && echo "$entry"; done)
[ -z "$carried" ] || { echo "$carried"; fail "the first start copied the entries above into the data folder"; }
for save in HOF Classic_Mode; do
    [ -e "$DATA/$save" ] && fail "the first start made $save in the data folder"
done
# The installed game's window on a virtual X display: the class the entry's
# StartupWMClass names, and an icon of its own at 64 px.
mkdir -p "$T/xhome" "$T/xrun"
chmod 700 "$T/xrun"
export GAME_BIN T
HOME=$T/xhome XDG_RUNTIME_DIR=$T/xrun SDL_AUDIODRIVER=dummy timeout 120 \
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" sh -c '
    "$GAME_BIN" --data-dir "$T/xdata" 2>"$T/x.err" &
    GAME=$!
    END=$(($(date +%s) + 60))
    while [ "$(date +%s)" -lt $END ]; do
        WID=$(xdotool search --name "Plomver Ruzo" 2>/dev/null | head -1)
        [ -n "$WID" ] && break
        kill -0 $GAME 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$WID" ] && xprop -id "$WID" WM_CLASS _NET_WM_ICON > "$T/xprop" 2>&1
    kill -TERM $GAME; wait $GAME' > /dev/null 2>&1
[ -s "$T/xprop" ] || { cat "$T/x.err" 2>/dev/null; fail "the installed game showed no window under Xvfb"; }
grep -qx "WM_CLASS(STRING) = \"plomver\", \"$WM_CLASS_NAME\"" "$T/xprop" ||
    { grep WM_CLASS "$T/xprop"; fail "the window's class is not the entry's StartupWMClass $WM_CLASS_NAME"; }
grep -q "Icon (64 x 64)" "$T/xprop" || { head -3 "$T/xprop"; fail "the window carries no 64 px icon"; }
echo "install test passed"
