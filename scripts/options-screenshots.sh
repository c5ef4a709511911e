#!/usr/bin/env bash
# Opens the options dialog of Tessa on a virtual display, as a person would
# (the view's menu, "機能設定表示"), and saves a picture of each of its nine
# pages: docs/options-1.png ... docs/options-9.png, the volume page with its
# first plan (a monthly allowance) and, as docs/options-9-steps.png, with its
# second (price steps and a rolling limit).
# Usage: scripts/options-screenshots.sh [OUTPUT_DIR]   (needs a build in ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xsession.sh
out="${1:-docs}"
mkdir -p "$out"
xs_prepare xvfb xdotool imagemagick x11-utils dbus-daemon python3-dbus python3-gi
xs_menu_items idle

xs_display 800x480
home="$xs_tmp/home"
mkdir -p "$home"
printf '[DEF]\r\nSplash=True\r\nFormTop=300\r\nFormLeft=300\r\n[FOPT]\r\nLog=True\r\nMnthLog=True\r\n[CPRB]\r\nMode=4\r\n[CLOG]\r\nTCloseBL=False\r\nTCloseDay=21\r\n[CVPLAN]\r\nAllowMB=3000\r\nAllowGB=True\r\nOver=1\r\nBlockMB=1000\r\nBlockYen=1100\r\nName=ポケットWi-Fi\r\n[CVPLANS]\r\nOrder=1;2\r\n[CVPLAN2]\r\nName=スマホ\r\nSteps=1000000000:980;3000000000:1980;20000000000:3980\r\nRollBytes=10000000000\r\n[CVOL]\r\nCloseBL=False\r\nCloseDay=26\r\n' \
    >"$home/tsDef.ini"
printf 'entry Demo\n' >"$home/line.txt"
xs_start "$home" --dialup=sim:"$home/line.txt"

view="$(xs_window 15 --class tessa)"
xdotool windowfocus --sync "$view"
xs_open_menu --window "$view" 170 48 >/dev/null
xs_choose 機能設定表示
dialog="$(xs_window 15 --name '^機能設定$')"
xdotool windowfocus --sync "$dialog"
previous=""
for page in 1 2 3 4 5 6 7 8 9; do
    xs_settled_shot "$dialog" "$out/options-$page.png" "$previous"
    previous="$out/options-$page.png"
    xdotool key Down # the page list has the focus: the next page
done
# Past the two arrows the list of plans has the focus: the second plan.
xdotool key Tab Tab Tab Down
xs_settled_shot "$dialog" "$out/options-9-steps.png" "$previous"
xdotool key Escape
xs_gone 10 "$dialog"
kill -TERM "$xs_tessa_pid"
xs_wait_end 15
