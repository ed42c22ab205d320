#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format 14 makes of it (.clang-format).
# Other versions format some constructs differently, so only version 14 is used.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
set -euo pipefail
cd "$(dirname "$0")/.."

format=
for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
        format=$candidate
        break
    fi
done
if [ -z "$format" ]; then
    echo "Formatting: clang-format 14 is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror
echo "Formatting: all tracked C++ files match .clang-format"
