#!/usr/bin/env bash
# Every button of the nav strip reaches its screen: the highlight takes the
# screen's colour after its move, and the screen's page is the one shown.
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"
OUT="$WORK/out"

{
  echo "wait 3"      # the opening animation; the strip answers after it
  echo "alert 0"     # the faster-loading hint of a first start
  for x in 80 132 185 238 291 26; do
    echo "tap $x 455"
    echo "wait 0.5"
    echo "views"
    [ "$x" = 238 ] && echo "alert 0"  # the full-cycle tip of the charge screen
  done
  echo "quit"
} | "$BIN" --headless --home "$HOME_DIR" --script - --trace --level 0.6 --state unplugged >"$OUT" 2>"$WORK/log"

i=0
for screen in Theme:nav_color_theme.png:imageViewSkin \
              Settings:nav_color_settings.png:settingsDashView \
              Tips:nav_color_tips.png:tipsBackDropView \
              Charge:nav_color_charging.png:rechargingDashNotPluggedInView \
              Apps:nav_color_apps.png:appScreenView \
              Main:nav_color_main.png:batteryPercentageView[2]; do
  IFS=: read -r name highlight page <<<"$screen"
  grep -q "^NAV--Pushed-->$name\$" "$WORK/log" || fail "the $name button writes its log line"
  expect_field "$OUT" "$i" navDashActiveButtonView image "\"$highlight\"" "the $name button"
  expect_field "$OUT" "$i" "$page" hidden false "the $name screen"
  i=$((i + 1))
done
expect_field "$OUT" 1 settingsDashView image '"settings_dashboard.png"' "the settings page"
expect_field "$OUT" 3 rechargingDashView hidden true "unplugged: the not-plugged-in page only"
expect_field "$OUT" 5 pickerView hidden false "the wheel is back on Main"
[ "$(grep -c '^trace sound play button_push.mp3' "$OUT")" -eq 6 ] || fail "each button press clicks"
echo "1 passed, 0 failed"
