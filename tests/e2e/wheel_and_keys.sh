#!/usr/bin/env bash
# The mouse wheel and the keyboard, as a desktop user drives the program: the
# wheel turns the activity, skin and sound wheels a row a notch (with what a
# drag's choice does: the row kept, the skin shown, the sound previewed) and
# pages the tips; Up and Down turn the wheel under the pointer or the
# screen's own, Left and Right page the tips, 1 to 6 choose the screens,
# Return and Escape answer an alert, Escape cancels a picker, and with neither
# up quits.
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"
OUT="$WORK/out"

printf '%s\n' "wait 3" "key Return" \
  "wheel 160 320 -1" "wait 1" "views" \
  "key Down" "key Down" "wait 1" "views" \
  "tap 26 455" "key Up" "wait 1" "views" \
  "key 2" "wait 1" "views" "wheel 160 320 -2" "wait 1" "views" \
  "key 3" "wait 1" "tap 90 265" "wait 1" "views" "wheel 160 372 -1" "wait 1" "views" "tap 160 222" \
  "key 4" "wait 1" "key Right" "wait 1" "views" "wheel 160 200 -1" "wait 1" "views" "key Left" "wait 1" "views" \
  "key 5" "wait 1" "key Escape" "wait 1" "views" \
  "key 3" "wait 1" "tap 244 265" "wait 0.5" "views" "key Escape" "wait 0.5" "views" \
  "key Escape" "views" |
  "$BIN" --headless --home "$HOME_DIR" --script - --trace --level 0.6 --state unplugged \
    >"$OUT" 2>"$WORK/log" || fail "the run: $(cat "$WORK/log")"

# Return answered the faster-loading hint of a first start.
grep -qx 'trace alert button 0 OK' "$OUT" || fail "Return presses the hint's button"
# The activity wheel: a notch towards the user is the row below, as are the Down presses.
expect_field "$OUT" 0 pickerView selected 3 "a notch of the wheel"
expect_field "$OUT" 1 pickerView selected 5 "two presses of Down"
# Over the nav strip Up still turns the screen's wheel.
expect_field "$OUT" 2 pickerView selected 4 "Up away from the wheel"
defaults=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$defaults" '"activities_row_last": 4' "the row turned to is kept"

# 2: the theme screen; two notches preview the skin two rows on.
grep -qx 'NAV--Pushed-->Theme' "$WORK/log" || fail "the key 2 is the Theme button"
expect_field "$OUT" 3 navDashActiveButtonView image '"nav_color_theme.png"' "the key 2"
before=$(view_field "$OUT" 3 imageViewSkin image)
row=$(view_field "$OUT" 3 pickerView selected)
expect_field "$OUT" 4 pickerView selected $((row + 2)) "two notches on the skin wheel"
[ "$(view_field "$OUT" 4 imageViewSkin image)" != "$before" ] || fail "the skin turned to is shown"

# 3: the settings screen's sounds panel; a notch previews the next sound.
expect_field "$OUT" 5 soundsPickerView hidden false "the sounds panel"
sound=$(view_field "$OUT" 5 soundsPickerView selected)
expect_field "$OUT" 6 soundsPickerView selected $((sound + 1)) "a notch on the sounds wheel"
grep -qx 'trace sound play farm_birds_loon_sheep.mp3' "$OUT" || fail "the sound turned to is previewed"

# 4: the tips, a page a press of Right or Left and a notch of the wheel.
expect_field "$OUT" 7 sv contentOffset '[640, 0]' "Right: the second tip"
expect_field "$OUT" 8 sv contentOffset '[960, 0]' "a notch: the third tip"
expect_field "$OUT" 9 sv contentOffset '[640, 0]' "Left: the second tip again"
expect_field "$OUT" 9 pageIndicatorView image '"indicator_page_2.png"' "the dots follow the pages"

# 5: the charge screen's tip; Escape presses its cancel button, the first.
grep -qx 'trace alert shown Quick Tip - How to Start a Full Cycle Charge' "$OUT" || fail "the key 5 shows the tip"
[ "$(view_field "$OUT" 10 --alerts)" = '[]' ] || fail "Escape answers the tip"
# The song picker takes Escape as its Cancel: the picker goes, the run goes on.
[ "$(view_field "$OUT" 11 --modal)" = '"songPicker"' ] || fail "Song brings up the song picker"
[ "$(view_field "$OUT" 12 --modal)" = 'null' ] || fail "Escape cancels the song picker"
# Escape with no alert or picker up ends the run: the last views never came.
[ "$(grep -c '^{' "$OUT")" -eq 13 ] || fail "Escape quits"
echo "1 passed, 0 failed"
