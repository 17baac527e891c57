#!/usr/bin/env bash
# The screen commands on the real program: the start-up alert of an old system
# version is shown, drawn, listed and dismissed through the driver (behind the
# faster-loading hint of a first start, which the main screen shows on top).
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"

out=$(printf 'screenshot %s\nviews\nalert 0\nalert 0\nviews\ntap 160 240\ndrag 10 10 300 400 0.2\nquit\n' "$WORK/shot.png" |
      "$BIN" --headless --home "$HOME_DIR" --script - --trace --os-version 2.2.1)
expect_contains "$out" "trace alert shown Software 3.0 Update Required" "the alert of an old system"
expect_contains "$out" '"alerts": [{"title": "Software 3.0 Update Required", "message": "Zelvora requires that your device be updated to OS 3.0 or later", "buttons": ["OK"]}, {"title": "Faster Loading Available"' "views lists the alerts, back to front"
expect_contains "$out" "trace alert button 0 OK" "alert 0 presses OK"
expect_contains "$out" '"alerts": [], "modal": null' "the alerts are gone afterwards"
[ "$(echo "$out" | grep -c '^{"views": {"name": "view"')" -eq 2 ] || fail "views prints one line per call"
head -c 8 "$WORK/shot.png" | od -An -tx1 | grep -q "89 50 4e 47" || fail "screenshot writes a PNG"

set +e
printf 'select nothing 3\n' | "$BIN" --headless --home "$HOME_DIR" --script - 2>"$WORK/err"
status=$?
set -e
[ "$status" -ne 0 ] || fail "select on a missing wheel fails"
expect_contains "$(cat "$WORK/err")" ":1:" "the failure names its line"
echo "1 passed, 0 failed"
