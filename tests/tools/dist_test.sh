#!/bin/sh
# scripts/dist writes plomver-ruzo-VERSION.tar.gz (VERSION from project() of
# the committed CMakeLists.txt) holding exactly the files git tracks at HEAD,
# byte for byte, below plomver-ruzo-VERSION/, the same bytes on a second
# run; the unpacked copy, which has no git, configures and builds the game.
# usage: dist_test.sh SOURCE_DIR   (KEEP=1 keeps the temporary folder)
set -u
SRC=$1
T=$(mktemp -d /tmp/plomver_dist.XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
fail() { echo "FAIL: $1"; exit 1; }
JOBS=${PLOMVER_FRESH_TREE_JOBS:-4}
# An unpacked source tarball has no git to make a tarball from.
git -C "$SRC" rev-parse --is-inside-work-tree > /dev/null 2>&1 || { echo "skipped: $SRC is no git work tree"; exit 77; }

VERSION=$(git -C "$SRC" show HEAD:CMakeLists.txt | sed -n 's/^project(plomver VERSION \([0-9.]*\).*/\1/p')
[ -n "$VERSION" ] || fail "no version in the committed CMakeLists.txt"
NAME=plomver-ruzo-$VERSION
out=$("$SRC/scripts/dist" "$T/one" 2>/dev/null) || fail "scripts/dist failed"
[ "$out" = "$T/one/$NAME.tar.gz" ] && [ -f "$out" ] || fail "scripts/dist wrote \"$out\", not $NAME.tar.gz"
"$SRC/scripts/dist" "$T/two" > /dev/null 2>&1 || fail "scripts/dist failed a second time"
cmp -s "$out" "$T/two/$NAME.tar.gz" || fail "two runs of scripts/dist differ"

# Every entry below the one folder; the files are HEAD's, byte for byte.
tar -tzf "$out" > "$T/entries" || fail "the tarball does not list"
grep -v "^$NAME/" "$T/entries" && fail "entries outside $NAME/"
mkdir "$T/unpacked"
tar -xzf "$out" -C "$T/unpacked" || fail "the tarball does not unpack"
TREE=$T/unpacked/$NAME
(cd "$TREE" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) > "$T/files"
git -C "$SRC" ls-tree -r --name-only HEAD | LC_ALL=C sort > "$T/tracked"
diff "$T/tracked" "$T/files" > "$T/diff" || { head -20 "$T/diff"; fail "the tarball's files are not the tracked ones"; }
mkdir "$T/head"
git -C "$SRC" archive --format=tar HEAD | tar -xf - -C "$T/head"
diff -r "$T/head" "$TREE" > "$T/diff" || { head -20 "$T/diff"; fail "the tarball's files differ from HEAD's"; }
[ -x "$TREE/play" ] && [ -x "$TREE/test" ] && [ -x "$TREE/scripts/dist" ] || fail "the scripts lost their execute bits"
[ -f "$TREE/LICENSE" ] || fail "no LICENSE in the tarball"

# Built from its own copy, outside any git work tree.
cmake -S "$TREE" -B "$T/build" -DCMAKE_BUILD_TYPE=Release > "$T/configure" 2>&1 ||
    { tail -20 "$T/configure"; fail "the unpacked copy does not configure"; }
cmake --build "$T/build" -j"$JOBS" --target plomver > "$T/build.log" 2>&1 ||
    { tail -30 "$T/build.log"; fail "the unpacked copy does not build the game"; }
[ -x "$T/build/plomver" ] || fail "no game was built"
out=$("$T/build/plomver" --version) || fail "the built game does not run"
[ "$out" = "Plomver Ruzo $VERSION" ] || fail "the built game is \"$out\", not version $VERSION"
echo "dist test passed"
