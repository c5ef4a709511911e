#!/usr/bin/env bash
# Draws the two views, the splash, the version window and the tray icons into
# PNG files for a person to look at: render-windows.sh [folder] [scale factor].
# Offscreen, so no display is needed; a scale factor of 2 shows a HiDPI screen.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/render}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j"$(nproc)" --target tessa_render_windows
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR="${2:-1}" build/tests/ui/tessa_render_windows "$out"
echo "pictures in $out"
