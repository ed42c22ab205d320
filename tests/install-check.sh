#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the program, its sound module, its
# desktop entry and its icon land where the program and desktops look for them.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$prefix/bin/torvane" ] || fail "bin/torvane missing or not executable"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
module=$prefix/${libdir:-lib}/torvane/libtorvane_sound.so
[ -f "$module" ] || fail "${module#"$prefix"/} missing"
# The program looks for the module from its own folder: the path built into it (a UTF-16 text)
# must lead to the installed module.
from_program=$(strings -el "$prefix/bin/torvane" | grep '/libtorvane_sound\.so$' || true)
from_program=${from_program%%$'\n'*}
[ -n "$from_program" ] || fail "no path to the sound module in the program"
[ "$(realpath -m "$prefix/bin/$from_program")" = "$(realpath "$module")" ] ||
    fail "the program looks for its sound module at bin/$from_program"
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
