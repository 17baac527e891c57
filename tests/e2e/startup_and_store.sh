#!/usr/bin/env bash
# A first start writes the settings; the store tools read and write them.
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"

"$BIN" --help | grep -q -- "--headless" || fail "--help lists the options"
"$BIN" --help | grep -q -- "--scale F .*0.5 to 8" || fail "--help gives the range of --scale"
"$BIN" --version | grep -q "zelvora-pro" || fail "--version names the program"

echo quit | "$BIN" --headless --home "$HOME_DIR" --script - --now 1766000000 --seed 1
json=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$json" '"zvp_version": "5.5"' "first launch"
expect_contains "$json" '"battery_percentage_center_x": 150' "integers print as numbers"
expect_contains "$json" '"alarm_vol": 5' "last key"
# The rating prompt keeps its own keys beside the 33 of the settings.
count=$(echo "$json" | grep -o '"[a-z0-9_]*": ' | grep -vc '^"rating_prompt_')
[ "$count" -eq 33 ] || fail "first launch writes 33 keys, got $count"
[ "$(stat -c %a "$HOME_DIR/Documents")" = 700 ] || fail "Documents is the user's alone"

set +e
"$BIN" --home "$HOME_DIR" --set-default percent_font_size=big 2>"$WORK/err"
status=$?
set -e
expect_status 2 "$status" "a text for an integer key is refused"
expect_contains "$(cat "$WORK/err")" "percent_font_size" "the refusal names the key"

"$BIN" --home "$HOME_DIR" --set-default percent_font_size=3 --set-default skin_row_selected=12
json=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$json" '"percent_font_size": 3' "integer stored"
expect_contains "$json" '"skin_row_selected": "12"' "text key stays text"

# A second start loads the settings and keeps them.
echo quit | "$BIN" --headless --home "$HOME_DIR" --script -
json=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$json" '"percent_font_size": 3' "a second start keeps the settings"

# A store of an older layout is reset.
"$BIN" --home "$HOME_DIR" --set-default zvp_version=5.4
echo quit | "$BIN" --headless --home "$HOME_DIR" --script -
json=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$json" '"percent_font_size": 2' "an older layout is reset"

# A store file that is not a database is set aside, and the program starts.
mkdir -p "$WORK/broken"; printf "garbage" > "$WORK/broken/settings.sqlite"
echo quit | "$BIN" --headless --home "$WORK/broken" --script - 2>"$WORK/err"
expect_contains "$(cat "$WORK/err")" "unreadable" "the broken store is reported"
ls "$WORK/broken" | grep -q "settings.sqlite.unreadable-1" || fail "the broken store is kept aside"
echo "1 passed, 0 failed"
