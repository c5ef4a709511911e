#!/usr/bin/env bash
# Opens the options dialog of Tessa on a virtual display, as a person would
# (the view's menu, "機能設定表示"), and saves a picture of each of its nine
# pages: docs/options-1.png ... docs/options-9.png.
# Usage: scripts/options-screenshots.sh [OUTPUT_DIR]   (needs a build in ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs}"
mkdir -p "$out"
[ -x build/tessa ] || { cmake -S . -B build && cmake --build build -j"$(nproc)" --target tessa; }

export DISPLAY=:58
home="$(mktemp -d)"
Xvfb "$DISPLAY" -screen 0 800x480x24 -nolisten tcp &
xvfb=$!
trap 'kill $tessa $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 1
mkdir -p "$home/run" && chmod 700 "$home/run"
printf '[DEF]\r\nSplash=True\r\nFormTop=300\r\nFormLeft=300\r\n[FOPT]\r\nLog=True\r\nMnthLog=True\r\n[CPRB]\r\nMode=4\r\n[CLOG]\r\nTCloseBL=False\r\nTCloseDay=21\r\n[CVPLAN]\r\nAllowMB=3000\r\nAllowGB=True\r\nOver=1\r\nBlockMB=1000\r\nBlockYen=1100\r\n[CVOL]\r\nCloseBL=False\r\nCloseDay=26\r\n' \
    > "$home/tsDef.ini"
printf 'entry Demo\n' > "$home/line.txt"
XDG_RUNTIME_DIR="$home/run" TESSA_HOME="$home" QT_QPA_PLATFORM=xcb \
    build/tessa --dialup=sim:"$home/line.txt" &
tessa=$!

view=""
for _ in $(seq 50); do
    view="$(xdotool search --onlyvisible --class tessa 2>/dev/null | head -n 1)" && [ -n "$view" ] && break
    sleep 0.2
done
xdotool windowfocus --sync "$view"
xdotool mousemove --window "$view" 170 48 click 3
sleep 1
xdotool key --delay 200 Up Up Up Up Return # 機能設定表示, fourth from the bottom
dialog=""
for _ in $(seq 50); do
    dialog="$(xdotool search --onlyvisible --name '^機能設定$' 2>/dev/null | head -n 1)" && [ -n "$dialog" ] && break
    sleep 0.2
done
xdotool windowfocus --sync "$dialog"
for page in 1 2 3 4 5 6 7 8 9; do
    sleep 0.5
    import -window "$dialog" "$out/options-$page.png"
    echo "saved $out/options-$page.png"
    xdotool key Down # the page list has the focus: the next page
done
xdotool key Escape
sleep 0.5
kill -TERM "$tessa"
wait "$tessa" || true
