#!/usr/bin/env bash
# Paths, options and files from outside: each gives a clear message and an
# exit status, never an abort, a hang or a read without end.
source "$(dirname "$0")/lib/common.sh"

expect_refusal() { # status what command...
  local expected=$1 what=$2
  shift 2
  set +e
  timeout 20 "$@" </dev/null >/dev/null 2>"$WORK/err"
  local status=$?
  set -e
  expect_status "$expected" "$status" "$what"
  [ -s "$WORK/err" ] || fail "$what: no message"
}

# Homes and resource folders that cannot be used.
touch "$WORK/plain"
ln -s loop "$WORK/loop"
long=$WORK/$(printf 'x%.0s' $(seq 1 10000))
expect_refusal 2 "an empty home" "$BIN" --home "" --print-defaults
expect_refusal 2 "empty resources" "$BIN" --headless --resources "" --script -
expect_refusal 2 "a home under a file" "$BIN" --home "$WORK/plain/home" --headless --script -
expect_refusal 2 "a symbolic link loop" "$BIN" --home "$WORK/loop/home" --headless --script -
expect_refusal 2 "a 10,000-character home" "$BIN" --home "$long" --headless --script -
expect_refusal 2 "10,000-character resources" "$BIN" --home "$WORK/h" --resources "$long" --headless --script -
expect_contains "$(cat "$WORK/err")" "as the resources folder: File name too long" "the message says why"
if [ "$(id -u)" -eq 0 ]; then
  mkdir -m 700 "$WORK/closed"
  chmod a+x "$WORK"
  expect_refusal 2 "a home in a folder that cannot be entered" \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$BIN" --home "$WORK/closed/home" --headless --script -
else
  mkdir -m 000 "$WORK/closed"
  expect_refusal 2 "a home in a folder that cannot be entered" "$BIN" --home "$WORK/closed/home" --headless --script -
  chmod 700 "$WORK/closed"
fi
expect_contains "$(cat "$WORK/err")" "cannot use $WORK/closed/home as the home folder" "the message names the home"

# Numbers outside their meaning.
expect_refusal 2 "--scale 200" "$BIN" --headless --scale 200 --script -
expect_refusal 2 "--seed 1e30" "$BIN" --headless --seed 1e30 --script -
expect_refusal 2 "--sim-speed 0" "$BIN" --sim-speed 0

# A configuration file that is a FIFO or an endless device is ignored, not waited for.
for kind in fifo device; do
  home="$WORK/config-$kind"
  mkdir -p "$home"
  if [ $kind = fifo ]; then mkfifo "$home/zelvora-pro.conf"; else ln -s /dev/zero "$home/zelvora-pro.conf"; fi
  echo quit | timeout 20 "$BIN" --headless --home "$home" --script - 2>"$WORK/err" ||
    fail "a configuration $kind stops the program"
  expect_contains "$(cat "$WORK/err")" "configuration ignored: $home/zelvora-pro.conf: is not a regular file" "$kind"
done

# A battery folder whose attributes are a FIFO and an endless device.
supplies="$WORK/power_supply"
mkdir -p "$supplies/BAT0"
echo Battery > "$supplies/BAT0/type"
mkfifo "$supplies/BAT0/capacity"
ln -s /dev/zero "$supplies/BAT0/status"
out=$(printf 'quit\n' | timeout 20 "$BIN" --headless --home "$WORK/h" --battery "sysfs:$supplies" --script - --trace) ||
  fail "a FIFO in the battery folder stops the program"
expect_contains "$out" "trace battery state 1" "the battery reads as unknown level, unplugged"
echo "1 passed, 0 failed"
