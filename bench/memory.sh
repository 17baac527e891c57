#!/usr/bin/env bash
# Memory of the program's pictures (bench/run.sh calls it once the display
# is up; it can run alone under any $DISPLAY):
#   - zvp_bench_pictures: one thumbnail's time for a 6-megapixel photo, the
#     picture to edit, a theme, and the photo picker's loader scrolled
#     through a folder of ZVP_BENCH_PHOTOS (default 1000) such photos,
#     which it makes first;
#   - every screen in a real window, driven through the X server with
#     xdotool as a user would: the theme screen's wheel turned through
#     the skins, the photo picker scrolled through the same folder and
#     closed, the settings, all 21 tips pages swiped, the charge and apps
#     screens, back to the main screen. Resident memory is sampled (every
#     50 ms while the picker is up): the kernel's high-water mark would read
#     low once the heap has been trimmed.
#
#   bench/memory.sh BUILD_DIR
set -euo pipefail

BUILD=${1:?usage: bench/memory.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
PHOTOS=${ZVP_BENCH_PHOTOS:-1000}
PICTURES_BIN=$BUILD/bench/zvp_bench_pictures
PROGRAM_BIN=$BUILD/zelvora-pro
[ -x "$PICTURES_BIN" ] || cmake --build "$BUILD" --target zvp_bench_pictures >/dev/null

SCRATCH=$(mktemp -d "$BUILD/bench-memory-XXXXXX")  # on disk: the photos take about 2.5 GB
PROGRAM_PID=
cleanup() {
  if [ -n "$PROGRAM_PID" ]; then kill "$PROGRAM_PID" 2>/dev/null || true; fi
  rm -rf "$SCRATCH"
}
trap cleanup EXIT

echo "bench: making $PHOTOS photos of 6 megapixels and scrolling the picker's loader through them" >&2
"$PICTURES_BIN" --photos "$PHOTOS" --folder "$SCRATCH/photos" --keep | sed 's/^/pictures: /'
echo "pictures: budget thumbnail <= 10 ms, picker-after-growth <= 2 MB"

if ! command -v xdotool >/dev/null; then
  echo "every-screen: not measured (xdotool is missing; ./dev bench installs it)"
  exit 0
fi

resident_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' /proc/"$1"/status; }

# Writes the highest resident memory (MB) seen until FILE.stop appears.
sample_peak() { # PID FILE
  local peak=0 r
  while [ ! -e "$2.stop" ] && kill -0 "$1" 2>/dev/null; do
    r=$(awk '/^VmRSS/ { print $2 }' /proc/"$1"/status 2>/dev/null || echo 0)
    [ "${r:-0}" -gt "$peak" ] && peak=$r
    sleep 0.05
  done
  awk -v k="$peak" 'BEGIN { printf "%.1f\n", k / 1024 }' >"$2"
}

HOME_DIR=$SCRATCH/home
echo quit | "$PROGRAM_BIN" --headless --home "$HOME_DIR" --script - >/dev/null 2>&1  # the first launch's settings
"$PROGRAM_BIN" --battery sim --sim-level 0.6 --scale 1 --home "$HOME_DIR" --pictures "$SCRATCH/photos" \
  >"$SCRATCH/out" 2>"$SCRATCH/err" &
PROGRAM_PID=$!
WINDOW=$(timeout 10 xdotool search --sync --pid "$PROGRAM_PID" | head -1 || true)
if [ -z "$WINDOW" ]; then
  echo "every-screen: not measured (the window did not show)"
  exit 0
fi
click() { # X Y [SECONDS]: a tap at a point of the 320 x 480 window, then a pause
  xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
  sleep "${3:-0.6}"
}
drag() { # X1 Y1 X2 Y2 [SECONDS]: a finger's drag in eight steps, then a pause
  xdotool mousemove --window "$WINDOW" "$1" "$2" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$WINDOW" $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
    sleep 0.02
  done
  xdotool mouseup 1
  sleep "${5:-0.6}"
}

sleep 3  # the opening animation
start=$(resident_mb "$PROGRAM_PID")
click 80 455                                   # Theme
for _ in $(seq 12); do drag 160 400 160 240 0.4; done  # the wheel through the skins
before_picker=$(resident_mb "$PROGRAM_PID")
sample_peak "$PROGRAM_PID" "$SCRATCH/peak" &
SAMPLER=$!
click 250 190 2                                # Import Image: the photo picker
# A screen of the grid at a time (five notches of the wheel), each given the
# time its thumbnails take, to the end of the folder.
for _ in $(seq $((PHOTOS / 20 + 1))); do
  xdotool mousemove --window "$WINDOW" 160 300 click --repeat 5 --delay 20 5
  sleep 0.6
done
click 280 22 1.5                               # Cancel, and the picker's pictures let go
touch "$SCRATCH/peak.stop"
wait "$SAMPLER"
picker_peak=$(cat "$SCRATCH/peak")
after_picker=$(resident_mb "$PROGRAM_PID")
click 132 455                                  # Settings
click 185 455                                  # Tips, and every page of it
for _ in $(seq 21); do drag 280 200 40 200 0.5; done
click 238 455                                  # Charge, and its tip's OK
click 160 250
click 291 455                                  # Apps
click 26 455 3                                 # Main, settled
after_all=$(resident_mb "$PROGRAM_PID")
kill "$PROGRAM_PID" 2>/dev/null || true
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=

echo "every-screen: resident at start $start MB, on the theme screen $before_picker MB"
echo "every-screen: the photo picker over $PHOTOS photos: peak $picker_peak MB, closed $after_picker MB"
echo "every-screen: after every screen $after_all MB"
awk -v s="$start" -v b="$before_picker" -v p="$picker_peak" -v c="$after_picker" -v a="$after_all" 'BEGIN {
  printf "every-screen: budget picker peak <= 40 MB (%.1f), back within 2 MB once closed (%+.1f), every screen <= 26 MB (%.1f, x%.2f of the start)\n", p, c - b, a, a / s
}'
