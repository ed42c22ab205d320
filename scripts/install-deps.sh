#!/usr/bin/env bash
# Installs every Debian 12 package Torvane needs to build, run and test.
set -euo pipefail

packages=(
    cmake g++ make
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
    qt6-translations-l10n
    iperf
    pkgconf libavahi-client-dev
    prometheus-cpp-dev qt6-httpserver-dev qt6-websockets-dev prometheus
    avahi-daemon avahi-utils dbus-daemon iproute2 util-linux libnss-mdns
    fonts-dejavu-core
    xvfb xauth xdotool x11-utils imagemagick openbox
    desktop-file-utils
    python3 passwd
    clang libclang-rt-14-dev clang-format-14
)

sudo_if_needed() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_if_needed apt-get update
    sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
