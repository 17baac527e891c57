#!/usr/bin/env bash
# The real program against a server that never answers: the reports and the
# connect request go out, the script runs on, and quitting aborts them at
# once. Nothing is marked delivered, and no secret shows in the trace. The
# run has a machine id of its own, whatever machine the test runs on.
source "$(dirname "$0")/lib/common.sh"
SERVER="$(dirname "$0")/../unit/services/http_test_server.py"
HOME_DIR="$WORK/home"

python3 "$SERVER" --answer /hang >"$WORK/server.out" &
server_pid=$!
trap 'kill $server_pid 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 200); do grep -q '^port ' "$WORK/server.out" && break; sleep 0.05; done
port=$(sed -n 's/^port //p' "$WORK/server.out")
[ -n "$port" ] || fail "the test server did not start"

export no_proxy='*'
echo 0123456789abcdef0123456789abcdef >"$WORK/machine-id"
export ZVP_MACHINE_ID_FILE="$WORK/machine-id"
export ZVP_INSTALL_REPORT_HOST="http://127.0.0.1:$port" ZVP_OPEN_REPORT_HOST="http://127.0.0.1:$port"
export ZVP_AD_NETWORK_HOST="http://127.0.0.1:$port" ZVP_STORE_APP_ID=284417350 ZVP_INSTALL_REPORT_SECRET=4815162342
export ZVP_AD_NETWORK_APP_ID=0A1B2C3D-0000-4000-8000-00000000ABCD
export ZVP_AD_NETWORK_SECRET=FFEEDDCC-1111-4222-8333-444455556666

set +e
out=$(printf 'wait 30\nquit\n' | timeout 60 "$BIN" --headless --home "$HOME_DIR" --script - --trace 2>"$WORK/err")
status=$?
set -e
expect_status 0 "$status" "the run ends by itself"
# The identifier derived for this program from that machine id, never the id itself.
expect_contains "$out" "trace http GET http://127.0.0.1:$port/redeem.php?uuid=0F628068-0B80-4661-AC66-BA304F1DC3B8&" \
  "the install report goes out with the identifier of the run's machine id"
expect_contains "$out" "&appid=284417350&k=***" "its proof of the secret is masked"
expect_contains "$out" "trace http GET http://127.0.0.1:$port/f0?isu=" "the open report goes out"
expect_contains "$out" "&sig=***" "the connect request's signature is masked"
aborted=$(grep -c "^trace http done .* failed: aborted" <<<"$out" || true)
[ "$aborted" -eq 3 ] || fail "quitting aborts the three requests, saw $aborted: $out"
timed_out=$(grep -c "timed out" <<<"$out" || true)
[ "$timed_out" -eq 0 ] || fail "a request ran into its time-out: the quit waited"
for secret in 4815162342 FFEEDDCC-1111-4222-8333-444455556666; do
  case "$out$(cat "$WORK/err")" in *"$secret"*) fail "the secret $secret was shown" ;; esac
done
[ ! -e "$HOME_DIR/Documents/appredeem_app_installed" ] || fail "the install report is marked delivered"
[ ! -e "$HOME_DIR/Documents/admob_app_open" ] || fail "the open report is marked delivered"
echo "1 passed, 0 failed"
