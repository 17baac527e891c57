#!/usr/bin/env bash
# Song titles in every script: the song picker lists them, drawn by the text
# module, which the program loads only once such a title is drawn.
source "$(dirname "$0")/lib/common.sh"
MUSIC="$WORK/music"
mkdir -p "$MUSIC"
python3 - "$MUSIC" <<'PY'
import sys, wave
for title in ("Café Crème", "夜に駆ける", "أغنية الحب", "שיר של יום", "✓ Done ★", "Party 🎵🎉", "Plain Title"):
    with wave.open(f"{sys.argv[1]}/{title}.wav", "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000); w.writeframes(b"\0\0" * 800)
PY

# The loader names every library it maps (LD_DEBUG=files, on standard error).
run() { # home output log commands...
  local home=$1 out=$2 log=$3
  shift 3
  printf '%s\n' "$@" "quit" |
    LD_DEBUG=files "$BIN" --headless --home "$home" --music "$MUSIC" --script - --level 0.5 --state unplugged \
      >"$out" 2>"$log" || fail "the run: $(grep -v '^ *[0-9]*:' "$log")"
}
module_loaded() { grep -q 'file=.*libzelvora-pro-text\.so' "$1"; }

# The main screen and the settings show no text from outside.
run "$WORK/home1" "$WORK/out1" "$WORK/log1" "wait 3" "alert 0" "tap 132 455" "wait 0.5" "tap 247 61" "wait 1"
module_loaded "$WORK/log1" && fail "the text module was loaded with no text from outside on screen"

# The song picker over the library draws its titles with the module.
run "$WORK/home2" "$WORK/out2" "$WORK/log2" "wait 3" "alert 0" "tap 132 455" "wait 0.5" "tap 247 61" \
  "tap 244 265" "wait 1" "views" "screenshot $WORK/songs.png"
[ "$(view_field "$WORK/out2" 0 --modal)" = '"songPicker"' ] || fail "the song picker is up"
module_loaded "$WORK/log2" || fail "the titles were not drawn by the text module"
[ -s "$WORK/songs.png" ] || fail "the screenshot"
grep -q "cannot load the text module" "$WORK/log2" && fail "the text module could not be loaded"
echo "outside text: ok"
