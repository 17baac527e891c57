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
await_first_frame "$pid" "$WORK/err"

kill -TERM "$pid"
# The program has ended long before the guard unless SIGTERM is lost.
await_exit "$pid" SIGTERM
expect_status 0 "$exit_status" "the window's exit after SIGTERM"
grep -qx "trace quit SIGTERM" "$WORK/out" || fail "the quit is not traced: $(cat "$WORK/out")"
echo "1 passed, 0 failed"
