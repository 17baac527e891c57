#!/usr/bin/env bash
# Homes a faulty machine or a hostile user could hand the program: a store
# that is a folder, a FIFO or a link out of the home, a store whose schema
# runs triggers, a lock that is a link or held by another program, a
# read-only or full file system, a Documents that is a file or a symbolic
# link out of the home, no HOME at all. Each time the program starts (or
# refuses to, with a reason), says what is wrong once, and writes nothing
# outside its home.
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

# A store that is a FIFO: never opened (that would wait for a writer), by
# the window and by every store option alike.
home="$WORK/store-fifo"
mkdir -p "$home"
mkfifo "$home/settings.sqlite"
starts_and_says_once "$home" "a store that is a FIFO" "is a named pipe, not a file"
for options in "--print-defaults" "--set-default alarm_vol=3" "--status --battery sim"; do
  set +e
  # shellcheck disable=SC2086
  timeout 30 "$BIN" --home "$home" $options >/dev/null 2>"$WORK/err"
  status=$?
  set -e
  [ "$status" -ne 124 ] || fail "$options waits on a store that is a FIFO"
  [ "$options" = "--status --battery sim" ] || expect_status 1 "$status" "$options on a store that is a FIFO"
done
[ -p "$home/settings.sqlite" ] || fail "the FIFO in place of the store was replaced"

# A store whose settings table has triggers (one that would hang every
# write, one that would wipe the settings): set aside, its values kept.
home="$WORK/store-trigger"
"$BIN" --home "$home" --set-default alarm_vol=8
python3 - "$home/settings.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
CREATE TRIGGER hang BEFORE UPDATE ON defaults BEGIN
  SELECT count(*) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n);
END;
CREATE TRIGGER wipe AFTER INSERT ON defaults BEGIN DELETE FROM defaults; END;
""")
db.close()
PY
starts_and_says_once "$home" "a store with triggers" "is not safe to write (its settings table has a trigger"
expect_contains "$("$BIN" --home "$home" --print-defaults)" "\"alarm_vol\": 8" "the values of a store with triggers"
aside=$(ls "$home"/settings.sqlite.unreadable-* | head -1)
python3 -c 'import sqlite3, sys; assert sqlite3.connect(sys.argv[1]).execute(
  "SELECT count(*) FROM sqlite_master WHERE type = ?", ("trigger",)).fetchone()[0] == 2' "$aside" ||
  fail "the store set aside is not as it was"

# A store that is a link out of the home, to another program's database or
# to nothing: not followed (no table, no journal added there, no file made).
python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); db.execute("CREATE TABLE other (x)"); db.commit()' \
  "$WORK/elsewhere/other.sqlite"
for target in "$WORK/elsewhere/other.sqlite" "$WORK/elsewhere/made-through-a-link"; do
  home="$WORK/store-link-$(basename "$target")"
  mkdir -p "$home"
  ln -s "$target" "$home/settings.sqlite"
  starts_and_says_once "$home" "a store linked to $target" "is a symbolic link, not a file"
done
[ ! -e "$WORK/elsewhere/made-through-a-link" ] || fail "a file was made through a dangling link"

# A lock that is a dangling link: the window starts without one, saying so
# once, and makes nothing where the link points.
home="$WORK/lock-link"
mkdir -p "$home"
ln -s "$WORK/elsewhere/lock-through-a-link" "$home/instance.lock"
"$BIN" --home "$home" --battery sim 2>"$WORK/err" >/dev/null &
pid=$!
for _ in $(seq 600); do
  grep -q "instance.lock is a symbolic link" "$WORK/err" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || true
[ "$(grep -c "instance.lock is a symbolic link, not a file of the home" "$WORK/err")" -eq 1 ] ||
  fail "a lock that is a link: expected one line saying so, got: $(cat "$WORK/err")"
[ ! -e "$WORK/elsewhere/lock-through-a-link" ] || fail "the lock was made through a dangling link"

# Another program holding the lock: the start ends with status 1, naming it.
home="$WORK/lock-foreign"
mkdir -p "$home"
coproc holder { exec python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "a+"); fcntl.lockf(f, fcntl.LOCK_EX); print("held", flush=True); time.sleep(60)' "$home/instance.lock"; }
# Bash unsets holder_PID once it reaps the coprocess: keep the pid.
holder_pid=$holder_PID
read -r _ <&"${holder[0]}"
set +e
"$BIN" --home "$home" --battery sim 2>"$WORK/err"
status=$?
set -e
kill "$holder_pid"
expect_status 1 "$status" "a start on a home whose lock another program holds"
expect_contains "$(cat "$WORK/err")" "is held by process $holder_pid (python" "the message names the holder"

# No HOME: the home is the one the password database gives, never the
# shared temp folder, where a planted configuration would be obeyed.
mkdir -p "$WORK/tmp/.config/zelvora-pro" "$WORK/cwd"
echo "planted line" >"$WORK/tmp/.config/zelvora-pro/zelvora-pro.conf"
echo quit | env -u HOME -u XDG_CONFIG_HOME TMPDIR="$WORK/tmp" "$BIN" --headless --script - 2>"$WORK/err" >/dev/null ||
  fail "a start without HOME: $(cat "$WORK/err")"
grep -q "$WORK/tmp" "$WORK/err" && fail "without HOME the shared temp folder was used: $(cat "$WORK/err")"
[ -e "$WORK/user/data/zelvora-pro/settings.sqlite" ] || fail "without HOME the store is not in XDG_DATA_HOME"
# Nor any home at all, for a user the password database does not know: refused.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  chmod 1777 "$WORK/tmp"
  set +e
  env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME TMPDIR="$WORK/tmp" \
    setpriv --reuid=54321 --regid=54321 --clear-groups "$BIN" --print-defaults 2>"$WORK/err"
  status=$?
  set -e
  expect_status 2 "$status" "a start without HOME for a user without a home"
  expect_contains "$(cat "$WORK/err")" "no home folder" "the refusal says why"
  [ ! -e "$WORK/tmp/.local" ] || fail "a start without a home wrote in the temp folder"
fi
# A relative XDG_DATA_HOME is ignored, as the base-directory rules say.
(cd "$WORK/cwd" && echo quit | XDG_DATA_HOME=relative "$BIN" --headless --script - >/dev/null 2>&1) ||
  fail "a start with a relative XDG_DATA_HOME"
[ ! -e "$WORK/cwd/relative" ] || fail "a relative XDG_DATA_HOME was used"
[ -e "$HOME/.local/share/zelvora-pro/settings.sqlite" ] || fail "a relative XDG_DATA_HOME: the store is not under HOME"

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
