#!/usr/bin/env bash
# One command: install what is missing, check formatting, build with warnings
# as errors, run every test (no display needed), then build again with
# AddressSanitizer + UndefinedBehaviorSanitizer and run the tests once more,
# then run every fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/check-format.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure --timeout 300 -j 2)

# The sanitizer build skips the benchmarks, which measure nothing under it.
# Line tables are enough for its reports and build much faster than full debug info.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DQUENDLE_SANITIZE=ON >/dev/null
cmake --build build-sanitize --parallel "$(nproc)" --target all_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tests/sanitize/leaks.supp"
(cd build-sanitize && ctest --output-on-failure --timeout 600 -j 2 -E '^test_(install|packages)$')

bash scripts/fuzz.sh
