#!/usr/bin/env bash
# Installs what is missing, builds Torvane and starts it. Without a display it
# runs under Xvfb and writes a screenshot of the chooser instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target torvane -j"$(nproc)"

if [ -n "${DISPLAY:-}" ]; then
    exec "$build/app/torvane"
fi

source scripts/xvfb.sh
start_xvfb
"$build/app/torvane" &
app=$!
window=""
for _ in $(seq 1 50); do
    window=$(xdotool search --onlyvisible --name '^Torvane$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
done
sleep 1
shot="$PWD/$build/torvane-chooser.png"
if [ -n "$window" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
else
    import -window root "$shot"
fi
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
echo "No display: Torvane ran under Xvfb; screenshot of the chooser written to $shot"
