# Shared helpers for the end-to-end scripts: each gets the binary as $1.
set -euo pipefail
BIN=${1:?usage: $0 path/to/zelvora-pro}
WORK=$(mktemp -d /tmp/zvp-e2e-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_contains() { # haystack needle what
  case "$1" in *"$2"*) ;; *) fail "$3: expected to find [$2] in [$1]" ;; esac
}
expect_status() { # expected actual what
  [ "$1" = "$2" ] || fail "$3: exit status $2, expected $1"
}
# view_field OUTPUT_FILE INDEX NAME FIELD: a field of a view in the INDEX-th `views` dump, as JSON.
view_field() { python3 "$(dirname "${BASH_SOURCE[0]}")/views.py" "$@"; }
expect_field() { # OUTPUT_FILE INDEX NAME FIELD EXPECTED what
  local got
  got=$(view_field "$1" "$2" "$3" "$4") || fail "$6: $3 not found"
  [ "$got" = "$5" ] || fail "$6: $3.$4 is $got, expected $5"
}
# expect_golden SHOT.png NAME what: the screenshot matches tests/golden/NAME.png within the
# pixel tolerance of the unit tests; ZVP_UPDATE_GOLDEN=1 renews the picture instead
# (tests/tools/compare_screenshot.cpp). A screenshot that differs is kept in /tmp to look at.
GOLDEN_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../golden" && pwd)
expect_golden() {
  "${ZVP_COMPARE_SCREENSHOT:?the path of compare_screenshot (ctest sets it)}" "$1" "$GOLDEN_DIR/$2.png" && return 0
  cp "$1" "/tmp/zvp-golden-$2.png"
  fail "$3: the screenshot differs from tests/golden/$2.png (it is kept as /tmp/zvp-golden-$2.png)"
}
# await_first_frame PID ERRFILE: waits until the window of a program started
# with ZVP_REPORT_FIRST_FRAME=1 has drawn its first frame (a guard of 30 s).
await_first_frame() {
  for _ in $(seq 600); do
    grep -q "^first frame at" "$2" && return 0
    kill -0 "$1" 2>/dev/null || fail "the program ended before its first frame: $(cat "$2")"
    sleep 0.05
  done
  fail "no first frame: $(cat "$2")"
}
# await_exit PID WHAT: waits for the program to end (a guard of 30 s against a
# hang, not a bound on how long it takes) and sets $exit_status.
await_exit() {
  for _ in $(seq 600); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$1" 2>/dev/null && fail "still running 30 s after $2"
  set +e
  wait "$1"
  exit_status=$?
  set -e
}
