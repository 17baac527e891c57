#!/usr/bin/env bash
# Idle and start-up costs of the program in a real window, beside a bare
# window with a small scene (zvp_bench_window) measured in the same run.
#
#   bench/run.sh BUILD_DIR        (./dev bench calls it)
#
# For each case: time from start until the window is mapped and drawn
# (first frame), CPU time per minute and voluntary context switches (wake-
# ups) per second over ZVP_BENCH_SECONDS (default 20) after start-up settles,
# resident memory and threads at the end. Cases with an animation add the X
# server's CPU share, since it does half the work of every frame. Then the
# disk flushes of an hour of a steady charge, one screen refresh and --status.
# Runs under the current $DISPLAY, or starts Xvfb when there is none.
set -euo pipefail

BUILD=${1:?usage: bench/run.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
WINDOW_SECONDS=${ZVP_BENCH_SECONDS:-20}
# The main screen is measured over two of its minute-long rounds at least:
# its tick sleeps through the seconds that only count and wakes for the due
# check of every 61st (and once when the first minute ends).
IDLE_SECONDS=$(( WINDOW_SECONDS > 122 ? WINDOW_SECONDS : 122 ))
# Idle is measured once start-up is over: the start-up sound's device and
# audio stack go four quiet seconds after it.
SETTLE_SECONDS=6
HERE=$(cd "$(dirname "$0")" && pwd)

for tool in xwininfo; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (package x11-utils)" >&2; exit 2; }
done
BASELINE_BIN=$BUILD/bench/zvp_bench_window
REFRESH_BIN=$BUILD/bench/zvp_bench_refresh
STATUS_BIN=$BUILD/bench/zvp_bench_status
DISK_BIN=$BUILD/bench/zvp_bench_disk
PROGRAM_BIN=$BUILD/zelvora-pro
for target in zvp_bench_window zvp_bench_refresh zvp_bench_status zvp_bench_disk; do
  [ -x "$BUILD/bench/$target" ] || cmake --build "$BUILD" --target "$target" >/dev/null
done

SCRATCH=$(mktemp -d)
XVFB_PID=
cleanup() {
  if [ -n "${BUS_PID:-}" ]; then kill "$BUS_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "bench: no DISPLAY and no Xvfb" >&2; exit 2; }
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$SCRATCH/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    break
  done
  for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
fi
X_PID=${XVFB_PID:-$(pgrep -o -x Xvfb || pgrep -o -x Xorg || true)}
# A desktop session has a session bus; without one, SDL's video start-up has
# libdbus launch a bus of its own (dbus-launch), which no user's start pays.
BUS_PID=
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null; then
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile) && {
    export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
    BUS_PID=$(echo "$bus" | sed -n 2p)
  }
fi

now_ns() { date +%s%N; }

# Per thread of a process, one line "TID CPU_NS WAKEUPS": its CPU time
# (first field of schedstat) and its voluntary context switches.
thread_counts() {
  local t tid ns v
  for t in /proc/"$1"/task/*; do
    tid=${t##*/}
    read -r ns _ <"$t/schedstat" 2>/dev/null || continue
    v=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null || echo 0)
    echo "$tid $ns ${v:-0}"
  done
}

# What the threads of two thread_counts files did in between, "CPU_NS
# WAKEUPS": a thread that came meanwhile counts from zero, and one that ended
# meanwhile drops out (what it did after the first count goes uncounted)
# rather than taking its earlier counts off the sum.
thread_deltas() {
  awk 'FNR == NR { ns[$1] = $2; w[$1] = $3; next }
       { c += $2 - ns[$1]; k += $3 - w[$1] }
       END { printf "%d %d\n", c, k }' "$1" "$2"
}

status_field() { awk -v k="$2:" '$1 == k {print $2}' /proc/"$1"/status; }

