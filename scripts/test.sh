#!/usr/bin/env bash
# Checks the formatting and the include arrows first, then installs what is missing, builds
# Torvane with AddressSanitizer, UndefinedBehaviorSanitizer and warnings as errors, runs every
# test (the x11 ones under Xvfb) and a bounded fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-format.sh
bash scripts/check-layers.sh

build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTORVANE_SANITIZE=ON -DTORVANE_WERROR=ON
cmake --build "$build" -j"$(nproc)"

source scripts/xvfb.sh
start_xvfb
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

bash scripts/fuzz.sh
