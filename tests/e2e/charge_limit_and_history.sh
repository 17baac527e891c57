#!/usr/bin/env bash
# A laptop whose firmware holds its charge at 80 % (a sysfs battery folder
# with charge thresholds): --status says so. A day on the headless virtual
# clock (a scripted battery draining and charging) leaves a day of samples
# that --history lists in its three forms; a later start on the laptop's
# folder draws that day in the history panel of the battery picture, with
# the limit across it (its golden picture).
source "$(dirname "$0")/lib/common.sh"
export TZ=UTC
SUPPLY="$WORK/power_supply"
NOW=1766000000
mkdir -p "$SUPPLY/BAT0" "$SUPPLY/AC" "$WORK/home" "$WORK/music" "$WORK/pictures"
battery() { local a; for a in "$@"; do echo "${a#*=}" >"$SUPPLY/BAT0/${a%%=*}"; done; }
battery type=Battery status="Not charging" capacity=80 charge_control_start_threshold=75 \
  charge_control_end_threshold=80
echo Mains >"$SUPPLY/AC/type"
echo 1 >"$SUPPLY/AC/online"

"$BIN" --home "$WORK/home" --set-default charge_alarm_level=75 || fail "--set-default of the alarm level"
line=$("$BIN" --status --battery "sysfs:$SUPPLY" --home "$WORK/home" --now $NOW --model iPad)
[ "$line" = "full 80 %, limit 80 %, alarm at 75 %" ] || fail "held at the limit: printed [$line]"
json=$("$BIN" --status --json --battery "sysfs:$SUPPLY" --home "$WORK/home" --now $NOW --model iPad)
expect_contains "$json" '"shownLevel": 80' "the battery's own level"
expect_contains "$json" '"chargeLimit": 80, "chargeAlarmLevel": 75' "the limit and the alarm level"
battery charge_control_start_threshold=90
expect_contains "$("$BIN" --status --battery "sysfs:$SUPPLY" --home "$WORK/home" --now $NOW --model iPad)" \
  "full 100 %, alarm at 75 %" "a start above the end: no limit known, a full battery as always"
battery charge_control_start_threshold=75

# A day: every half hour a reading, down from 80 % and up to it again.
{
  echo "wait 3"
  echo "alert 0"
  level=80 step=-5
  for _ in $(seq 48); do
    level=$((level + step))
    [ $level -le 30 ] && step=10
    [ $level -ge 80 ] && { level=80; step=-5; }
    state=unplugged
    [ $step -gt 0 ] && state=charging
    echo "battery 0.$level $state"
    echo "wait 1800"
  done
  echo "quit"
} | "$BIN" --headless --home "$WORK/home" --script - --now $NOW --seed 7 --model iPad --machine iPad2,1 \
  --level 0.8 --state unplugged --trace >"$WORK/out" 2>"$WORK/log" || fail "the day's run: $(cat "$WORK/log")"
saves=$(grep -c '^trace history saved' "$WORK/out")
[ "$saves" -le 160 ] || fail "$saves writes of the samples in a day: more than one in ten minutes and at each unplug"

END=$((NOW + 48 * 1800 + 10))
printf '%s\n' "wait 3" "alert 0" "key 1" "wait 2" "tap 60 140" "wait 1" "screenshot $WORK/history_day.png" \
  "views" "quit" |
  "$BIN" --headless --home "$WORK/home" --music "$WORK/music" --pictures "$WORK/pictures" --script - \
    --battery "sysfs:$SUPPLY" --now $END --seed 7 --model iPad --machine iPad2,1 --os-version 12 \
    >"$WORK/out" 2>"$WORK/log" || fail "the panel's run: $(cat "$WORK/log")"
expect_field "$WORK/out" 0 batteryHistoryView hidden false "the panel opens from the battery picture"
expect_field "$WORK/out" 0 batteryHistorySourceLabel text '"Sampled by Zelvora Pro"' "the program's own samples"
expect_field "$WORK/out" 0 batteryHistoryLevelGraphView markedLevel 80 "the limit across the graph"
expect_golden "$WORK/history_day.png" history_day "the history panel"

count=$("$BIN" --history --home "$WORK/home" --now $END | wc -l)
[ "$count" -ge 715 ] && [ "$count" -le 780 ] || fail "a day of samples every two minutes: $count lines"
csv=$("$BIN" --history --csv --home "$WORK/home" --now $END)
[ "$(head -1 <<<"$csv")" = "time,level,state" ] || fail "the CSV's heading: $(head -1 <<<"$csv")"
expect_contains "$csv" ",charging" "charging samples"
json=$("$BIN" --history --json --since 7d --home "$WORK/home" --now $END)
python3 -c 'import json, sys; d = json.loads(sys.argv[1]); assert d["to"] - d["from"] == 604800 and len(d["samples"]) > 700' \
  "$json" || fail "the JSON of a week: ${json:0:200}"
[ "$("$BIN" --history --home "$WORK/empty" --now $END)" = "no samples" ] || fail "a home without samples"
[ ! -e "$WORK/empty" ] || fail "--history made a home"
echo "1 passed, 0 failed"