# measure NAME SECONDS COMMAND...: prints "NAME first_ms cpu_ms_per_min wakeups_per_s rss_mb threads x_cpu_percent"
measure() {
  local name=$1 seconds=$2; shift 2
  local t0 t1 pid first
  # The budget is for a warm cache: one short start first.
  timeout 0.5 "$@" >/dev/null 2>&1 || true
  t0=$(now_ns)
  ZVP_REPORT_FIRST_FRAME=1 "$@" >"$SCRATCH/$name.out" 2>"$SCRATCH/$name.err" &
  pid=$!
  first=
  # The program reports the wall time of its first presented frame.
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    if line=$(grep -m1 "^first frame at " "$SCRATCH/$name.err" 2>/dev/null); then
      first=$(awk -v t0="$t0" -v l="$line" 'BEGIN { split(l, w, " "); printf "%d", (w[4] * 1e9 - t0) / 1e6 }')
      break
    fi
    sleep 0.1  # the program stamps the time itself; polling fast would only slow its start
  done
  if [ -z "$first" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$name - - - - - -"
    echo "bench: $name did not show its window; its messages:" >&2
    sed 's/^/  /' "$SCRATCH/$name.err" >&2
    return 0
  fi
  sleep "$SETTLE_SECONDS"
  local x0 x1 s0 s1 c w
  s0=$(now_ns); thread_counts "$pid" >"$SCRATCH/$name.t0"
  x0=$( [ -n "$X_PID" ] && thread_counts "$X_PID" | awk '{ s += $2 } END { print s + 0 }' || echo 0 )
  sleep "$seconds"
  s1=$(now_ns); thread_counts "$pid" >"$SCRATCH/$name.t1"
  x1=$( [ -n "$X_PID" ] && thread_counts "$X_PID" | awk '{ s += $2 } END { print s + 0 }' || echo 0 )
  read -r c w < <(thread_deltas "$SCRATCH/$name.t0" "$SCRATCH/$name.t1")
  local rss threads
  rss=$(status_field "$pid" VmRSS)
  threads=$(status_field "$pid" Threads)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v f="$first" -v c="$c" -v w="$w" -v x="$((x1 - x0))" \
      -v s="$((s1 - s0))" -v r="$rss" -v t="$threads" 'BEGIN {
    secs = s / 1e9
    printf "%s %d %.1f %.2f %.1f %d %.2f\n", n, f, c / 1e6 / secs * 60, w / secs, r / 1024, t, (c + x) / s * 100
  }'
}

RESOURCES=$BUILD/resources
results=$SCRATCH/results
: >"$results"
echo "bench: measuring ${WINDOW_SECONDS} s per case (the main screen ${IDLE_SECONDS} s) on DISPLAY=$DISPLAY" >&2
measure baseline "$WINDOW_SECONDS" "$BASELINE_BIN" --resources "$RESOURCES" --scale 1 >>"$results"
measure baseline-animating "$WINDOW_SECONDS" "$BASELINE_BIN" --resources "$RESOURCES" --scale 1 --animate >>"$results"
if [ -x "$PROGRAM_BIN" ]; then
  # Measure ordinary starts: a first launch also writes and syncs every setting once.
  for home in home-main home-charging home-dash; do
    echo quit | "$PROGRAM_BIN" --headless --home "$SCRATCH/$home" --script - >/dev/null 2>&1
  done
  # The dashboard once its plug-in tip has been answered for good.
  "$PROGRAM_BIN" --home "$SCRATCH/home-dash" --set-default show_howto_start_fullcycle=0 >/dev/null
  # Unplugged at a laptop's pace (1 % in 5 minutes): the tick, and now and
  # then a level change with its two-second battery animation.
  measure main-screen "$IDLE_SECONDS" "$PROGRAM_BIN" --battery sim --sim-level 0.6 --sim-speed 0.3 --scale 1 \
    --home "$SCRATCH/home-main" >>"$results"
  # Plugged in: the countdown, the stage bullet's glow and a reading every
  # minute; as a start shows it, under the plug-in tip, and without the tip.
  measure charging-screen "$WINDOW_SECONDS" "$PROGRAM_BIN" --battery sim --sim-plugged --sim-level 0.5 --scale 1 \
    --home "$SCRATCH/home-charging" >>"$results"
  measure charging-dash "$WINDOW_SECONDS" "$PROGRAM_BIN" --battery sim --sim-plugged --sim-level 0.5 --scale 1 \
    --home "$SCRATCH/home-dash" >>"$results"
