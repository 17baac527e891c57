#!/usr/bin/env bash
# A laptop's battery folder and firmware description (--battery sysfs:DIR
# --dmi DIR): --status speaks for this computer, and a headless run shows its
# name and rows, counts down to full from the battery's own estimate once the
# plug-in's 10 s are over, and measures the standby draw over a suspend, the
# folder's files changed between the script's waits.
source "$(dirname "$0")/lib/common.sh"
SUPPLY="$WORK/power_supply"
DMI="$WORK/dmi"
NOW=1766000000
mkdir -p "$SUPPLY/BAT0" "$DMI"
battery() { local a; for a in "$@"; do echo "${a#*=}" >"$SUPPLY/BAT0/${a%%=*}"; done; }
# 50 Wh (60 new) at 30 Wh, drawing 9.5 W.
battery type=Battery status=Discharging capacity=60 energy_now=30000000 energy_full=50000000 \
  energy_full_design=60000000 power_now=9500000 cycle_count=312
echo LENOVO >"$DMI/sys_vendor"
echo 20XW004GUS >"$DMI/product_name"
echo "ThinkPad X1 Carbon Gen 9" >"$DMI/product_version"
status() { "$BIN" --status --battery "sysfs:$SUPPLY" --dmi "$DMI" --home "$WORK/home" --now $NOW "$@"; }
expect_line() { # expected actual what
  [ "$2" = "$1" ] || fail "$3: printed [$2], expected [$1]"
}

expect_line "unplugged 60 %, empty in 3:09:28 (Lenovo ThinkPad X1 Carbon Gen 9: 50.0 Wh, health 83 %, 312 cycles, 9.5 W)" \
  "$(status)" "this computer's line"
json=$(status --json)
expect_contains "$json" '"secondsToEmpty": 11368, "timeSource": "rate"' "the energy over the rate"
expect_contains "$json" '"profile": "this computer", "name": "Lenovo ThinkPad X1 Carbon Gen 9", "healthPercent": 83, "chargeCycles": 312, "capacityWh": 50, "drawWatts": 9.5, "chargeWatts": null' \
  "this computer's figures"
expect_contains "$(status --machine 'Lab Laptop 7')" "(Lab Laptop 7: " "--machine names this computer"
expect_line "unplugged 60 %, empty in 3:09:28" "$(status --model iPad --machine iPad2,1)" "a model chosen: the tablet"

# The headless run, driven line by line: each `device` or `views` answer
# says the commands before it have run, so the folder changes between them.
coproc ZVP { "$BIN" --headless --home "$WORK/home" --battery "sysfs:$SUPPLY" --dmi "$DMI" --now $NOW \
  --script - 2>"$WORK/err"; }
say() { printf '%s\n' "$@" >&"${ZVP[1]}"; }
answer() { # the next line of standard output that starts with $1
  local line
  while IFS= read -r -t 30 -u "${ZVP[0]}" line; do
    case "$line" in "$1"*) printf '%s\n' "$line"; return 0 ;; esac
  done
  fail "no answer starting with $1 (standard error: $(cat "$WORK/err"))"
}
# row LABEL: the value of the activity row with that title in a views line
row() { python3 -c '
import json, sys
label, views = sys.argv[1], json.loads(sys.stdin.read())
def walk(v):
    kids = v.get("children", [])
    if [k.get("text") for k in kids[1:2]] == [label]:
        print(kids[0]["text"], kids[0].get("textOrigin", "program")); sys.exit(0)
    for k in kids: walk(k)
for root in views["views"] if isinstance(views["views"], list) else [views["views"]]: walk(root)
sys.exit("no row " + label)' "$1"; }
image() { python3 -c '
import json, sys
name, views = sys.argv[1], json.loads(sys.stdin.read())
def walk(v):
    if v.get("name") == name: print(v.get("image")); sys.exit(0)
    for k in v.get("children", []): walk(k)
for root in views["views"] if isinstance(views["views"], list) else [views["views"]]: walk(root)
sys.exit("no view " + name)' "$1"; }

say "wait 3" "alert 0" "views"
views=$(answer '{"views"')
case "$(row "Your Device" <<<"$views")" in "Lenovo "*" outside") ;; *) fail "the name: $(row "Your Device" <<<"$views")" ;; esac
expect_line "3hr 09min program" "$(row "At Current Use" <<<"$views")" "30 Wh at 9.5 W"
expect_line "Unmeasured program" "$(row "Standby" <<<"$views")" "no suspend seen yet"
say device
expect_contains "$(answer '{"batteryLevel"')" '"drawWatts": 9.50, "chargeWatts": null' "the meter's draw"

# Plugged in: its first reading and those of the next 10 s are not trusted.
battery status=Charging power_now=25000000 time_to_full_now=2880
say "tap 238 455" "wait 10" "screenshot $WORK/measuring.png" "views"
views=$(answer '{"views"')
expect_line "charging_dash.png" "$(image batteryChargingTimeMinTensView <<<"$views")" "--:--:-- while not trusted"
say "wait 10" "screenshot $WORK/charging.png" "views"
views=$(answer '{"views"')
expect_line "charging_4.png" "$(image batteryChargingTimeMinTensView <<<"$views")" "0:48:00, the battery's own"

# Unplugged, then an hour asleep with half a watt-hour gone.
battery status=Discharging power_now=9500000
rm "$SUPPLY/BAT0/time_to_full_now"
say "alert 0" "tap 30 455" "wait 30" "device"
answer '{"batteryLevel"' >/dev/null
say "suspend 3600"
battery energy_now=29500000
say "wait 10" "select pickerView 8" "wait 1" "screenshot $WORK/standby.png" "views"
views=$(answer '{"views"')
case "$(row "Standby" <<<"$views")" in *hr*min" program") ;; *) fail "the standby: $(row "Standby" <<<"$views")" ;; esac
say quit
wait "$ZVP_PID" || fail "the run ended with status $? ($(cat "$WORK/err"))"
for shot in measuring charging standby; do [ -s "$WORK/$shot.png" ] || fail "the screenshot $shot"; done
echo "1 passed, 0 failed"
