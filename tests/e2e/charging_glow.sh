#!/usr/bin/env bash
# The glow of the skin while a charge is tracked, at three points of its
# cycle (fading, dark, coming back), compared with its golden pictures in
# tests/golden: however the window paces its frames, each moment of the
# glow is drawn as it always was. The clock, the time zone, the random seed
# and the device texts are fixed.
# ZVP_UPDATE_GOLDEN=1 ./dev test -R charging_glow renews the pictures.
source "$(dirname "$0")/lib/common.sh"
export TZ=UTC
mkdir -p "$WORK/home" "$WORK/music" "$WORK/pictures"

# The tap on Main grows the battery for two seconds; then the skin fades
# out and in, 0.8 s each way.
points=(glow_fading glow_dark glow_rising)
printf '%s\n' "wait 3" "alert 0" "battery 0.5 charging" "wait 1" "alert 0" "wait 1" "tap 27 455" \
  "wait 2.8" "screenshot $WORK/glow_fading.png" "wait 0.4" "screenshot $WORK/glow_dark.png" \
  "wait 0.4" "screenshot $WORK/glow_rising.png" "quit" |
  "$BIN" --headless --home "$WORK/home" --music "$WORK/music" --pictures "$WORK/pictures" --script - \
    --now 1766000000 --seed 7 --model iPad --machine iPad2,1 --os-version 12 --level 0.6 --state unplugged \
    >/dev/null 2>"$WORK/log" || fail "the run: $(cat "$WORK/log")"

for point in "${points[@]}"; do
  expect_golden "$WORK/$point.png" "$point" "the glow ($point)"
done
echo "1 passed, 0 failed"
