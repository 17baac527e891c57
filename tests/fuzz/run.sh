#!/usr/bin/env bash
# ./dev fuzz TARGET SECONDS [libFuzzer options...]
# Builds tests/fuzz/targets/TARGET.cpp with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ (clang), and fuzzes it for SECONDS
# (0: until another limit, such as -runs=N, ends it) from its seed corpus
# tests/corpus/TARGET/, with the dictionary tests/fuzz/targets/TARGET.dict
# when there is one, in ZVP_FUZZ_JOBS processes (default 1) that share what
# they find. New inputs go to build-fuzz/corpus/TARGET/, never into the
# seeds; every crash, leak, hang (an input over 10 s) or memory blow-up is
# kept in build-fuzz/findings/TARGET/, and the run goes on to the end: then
# any finding makes the status non-zero. The last line is the figure:
#   fuzz TARGET: N executions in S s, C crashes, H hangs, peak RSS M MB
# (peak RSS: the largest of the fuzzing processes, sanitizers included).
# ./dev fuzz --build [TARGET...] only builds (every target by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${ZVP_FUZZ_BUILD_DIR:-build-fuzz}
configure() {
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZVP_FUZZ=ON -DZVP_BUILD_TESTS=OFF >/dev/null
  fi
}
if [ "${1:-}" = --build ]; then
  shift
  configure
  names=("$@")
  [ ${#names[@]} -eq 0 ] && names=($(cd tests/fuzz/targets && ls *.cpp | sed 's/\.cpp$//'))
  exec cmake --build "$BUILD" --target "${names[@]/#/fuzz_}" -j "$(nproc)" -- --no-print-directory -s
fi

target=${1:-}
seconds=${2:-}
if [ -z "$target" ] || [ -z "$seconds" ] || [ ! -f "tests/fuzz/targets/$target.cpp" ]; then
  echo "usage: ./dev fuzz TARGET SECONDS [libFuzzer options]; targets:" \
    "$(cd tests/fuzz/targets && ls *.cpp | sed 's/\.cpp$//' | tr '\n' ' ')" >&2
  exit 2
fi
shift 2
case "$seconds" in ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number, not \"$seconds\"" >&2; exit 2 ;; esac

jobs=${ZVP_FUZZ_JOBS:-1}
case "$jobs" in ''|*[!0-9]*|0) echo "fuzz: ZVP_FUZZ_JOBS must be a whole number above 0, not \"$jobs\"" >&2; exit 2 ;; esac
configure
cmake --build "$BUILD" --target "fuzz_$target" -j "$(nproc)" -- --no-print-directory -s

corpus="$BUILD/corpus/$target"
findings="$BUILD/findings/$target/$(date +%Y%m%d-%H%M%S)-$$"
mkdir -p "$corpus" "$findings"
log="$findings/fuzz.log"
. "$ROOT/tests/sanitizer/environment.sh"
if command -v llvm-symbolizer >/dev/null; then export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer); fi
dictionary=()
if [ -f "tests/fuzz/targets/$target.dict" ]; then dictionary=(-dict="tests/fuzz/targets/$target.dict"); fi

# The program's own output (log lines, views) is closed: only libFuzzer and
# the sanitizers speak. One input may take 10 s before it counts as a hang.
# No single allocation may reach 256 MB: a picture that would need one is a
# bomb the decoders must refuse or scale down. A process as a whole may
# grow to 2 GB (the sanitizers' shadow and quarantine count in it).
fuzzer=("$BUILD/tests/fuzz/fuzz_$target" -timeout=10
        -malloc_limit_mb="${ZVP_FUZZ_MALLOC_LIMIT_MB:-256}" -rss_limit_mb="${ZVP_FUZZ_RSS_LIMIT_MB:-2048}"
        -close_fd_mask=3 -artifact_prefix="$findings/" "${dictionary[@]}" "$@" "$corpus" "tests/corpus/$target")
started=$SECONDS
set +e
# First every input known so far, once: the fuzzing below passes over an
# input that fails, so a seed that fails is caught here.
"${fuzzer[@]}" -runs=0 >"$findings/replay.log" 2>&1
replayed=$?
# Then the fuzzing, in child processes (libFuzzer's fork mode, even for
# one), so that each finding is counted and kept and the fuzzing goes on.
/usr/bin/time -o "$findings/rss" -f %M \
  "${fuzzer[@]}" -fork="$jobs" -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 -max_total_time="$seconds" \
  >"$log" 2>&1
status=$?
set -e
# The last progress line: "#N: cov: ... oom/timeout/crash: O/T/C time: ...".
progress=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
executions=$(echo "$progress" | sed -nE 's/^#([0-9]+):.*/\1/p')
read -r ooms hangs crashes < <(echo "$progress" | sed -nE 's|.*oom/timeout/crash: ([0-9]+)/([0-9]+)/([0-9]+).*|\1 \2 \3|p')
crashes=$(( ${crashes:-0} + ${ooms:-0} ))
hangs=${hangs:-0}
peak=$(( $(tail -1 "$findings/rss" 2>/dev/null | grep -E '^[0-9]+$' || echo 0) / 1024 ))
if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ]; then crashes=1; fi  # it died without a word
if [ "$replayed" -ne 0 ]; then
  if grep -q 'ERROR: libFuzzer: timeout' "$findings/replay.log"; then hangs=$((hangs + 1)); else crashes=$((crashes + 1)); fi
fi
if [ "$crashes" -gt 0 ] || [ "$hangs" -gt 0 ]; then
  for each in "$findings/replay.log" "$log"; do
    grep -m1 -A30 'ERROR: \|runtime error\|Assertion' "$each" >&2 && break
  done || tail -40 "$log" >&2
  echo "fuzz $target: findings and the log in $findings; replay one with" \
    "$BUILD/tests/fuzz/fuzz_$target FILE, then keep it as tests/corpus/$target/NAME with its fix" >&2
else
  rm -f "$log" "$findings/rss" "$findings/replay.log"
  rmdir "$findings" 2>/dev/null || true
fi
echo "fuzz $target: ${executions:-0} executions in $((SECONDS - started)) s, $crashes crashes, $hangs hangs," \
  "peak RSS $peak MB"
[ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ]
