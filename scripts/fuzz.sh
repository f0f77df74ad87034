#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + ASan + UBSan) and runs each
# on the shared pages and its own seeds (tests/fuzz/corpus) for FUZZ_SECONDS (default 10), two at a time.  Inputs
# the run finds go to build-fuzz/found/<target>, never into the tree; a
# failing input is written as build-fuzz/crash-<target>-* and the run fails.
#   FUZZ_SECONDS=600 FUZZ_SEED=$RANDOM scripts/fuzz.sh fuzz_html_lexer   # one target, longer, elsewhere
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-10}"

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_CXX_COMPILER=clang++ -DQUENDLE_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target all_fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local t="$1" seconds="$2"
  local found="build-fuzz/found/$t" log="build-fuzz/$t.log"
  mkdir -p "$found"
  # Every target also starts from the shared pages; a target may have no corpus of its own.
  local own=()
  [ -d "tests/fuzz/corpus/$t" ] && own=("tests/fuzz/corpus/$t")
  # A fixed seed starts every run alike, but the walk drifts with timing and a faster
  # machine goes further: fuzz here several times longer, with other seeds, before landing.
  if build-fuzz/tests/fuzz/"$t" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/crash-$t-" "$found" tests/fuzz/corpus/pages "${own[@]}" >"$log" 2>&1; then
    echo "$t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no failure"
  else
    echo "$t: FAILED"; tail -n 40 "$log"; return 1
  fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P 2 -I{} bash -c 'run_one "$@"' _ {} "$seconds"
