#!/usr/bin/env bash
# The simulated battery, as a machine without one shows it: run at 40 times
# its speed and plugged in from launch, it changes every 1.5 s, faster than
# the 2-second opening animation can end; the start must still finish (the
# tick draws the dashboard, the nav strip answers, the alarm sounds).
source "$(dirname "$0")/lib/common.sh"
OUT="$WORK/out"

printf '%s\n' "wait 4" "alert 0" "views" "tap 26 455" "wait 1" "views" "wait 20" "quit" |
  "$BIN" --headless --home "$WORK/home" --script - --trace --battery sim --sim-speed 40 --sim-plugged \
    --sim-level 0.9 >"$OUT" 2>"$WORK/log" || fail "the run: $(cat "$WORK/log")"

# Four seconds in: 92 % and counting down, drawn by the one-second tick.
expect_field "$OUT" 0 rechargingDashView hidden false "the charging page"
expect_field "$OUT" 0 batteryPercentageChargingTensView image '"charging_9.png"' "92 %"
expect_field "$OUT" 0 batteryPercentageChargingSingleView image '"charging_2.png"' "92 %"
[ "$(view_field "$OUT" 0 batteryChargingTimeMinTensView image)" != '"charging_0.png"' ] ||
  fail "the countdown runs: $(view_field "$OUT" 0 batteryChargingTimeMinTensView image)"
# The nav strip answers.
grep -qx 'NAV--Pushed-->Main' "$WORK/log" || fail "the nav strip took the tap: $(cat "$WORK/log")"
expect_field "$OUT" 1 rechargingDashView hidden true "the main screen"
# Full 18 s on: the topping charge's notice and its alarm.
grep -qx 'trace alert shown Topping Charge Completed' "$OUT" || fail "the topping charge completed"
grep -qx 'trace sound play saxophone_cool_riff_1.mp3' "$OUT" || fail "the full-charge alarm sounded"
echo "1 passed, 0 failed"
