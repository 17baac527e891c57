#!/usr/bin/env bash
# The simulated battery, as a machine without one shows it. It says it is
# simulated on the screens that show a level, in the window's title and in
# the status line; the script battery of headless runs does not. Run at 40
# times its speed and plugged in from launch, it changes every 1.5 s, faster
# than the 2-second opening animation can end; the start must still finish
# (the tick draws the dashboard, the nav strip answers, the alarm sounds).
source "$(dirname "$0")/lib/common.sh"
OUT="$WORK/out"

printf '%s\n' "wait 4" "alert 0" "views" "tap 26 455" "wait 1" "views" "wait 20" "quit" |
  "$BIN" --headless --home "$WORK/home" --script - --trace --battery sim --sim-speed 40 --sim-plugged \
    --sim-level 0.9 >"$OUT" 2>"$WORK/log" || fail "the run: $(cat "$WORK/log")"

# Four seconds in: over 90 % and counting down, drawn by the one-second tick.
expect_field "$OUT" 0 rechargingDashView hidden false "the charging page"
expect_field "$OUT" 0 batteryPercentageChargingTensView image '"charging_9.png"' "9x.x %"
[ "$(view_field "$OUT" 0 batteryChargingTimeMinTensView image)" != '"charging_0.png"' ] ||
  fail "the countdown runs: $(view_field "$OUT" 0 batteryChargingTimeMinTensView image)"
# The nav strip answers.
grep -qx 'NAV--Pushed-->Main' "$WORK/log" || fail "the nav strip took the tap: $(cat "$WORK/log")"
expect_field "$OUT" 1 rechargingDashView hidden true "the main screen"
# Full 18 s on: the topping charge's notice and its alarm.
grep -qx 'trace alert shown Topping Charge Completed' "$OUT" || fail "the topping charge completed"
grep -qx 'trace sound play saxophone_cool_riff_1.mp3' "$OUT" || fail "the full-charge alarm sounded"

# Said on the charge screen, the main screen, the night view and in the title.
unplug='"Simulated battery \u2014 press P to unplug"'
expect_field "$OUT" 0 simulatedBatteryCaptionView text "$unplug" "the caption while plugged in"
expect_field "$OUT" 0 simulatedBatteryCaptionView hidden false "the caption on the charge screen"
expect_field "$OUT" 1 simulatedBatteryCaptionView hidden false "the caption on the main screen"
expect_field "$OUT" 1 simulatedBatteryNightCaptionView text "$unplug" "the night view's caption"
grep -qx 'trace window title Zelvora Pro — simulated battery' "$OUT" || fail "the window's title"

# Unplugged it asks to plug in; the settings screen shows no level and no caption.
printf '%s\n' "wait 3" "alert 0" "views" "tap 132 455" "wait 1" "views" "quit" |
  "$BIN" --headless --home "$WORK/home2" --script - --battery sim >"$OUT" 2>"$WORK/log" ||
  fail "the unplugged run: $(cat "$WORK/log")"
expect_field "$OUT" 0 simulatedBatteryCaptionView text '"Simulated battery \u2014 press P to plug in"' \
  "the caption while unplugged"
expect_field "$OUT" 0 simulatedBatteryCaptionView hidden false "the caption on the main screen"
expect_field "$OUT" 1 simulatedBatteryCaptionView hidden true "no caption on the settings screen"

# The script battery is no simulator: no caption, no title.
printf '%s\n' "wait 3" "views" "quit" |
  "$BIN" --headless --home "$WORK/home3" --script - --trace --level 0.5 --state unplugged >"$OUT" 2>"$WORK/log" ||
  fail "the scripted run: $(cat "$WORK/log")"
! view_field "$OUT" 0 simulatedBatteryCaptionView text >/dev/null 2>&1 || fail "a caption for the script battery"
! grep -q '^trace window title' "$OUT" || fail "a title for the script battery"

# The status from the shell.
expect_status 0 "$("$BIN" --status --battery sim --home "$WORK/home4" >"$OUT"; echo $?)" "--status --battery sim"
[ "$(cat "$OUT")" = "unplugged 64 % (simulated)" ] || fail "the status line: $(cat "$OUT")"
expect_contains "$("$BIN" --status --json --battery sim --home "$WORK/home4")" '"simulated": true' "the status object"
expect_contains "$("$BIN" --status --json --battery script --home "$WORK/home4")" '"simulated": false' \
  "the status object of the script battery"
echo "1 passed, 0 failed"
