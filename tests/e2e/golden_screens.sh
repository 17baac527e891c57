#!/usr/bin/env bash
# Every screen as the program draws it, compared with its golden picture in
# tests/golden: the main screen unplugged, each screen of the nav strip, the
# charging dashboard and the night view. Everything that could differ between
# machines is fixed: the clock, the time zone, the random seed, the device
# texts and empty music and picture folders. The night view is taken as its
# drifting level comes lowest, above the page's "Tap to return" hint. The
# glow of the skin while a charge is tracked is taken at three points of its
# cycle (fading, dark, coming back): however the window paces its frames,
# each moment of it is drawn as it always was.
# ZVP_UPDATE_GOLDEN=1 ./dev test -R 'golden_screens|charge_story' renews the pictures.
source "$(dirname "$0")/lib/common.sh"
export TZ=UTC

# Runs the script on standard input in a new home, everything fixed.
run_fixed() { # home
  mkdir -p "$WORK/$1" "$WORK/music" "$WORK/pictures"
  "$BIN" --headless --home "$WORK/$1" --music "$WORK/music" --pictures "$WORK/pictures" --script - \
    --now 1766000000 --seed 7 --model iPad --machine iPad2,1 --os-version 12 --level 0.6 --state unplugged \
    >/dev/null 2>"$WORK/log" || fail "the run: $(cat "$WORK/log")"
}

screens=(main_unplugged theme settings tips charge_unplugged apps charging night_view)
printf '%s\n' "wait 3" "alert 0" "screenshot $WORK/main_unplugged.png" \
  "tap 80 455" "wait 1" "screenshot $WORK/theme.png" \
  "tap 132 455" "wait 1" "screenshot $WORK/settings.png" \
  "tap 185 455" "wait 1" "screenshot $WORK/tips.png" \
  "tap 238 455" "wait 1" "alert 0" "wait 1" "screenshot $WORK/charge_unplugged.png" \
  "tap 291 455" "wait 1" "screenshot $WORK/apps.png" \
  "battery 0.5 charging" "wait 1" "alert 0" "wait 1" "screenshot $WORK/charging.png" \
  "tap 57 394" "wait 13" "screenshot $WORK/night_view.png" "quit" | run_fixed home

# The tap on Main grows the battery for two seconds; then the skin fades
# out and in, 0.8 s each way.
screens+=(glow_fading glow_dark glow_rising)
printf '%s\n' "wait 3" "alert 0" "battery 0.5 charging" "wait 1" "alert 0" "wait 1" "tap 27 455" \
  "wait 2.8" "screenshot $WORK/glow_fading.png" "wait 0.4" "screenshot $WORK/glow_dark.png" \
  "wait 0.4" "screenshot $WORK/glow_rising.png" "quit" | run_fixed home-glow

for screen in "${screens[@]}"; do
  expect_golden "$WORK/$screen.png" "$screen" "the $screen screen"
done
echo "1 passed, 0 failed"
