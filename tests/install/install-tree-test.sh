#!/bin/sh
# Installs the build into a scratch prefix and checks the tree:
#   install-tree-test.sh CMAKE BUILD-DIR LOOKUP-PROBE
set -eu
cmake=$1
build=$2
probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/inst
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for program in tavrel tavrel-write tavrel-help tavrel-build tavrel-check tavrel-setup-profile; do
    [ -x "$prefix/bin/$program" ] || fail "no program bin/$program"
done
for file in catalogue.cat help/contents.hlp help/extavrel.hlp examples/lease.bld; do
    [ -f "$prefix/share/tavrel/$file" ] || fail "no data file share/tavrel/$file"
done
[ -z "$(find "$prefix/share/tavrel" -name CMakeLists.txt)" ] || fail "build files among the data"

entry=$prefix/share/applications/org.tavrel.Tavrel.desktop
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Exec=tavrel' "$entry" || fail "the desktop entry does not start tavrel"
grep -qx 'Icon=tavrel' "$entry" || fail "the desktop entry does not name the icon tavrel"
metainfo=$prefix/share/metainfo/org.tavrel.Tavrel.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata"
grep -q '<launchable type="desktop-id">org.tavrel.Tavrel.desktop</launchable>' "$metainfo" \
    || fail "the AppStream metadata does not name the desktop entry"

# Each icon's folder names its size: width and height from the PNG header.
for n in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${n}x${n}/apps/tavrel.png
    [ -f "$icon" ] || fail "no icon $icon"
    size=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
    expected=$(printf '0 0 %d %d 0 0 %d %d' $((n / 256)) $((n % 256)) $((n / 256)) $((n % 256)))
    [ "$size" = "$expected" ] || fail "the icon $icon is not ${n}x${n}: $size"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/tavrel.svg" ] || fail "no scalable icon"

# Decoys in the current folder and on the search path are never taken; the
# word processor and the help viewer beside the program are.
mkdir -p "$work/decoys"
for name in write tavrel-write help tavrel-help; do
    printf '#!/bin/sh\nexit 0\n' > "$work/decoys/$name"
    chmod +x "$work/decoys/$name"
done
cp "$probe" "$prefix/bin/lookup-probe"
lookup() { (cd "$work/decoys" && PATH="$work/decoys:$PATH" "$1/bin/lookup-probe" ${2-}); }
found=$(lookup "$prefix") || fail "tavrel-write not found"
[ "$found" = "$prefix/bin/tavrel-write" ] || fail "found $found instead of $prefix/bin/tavrel-write"
found=$(lookup "$prefix" tavrel-help) || fail "tavrel-help not found"
[ "$found" = "$prefix/bin/tavrel-help" ] || fail "found $found instead of $prefix/bin/tavrel-help"

# The tree works wherever it is moved to.
mv "$prefix" "$work/moved"
found=$(lookup "$work/moved") || fail "not found after moving"
[ "$found" = "$work/moved/bin/tavrel-write" ] || fail "after moving, found $found"
found=$(lookup "$work/moved" tavrel-help) || fail "tavrel-help not found after moving"
[ "$found" = "$work/moved/bin/tavrel-help" ] || fail "after moving, found $found"

# The build tree keeps the programs together in the same way.
[ -x "$build/bin/tavrel" ] && [ -x "$build/bin/tavrel-write" ] && [ -x "$build/bin/tavrel-help" ] || fail "the build tree's bin folder is incomplete"

echo "install tree: all checks passed"
