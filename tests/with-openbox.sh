#!/usr/bin/env bash
# Runs a test program with openbox managing the windows of the display it is given ($DISPLAY),
# and ends openbox afterwards. Exit code 77 (skipped) without openbox or without a display.
set -euo pipefail

if ! command -v openbox >/dev/null; then
    echo "skipped: openbox is missing (scripts/install-deps.sh installs it)"
    exit 77
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "skipped: no display"
    exit 77
fi

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true' EXIT

# Managing once its check window names it.
for _ in $(seq 1 100); do
    check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{print $NF}')
    if [ -n "$check" ] && xprop -id "$check" -notype _NET_WM_NAME 2>/dev/null | grep -qi openbox; then
        break
    fi
    sleep 0.1
done
"$@"
