#!/usr/bin/env bash
# The settings store under a faulty machine and a hostile user: only a
# damaged file is ever set aside, a store that cannot be written is run on as
# it stands, and no acknowledged write is lost to another start.
source "$(dirname "$0")/lib/common.sh"

# The settings of the table; the rating prompt's own keys are not among them.
count_keys() { grep -o '"[a-z0-9_]*": ' <<<"$1" | grep -vc '^"rating_prompt_'; }
no_file_set_aside() { # home what
  if ls "$1" | grep -q unreadable; then fail "$2: a store was set aside"; fi
}

# Three writers at once on a new home, a hundred times: two --set-default and
# a first start. Every one succeeds and both values stay.
for round in $(seq 1 100); do
  home="$WORK/race/$round"
  "$BIN" --home "$home" --set-default alarm_vol=9 2>>"$WORK/race.err" & a=$!
  "$BIN" --home "$home" --set-default percent_font_size=3 2>>"$WORK/race.err" & b=$!
  echo quit | "$BIN" --headless --home "$home" --script - 2>>"$WORK/race.err" & c=$!
  for pid in $a $b $c; do wait "$pid" || fail "round $round: a writer failed: $(cat "$WORK/race.err")"; done
  json=$("$BIN" --home "$home" --print-defaults)
  expect_contains "$json" '"alarm_vol": 9' "round $round keeps alarm_vol"
  expect_contains "$json" '"percent_font_size": 3' "round $round keeps percent_font_size"
  [ "$(count_keys "$json")" -eq 33 ] || fail "round $round: $(count_keys "$json") keys"
  no_file_set_aside "$home" "round $round"
done

# A home that cannot be written: as another user when this runs as root.
HOME_DIR="$WORK/readonly"
echo quit | "$BIN" --headless --home "$HOME_DIR" --script -
"$BIN" --home "$HOME_DIR" --set-default alarm_vol=7
as_reader=()
if [ "$(id -u)" -eq 0 ]; then
  chmod -R a+rX "$WORK"
  as_reader=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  chmod a-w "$HOME_DIR" "$HOME_DIR/settings.sqlite"
fi
json=$("${as_reader[@]}" "$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$json" '"alarm_vol": 7' "a read-only store prints"
set +e
"${as_reader[@]}" "$BIN" --home "$HOME_DIR" --set-default alarm_vol=8 2>"$WORK/err"
status=$?
set -e
expect_status 1 "$status" "--set-default on a read-only store"
expect_contains "$(cat "$WORK/err")" "cannot be written" "the refusal says why"
echo quit | "${as_reader[@]}" "$BIN" --headless --home "$HOME_DIR" --script - 2>"$WORK/err" ||
  fail "the program runs on a read-only store"
expect_contains "$(cat "$WORK/err")" "changes will not be kept" "the program says so once"
[ "$(grep -c "cannot be written" "$WORK/err")" -eq 1 ] || fail "said once: $(cat "$WORK/err")"
[ "$(count_keys "$("$BIN" --home "$HOME_DIR" --print-defaults)")" -eq 33 ] || fail "the store is as it was"
no_file_set_aside "$HOME_DIR" "read-only"
[ "$(id -u)" -ne 0 ] && chmod u+w "$HOME_DIR" "$HOME_DIR/settings.sqlite"

# A full disk: no file may grow (the limit applies to root too).
HOME_DIR="$WORK/full"
echo quit | "$BIN" --headless --home "$HOME_DIR" --script -
on_full_disk() { bash -c 'trap "" XFSZ; ulimit -f 0; exec "$@"' full-disk "$@"; }
on_full_disk "$BIN" --home "$HOME_DIR" --print-defaults | grep -q '"alarm_vol": 5' ||
  fail "--print-defaults on a full disk prints the store"
set +e
on_full_disk "$BIN" --home "$HOME_DIR" --set-default alarm_vol=2 2>"$WORK/err"
status=$?
set -e
expect_status 1 "$status" "--set-default on a full disk"
echo quit | on_full_disk "$BIN" --headless --home "$HOME_DIR" --script - 2>/dev/null ||
  fail "the program runs on a full disk"
json=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$json" '"alarm_vol": 5' "the store is kept as it was"
no_file_set_aside "$HOME_DIR" "full disk"

# A value set before the first start stays; the key table says what a key takes.
HOME_DIR="$WORK/early"
"$BIN" --home "$HOME_DIR" --set-default " alarm_vol = 9 "
echo quit | "$BIN" --headless --home "$HOME_DIR" --script -
expect_contains "$("$BIN" --home "$HOME_DIR" --print-defaults)" '"alarm_vol": 9' "set before the first start"
for bad in "no_such_key=1" "alarm_vol=11" "percent_font_size=0" "soundfx=2"; do
  set +e
  "$BIN" --home "$HOME_DIR" --set-default "$bad" 2>"$WORK/err"
  status=$?
  set -e
  expect_status 2 "$status" "--set-default $bad"
done
expect_contains "$(cat "$WORK/err")" '"soundfx" takes a whole number from 0 to 1' "the range is named"

# Stored bytes that are not UTF-8 still print as JSON.
"$BIN" --home "$HOME_DIR" --set-default "alarm_song_title=$(printf 'caf\xe9')"
expect_contains "$("$BIN" --home "$HOME_DIR" --print-defaults)" '"alarm_song_title": "caf\ufffd"' "invalid UTF-8"
echo "1 passed, 0 failed"
