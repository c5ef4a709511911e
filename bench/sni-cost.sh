#!/usr/bin/env bash
# What the tray icon costs while connected: tessa on a scripted line that stays
# connected, once under a StatusNotifierItem host (the stand-in watcher of the
# tests, fetching as panels do) and once under an XEmbed tray (trayer), each on
# a virtual display and a session bus of its own, side by side. Figures: bytes
# over the bus per minute and percent of one core, from utime+stime.
#   bench/sni-cost.sh BUILD_DIR [SECONDS] [XDG_DATA_DIRS for the SNI run]
set -euo pipefail
build=$(realpath "${1:?build folder}")
seconds=${2:-60}
data_dirs=${3:-}
here=$(cd "$(dirname "$0")/.." && pwd)
standin=$here/tests/support/sni-standin.py
work=$(mktemp -d)
groups=()
cleanup() {
    for g in "${groups[@]}"; do kill -- "-$g" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work" || true
}
trap cleanup EXIT

cpu() { # pid → utime+stime in ticks
    awk '{print $14 + $15}' "/proc/$1/stat"
}

free_display() {
    local n
    for ((n = 150 + $1; n < 400; n += 7)); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { echo ":$n"; return; }
    done
}

# run NAME TRAY: a process group with Xvfb, a session bus, the tray and tessa.
run() {
    local name=$1 tray=$2 home=$work/$1
    mkdir -p "$home/.runtime" "$home/empty"
    chmod 700 "$home/.runtime"
    printf '[DEF]\r\nSplash=True\r\n' >"$home/tsDef.ini"
    printf 'entry A\nat 0 8192 A\n' >"$home/line.txt"
    local display
    display=$(free_display "${#groups[@]}")
    local dirs=$home/empty
    [[ $tray == sni && -n $data_dirs ]] && dirs=$data_dirs
    setsid bash -c "
        Xvfb $display -screen 0 800x480x24 -nolisten tcp >/dev/null 2>&1 &
        for _ in \$(seq 100); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.05; done
        export DISPLAY=$display
        exec dbus-run-session -- bash -c '
            if [[ $tray == sni ]]; then
                /usr/bin/python3 $standin --quiet >$home/standin.out &
                for _ in \$(seq 100); do grep -q ready $home/standin.out 2>/dev/null && break; sleep 0.05; done
            else
                trayer --expand false --widthtype pixel --width 64 >/dev/null 2>&1 &
                sleep 1
            fi
            echo \$DBUS_SESSION_BUS_ADDRESS >$home/bus
            env TESSA_HOME=$home XDG_RUNTIME_DIR=$home/.runtime XDG_DATA_HOME=$home/empty \
                XDG_DATA_DIRS=$dirs QT_QPA_PLATFORM=xcb $build/tessa --dialup=sim:$home/line.txt \
                >/dev/null 2>&1 &
            echo \$! >$home/pid
            wait'" &
    groups+=($!)
}

run sni sni
run xembed xembed
sleep 8 # start-up and the first ticks are not measured
hz=$(getconf CLK_TCK)
declare -A begin monitors
for name in sni xembed; do
    pid=$(cat "$work/$name/pid")
    begin[$name]=$(cpu "$pid")
    DBUS_SESSION_BUS_ADDRESS=$(cat "$work/$name/bus") dbus-monitor --binary >"$work/$name/bus.bin" 2>/dev/null &
    monitors[$name]=$!
done
sleep "$seconds"
echo "tessa connected, ${seconds}s, $(nproc) cores"
for name in sni xembed; do
    end=$(cpu "$(cat "$work/$name/pid")")
    kill "${monitors[$name]}" 2>/dev/null || true
    bytes=$(stat -c %s "$work/$name/bus.bin")
    awk -v n="$name" -v d=$((end - ${begin[$name]})) -v hz="$hz" -v s="$seconds" -v b="$bytes" \
        'BEGIN { printf "%-7s %.3f %% of one core, %.1f KB over the bus per minute\n", n, d / hz / s * 100, b / 1024 / s * 60 }'
done
