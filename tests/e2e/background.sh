#!/usr/bin/env bash
# The program with its window closed: a whole charge on a phone with the
# window hidden, both stage notices reaching the desktop and answered there
# ("Dismiss" stops the rapid alarm, "Open" shows the window), Quit in the tray
# menu while the full alarm sounds; without a tray host, closing during a
# charge keeps the program until the charge is done; closing otherwise, or
# with run_in_background off, quits; --background starts hidden; "Start at
# Login" writes a valid autostart entry and takes it away, and says so when it
# cannot.
source "$(dirname "$0")/lib/common.sh"
export TZ=UTC
export XDG_CONFIG_HOME="$WORK/config"
HOME_DIR="$WORK/my home"  # a blank, for the autostart entry's quoting
run() { "$BIN" --headless --home "$HOME_DIR" --script - --trace --now 1766000000 --model iPhone --machine iPhone2,1 "$@"; }
# The trace lines of a run in order, without the battery's and the views.
effects() { grep -vE '^(\{|trace battery|trace tray tooltip)' "$1"; }
# expect_sequence FILE LINE...: the lines stand in the file in this order.
expect_sequence() {
  local file=$1 line=0 want found
  shift
  for want in "$@"; do
    found=$(WANT=$want awk -v from="$line" 'NR > from && $0 == ENVIRON["WANT"] { print NR; exit }' "$file")
    [ -n "$found" ] || fail "expected [$want] after line $line of: $(grep -v '^{' "$file")"
    line=$found
  done
}

echo quit | run >/dev/null  # a first start writes the settings
"$BIN" --home "$HOME_DIR" --set-default rapid_charge_alarm_off_on_repeat=2 || fail "set the rapid alarm to repeat"

# --- A charge with the window closed, its notices answered on the desktop ---
printf '%s\n' "wait 3" "close-window" "views" \
  "battery 0.95 charging" "wait 1" "battery 1.0 charging" "wait 1" "views" \
  "notification Dismiss" "wait 2" "wait 180" \
  "notification Open" "views" "tray menu Quit" "views" |
  run --level 0.3 --state charging >"$WORK/charge" 2>"$WORK/charge.log"
expect_field "$WORK/charge" 1 chargeTypeStatusTextView text '"Full Cycle"' "the charge goes on while hidden"
grep -q '"window": "hidden"' <(sed -n 2p <(grep '^{' "$WORK/charge")) || fail "views says the window is hidden"
effects "$WORK/charge" >"$WORK/charge.trace"
grep -qE '^trace tray icon 3[0-9] charging$' "$WORK/charge.trace" || fail "the icon shows the charge"
expect_sequence "$WORK/charge.trace" \
  "trace window hidden" \
  "trace notify Zelvora Pro Keeps Watching" \
  "trace alert shown Rapid Charging to 100% Completed" \
  "trace notify Rapid Charging to 100% Completed" \
  "trace sound play saxophone_cool_riff_1.mp3" \
  "trace tray icon 100 charging" \
  "trace alert button 0 OK" \
  "trace sound stop saxophone_cool_riff_1.mp3" \
  "trace alert shown Topping Charge Completed" \
  "trace notify Topping Charge Completed" \
  "trace sound play saxophone_cool_riff_1.mp3" \
  "trace window shown" \
  "trace sound stop saxophone_cool_riff_1.mp3" \
  "trace quit menu"
[ "$(grep -c '^{' "$WORK/charge")" -eq 3 ] || fail "the script ends with the tray's Quit"
expect_contains "$(sed -n 3p <(grep '^{' "$WORK/charge"))" '"title": "Topping Charge Completed"' \
  "the notice waits in the window opened from the desktop"
grep -qE '^trace tray tooltip 9[5-9] %, charging, full in 0:[0-9]{2}, full-cycle charge due$' "$WORK/charge" ||
  fail "the tooltip gives the level and the time to full"

# The first close into the tray was said once: not again.
printf '%s\n' "close-window" "tray activate" "views" "quit" | run >"$WORK/again"
grep -q "^trace notify" "$WORK/again" && fail "the first-close notice came twice"
expect_sequence "$WORK/again" "trace window hidden" "trace window shown"

# --- No tray host ---
# Closing during a charge: hidden until the charge's alarms and notices are done.
printf '%s\n' "wait 3" "close-window" "battery 1.0 charging" "wait 1" "wait 200" "wait 30" \
  "notification Dismiss" "wait 1" "views" |
  run --level 0.3 --state charging --tray absent >"$WORK/nohost" 2>&1
