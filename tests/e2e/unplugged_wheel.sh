#!/usr/bin/env bash
# Unplugged, on the main screen: the level as digits over the skin, the wheel
# of remaining times, a row chosen on it and kept, the level moving, the
# percentage dragged, and the estimate remembered across a restart.
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"
OUT="$WORK/out"
NOW=1766000000
run() { "$BIN" --headless --home "$HOME_DIR" --script - --trace --model iPhone --machine iPhone2,1 "$@"; }

printf '%s\n' "wait 3" "alert 0" "views" "select pickerView 9" "wait 1" "views" \
  "wait 60" "battery 0.62 unplugged" "views" "drag 150 85 160 120 0.3" "wait 1" "views" \
  "screenshot $WORK/main.png" "quit" | run --now "$NOW" --level 0.85 --state unplugged >"$OUT"

tens=$(view_field "$OUT" 0 "batteryPercentageView[2]" image)
case "$tens" in '"8_left_white_2.png"') ;; *) fail "85 % shows as 8x: $tens" ;; esac
first=$(view_field "$OUT" 0 "batteryPercentageSingleView[2]" image)
case "$first" in '"5_right_white_2.png"' | '"6_right_white_2.png"' | '"7_right_white_2.png"') ;;
  *) fail "85 % shows 85, 86 or 87: $first" ;; esac
expect_field "$OUT" 0 pickerView rows 26 "a 3GS lists 26 rows"
expect_field "$OUT" 0 pickerView selected 2 "the first-launch row"
expect_field "$OUT" 0 "activitySlotView[7]" name '"activitySlotView[7]"' "rows are named after their field"
expect_field "$OUT" 1 pickerView selected 9 "the row the user chose"
# After the first minute a level change refreshes the screen.
expect_field "$OUT" 2 "batteryPercentageView[2]" image '"6_left_white_2.png"' "62 % after the change"
expect_field "$OUT" 2 pickerView selected 9 "the refresh keeps the chosen row"
expect_field "$OUT" 3 "batteryPercentageView[2]" frame '[88, 98.5, 144, 43]' "the percentage where it was dropped"
grep -q '^trace idle-timer disabled' "$OUT" && fail "unplugged keeps the display free to sleep"
[ -s "$WORK/main.png" ] || fail "the screenshot"

defaults=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$defaults" '"activities_row_last": 9' "the chosen row is stored"
expect_contains "$defaults" '"battery_percentage_center_x": 160' "the dropped place is stored"
expect_contains "$defaults" '"battery_percentage_center_y": 120' "the dropped place is stored"

# A restart within ten minutes of the draw (the first run ended about 70
# seconds after its start) at the same level shows the same estimate.
printf '%s\n' "wait 3" "views" "quit" | run --now $((NOW + 300)) --level 0.62 --state unplugged >"$WORK/again"
again=$(view_field "$WORK/again" 0 "batteryPercentageSingleView[2]" image)
shown=$(view_field "$OUT" 2 "batteryPercentageSingleView[2]" image)
[ "$again" = "$shown" ] || fail "the estimate is remembered: $again after $shown"
echo "1 passed, 0 failed"
