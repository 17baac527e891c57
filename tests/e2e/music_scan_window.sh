#!/usr/bin/env bash
# A window whose music folder takes long to read (files that are a gigabyte
# each behind an audio container's first bytes, sparse so they cost no disk)
# neither waits for it to quit nor keeps its home: on SIGTERM it ends while
# the scan is still reading, and the next start on the home gets a window.
source "$(dirname "$0")/lib/common.sh"
if [ -z "${DISPLAY:-}" ]; then echo "skipped: no display"; exit 0; fi

MUSIC="$WORK/music"
mkdir -p "$MUSIC"
python3 - "$MUSIC" <<'PY'
import os, sys, wave
with wave.open(f"{sys.argv[1]}/A Song.wav", "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000); w.writeframes(b"\0\0" * 800)
# Each costs the reader its whole read budget; together far more than the guards below.
for n in range(300):
    with open(f"{sys.argv[1]}/big-{n:03}.mp3", "wb") as f:
        f.write(b"\xff\xfb\x90\x00")
        f.truncate(1 << 30)
PY

pid=""
trap 'kill -9 $pid 2>/dev/null || true; rm -rf "$WORK"' EXIT
# Starts a window on the home and waits for its first frame.
start_window() {
  : >"$WORK/err"
  ZVP_REPORT_FIRST_FRAME=1 "$BIN" --home "$WORK/home" --music "$MUSIC" 2>"$WORK/err" >/dev/null &
  pid=$!
  for _ in $(seq 600); do
    grep -q "^first frame at" "$WORK/err" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its first frame: $(cat "$WORK/err")"
    sleep 0.05
  done
  fail "no first frame: $(cat "$WORK/err")"
}

start_window
kill -TERM "$pid"
# A guard against a hang only: the program ends at once, long before its scan could.
for _ in $(seq 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "still running 30 s after SIGTERM, in its music scan"
set +e
wait "$pid"
status=$?
set -e
expect_status 0 "$status" "the window's exit during the scan"

# The home is free again: the next start is a window, not a request to the last one.
start_window
kill -TERM "$pid"
wait "$pid" || true
echo "1 passed, 0 failed"