effects "$WORK/nohost" >"$WORK/nohost.trace"
expect_sequence "$WORK/nohost.trace" \
  "trace window hidden" \
  "trace notify Zelvora Pro Keeps Watching This Charge" \
  "trace notify Rapid Charging to 100% Completed" \
  "trace notify Topping Charge Completed" \
  "trace sound stop saxophone_cool_riff_1.mp3" \
  "trace quit charge-done"
grep -q '^{' "$WORK/nohost" && fail "the run went on after the charge was done"
# Its notification's Quit ends it at once.
printf '%s\n' "close-window" "notification Quit" "views" | run --level 0.3 --state charging --tray absent >"$WORK/quit"
expect_sequence "$WORK/quit" "trace notify Zelvora Pro Keeps Watching This Charge" "trace quit notification"
# Without a charge, closing quits as it always did; so does it with run_in_background off.
out=$(printf '%s\n' "close-window" "views" | run --tray absent)
expect_contains "$out" "trace quit window-closed" "no tray, no charge: closing quits"
expect_contains "$(printf 'tray activate\n' | run --tray absent 2>&1)" "no tray host" "tray commands need a host"
"$BIN" --home "$HOME_DIR" --set-default run_in_background=0 || fail "turn run_in_background off"
out=$(printf '%s\n' "close-window" "views" | run)
expect_contains "$out" "trace quit window-closed" "run_in_background off: closing quits"

# --- Started in the background; the menu's switches ---
printf '%s\n' "views" "screenshot $WORK/none.png" | run --background >"$WORK/bg" 2>"$WORK/bg.log" &&
  fail "a screenshot of a hidden window"
expect_contains "$(grep '^{' "$WORK/bg")" '"window": "hidden"' "--background starts hidden"
expect_contains "$(cat "$WORK/bg.log")" "the window is hidden" "the screenshot says why"
printf '%s\n' "tray menu Keep Running When Closed" "tray menu Show Window" "screenshot $WORK/shown.png" \
  "tray menu Hide Window" "views" "tray menu Start at Login" "quit" | run --background >"$WORK/menu" ||
  fail "the menu's entries"
[ -s "$WORK/shown.png" ] || fail "the window shown from the menu draws"
expect_contains "$("$BIN" --home "$HOME_DIR" --print-defaults)" '"run_in_background": 1' "the menu turned it on again"
ENTRY="$XDG_CONFIG_HOME/autostart/zelvora-pro.desktop"
[ -f "$ENTRY" ] || fail "Start at Login writes $ENTRY"
grep -qxF "trace autostart on $ENTRY" "$WORK/menu" || fail "writing the entry is traced"
desktop-file-validate "$ENTRY" || fail "the autostart entry is not valid: $(cat "$ENTRY")"
expect_contains "$(cat "$ENTRY")" "--background --home \"$HOME_DIR\"" "the entry starts this home in the background"
printf 'tray menu Start at Login\nquit\n' | run >/dev/null
[ -e "$ENTRY" ] && fail "turning Start at Login off removes the entry"

# An autostart folder that is a file (or read-only): said, nothing written, the rest goes on.
rm -rf "$XDG_CONFIG_HOME/autostart" && touch "$XDG_CONFIG_HOME/autostart"
printf 'tray menu Start at Login\nviews\n' | run >"$WORK/cannot" 2>"$WORK/cannot.log" || fail "a run that cannot start at login"
expect_contains "$(cat "$WORK/cannot")" "trace notify Cannot Start at Login" "the user is told"
expect_contains "$(cat "$WORK/cannot.log")" "start at login: cannot use" "the log says why"
[ -f "$XDG_CONFIG_HOME/autostart" ] || fail "the file in the folder's place is left as it was"
if [ "$(id -u)" -ne 0 ]; then
  rm "$XDG_CONFIG_HOME/autostart" && mkdir -m 0555 "$XDG_CONFIG_HOME/autostart"
  out=$(printf 'tray menu Start at Login\nquit\n' | run 2>&1)
  expect_contains "$out" "trace notify Cannot Start at Login" "a read-only autostart folder"
  chmod 0755 "$XDG_CONFIG_HOME/autostart"
fi
echo "1 passed, 0 failed"
