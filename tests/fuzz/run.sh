#!/usr/bin/env bash
# ./dev fuzz TARGET SECONDS [libFuzzer options...]
# Builds tests/fuzz/targets/TARGET.cpp with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ (clang), and fuzzes it for SECONDS
# from its seed corpus tests/corpus/TARGET/. New inputs the fuzzer finds go to
# build-fuzz/corpus/TARGET/, never into the seeds; a crash, leak, time-out or
# memory blow-up is kept in build-fuzz/findings/TARGET/ and ends the run with
# a non-zero status. The last line is the figure:
#   fuzz TARGET: N executions in S s, C crashes
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
target=${1:-}
seconds=${2:-}
if [ -z "$target" ] || [ -z "$seconds" ] || [ ! -f "tests/fuzz/targets/$target.cpp" ]; then
  echo "usage: ./dev fuzz TARGET SECONDS [libFuzzer options]; targets:" \
    "$(cd tests/fuzz/targets && ls *.cpp | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi
shift 2
case "$seconds" in ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number, not \"$seconds\"" >&2; exit 2 ;; esac

BUILD=${ZVP_FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZVP_FUZZ=ON -DZVP_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" --target "fuzz_$target" -j "$(nproc)" -- --no-print-directory -s

corpus="$BUILD/corpus/$target"
findings="$BUILD/findings/$target/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$corpus" "$findings"
log="$findings/fuzz.log"
. "$ROOT/tests/sanitizer/environment.sh"
if command -v llvm-symbolizer >/dev/null; then export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer); fi

# The program's own output (log lines, views) is closed: only libFuzzer and
# the sanitizers speak. One input may take 10 s and 2 GB before it counts as
# a finding.
started=$SECONDS
set +e
"$BUILD/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" "$@" \
  "$corpus" "tests/corpus/$target" >"$log" 2>&1
status=$?
set -e
executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
crashes=$(find "$findings" -maxdepth 1 -type f ! -name fuzz.log | wc -l)
if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ]; then crashes=1; fi  # it died without a file
if [ "$crashes" -gt 0 ]; then
  grep -m1 -A30 'ERROR\|==ERROR\|deadly signal\|Assertion' "$log" >&2 || tail -40 "$log" >&2
  echo "fuzz $target: findings and the log in $findings; replay one with" \
    "$BUILD/tests/fuzz/fuzz_$target FILE, then keep it as tests/corpus/$target/NAME with its fix" >&2
else
  rm -f "$log"
  rmdir "$findings" 2>/dev/null || true
fi
echo "fuzz $target: ${executions:-0} executions in $((SECONDS - started)) s, $crashes crashes"
[ "$crashes" -eq 0 ]
