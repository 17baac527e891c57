#!/usr/bin/env bash
# The real window tells the desktop who it is: its title, the class
# "zelvora-pro" of its menu entry, and the application icon.
source "$(dirname "$0")/lib/common.sh"
if [ -z "${DISPLAY:-}" ]; then echo "skipped: no display"; exit 0; fi

"$BIN" --home "$WORK/home" 2>"$WORK/err" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$WORK"' EXIT

# Other tests may have windows of the same title up: ours is the one with our pid.
window=""
for _ in $(seq 400); do
  for w in $(xwininfo -root -tree | awk '/"Zelvora Pro"/ {print $1}'); do
    xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" && window=$w
  done
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$WORK/err")"
  sleep 0.05
done
[ -n "$window" ] || fail "no window titled Zelvora Pro appeared"

expect_contains "$(xprop -id "$window" WM_CLASS)" '= "zelvora-pro", "zelvora-pro"' "the window class"
expect_contains "$(xprop -id "$window" _NET_WM_ICON | head -2)" "Icon (128 x 128)" "the window icon"
echo "1 passed, 0 failed"
