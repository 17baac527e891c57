#!/usr/bin/env bash
# A charge from 30 % to full on a phone: the charge screen with the level to a
# tenth and the countdown, the rapid-charge notice with its alarm on repeat
# (until a notice is dismissed), the full-cycle record, the topping charge of
# 180 s, its notice (in place of the rapid-charge one, left unanswered) and
# its alarm for 21 ticks, each notice on the desktop too.
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"
export TZ=UTC  # the dates of --now 1766000000: 12/17/25
OUT="$WORK/out"
run() { "$BIN" --headless --home "$HOME_DIR" --script - --trace --now 1766000000 --model iPhone --machine iPhone2,1 "$@"; }

echo quit | run >/dev/null  # a first start writes the settings
"$BIN" --home "$HOME_DIR" --set-default rapid_charge_alarm_off_on_repeat=2 || fail "set the rapid alarm to repeat"

printf '%s\n' "wait 3" "alert 2" "wait 120" "views" \
  "battery 0.5 charging" "wait 1" "views" \
  "battery 0.95 charging" "wait 1" "battery 1.0 charging" "wait 1" "views" "screenshot $WORK/rapid.png" \
  "wait 30" "alert 0" "wait 1" \
  "wait 147" "views" "wait 1" "views" "screenshot $WORK/topping.png" \
  "wait 25" "alert 0" "battery 1.0 full" "views" "quit" |
  run --level 0.3 --state charging >"$OUT" 2>"$WORK/log"

# What the charge screen shows at 100 % (its notice up) and at the end of the topping charge.
expect_golden "$WORK/rapid.png" charge_rapid "the charge screen at 100 %"
expect_golden "$WORK/topping.png" charge_topping "the charge screen as the topping charge ends"

# Plugged in at 30 %: the charge screen, a full-cycle charge, the display kept awake.
expect_field "$OUT" 0 rechargingDashView hidden false "the charging page"
expect_field "$OUT" 0 chargeTypeStatusTextView text '"Full Cycle"' "30 % starts a full cycle"
expect_field "$OUT" 0 chargeAlarmsStatusTextView text '"Both Enabled"' "both alarms on"
expect_field "$OUT" 0 pickerView selected 7 "the wheel on the Recharge Time row"
expect_field "$OUT" 0 batteryChargingTimeHourOnesView image '"charging_2.png"' "about two hours to full: 65 x 72 + 2760 s"
grep -q '^trace idle-timer disabled' "$OUT" || fail "a tracked charge keeps the display awake"
# The reading of 50 %: the level restarts there.
expect_field "$OUT" 1 batteryPercentageChargingTensView image '"charging_5.png"' "50 % read"
expect_field "$OUT" 1 batteryPercentageChargingSingleView image '"charging_0.png"' "50 % read"
# 100 %: stage 1 done, the 180 s countdown.
expect_field "$OUT" 2 batteryPercentageChargingHundredView image '"charging_1.png"' "100.0 %"
expect_field "$OUT" 2 startLevel1ChargingLabelTextView textColor '[0.5, 0.5, 0.5, 1]' "step one done"
expect_field "$OUT" 2 batteryChargingTimeMinOnesView image '"charging_2.png"' "00:02:59"
expect_field "$OUT" 3 batteryChargingTimeSecOnesView image '"charging_1.png"' "one second of topping left"
expect_field "$OUT" 4 batteryChargingTimeSecOnesView image '"charging_0.png"' "00:00:00"
expect_field "$OUT" 5 chargeTypeStatusTextView text '"NA"' "no tracked charge after the topping charge"
# Only the topping notice was up at the end, and it has been answered.
[ "$(view_field "$OUT" 4 --alerts)" = '["Topping Charge Completed"]' ] || fail "the rapid-charge notice was replaced"
[ "$(view_field "$OUT" 5 --alerts)" = '[]' ] || fail "no alert is left after the charge"

# The order of what happened, one line each.
sequence=(
  "trace alert shown Quick Tip - How to Start a Full Cycle Charge"
  "trace alert button 2 Don't Show Again"
  "trace alert shown Rapid Charging to 100% Completed"
  "trace notify Rapid Charging to 100% Completed"
  "trace sound play saxophone_cool_riff_1.mp3"
  "trace alert shown Full Cycle Charge Completed\\nNext Full Cycle Due On"
  "trace alert button 0 OK"
  "trace sound stop saxophone_cool_riff_1.mp3"
  "trace alert dismissed Rapid Charging to 100% Completed"
  "trace alert shown Topping Charge Completed"
  "trace notify Topping Charge Completed"
  "trace sound play saxophone_cool_riff_1.mp3"
  "trace idle-timer enabled"
  "trace sound stop saxophone_cool_riff_1.mp3"
  "trace alert button 0 OK"
)
grep -vE '^(\{|trace battery)' "$OUT" >"$WORK/trace"
line=0
for want in "${sequence[@]}"; do
  found=$(tail -n +"$((line + 1))" "$WORK/trace" | grep -n -m1 -F -x -- "$want" | cut -d: -f1) ||
    fail "expected [$want] after line $line of: $(cat "$WORK/trace")"
  line=$((line + found))
done
# The repeat alarm sounded until the dismissal 30 s on; the "on" one 21 ticks.
[ "$(grep -c '^trace sound play saxophone' "$WORK/trace")" -eq 2 ] || fail "two alarms"
defaults=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$defaults" '"full_charge_cycle_progress_unix_time": 0' "the cycle is recorded"
expect_contains "$defaults" '"full_charge_next_due_string": "01/16/26"' "due 30 days on"
expect_contains "$defaults" '"show_howto_start_fullcycle": 0' "the tip is not shown again"
echo "1 passed, 0 failed"
