#!/usr/bin/env bash
# Starts Tessa on a virtual display with a small tray, runs the demo line and
# saves screenshots of what a person sees: the normal view, the tray, the menu,
# the easy view and the version window, all while connected.
# Usage: scripts/screenshots.sh [OUTPUT_DIR]   (needs a build in ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xsession.sh
out="${1:-screenshots}"
mkdir -p "$out"
xs_prepare xvfb trayer xdotool imagemagick x11-utils fonts-ipafont-gothic dbus-daemon python3-dbus \
    python3-gi
xs_menu_items connected # the menu is used while the demo line is up

xs_display 800x480
xs_background trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --tint 0x303030
tray="$(xs_window 15 --class trayer)"
home="$xs_tmp/home"
mkdir -p "$home"
printf '[DEF]\r\nFormTop=1500\r\nFormLeft=1500\r\neFormTop=1500\r\neFormLeft=1500\r\n[FOPT]\r\nWndPos=True\r\n' \
    >"$home/tsDef.ini"
xs_start "$home" --demo

# The splash: Tessa's window of 276 by 110 pixels; the view follows it.
splashWindow() {
    local id
    for id in $(xdotool search --onlyvisible --class tessa 2>/dev/null); do
        [ "$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')" = 276x110 ] && echo "$id"
    done | grep .
}
xs_until 15 "splash" splashWindow >/dev/null
xs_shot root "$out/splash.png"
xs_gone 15 "$(splashWindow)"
view="$(xs_window 15 --class tessa)"
xs_wait_status 60 's["state"] == "connected" and s["connection"]["seconds"] >= 5'
xs_shot root "$out/normal-view.png"
# Tessa's icon: a window of its class that the tray has taken in.
iconInTray() { xwininfo -tree -id "$tray" | grep -q '("tessa"'; }
xs_until 15 "icon in the tray" iconInTray
xs_shot root "$out/tray.png" -crop 120x40+680+440
eval "$(xdotool getwindowgeometry --shell "$tray")"
trayIcon() { xs_open_menu "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))"; } # its only icon

menu="$(trayIcon)"
xs_shot root "$out/menu.png"
xdotool key Escape
xs_gone 10 "$menu"

trayIcon >/dev/null
xs_choose 表示切り替え
xs_gone 10 "$view"
xs_window 15 --class tessa >/dev/null # the easy view
xs_shot root "$out/easy-view.png"

trayIcon >/dev/null
xs_choose バージョン情報
version="$(xs_window 15 --name '^Version Info\.$')"
xs_shot root "$out/version.png"
xdotool key Escape
xs_gone 10 "$version"

# Quit while the demo line is up: Tessa asks whether to hang up.
menu="$(trayIcon)"
before="$(xs_windows)"
xs_choose 終了
xs_gone 10 "$menu"
xs_until 15 "question" xs_new_windows "$before" >/dev/null
xs_shot root "$out/quit-question.png"
xdotool key Return
xs_wait_end 30
