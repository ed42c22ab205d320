#!/usr/bin/env bash
# Installs what is missing, builds Torvane with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test (the x11 ones under Xvfb), a bounded fuzz run and the formatting check.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTORVANE_SANITIZE=ON
cmake --build "$build" -j"$(nproc)"

source scripts/xvfb.sh
start_xvfb
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

bash scripts/fuzz.sh
bash scripts/check-format.sh
