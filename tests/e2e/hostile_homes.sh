#!/usr/bin/env bash
# Homes a faulty machine or a hostile user could hand the program: a store
# that is a folder, a read-only or full file system, a Documents that is a
# file or a symbolic link out of the home. Each time the program starts,
# says what is wrong once, and writes nothing outside its home.
source "$(dirname "$0")/lib/common.sh"

# Everything under $WORK but the home, with sizes and times: what the
# program must leave as it was.
outside_of() { find "$WORK" -mindepth 1 -path "$1" -prune -o -printf '%p %s %T@\n' | grep -v "^$WORK/err " | sort; }
# The program's own user folders point into $WORK too, so that a write to
# any of them would show.
export HOME="$WORK/user" XDG_DATA_HOME="$WORK/user/data" XDG_CONFIG_HOME="$WORK/user/config" XDG_CACHE_HOME="$WORK/user/cache"
mkdir -p "$HOME"

starts_and_says_once() { # home what needle
  local before after
  before=$(outside_of "$1")
  printf 'wait 2\nviews\nquit\n' | timeout 30 "$BIN" --headless --home "$1" --script - >/dev/null 2>"$WORK/err" ||
    fail "$2: the program does not start: $(cat "$WORK/err")"
  [ "$(grep -c -- "$3" "$WORK/err")" -eq 1 ] || fail "$2: expected one line with [$3], got: $(cat "$WORK/err")"
  after=$(outside_of "$1")
  [ "$before" = "$after" ] || fail "$2: written outside the home: $(diff <(echo "$before") <(echo "$after"))"
}

# A store that is a folder: run on memory, the folder untouched.
home="$WORK/store-folder"
mkdir -p "$home/settings.sqlite"
touch "$home/settings.sqlite/keep"
starts_and_says_once "$home" "a store that is a folder" "is a folder, not a file"
[ "$(ls -A "$home/settings.sqlite")" = keep ] || fail "the folder in place of the store was changed"
set +e
"$BIN" --home "$home" --set-default alarm_vol=3 2>"$WORK/err"
status=$?
set -e
expect_status 1 "$status" "--set-default on a store that is a folder"

# Documents that is a file: the file stays as it is.
home="$WORK/documents-file"
mkdir -p "$home"
echo "my notes" > "$home/Documents"
starts_and_says_once "$home" "a Documents that is a file" "Documents is not a folder"
[ "$(cat "$home/Documents")" = "my notes" ] || fail "the file named Documents was changed"

# Documents that is a symbolic link out of the home: nothing is written there.
home="$WORK/documents-link"
mkdir -p "$home" "$WORK/elsewhere"
cp "$(dirname "$0")/../corpus/stored_settings/healthy" "$WORK/elsewhere/IMAGE_0001.PNG"
ln -s "$WORK/elsewhere" "$home/Documents"
starts_and_says_once "$home" "a Documents linked elsewhere" "is a symbolic link to $WORK/elsewhere"
[ "$(ls -A "$WORK/elsewhere")" = IMAGE_0001.PNG ] || fail "files were written through the link"

# A file system of its own, read-only or full: a small tmpfs in a mount
# namespace of this test, where the machine lets it make one.
if ! unshare -m --propagation private true 2>/dev/null; then
  echo "skip: the read-only and full file systems need a mount namespace (unshare -m), which this machine refuses"
  echo "1 passed, 0 failed"
  exit 0
fi
mkdir -p "$WORK/fs"
export -f fail expect_contains expect_status starts_and_says_once outside_of
export BIN WORK
set +e
unshare -m --propagation private bash -euo pipefail -c '
  mount -t tmpfs -o size=512k tmpfs "$WORK/fs" || { echo "skip: cannot mount a tmpfs: no read-only or full file system tried"; exit 3; }
  home="$WORK/fs/home"

  # Full: the store was written before the disk filled up; it is read and kept.
  echo quit | "$BIN" --headless --home "$home" --script - 2>/dev/null
  "$BIN" --home "$home" --set-default alarm_vol=8
  dd if=/dev/zero of="$WORK/fs/filler" bs=4k 2>/dev/null || true
  starts_and_says_once "$home" "a store on a full file system" "settings"
  set +e
  "$BIN" --home "$home" --set-default alarm_vol=2 2>"$WORK/err"
  status=$?
  set -e
  expect_status 1 "$status" "--set-default on a full file system"
  rm "$WORK/fs/filler"
  expect_contains "$("$BIN" --home "$home" --print-defaults)" "\"alarm_vol\": 8" "the store on the full disk kept its values"
  ls "$home" | grep -q unreadable && fail "a store on a full disk was set aside"

  # A first start on a full file system: nothing to read, nothing kept.
  mkdir "$WORK/fs/new-home"
  dd if=/dev/zero of="$WORK/fs/filler" bs=4k 2>/dev/null || true
  starts_and_says_once "$WORK/fs/new-home" "a first start on a full file system" "settings"
  rm -f "$WORK/fs/filler"

  # Read-only: the same store, remounted read-only.
  mount -o remount,ro "$WORK/fs"
  starts_and_says_once "$home" "a store on a read-only file system" "changes will not be kept"
  expect_contains "$("$BIN" --home "$home" --print-defaults)" "\"alarm_vol\": 8" "a read-only store prints"
'
status=$?
set -e
[ "$status" -eq 3 ] || [ "$status" -eq 0 ] || fail "the file system cases failed"
echo "1 passed, 0 failed"
