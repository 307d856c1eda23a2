#!/bin/sh
# The content install (cmake/InstallContent.cmake) installs exactly the files
# a manifest lists, files 0644 and folders 0755 whatever the umask, below
# DESTDIR; and a manifest that lists an absolute path, a ".." or "." part, a
# folder, a link, a file below a linked folder, a named pipe or a missing
# file, or that lacks its header, stops it before anything is installed.
# usage: install_content_test.sh CMAKE SOURCE_FOLDER
set -u
CMAKE=$1
SCRIPT=$2/cmake/InstallContent.cmake
T=$(mktemp -d /tmp/plomver_install_content.XXXXXX)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $1"; exit 1; }
HEADER="plomver-ruzo content manifest 1"

# A content folder of two files in two folders, a stray beside them, and the
# things a bad manifest may name.
C=$T/content
mkdir -p "$C/Data/Sound" "$C/GWK" "$C/Save" "$T/outside/inner"
echo one > "$C/Data/Sound/M_01.Wav"
echo two > "$C/GWK/GWK.kan"
echo top > "$C/Top.txt"
echo stray > "$C/Save/HOF.dat"
echo secret > "$T/outside/secret.txt"
echo secret > "$T/outside/inner/file.txt"
ln -s "$T/outside/secret.txt" "$C/Link.txt"
ln -s "$T/outside/inner" "$C/LinkedFolder"
mkfifo "$C/Pipe"
manifest() {  # manifest LINE...: the manifest of the content folder
    { echo "$HEADER"; for line in "$@"; do echo "$line"; done; } > "$C/plomver-content.manifest"
}
run() {  # run DESTDIR: installs the content into DESTDIR/usr/share/game
    (umask 077; DESTDIR=$1 "$CMAKE" -DFROM="$C" -DTO=/usr/share/game -P "$SCRIPT") > "$T/log" 2>&1
}

# The files listed, and only those.
manifest Data/Sound/M_01.Wav GWK/GWK.kan Top.txt plomver-content.manifest
run "$T/good" || { cat "$T/log"; fail "a good manifest was refused"; }
G=$T/good/usr/share/game
[ "$(cd "$G" && find . | LC_ALL=C sort | tr '\n' ' ')" = \
  ". ./Data ./Data/Sound ./Data/Sound/M_01.Wav ./GWK ./GWK/GWK.kan ./Top.txt ./plomver-content.manifest " ] ||
    { (cd "$G" && find .); fail "not exactly the listed files were installed"; }
cmp -s "$G/Data/Sound/M_01.Wav" "$C/Data/Sound/M_01.Wav" || fail "a file was not installed as it is"
[ -z "$(find "$G" -type f ! -perm 644 -o -type d ! -perm 755)" ] || { find "$G" -printf '%m %p\n'; fail "not files 0644 and folders 0755"; }

# Each bad manifest: refused, nothing installed.
bad() {  # bad WHAT LINE...
    what=$1; shift
    manifest "$@"
    rm -rf "$T/bad"
    if run "$T/bad"; then fail "a manifest listing $what was accepted"; fi
    [ ! -e "$T/bad" ] || fail "a manifest listing $what installed something"
}
bad "an absolute path" Top.txt "$T/outside/secret.txt" plomver-content.manifest
bad "a path out of the folder" Top.txt ../outside/secret.txt plomver-content.manifest
bad "a path out of the folder through a folder" Top.txt Data/../../outside/secret.txt plomver-content.manifest
bad "a . part" Top.txt ./GWK/GWK.kan plomver-content.manifest
bad "an empty part" Top.txt GWK//GWK.kan plomver-content.manifest
bad "a folder" Top.txt GWK plomver-content.manifest
bad "a link" Top.txt Link.txt plomver-content.manifest
bad "a file below a linked folder" Top.txt LinkedFolder/file.txt plomver-content.manifest
bad "a named pipe" Top.txt Pipe plomver-content.manifest
bad "a missing file" Top.txt Missing.txt plomver-content.manifest
bad "a list separator" "Top.txt;Save/HOF.dat" plomver-content.manifest
bad "no line for itself" Top.txt
printf 'not the header\nTop.txt\nplomver-content.manifest\n' > "$C/plomver-content.manifest"
rm -rf "$T/bad"
if run "$T/bad"; then fail "a manifest without its header was accepted"; fi
rm "$C/plomver-content.manifest"
if run "$T/bad"; then fail "a folder without a manifest was accepted"; fi
echo "install content test passed"
