#!/usr/bin/env bash
# Idle and start-up costs of the program in a real window, beside a bare
# window with a small scene (zvp_bench_window) and the Linux battery tools
# that can run here (gnome-power-statistics, cbatticon: ./dev bench installs
# them), all measured in the same run.
#
#   bench/run.sh BUILD_DIR        (./dev bench calls it)
#
# For each case: time from start until the window is mapped, and until its
# first frame is drawn (the program and the baseline report theirs), CPU
# time per minute and voluntary context switches (wake-ups) per second over
# ZVP_BENCH_SECONDS (default 20) after start-up settles, resident memory and
# threads at the end. Cases with an animation add the X server's CPU share,
# since it does half the work of every frame. Then the disk flushes of an
# hour of a steady charge, one screen refresh, the tray and --status.
# Runs under the current $DISPLAY, or starts Xvfb when there is none.
set -euo pipefail

BUILD=${1:?usage: bench/run.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
WINDOW_SECONDS=${ZVP_BENCH_SECONDS:-20}
# The main screen is measured over two of its minute-long rounds at least:
# its tick sleeps through the seconds that only count and wakes for the due
# check of every 61st (and once when the first minute ends).
IDLE_SECONDS=$(( WINDOW_SECONDS > 122 ? WINDOW_SECONDS : 122 ))
# The charging screen over one minute at least: the simulated battery's
# percent, with its refresh, and the tenths that write the charge's progress.
CHARGE_SECONDS=$(( WINDOW_SECONDS > 60 ? WINDOW_SECONDS : 60 ))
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
FAKE_UPOWER_BIN=$BUILD/bench/zvp_bench_fake_upower
MAP_WATCH_BIN=$BUILD/bench/zvp_bench_map_watch
PROGRAM_BIN=$BUILD/zelvora-pro
TRAY_BIN=$BUILD/bench/zvp_bench_tray
for target in zvp_bench_window zvp_bench_refresh zvp_bench_status zvp_bench_disk zvp_bench_tray zvp_bench_fake_upower \
              zvp_bench_map_watch; do
  [ -x "$BUILD/bench/$target" ] || cmake --build "$BUILD" --target "$target" >/dev/null
done

SCRATCH=$(mktemp -d)
XVFB_PID=
cleanup() {
  local p
  for p in "${MAP_WATCH_PID:-}" "${FAKE_UPOWER_PID:-}"; do
    if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; fi
  done
  if [ -n "${BUS_PID:-}" ]; then kill "$BUS_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "bench: no DISPLAY and no Xvfb" >&2; exit 2; }
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    # -noreset: a desktop's server stays as it is when a hidden window leaves it.
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$SCRATCH/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    break
  done
  for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
fi
# The X server whose CPU counts with the frames: the one started here, else
# the one serving $DISPLAY, whose pid Xorg and Xvfb keep in the display's
# lock file. Never another display's server.
X_PID=$XVFB_PID
if [ -z "$X_PID" ]; then
  display_number=${DISPLAY#*:}
  X_PID=$(tr -dc '0-9' 2>/dev/null <"/tmp/.X${display_number%%.*}-lock" || true)
  if [ -z "$X_PID" ] || ! kill -0 "$X_PID" 2>/dev/null; then
    echo "bench: no X server process found for DISPLAY=$DISPLAY: \"CPU incl. X\" is the program's alone" >&2
    X_PID=
  fi
fi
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

# Every window mapped on the display, "mapped UNIX_SECONDS PID", for the
# battery tools' first window and the program's.
MAPS=$SCRATCH/maps
"$MAP_WATCH_BIN" >"$MAPS" 2>"$SCRATCH/map-watch.err" &
MAP_WATCH_PID=$!
for _ in $(seq 100); do grep -q '^watching' "$MAPS" 2>/dev/null && break; sleep 0.05; done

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

# Milliseconds from t0 (ns) to the first map of a window of process pid; empty before one.
mapped_ms() { # t0 pid
  awk -v t0="$1" -v p="$2" '$1 == "mapped" && $3 == p { printf "%.1f", ($2 * 1e9 - t0) / 1e6; exit }' "$MAPS"
}

# measure [--peer|--peer-without-window] NAME COMMAND...: prints
# "NAME first_ms cpu_ms_per_min wakeups_per_s rss_mb threads x_cpu_percent mapped_ms".
# The program and the baseline report their first frame; a peer's first
# frame is taken as its window's map, and a peer without a window (a tray
# icon where no tray is) has neither. MEASURE_SECONDS, when set, is how long
# this case is measured instead of ZVP_BENCH_SECONDS.
measure() {
  local sign=frame
  case $1 in --peer) sign=map; shift ;; --peer-without-window) sign=none; shift ;; esac
  local name=$1; shift
  local t0 t1 pid first mapped
  # The budget is for a warm cache: one short start first.
  timeout 0.5 "$@" >/dev/null 2>&1 || true
  t0=$(now_ns)
  ZVP_REPORT_FIRST_FRAME=1 "$@" >"$SCRATCH/$name.out" 2>"$SCRATCH/$name.err" &
  pid=$!
  first=
  [ "$sign" = none ] && first=-
  # The program reports the wall time of its first presented frame.
  for _ in $(seq 100); do
    [ -n "$first" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    if [ "$sign" = map ]; then
      first=$(mapped_ms "$t0" "$pid")
      [ -n "$first" ] && break
    elif line=$(grep -m1 "^first frame at " "$SCRATCH/$name.err" 2>/dev/null); then
      first=$(awk -v t0="$t0" -v l="$line" 'BEGIN { split(l, w, " "); printf "%.1f", (w[4] * 1e9 - t0) / 1e6 }')
      break
    fi
    sleep 0.1  # the program stamps the time itself; polling fast would only slow its start
  done
  if [ -z "$first" ] || ! kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$name - - - - - - -"
    echo "bench: $name ended or did not show its window; its messages:" >&2
    sed 's/^/  /' "$SCRATCH/$name.err" >&2
    return 0
  fi
  sleep "$SETTLE_SECONDS"
  local x0 x1 s0 s1 c w
  s0=$(now_ns); thread_counts "$pid" >"$SCRATCH/$name.t0"
  x0=$( [ -n "$X_PID" ] && thread_counts "$X_PID" | awk '{ s += $2 } END { print s + 0 }' || echo 0 )
  sleep "${MEASURE_SECONDS:-$WINDOW_SECONDS}"
  s1=$(now_ns); thread_counts "$pid" >"$SCRATCH/$name.t1"
  x1=$( [ -n "$X_PID" ] && thread_counts "$X_PID" | awk '{ s += $2 } END { print s + 0 }' || echo 0 )
  read -r c w < <(thread_deltas "$SCRATCH/$name.t0" "$SCRATCH/$name.t1")
  local rss threads
  rss=$(status_field "$pid" VmRSS)
  threads=$(status_field "$pid" Threads)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  mapped=$(mapped_ms "$t0" "$pid")
  awk -v n="$name" -v f="$first" -v c="$c" -v w="$w" -v x="$((x1 - x0))" \
      -v s="$((s1 - s0))" -v r="$rss" -v t="$threads" -v m="${mapped:--}" 'BEGIN {
    secs = s / 1e9
    printf "%s %s %.1f %.2f %.1f %d %.2f %s\n", n, f, c / 1e6 / secs * 60, w / secs, r / 1024, t, (c + x) / s * 100, m
  }'
}

RESOURCES=$BUILD/resources
results=$SCRATCH/results
: >"$results"
echo "bench: measuring ${WINDOW_SECONDS} s per case (the main screen ${IDLE_SECONDS} s, charging ${CHARGE_SECONDS} s) on DISPLAY=$DISPLAY" >&2
measure baseline "$BASELINE_BIN" --resources "$RESOURCES" --scale 1 >>"$results"
measure baseline-animating "$BASELINE_BIN" --resources "$RESOURCES" --scale 1 --animate >>"$results"
if [ -x "$PROGRAM_BIN" ]; then
  # Measure ordinary starts: a first launch also writes and syncs every setting once.
  for home in home-main home-charging home-dash; do
    echo quit | "$PROGRAM_BIN" --headless --home "$SCRATCH/$home" --script - >/dev/null 2>&1
  done
  # The dashboard once its plug-in tip has been answered for good.
  "$PROGRAM_BIN" --home "$SCRATCH/home-dash" --set-default show_howto_start_fullcycle=0 >/dev/null
  # Unplugged at a laptop's pace (1 % in 5 minutes): the tick, and now and
  # then a level change with its two-second battery animation.
  MEASURE_SECONDS=$IDLE_SECONDS measure main-screen "$PROGRAM_BIN" --battery sim --sim-level 0.6 --sim-speed 0.3 \
    --scale 1 --home "$SCRATCH/home-main" >>"$results"
  # Plugged in: the countdown, the stage bullet's glow and a reading every
  # minute; as a start shows it, under the plug-in tip, and without the tip.
  MEASURE_SECONDS=$CHARGE_SECONDS measure charging-screen "$PROGRAM_BIN" --battery sim --sim-plugged --sim-level 0.5 --scale 1 \
    --home "$SCRATCH/home-charging" >>"$results"
  MEASURE_SECONDS=$CHARGE_SECONDS measure charging-dash "$PROGRAM_BIN" --battery sim --sim-plugged --sim-level 0.5 --scale 1 \
    --home "$SCRATCH/home-dash" >>"$results"
else
  echo "bench: $PROGRAM_BIN is not built; only the baseline is measured" >&2
fi

# The battery tools, each on a fake battery of its kind: gnome-power-statistics
# reads UPower, here the fake one on a private system bus; cbatticon reads
# the power-supply folder, here a fake one bound over /sys/class/power_supply
# in a mount namespace of its own. A tool that cannot run says why.
: >"$SCRATCH/peers-not-run"
not_run() { echo "$1" >>"$SCRATCH/peers-not-run"; }
if ! command -v gnome-power-statistics >/dev/null; then
  not_run "gnome-power-statistics: not installed (Debian package gnome-power-manager)"
else
  "$FAKE_UPOWER_BIN" >"$SCRATCH/upower.address" 2>"$SCRATCH/upower.err" &
  FAKE_UPOWER_PID=$!
  for _ in $(seq 100); do grep -q '^DBUS_SYSTEM_BUS_ADDRESS=' "$SCRATCH/upower.address" && break; sleep 0.05; done
  if address=$(grep -m1 '^DBUS_SYSTEM_BUS_ADDRESS=' "$SCRATCH/upower.address"); then
    measure --peer gnome-power-statistics env "$address" gnome-power-statistics >>"$results"
  else
    not_run "gnome-power-statistics: no fake UPower ($(cat "$SCRATCH/upower.err"))"
  fi
fi
if ! command -v cbatticon >/dev/null; then
  not_run "cbatticon: not installed (Debian package cbatticon)"
else
  supply=$SCRATCH/power_supply
  mkdir -p "$supply/BAT0" "$supply/AC"
  for a in type=Battery present=1 status=Discharging capacity=57 energy_now=28500000 energy_full=50000000 \
           energy_full_design=52000000 power_now=11400000 voltage_now=11100000; do
    echo "${a#*=}" >"$supply/BAT0/${a%%=*}"
  done
  echo Mains >"$supply/AC/type"
  echo 0 >"$supply/AC/online"
  in_namespace=(unshare --map-root-user --mount sh -c 'mount --bind "$0" /sys/class/power_supply && exec "$@"' "$supply")
  if "${in_namespace[@]}" true 2>/dev/null; then
    measure --peer-without-window cbatticon "${in_namespace[@]}" cbatticon >>"$results"
  else
    not_run "cbatticon: no mount namespace here for its fake battery folder"
  fi
fi

# The table: each case beside the budgets, and the program as a ratio of the
# baseline and of each battery tool that ran.
awk '
  { name[NR] = $1; first[NR] = $2; cpu[NR] = $3; wake[NR] = $4; rss[NR] = $5; thr[NR] = $6; xcpu[NR] = $7; mapped[NR] = $8 }
  function ratio(a, b) { return (a == "-" || b == "-" || b + 0 == 0) ? "-" : sprintf("x%.2f", a / b) }
  END {
    printf "%-24s %8s %12s %10s %10s %10s %8s %16s\n", "case", "mapped", "first frame", "CPU", "wake-ups", "resident", "threads", "CPU incl. X"
    printf "%-24s %8s %12s %10s %10s %10s %8s %16s\n", "", "ms", "ms", "ms/min", "per s", "MB", "", "% of a core"
    for (i = 1; i <= NR; i++)
      printf "%-24s %8s %12s %10s %10s %10s %8s %16s\n", name[i], mapped[i], first[i], cpu[i], wake[i], rss[i], thr[i], xcpu[i]
    printf "%-24s %8s %12s %10s %10s %10s %8s %16s\n", "budget", "", "<= 50", "<= 50", "<= 2", "<= 20", "", "<= 1.5 (glow)"
    for (i = 1; i <= NR; i++) {
      if (name[i] == "baseline") base = i
      else if (name[i] == "main-screen" || name[i] ~ /^charging-/) program[++programs] = i
      else if (name[i] !~ /^baseline/ && cpu[i] != "-") peer[++peers] = i  # a battery tool that ran
    }
    for (p = 1; p <= programs; p++) {
      i = program[p]
      if (first[i] == "-") continue
      if (base) printf "%-24s first frame %s, resident %s of the baseline\n", name[i], ratio(first[i], first[base]), ratio(rss[i], rss[base])
      if (mapped[i] != "-") printf "%-24s first frame %.1f ms after the window was mapped\n", name[i], first[i] - mapped[i]
      for (q = 1; q <= peers; q++) {
        j = peer[q]
        printf "%-24s of %s: first window %s, idle CPU %s, wake-ups %s, resident %s\n", name[i], name[j], ratio(first[i], first[j]), ratio(cpu[i], cpu[j]), ratio(wake[i], wake[j]), ratio(rss[i], rss[j])
      }
    }
    if (!peers) print "peers: none ran"
    for (p = 1; p <= programs; p++) {
      i = program[p]
      if (cpu[i] == "-") continue
      if (name[i] == "main-screen")
        printf "%-24s %s ms of CPU a minute (budget <= 1.5), %s wake-ups a second (budget <= 0.2)\n", name[i], cpu[i], wake[i]
      else
        printf "%-24s %s wake-ups a second (budget <= 12), %s %% of a core with the X server (budget <= 0.15)\n", name[i], wake[i], xcpu[i]
    }
  }' "$results"
sed 's/^/peers: did not run: /' "$SCRATCH/peers-not-run"

# One screen refresh with the longest activity list, the tablet's and this computer's, many times over.
if [ -x "$REFRESH_BIN" ]; then
  "$REFRESH_BIN" --resources "$RESOURCES" --runs 1000 | sed 's/^/refresh: /'
  echo "refresh: budget <= 1 ms; the history panel's opening <= 30 ms"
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

# The program hidden in a tray of its own (a watcher on a private session
# bus), and shown again from it; the icon's redraw.
if [ -x "$TRAY_BIN" ] && [ -x "$PROGRAM_BIN" ]; then
  "$TRAY_BIN" --program "$PROGRAM_BIN" --seconds "$WINDOW_SECONDS" | sed 's/^/tray: /'
  echo "tray: budgets: hidden unplugged <= 12 MB; hidden charging <= 1.1 wake-ups/s; shown again <= 50 ms; icon redraw <= 1 ms"
fi

# --status from start to exit: UPower on a private bus, a battery folder, this machine.
if [ -x "$STATUS_BIN" ] && [ -x "$PROGRAM_BIN" ]; then
  "$STATUS_BIN" --program "$PROGRAM_BIN" --runs 21 | sed 's/^/status: /'
  echo "status: budget <= 3 ms, and <= x1.5 of upower -i; --history of a week <= 100 ms"
fi

# The pictures' memory: thumbnails, the photo picker, every screen visited.
bash "$HERE/memory.sh" "$BUILD"
