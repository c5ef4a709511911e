#!/usr/bin/env bash
# Starts Tessa on a virtual display with a small tray, runs the demo line and
# saves screenshots of what a person sees: the normal view, the tray, the menu,
# the easy view and the version window, all while connected.
# Usage: scripts/screenshots.sh [OUTPUT_DIR]   (needs a build in ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
mkdir -p "$out"
for p in xvfb trayer xdotool imagemagick x11-utils fonts-ipafont-gothic; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$p"
done
[ -x build/tessa ] || { cmake -S . -B build && cmake --build build -j"$(nproc)" --target tessa; }

export DISPLAY=:57
home="$(mktemp -d)"
Xvfb "$DISPLAY" -screen 0 800x480x24 -nolisten tcp &
xvfb=$!
trap 'kill $tessa $tray $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 1
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --tint 0x303030 &
tray=$!
sleep 1
mkdir -p "$home/run" && chmod 700 "$home/run"
printf '[DEF]\r\nFormTop=1500\r\nFormLeft=1500\r\neFormTop=1500\r\neFormLeft=1500\r\n[FOPT]\r\nWndPos=True\r\n' \
    > "$home/tsDef.ini"
XDG_RUNTIME_DIR="$home/run" TESSA_HOME="$home" QT_QPA_PLATFORM=xcb build/tessa --demo &
tessa=$!

shot() { import -window root "$out/$1.png"; echo "saved $out/$1.png"; }
trayIcon() { # the centre of the tray, where Tessa's only icon sits
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --class trayer | tail -n 1)")"
    echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}

sleep 2
shot splash
sleep 18 # the demo line is connected from about 14 s on
shot normal-view
import -window root -crop 120x40+680+440 "$out/tray.png"
read -r tx ty < <(trayIcon)
menu() { # opens the tray menu and picks the item N places up from the bottom
    xdotool mousemove "$tx" "$ty" click 3
    sleep 1
    [ "$1" = 0 ] && return
    xdotool key --delay 150 $(printf 'Up %.0s' $(seq "$1")) Return
    sleep 1
}
menu 0
shot menu
xdotool key Escape
sleep 1
menu 6 # 表示切り替え (履歴表示 and 機能設定表示 lie between)
shot easy-view
menu 3 # バージョン情報
sleep 1
shot version
xdotool key Escape
sleep 1
menu 2 # 終了: the demo line is up, so Tessa asks whether to hang up
shot quit-question
xdotool key Return
wait "$tessa" || true
echo "Tessa ended with status $?"
