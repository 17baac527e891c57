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
expect_contains "$(printf 'suspend 60\nquit\n' | "$BIN" --headless --home "$HOME_DIR" --script - --trace)" \
  "trace sleep prepare" "suspend: the machine about to sleep"

# Values outside their meaning, and a NUL byte inside a number (printf turns \0 into one).
for bad in "bogus 1 2" "battery 2.5x charging" "battery 0.5 plugged" "wait" "wait -1" \
           "battery 1.5 charging" "battery -2 unknown" "battery 0.4\\0junk charging" "wait 1e300" \
           "tap 1e30 5" "drag 0 0 10 10 601" "screenshot /dev/full" "suspend now"; do
  set +e
  printf "wait 0\n$bad\n" | "$BIN" --headless --home "$HOME_DIR" --script - 2>"$WORK/err"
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

# A script must be a regular file: a folder or a FIFO is refused at once, never read or waited for.
mkdir "$WORK/folder"; mkfifo "$WORK/fifo"
for script in "$WORK/folder" "$WORK/fifo"; do
  set +e
  timeout 20 "$BIN" --headless --home "$HOME_DIR" --script "$script" 2>"$WORK/err"
  status=$?
  set -e
  expect_status 2 "$status" "--script $script"
  expect_contains "$(cat "$WORK/err")" "$script" "the refusal names the script"
done

# A line over 64 KiB ends the run at that line.
{ echo "wait 0"; head -c 70000 /dev/zero | tr '\0' ' '; echo "quit"; } > "$WORK/long.txt"
set +e
"$BIN" --headless --home "$HOME_DIR" --script "$WORK/long.txt" 2>"$WORK/err"
status=$?
set -e
expect_status 2 "$status" "a line over 64 KiB"
expect_contains "$(cat "$WORK/err")" "long.txt:2: the line is longer than 65536 bytes" "the long line is named"
echo "1 passed, 0 failed"
