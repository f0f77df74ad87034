#!/usr/bin/env bash
# Configures and builds into ./build (Release with debug info by default).
set -euo pipefail
cd "$(dirname "$0")/.."
# Line tables are enough for backtraces and build much faster than full debug info.
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build --parallel "$(nproc)"
