#!/usr/bin/env bash
# Builds the libFuzzer target over the tool's output path with clang in build-fuzz/, replays
# every input in tests/fuzz-regressions/, then fuzzes from the fixture's lines.
#
#   scripts/fuzz.sh               bounded run for the test command (well under a minute)
#   scripts/fuzz.sh --long [SEC]  longer run (default 900 s); new crash inputs land in
#                                 build-fuzz/crashes/: copy them to tests/fuzz-regressions/
set -euo pipefail
cd "$(dirname "$0")/.."

runs=20000
max_time=40
if [ "${1:-}" = "--long" ]; then
    runs=-1
    max_time="${2:-900}"
fi

build=build-fuzz
# A build folder configured from another source folder cannot be reused: it is made anew.
home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
if [ -n "$home" ] && [ "$home" != "$PWD" ]; then
    rm -rf "$build"
fi
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF \
    -DTORVANE_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_reportpath -j2 >/dev/null
target="$build/tests/fuzz/fuzz_reportpath"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Every input that ever failed, first.
mapfile -t regressions < <(find tests/fuzz-regressions -type f ! -name README.md | sort)
if [ ${#regressions[@]} -gt 0 ]; then
    "$target" "${regressions[@]}" 2>&1 | tail -n 1
fi

# Seeds from every recorded tool output: each line, each run as it printed it, the whole file,
# and each name the tool was asked to reach (before a NUL byte, as the target reads names).
corpus="$build/corpus"
mkdir -p "$corpus" "$build/crashes"
for fixture in tests/fixtures/iperf-*.txt; do
    base=$(basename "$fixture" .txt)
    cp "$fixture" "$corpus/$base-whole"
    n=0
    run=0
    while IFS= read -r line; do
        n=$((n + 1))
        printf '%s\n' "$line" >"$corpus/$base-line-$n"
        case "$line" in
        '$ '*)
            run=$((run + 1))
            name=$(printf '%s' "$line" | sed -n "s/^\$ iperf -c '\{0,1\}\([^' ]*\).*/\1/p")
            [ -n "$name" ] && printf '%s\0' "$name" >"$corpus/$base-name-$run"
            ;;
        '# '* | '[exit'*) ;;
        *) printf '%s\n' "$line" >>"$corpus/$base-run-$run" ;;
        esac
    done <"$fixture"
done

"$target" -runs="$runs" -max_total_time="$max_time" -max_len=4096 \
    -artifact_prefix="$build/crashes/" "$corpus" 2>&1 | tail -n 3
