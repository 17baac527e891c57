#!/usr/bin/env bash
# The headless driver: battery readings, trace lines, errors that name the line.
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"

out=$(printf 'battery 0.42 charging\nwait 1\nbattery 0.42 full\nbattery 0.5 3\nquit\n' |
      "$BIN" --headless --home "$HOME_DIR" --script - --trace --level 0.4 --state unplugged)
expect_contains "$out" "trace battery state 1" "the initial report after monitoring starts"
expect_contains "$out" "trace battery level 0.42" "a level change"
expect_contains "$out" "trace battery state 2" "a state change"
expect_contains "$out" "trace battery state 3" "full"
expect_contains "$out" "trace battery level 0.5" "level of a combined change"

for bad in "bogus 1 2" "battery 2.5x charging" "battery 0.5 plugged" "wait" "wait -1"; do
  set +e
  printf 'wait 0\n%s\n' "$bad" | "$BIN" --headless --home "$HOME_DIR" --script - 2>"$WORK/err"
  status=$?
  set -e
  [ "$status" -ne 0 ] || fail "[$bad] must stop the run with a non-zero exit"
  expect_contains "$(cat "$WORK/err")" ":2:" "[$bad] names its line"
done

printf 'wait 0.5\n' > "$WORK/script.txt"
"$BIN" --headless --home "$HOME_DIR" --script "$WORK/script.txt" || fail "a script file runs"
set +e
"$BIN" --headless --home "$HOME_DIR" --script "$WORK/missing.txt" 2>/dev/null
status=$?
set -e
[ "$status" -ne 0 ] || fail "a missing script file is an error"
echo "1 passed, 0 failed"
