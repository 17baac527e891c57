#!/usr/bin/env bash
# zelvora-pro --status on a fake power-supply folder: the level the program
# shows, the time left, the full-cycle dates, and nothing written.
source "$(dirname "$0")/lib/common.sh"
SUPPLY="$WORK/power_supply"
HOME_DIR="$WORK/home"
NOW=1766000000

# battery CAPACITY STATUS [ATTRIBUTE=VALUE...]: the folder holds one battery.
battery() {
  rm -rf "$SUPPLY"
  mkdir -p "$SUPPLY/BAT0"
  echo Battery >"$SUPPLY/BAT0/type"
  echo "$1" >"$SUPPLY/BAT0/capacity"
  echo "$2" >"$SUPPLY/BAT0/status"
  shift 2
  local a
  for a in "$@"; do echo "${a#*=}" >"$SUPPLY/BAT0/${a%%=*}"; done
}
# A phone: 72 seconds a percent.
status() { "$BIN" --status --battery "sysfs:$SUPPLY" --home "$HOME_DIR" --model iPhone --machine iPhone2,1 "$@"; }
stored() { "$BIN" --home "$HOME_DIR" --print-defaults | python3 -c "import json, sys; print(json.load(sys.stdin)['$1'])"; }
expect_line() { # expected actual what
  [ "$2" = "$1" ] || fail "$3: printed [$2], expected [$1]"
}

# A home that does not exist yet: the whole percent, the profile's time to
# full (72 × (95 − 42) + 2760 s), and no home is made.
battery 42 Charging
expect_line "charging 42 %, full in 1:49:36" "$(status --now $NOW)" "charging on a new home"
[ ! -e "$HOME_DIR" ] || fail "the status made the home folder"

# The program ran on this battery and drew its estimate: the status shows the
# same level for ten minutes, then the whole percent.
battery 85 Discharging
echo quit | "$BIN" --headless --home "$HOME_DIR" --battery "sysfs:$SUPPLY" --now $NOW --seed 3 --script - >/dev/null
shown=$(stored last_time_app_opened_whilenotcharging_battery_level_adjusted_1)
# Every file and its time stay (SQLite's shared-memory index of readers aside).
home_state() { (cd "$HOME_DIR" && ls -la --time-style=full-iso . Documents | grep -v -- '-shm$' && sha256sum settings.sqlite*); }
before=$(home_state)
expect_line "unplugged $shown %" "$(status --now $((NOW + 600)))" "the program's estimate"
json=$(status --json --now $((NOW + 300)))
expect_contains "$json" '"source": "sysfs", "levelFraction": 0.85, "state": "unplugged"' "the reading"
expect_contains "$json" "\"shownLevel\": $shown, \"secondsToFull\": null, \"secondsToEmpty\": null" "the estimate"
expect_contains "$json" '"fullCycleLastCompleted": null, "fullCycleNextDue": null, "fullCycleDue": true' \
  "no full cycle recorded yet"
expect_line "unplugged 85 %" "$(status --now $((NOW + 601)))" "an estimate ten minutes old"
after=$(home_state)
[ "$before" = "$after" ] || fail "the status changed the home: [$before] became [$after]"

# Full-cycle dates as the store keeps them.
"$BIN" --home "$HOME_DIR" --set-default full_charge_last_completed_unix=$((NOW - 86400)) \
  --set-default full_charge_last_completed_string=12/16/25 --set-default full_charge_next_due_string=01/15/26
expect_contains "$(status --json --now $NOW)" \
  '"fullCycleLastCompleted": "12/16/25", "fullCycleNextDue": "01/15/26", "fullCycleDue": false' "a recorded cycle"

# The battery's own time: energy over power, and time_to_full_now.
battery 50 Discharging energy_now=30000000 energy_full=60000000 power_now=10000000
expect_line "unplugged 50 %, empty in 3:00:00" "$(status --now $NOW)" "energy over power"
battery 50 Charging time_to_full_now=5025
json=$(status --json --now $NOW)
expect_contains "$json" '"secondsToFull": 5025, "secondsToEmpty": null, "timeSource": "battery"' "the battery's time"
battery 100 Full
expect_line "full 100 %" "$(status --now $NOW)" "full"

# The device texts of the configuration file: the tablet's 210 s a percent.
mkdir -p "$WORK/tablet"
printf 'model = iPad\nmachine = iPad2,1\n' >"$WORK/tablet/zelvora-pro.conf"
battery 42 Charging
expect_line "charging 42 %, full in 3:51:30" \
  "$("$BIN" --status --battery "sysfs:$SUPPLY" --home "$WORK/tablet" --now $NOW)" "the configured device"

# No battery: a message on standard error and exit status 1; bad options: 2.
rm -rf "$SUPPLY" && mkdir -p "$SUPPLY"
set +e
out=$(status 2>"$WORK/err")
code=$?
set -e
expect_status 1 "$code" "no battery"
[ -z "$out" ] || fail "no battery printed [$out]"
expect_contains "$(cat "$WORK/err")" "cannot read the battery: no battery in $SUPPLY" "the message"
for args in "--status --headless" "--status --script -" "--json"; do
  set +e
  # shellcheck disable=SC2086
  "$BIN" $args </dev/null >/dev/null 2>&1
  code=$?
  set -e
  expect_status 2 "$code" "$args"
done
echo "1 passed, 0 failed"
