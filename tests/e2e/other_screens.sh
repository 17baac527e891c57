#!/usr/bin/env bash
# The settings, tips, apps and night views through the real program, as a
# user drives them: a toggle stored at once, a sound chosen on the sounds
# panel's wheel, a song picked from a known library with its nine-second
# sample, the tips moving on by themselves, a store link opened, and the
# night view raised over the charge screen, drifting, and lowered.
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"
MUSIC="$WORK/music"
OUT="$WORK/out"
mkdir -p "$MUSIC"
python3 - "$MUSIC" <<'EOF'
import sys, wave
for title in ("Morning Song", "Evening Walk"):
    with wave.open(f"{sys.argv[1]}/{title}.wav", "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000); w.writeframes(b"\0\0" * 800)
EOF

printf '%s\n' "wait 3" "alert 0" \
  "tap 132 455" "wait 0.5" "tap 247 61" \
  "tap 180 265" "wait 0.5" "select soundsPickerView 15" "wait 1.5" "select soundsPickerView 3" "wait 1" \
  "views" "tap 160 222" \
  "tap 244 265" "wait 0.5" "views" "select songPicker 1" "wait 8" "views" "wait 1" "views" \
  "tap 185 455" "wait 7.5" "views" \
  "tap 291 455" "wait 0.5" "tap 60 100" "tap 200 240" \
  "battery 0.5 charging" "wait 1" "alert 0" "tap 57 394" "wait 1" "views" "wait 5" "views" \
  "tap 160 240" "wait 1" "views" "quit" |
  ZVP_APPS_LINK_1=appstream://org.example.Nightstand \
  "$BIN" --headless --home "$HOME_DIR" --music "$MUSIC" --script - --trace --level 0.5 --state unplugged \
    >"$OUT" 2>"$WORK/log" || fail "the run: $(cat "$WORK/log")"

# The sounds panel: its wheel of 16 sounds on the last one chosen, previewed in turn.
expect_field "$OUT" 0 soundsPickerView rows 16 "the sounds wheel"
expect_field "$OUT" 0 soundsPickerView selected 3 "the sound chosen last"
expect_field "$OUT" 0 viewSoundsPanelView hidden false "the panel over the settings"
grep -q '^trace vibrate' "$OUT" || fail "Vibrate Only buzzes while it is shown"
for line in "sound play saxophone_cool_riff_1.mp3" "sound stop saxophone_cool_riff_1.mp3" \
            "sound play whales_surf.mp3" "sound stop whales_surf.mp3"; do
  grep -qx "trace $line" "$OUT" || fail "the preview: $line"
done
# The song picker over the library, then the sample of the song picked: nine ticks.
[ "$(view_field "$OUT" 1 --modal)" = '"songPicker"' ] || fail "the song picker is up"
expect_field "$OUT" 2 playingShortSongSampleView hidden false "the sample's badge, eight ticks on"
expect_field "$OUT" 3 playingShortSongSampleView hidden true "the sample ends on the ninth tick"
grep -qx 'trace music play Morning Song.wav' "$OUT" || fail "the sample plays the song picked"
grep -qx 'trace music stop Morning Song.wav' "$OUT" || fail "the sample stops"
# The tips moved on to the second slide by themselves.
expect_field "$OUT" 4 sv contentOffset '[640, 0]' "the second slide after seven ticks"
expect_field "$OUT" 4 pageIndicatorView image '"indicator_page_2.png"' "its dots"
# The first application's area opens its link; between the areas nothing.
[ "$(grep -c '^trace open-url ' "$OUT")" -eq 1 ] || fail "one link opened"
grep -qx 'trace open-url appstream://org.example.Nightstand' "$OUT" || fail "the first link, as configured"
# The night view: up over the charge screen, the level drifting, then down again.
expect_field "$OUT" 5 dimScreenView frame '[0, 0, 320, 480]' "the night view is up"
expect_field "$OUT" 6 batteryPercentageNightView frame '[149, 220, 210, 65]' "120 drift steps, 2 across and 1 down each, back from the right wall after 86"
expect_field "$OUT" 7 dimScreenView frame '[0, 480, 320, 480]' "a touch lowers it"

# Every change was stored at once.
DEFAULTS=$("$BIN" --home "$HOME_DIR" --print-defaults)
for pair in '"percentageiscolorwhite": 0' '"alarm_uses_sound_file": 0' '"alarm_sound_number": 3' \
            '"alarm_song_title": "Morning Song"'; do
  expect_contains "$DEFAULTS" "$pair" "stored"
done
echo "1 passed, 0 failed"
