#!/usr/bin/env bash
# Starts Tessa on a virtual display with a year of made-up history, opens the
# history window from the view's menu and saves a picture of each of its tabs.
# Usage: scripts/history-screenshots.sh [OUTPUT_DIR]   (needs a build in ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xsession.sh
out="${1:-docs}"
mkdir -p "$out"
xs_prepare xvfb xdotool imagemagick x11-utils dbus-daemon python3-dbus python3-gi
xs_menu_items idle

xs_display 1024x768
home="$xs_tmp/home"
mkdir -p "$home"

# Fourteen closed months, the last six with their volume; a month in progress
# with its connections day by day and a volume plan of 3 GB.
{
    for i in $(seq 14 -1 1); do
        month=$(date -d "$(date +%Y-%m-15) -$i month" +%Y%m)
        hours=$((18 + i * 7 % 15))
        printf '[%s]\r\n接続時間=%04d:%02d:%02d\r\n回数=%d\r\n電話料金=%d\r\nプロバイダ料金=%d\r\n' \
            "$month" "$hours" $((i * 13 % 60)) $((i * 29 % 60)) $((28 + i * 3 % 20)) \
            $((1500 + i * 137 % 900)) $((2000 + i * 53 % 700))
        if [ "$i" -le 6 ]; then
            printf '受信バイト数=%d\r\n送信バイト数=%d\r\n' $(((800 + i * 297 % 1900) * 1000000)) \
                $(((150 + i * 37 % 200) * 1000000))
        fi
    done
} > "$home/MnLog.ini"
today=$(date +%-d)
# The month's totals in the settings are those of its records, as Tessa keeps them.
count=0 seconds=0 telephone=0 provider=0 received=0 sent=0
{
    printf 'start,end,seconds,entry,received_bytes,sent_bytes,telephone_yen,provider_yen\r\n'
    for d in $(seq 1 $((today - 1))); do
        for n in 1 2; do
            [ $(((d + n) % 3)) = 0 ] && continue
            minutes=$((12 + (d * 17 + n * 23) % 95))
            start=$(date -d "$(date +%Y-%m)-$(printf %02d "$d") $((8 + n * 6)):$(printf %02d $((d % 60)))" '+%Y-%m-%d %H:%M:%S')
            end=$(date -d "$start $minutes minutes" '+%Y-%m-%d %H:%M:%S')
            entry=$([ "$n" = 1 ] && echo 'プロバイダA' || echo '"会社, 本社"')
            yen=$(((minutes + 2) / 3 * 10))
            printf '%s,%s,%d,%s,%d,%d,%d,%d\r\n' "$start" "$end" $((minutes * 60)) "$entry" \
                $((minutes * 1300000)) $((minutes * 210000)) "$yen" "$yen"
            count=$((count + 1)) seconds=$((seconds + minutes * 60))
            telephone=$((telephone + yen)) provider=$((provider + yen))
            received=$((received + minutes * 1300000)) sent=$((sent + minutes * 210000))
        done
    done
} > "$home/MyLog.csv"
printf '[DEF]\r\nSplash=True\r\nFormTop=1500\r\nFormLeft=1500\r\n[FOPT]\r\nMnthLog=True\r\n' > "$home/tsDef.ini"
# The time's sum is kept as a moment after 1900/01/01 00:00:00.
printf '[CTIME]\r\nCount=%d\r\nSum=%s\r\n[CTEL]\r\nSum=%d\r\n[CPRB]\r\nSum=%d\r\n' \
    "$count" "$(date -u -d "1900-01-01 00:00:00 UTC $seconds seconds" '+%Y/%m/%d %H:%M:%S')" \
    "$telephone" "$provider" >> "$home/tsDef.ini"
printf '[CVOL]\r\nRecvMonth=%d\r\nSentMonth=%d\r\nSince=%s\r\n[CVPLAN]\r\nAllowMB=3000\r\n' \
    "$received" "$sent" "$(date +%Y/%m/01)" >> "$home/tsDef.ini"
printf 'entry プロバイダA\n' > "$home/line.txt"

xs_start "$home" --dialup="sim:$home/line.txt"

view="$(xs_window 15 --class tessa)"
xdotool windowfocus --sync "$view"
xs_open_menu --window "$view" 170 48 >/dev/null
xs_choose 履歴表示
window="$(xs_window 15 --name '^履歴$')"
xdotool windowmove --sync "$window" 20 20
shot() { # once the window has drawn what changed since the picture named
    xs_settled_shot "$window" "$out/$1.png" "${2:+$out/$2.png}"
}
tab() { xdotool mousemove --window "$window" "$1" 24 click 1; } # the tab's label
shot history-months
tab 95
shot history-this-month history-months
# The same tab with the volume: the allowance is the red line. The box of
# what the chart shows opens as a list; its last item is the volume.
before="$(xs_windows)"
xdotool mousemove --window "$window" 157 57 click 1
xs_until 10 "list of the box" xs_new_windows "$before" >/dev/null
xdotool key End Return
shot history-volume history-this-month
tab 142
shot history-connections history-volume
kill -TERM "$xs_tessa_pid"
xs_wait_end 15
