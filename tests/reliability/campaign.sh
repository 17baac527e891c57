#!/usr/bin/env bash
# ./dev reliability: the reliability campaign, against the sanitizer build
# (build-sanitize/, which ./dev has just built) and the fuzz build.
#   1. the reliability tests at full size (ZVP_CAMPAIGN=1): 1,000 kills of
#      the store, the odd batteries with their reads timed, the churning folder;
#   2. the hostile homes and the fuzz corpora, sanitized;
#   3. every fuzz target for ZVP_FUZZ_SECONDS (default 60) from its corpus.
# Any sanitizer report, lost write, crash or finding fails it. The figures
# are printed at the end and kept in build-sanitize/reliability-figures.txt.
set -uo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=build-sanitize
SECONDS_PER_TARGET=${ZVP_FUZZ_SECONDS:-60}
figures="$BUILD/reliability-figures.txt"
log="$BUILD/reliability.log"
: >"$log"
failed=0

. "$ROOT/tests/sanitizer/environment.sh"

step() { echo "reliability: $*" >&2; }

# The fuzz targets build while the tests run: they are independent.
step "building the fuzz targets (build-fuzz/)"
targets=$(cd tests/fuzz/targets && ls *.cpp | sed 's/\.cpp$//')
for t in $targets; do bash tests/fuzz/run.sh "$t" 0 -runs=0 >>"$log" 2>&1 || true; done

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

step "fuzzing each target for $SECONDS_PER_TARGET s"
pids=()
for t in $targets; do
  bash tests/fuzz/run.sh "$t" "$SECONDS_PER_TARGET" >"$BUILD/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

{
  echo "Reliability campaign $(date -u +%Y-%m-%d), $(nproc) cores"
  grep '^figure ' "$BUILD/reliability-tests.log" | sed 's/^figure /  /'
  for t in $targets; do tail -1 "$BUILD/fuzz-$t.log" | sed 's/^/  /'; done
  if [ "$failed" -eq 0 ]; then echo "  result: clean"; else echo "  result: FAILED (see $log and $BUILD/*.log)"; fi
} | tee "$figures"
[ "$failed" -eq 0 ]
