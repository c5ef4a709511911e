#!/usr/bin/env bash
# Starts Tessa on a virtual display with a year of made-up history, opens the
# history window from the view's menu and saves a picture of each of its tabs.
# Usage: scripts/history-screenshots.sh [OUTPUT_DIR]   (needs a build in ./build)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs}"
mkdir -p "$out"
[ -x build/tessa ] || { cmake -S . -B build && cmake --build build -j"$(nproc)" --target tessa; }

export DISPLAY=:58
home="$(mktemp -d)"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill $tessa 2>/dev/null || true; wait $tessa 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$home"' EXIT
sleep 1
mkdir -p "$home/run" && chmod 700 "$home/run"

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

XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb \
    build/tessa --home="$home" --dialup="sim:$home/line.txt" &
tessa=$!

waitFor() { # the first visible window whose name matches
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ] &&
            { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window $1" >&2
    exit 1
}
view=""
for _ in $(seq 100); do
    view=$(xdotool search --onlyvisible --class tessa 2>/dev/null | head -n 1) && [ -n "$view" ] && break
    sleep 0.1
done
xdotool mousemove --window "$view" 170 48 click 3
sleep 1
xdotool key --delay 150 Up Up Up Up Up Return # 履歴表示
window=$(waitFor '^履歴$')
xdotool windowmove "$window" 20 20
sleep 2
shot() { import -window "$window" "$out/$1.png"; echo "saved $out/$1.png"; }
tab() { xdotool mousemove --window "$window" "$1" 24 click 1; } # the tab's label
shot history-months
tab 95
sleep 1
shot history-this-month
# The same tab with the volume: the allowance is the red line.
xdotool mousemove --window "$window" 157 57 click 1
sleep 1
xdotool key End Return
sleep 1
shot history-volume
tab 142
sleep 1
shot history-connections
