#!/usr/bin/env bash
# Start-up time of tessa beside the floor program, on a virtual X display with an
# XEmbed tray (Xvfb and trayer): milliseconds from exec to the first window of
# at least 48x48 pixels mapped, median of RUNS after one warm-up run of each.
# Tessa runs on the pppd layer with ten peers; SPLASH=1 lets it show its splash
# (the default of a new settings file), else the view is the first window.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
# A desktop has a session bus; without one, Qt's tray would start a bus of
# its own (dbus-launch) in every run.
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    exec dbus-run-session -- "$0" "$@"
fi
build=${1:?build folder}
runs=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
gcc -O2 -o "$work/mapwatch" "$here/MapWatch.c" -lxcb

for n in $(seq 60 99); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break
done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 800x480x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
pids+=($!)
sleep 1

home=$work/home
mkdir -p "$home/.runtime" "$home/peers" "$home/run"
chmod 700 "$home/.runtime"
for i in 0 1 2 3 4 5 6 7 8 9; do echo noauth >"$home/peers/line-$i"; done
if [[ ${SPLASH:-0} == 1 ]]; then splash=False; else splash=True; fi
printf '[DEF]\r\nSplash=%s\r\n' "$splash" >"$home/tsDef.ini"

floor() { "$work/mapwatch" "$build/bench/tessa_floor" -platform xcb; }
tessa() {
    env TESSA_HOME="$home" XDG_RUNTIME_DIR="$home/.runtime" TESSA_PPP_PEERS="$home/peers" \
        TESSA_PPP_RUN="$home/run" QT_QPA_PLATFORM=xcb "$work/mapwatch" "$build/tessa" --dialup=pppd
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

floor >/dev/null
tessa >/dev/null
: >"$work/floor"
: >"$work/tessa"
for _ in $(seq "$runs"); do
    floor >>"$work/floor"
    tessa >>"$work/tessa"
done
f=$(median <"$work/floor")
t=$(median <"$work/tessa")
echo "floor: $(paste -sd' ' "$work/floor") ms; median $f"
echo "tessa: $(paste -sd' ' "$work/tessa") ms; median $t"
awk -v f="$f" -v t="$t" 'BEGIN { printf "tessa / floor: %.2f\n", t / f }'
