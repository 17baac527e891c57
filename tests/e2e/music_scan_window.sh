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
  await_first_frame "$pid" "$WORK/err"
}

start_window
kill -TERM "$pid"
# The program ends at once, long before its scan could.
await_exit "$pid" "SIGTERM, in its music scan"
expect_status 0 "$exit_status" "the window's exit during the scan"

# The home is free again: the next start is a window, not a request to the last one.
start_window
kill -TERM "$pid"
await_exit "$pid" "SIGTERM"
echo "1 passed, 0 failed"
