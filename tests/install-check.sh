#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the program, its desktop entry and
# its icon land where desktops look for them.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/torvane" ] || fail "bin/torvane missing or not executable"
[ -f "$prefix/bin/libtorvane_sound.so" ] || fail "the result sound module is not beside the program"
desktop=$prefix/share/applications/torvane.desktop
[ -f "$desktop" ] || fail "share/applications/torvane.desktop missing"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Exec=torvane' "$desktop" || fail "desktop entry does not start torvane"
grep -qx 'Icon=torvane' "$desktop" || fail "desktop entry does not name the icon"
icon=$prefix/share/icons/hicolor/256x256/apps/torvane.png
[ -f "$icon" ] || fail "icon missing"
# A PNG of 256 x 256: signature, then the IHDR chunk's width and height.
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "icon is no PNG"
[ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " 0 0 1 0 0 0 1 0" ] || fail "icon is not 256 x 256"
# The installed program runs without a display.
env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/torvane" --version | grep -q '^torvane ' ||
    fail "installed torvane --version"
echo "installed and checked under $prefix"