else
  echo "bench: $PROGRAM_BIN is not built; only the baseline is measured" >&2
fi

# The lightest of the Linux battery peers idles at 4 ms of CPU a minute
# (measured beside them under Xvfb, DESIGN.md section 9).
PEER_IDLE_MS_PER_MIN=4

# The table: each case beside the budgets, and the program as a ratio of the baseline.
awk '
  { name[NR] = $1; first[NR] = $2; cpu[NR] = $3; wake[NR] = $4; rss[NR] = $5; thr[NR] = $6; xcpu[NR] = $7 }
  END {
    printf "%-18s %12s %14s %12s %10s %8s %16s\n", "case", "first frame", "CPU", "wake-ups", "resident", "threads", "CPU incl. X"
    printf "%-18s %12s %14s %12s %10s %8s %16s\n", "", "ms", "ms/min", "per s", "MB", "", "% of a core"
    for (i = 1; i <= NR; i++)
      printf "%-18s %12s %14s %12s %10s %8s %16s\n", name[i], first[i], cpu[i], wake[i], rss[i], thr[i], xcpu[i]
    printf "%-18s %12s %14s %12s %10s %8s %16s\n", "budget", "<= 50", "<= 50", "<= 2", "<= 20", "", "<= 1.5 (glow)"
    for (i = 1; i <= NR; i++) {
      if (name[i] == "baseline") base = i
    }
    if (base) {
      for (i = 1; i <= NR; i++) {
        if (i == base || first[i] == "-" || name[i] ~ /^baseline/) continue
        printf "%-18s first frame x%.2f, resident x%.2f of the baseline\n", name[i], first[i] / (first[base] ? first[base] : 1), rss[i] / (rss[base] ? rss[base] : 1)
      }
    }
    for (i = 1; i <= NR; i++) {
      if (cpu[i] == "-") continue
      if (name[i] == "main-screen") {
        printf "%-18s idle CPU x%.2f of the lightest battery peer (%d ms/min), %s wake-ups a second\n", name[i], cpu[i] / peer, peer, wake[i]
        printf "%-18s %s ms of CPU a minute (budget <= 1.5), %s wake-ups a second (budget <= 0.2)\n", name[i], cpu[i], wake[i]
      }
      if (name[i] ~ /^charging-/)
        printf "%-18s %s wake-ups a second (budget <= 12), %s %% of a core with the X server (budget <= 0.15)\n", name[i], wake[i], xcpu[i]
    }
  }' peer="$PEER_IDLE_MS_PER_MIN" "$results"

# One screen refresh with the longest activity list, many times over.
if [ -x "$REFRESH_BIN" ]; then
  "$REFRESH_BIN" --resources "$RESOURCES" --runs 1000 | sed 's/^/refresh: /'
  echo "refresh: budget <= 1 ms"
fi


# The disk flushes of an hour of a steady charge (the program headless).
if [ -x "$DISK_BIN" ]; then
  if disk=$("$DISK_BIN" --resources "$RESOURCES" 2>"$SCRATCH/disk.err"); then
    echo "$disk" | sed 's/^/disk: /'
  else
    echo "disk: did not run: $(tail -1 "$SCRATCH/disk.err")"
  fi
  echo "disk: budget <= 1 fdatasync per 5 minutes of a steady charge"
fi

# --status from start to exit: UPower on a private bus, a battery folder, this machine.
if [ -x "$STATUS_BIN" ] && [ -x "$PROGRAM_BIN" ]; then
  "$STATUS_BIN" --program "$PROGRAM_BIN" --runs 21 | sed 's/^/status: /'
  echo "status: budget <= 100 ms"
fi
