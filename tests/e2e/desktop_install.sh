#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives a program that runs from there
# with its resources, a menu entry and a software-centre description that
# the desktop's validators accept, and the icon in the hicolor theme.
source "$(dirname "$0")/lib/common.sh"
BUILD_DIR=$(dirname "$BIN")
PREFIX="$WORK/prefix"

cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"
rm -f "$BUILD_DIR/install_manifest.txt"

INSTALLED="$PREFIX/bin/zelvora-pro"
[ -x "$INSTALLED" ] || fail "no binary in $PREFIX/bin"
for size in 48x48 128x128 256x256; do
  [ -s "$PREFIX/share/icons/hicolor/$size/apps/zelvora-pro.png" ] || fail "no $size icon"
done
[ -s "$PREFIX/share/icons/hicolor/scalable/apps/zelvora-pro.svg" ] || fail "no scalable icon"

desktop="$PREFIX/share/applications/zelvora-pro.desktop"
desktop-file-validate "$desktop" >"$WORK/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$WORK/desktop.log")"
# Not even a hint: two main categories would list the program twice in a menu.
[ ! -s "$WORK/desktop.log" ] || fail "desktop-file-validate: $(cat "$WORK/desktop.log")"
grep -q '^Categories=System;Monitor;$' "$desktop" || fail "the menu categories"
grep -q '^Icon=zelvora-pro$' "$desktop" || fail "the entry names the icon"
metainfo=$(ls "$PREFIX"/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$WORK/metainfo.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$WORK/metainfo.log")"
grep -q '<launchable type="desktop-id">zelvora-pro.desktop</launchable>' "$metainfo" || fail "launchable"

files() { (cd "$1" && find . -type f ! -name .stamp | sort); }
[ "$(files "$BUILD_DIR/resources")" = "$(files "$PREFIX/share/zelvora-pro/resources")" ] ||
  fail "the installed resources differ from the build's"

# Run from the prefix, the program finds its resources there and draws what
# it draws from the build tree.
"$INSTALLED" --version | grep -q "zelvora-pro" || fail "the installed binary runs"
# The software centre lists the version the program says it is.
version=$("$INSTALLED" --version | awk '{print $2}')
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
shoot() { # binary name
  printf 'screenshot %s\nquit\n' "$WORK/$2.png" |
    env -u ZVP_RESOURCES "$1" --headless --home "$WORK/home-$2" --script - --now 1766000000 --seed 1 --os-version 2.0
}
shoot "$BIN" build
shoot "$INSTALLED" installed
cmp -s "$WORK/build.png" "$WORK/installed.png" || fail "the installed program draws differently from the build's"

# TagLib comes only with the tag module, which the installed program finds
# in the prefix when it reads the music folder.
readelf -d "$INSTALLED" | grep -q 'libtag' && fail "the program links TagLib itself"
mkdir -p "$WORK/music"
cp "$PREFIX/share/zelvora-pro/resources/system_click.wav" "$WORK/music/click.wav"
echo quit | LD_DEBUG=files "$INSTALLED" --headless --home "$WORK/home-music" --music "$WORK/music" --script - \
  >/dev/null 2>"$WORK/loader.log" || fail "the installed program with a music folder: $(grep -v '^ *[0-9]*:' "$WORK/loader.log")"
grep -q "calling init: $PREFIX/.*/zelvora-pro/libzelvora-pro-tags.so" "$WORK/loader.log" ||
  fail "the installed program did not load its tag module from $PREFIX"
echo "1 passed, 0 failed"
