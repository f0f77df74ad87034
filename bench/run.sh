#!/usr/bin/env bash
# Builds in Release and runs the benchmarks.  With no display they run under
# a virtual X server, which is what a user's session is closest to.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench --parallel "$(nproc)" --target quendle-bench
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bench/quendle-bench "$@"
fi
exec build-bench/bench/quendle-bench "$@"
