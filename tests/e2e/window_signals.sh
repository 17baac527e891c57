#!/usr/bin/env bash
# A real window asked to end by SIGTERM, as a session's logout or a service
# manager asks, quits as Escape does: at once, though it was asleep until
# its next tick, and with exit status 0.
source "$(dirname "$0")/lib/common.sh"
if [ -z "${DISPLAY:-}" ]; then echo "skipped: no display"; exit 0; fi

ZVP_REPORT_FIRST_FRAME=1 "$BIN" --home "$WORK/home" --trace >"$WORK/out" 2>"$WORK/err" &
pid=$!
trap 'kill -9 $pid 2>/dev/null || true; rm -rf "$WORK"' EXIT

# The window is up once its first frame is on the screen.
for _ in $(seq 600); do
  grep -q "^first frame at" "$WORK/err" && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its first frame: $(cat "$WORK/err")"
  sleep 0.05
done
grep -q "^first frame at" "$WORK/err" || fail "no first frame: $(cat "$WORK/err")"

kill -TERM "$pid"
# A generous guard: the program has ended long before it unless SIGTERM is lost.
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIGTERM"
set +e
wait "$pid"
status=$?
set -e
expect_status 0 "$status" "the window's exit after SIGTERM"
grep -qx "trace quit SIGTERM" "$WORK/out" || fail "the quit is not traced: $(cat "$WORK/out")"
echo "1 passed, 0 failed"
