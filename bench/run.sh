#!/usr/bin/env bash
# Installs what is missing, builds Torvane and its benchmark in Release and runs the benchmark
# under a private Xvfb. Arguments go to torvane_bench (e.g. "startup" for one part only).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${TORVANE_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTORVANE_BENCH=ON
cmake --build "$build" --target torvane_bench -j"$(nproc)"

source scripts/xvfb.sh
start_xvfb
"$build/bench/torvane_bench" --json "$build/torvane-bench.json" "$@"
