#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives a program that runs from there
# with its resources and modules, a menu entry and a software-centre
# description that the desktop's validators accept, and the icon in the
# hicolor theme.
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
# Every function the program module calls resolves (it is loaded binding
# each at its first call; here all are bound at once).
echo quit | LD_BIND_NOW=1 LD_DEBUG=files "$INSTALLED" --headless --home "$WORK/home-music" --music "$WORK/music" \
  --script - >/dev/null 2>"$WORK/loader.log" ||
  fail "the installed program with a music folder: $(grep -v '^ *[0-9]*:' "$WORK/loader.log")"
for module in program tags; do
  grep -q "calling init: $PREFIX/.*/zelvora-pro/libzelvora-pro-$module.so" "$WORK/loader.log" ||
    fail "the installed program did not load its $module module from $PREFIX"
done

# SDL and its companions come with the program module alone: the status
# line, the store commands and --version map none of them, and run without
# the module at all.
readelf -d "$INSTALLED" | grep -q 'libSDL' && fail "the program links SDL itself"
mkdir -p "$WORK/power_supply/BAT0" "$WORK/alone"
echo Battery >"$WORK/power_supply/BAT0/type"
echo 57 >"$WORK/power_supply/BAT0/capacity"
echo Discharging >"$WORK/power_supply/BAT0/status"
cp "$INSTALLED" "$WORK/alone/zelvora-pro"
for binary in "$INSTALLED" "$WORK/alone/zelvora-pro"; do
  for command in "--version" "--status --battery sysfs:$WORK/power_supply" "--status --json --battery sim" \
                 "--print-defaults" "--set-default show_icons=1"; do
    # shellcheck disable=SC2086  # the command's words
    LD_DEBUG=files "$binary" $command --home "$WORK/home-status" >/dev/null 2>"$WORK/status-loader.log" ||
      fail "$binary $command: $(grep -v '^ *[0-9]*:' "$WORK/status-loader.log")"
    mapped=$(grep -o 'file=[^ ]*\(libSDL\|libX11\|libzelvora-pro-program\)[^ ]*' "$WORK/status-loader.log" | head -1 || true)
    [ -z "$mapped" ] || fail "$binary $command maps ${mapped#file=}"
  done
done
# Without its module, a window or a headless run says why it cannot start.
set +e
echo quit | env -u ZVP_RESOURCES "$WORK/alone/zelvora-pro" --headless --home "$WORK/home-alone" --script - \
  >/dev/null 2>"$WORK/alone.err"
status=$?
set -e
expect_status 1 "$status" "a headless run without the program module"
expect_contains "$(cat "$WORK/alone.err")" "cannot load the program module libzelvora-pro-program.so" \
  "a headless run without the program module"
echo "1 passed, 0 failed"
