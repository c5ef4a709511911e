#!/usr/bin/env bash
# Installs what Tessa needs to build, run and test on Debian 12 (run as root).
set -euo pipefail
packages=(
    build-essential cmake pkg-config ccache
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins
    libcanberra-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-ipafont-gothic
    faketime libfaketime xvfb xauth xdotool iproute2 x11-utils imagemagick
    clang-format desktop-file-utils e2fsprogs
    dpkg-dev appstream lintian
    clang libclang-rt-14-dev
    dbus libdbus-1-dev python3-dbusmock python3-dbus python3-gi gir1.2-glib-2.0 trayer
    weston qt6-wayland xwayland
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
