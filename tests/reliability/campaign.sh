#!/usr/bin/env bash
# ./dev reliability [--long]: the reliability campaign, against the sanitizer
# build (build-sanitize/, which ./dev has just built) and the fuzz build.
#   1. the reliability tests at full size (ZVP_CAMPAIGN=1): 1,000 kills of
#      the store, the odd batteries with their reads timed, the churning folder;
#   2. the hostile homes and the fuzz corpora, sanitized;
#   3. the fuzz targets from their corpora: every one side by side for
#      ZVP_FUZZ_SECONDS (default 60); with --long, each target that calls one
#      reader directly to ZVP_FUZZ_LONG_RUNS executions (default 1,000,000),
#      one after another on every core but one for each timed target, while
#      the targets marked "campaign: timed" (a whole program per input) fuzz
#      beside them for ZVP_FUZZ_LONG_SECONDS (default 1,800) on a core each.
# Any sanitizer report, lost write, crash, hang or finding fails it. The
# figures are printed at the end and kept in build-sanitize/reliability-figures.txt.
set -uo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=build-sanitize
SECONDS_PER_TARGET=${ZVP_FUZZ_SECONDS:-60}
LONG_RUNS=${ZVP_FUZZ_LONG_RUNS:-1000000}
LONG_SECONDS=${ZVP_FUZZ_LONG_SECONDS:-1800}
long=0
case "${1:-}" in
  --long) long=1 ;;
  '') ;;
  *) echo "usage: ./dev reliability [--long]" >&2; exit 2 ;;
esac
figures="$BUILD/reliability-figures.txt"
log="$BUILD/reliability.log"
: >"$log"
failed=0

. "$ROOT/tests/sanitizer/environment.sh"

step() { echo "reliability: $*" >&2; }
campaignStarted=$SECONDS

# The fuzz targets build while the tests run: they are independent.
step "building the fuzz targets (build-fuzz/)"
targets=$(cd tests/fuzz/targets && ls *.cpp | sed 's/\.cpp$//')
timed=$(cd tests/fuzz/targets && grep -l '^// campaign: timed' *.cpp | sed 's/\.cpp$//')
counted=$(for t in $targets; do echo "$timed" | grep -qx "$t" || echo "$t"; done)
bash tests/fuzz/run.sh --build >>"$log" 2>&1 || { failed=1; tail -20 "$log" >&2; }

step "the reliability tests at campaign size"
started=$SECONDS
if ! ZVP_CAMPAIGN=1 "$BUILD/tests/test_reliability" >"$BUILD/reliability-tests.log" 2>&1; then
  failed=1
  grep -B2 -A12 'Failure\|ERROR\|runtime error' "$BUILD/reliability-tests.log" | head -80 >&2
fi
step "  done in $((SECONDS - started)) s"

step "the hostile homes and the fuzz corpora, sanitized"
(cd "$BUILD" && ctest --output-on-failure -R 'e2e_hostile_homes|e2e_store_conditions|fuzz_corpus_' >>"$ROOT/$log" 2>&1) || {
  failed=1
  tail -40 "$log" >&2
}

fuzz() { # TARGET JOBS SECONDS [libFuzzer options]: its figure is the last line of its log
  local t=$1 jobs=$2
  shift 2
  ZVP_FUZZ_JOBS=$jobs bash tests/fuzz/run.sh "$t" "$@" >"$BUILD/fuzz-$t.log" 2>&1
}
started=$SECONDS
pids=()
if [ "$long" -eq 1 ]; then
  timedCount=$(echo "$timed" | grep -c . || true)
  jobs=$(( $(nproc) - timedCount )); [ "$jobs" -lt 1 ] && jobs=1
  step "fuzzing $(echo $timed) for $LONG_SECONDS s each, beside the others to $LONG_RUNS executions each on $jobs cores"
  for t in $timed; do fuzz "$t" 1 "$LONG_SECONDS" & pids+=($!); done
  for t in $counted; do fuzz "$t" "$jobs" 0 -runs="$LONG_RUNS" || failed=1; done
else
  step "fuzzing each target for $SECONDS_PER_TARGET s"
  for t in $targets; do fuzz "$t" 1 "$SECONDS_PER_TARGET" & pids+=($!); done
fi
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
step "  done in $((SECONDS - started)) s"

{
  echo "Reliability campaign $(date -u +%Y-%m-%d), $(nproc) cores"
  grep '^figure ' "$BUILD/reliability-tests.log" | sed 's/^figure /  /'
  for t in $targets; do tail -1 "$BUILD/fuzz-$t.log" | sed 's/^/  /'; done
  echo "  the whole campaign: $((SECONDS - campaignStarted)) s"
  if [ "$failed" -eq 0 ]; then echo "  result: clean"; else echo "  result: FAILED (see $log and $BUILD/*.log)"; fi
} | tee "$figures"
[ "$failed" -eq 0 ]
