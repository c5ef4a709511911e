#!/usr/bin/env bash
# Idle memory of two builds of tessa side by side: each started RUNS times
# (default 5), in turn, offscreen on an idle scripted line (an entry that never
# dials) with a fresh application directory and runtime folder, left to settle
# (at least 10 s, then until its resident size stays the same for 2 s), then
# VmRSS, Pss and Anonymous (the process's own memory: Pss shares the pages of
# the libraries among every process that maps them, other programs' too, so it
# moves with what else runs) read from /proc/PID/smaps_rollup, and whether the process has
# mapped Qt Charts or the history window's module. Prints the medians in KiB
# and NEW minus OLD.
#   bench/idle-memory.sh OLD_BUILD_DIR NEW_BUILD_DIR [RUNS]
set -euo pipefail
# A desktop has a session bus; without one, Qt's tray would start a bus of
# its own in every run.
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    exec dbus-run-session -- "$0" "$@"
fi
old=${1:?old build folder}
new=${2:?new build folder}
runs=${3:-5}
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
printf 'entry 待機回線\n' >"$work/idle.sim"

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
pss() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
anonymous() { awk '/^Anonymous:/ {print $2}' "/proc/$1/smaps_rollup"; }
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

measure() { # label build run → appends "rss pss" to $work/label
    local home=$work/$1-$3
    mkdir -p "$home/app" "$home/runtime"
    chmod 700 "$home/runtime"
    env XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
        "$2/tessa" --home="$home/app" --dialup=sim:"$work/idle.sim" >/dev/null 2>&1 &
    pid=$!
    sleep 10
    local last=0 now stable=0
    for _ in $(seq 40); do
        now=$(rss "$pid")
        if [[ $now == "$last" ]]; then
            stable=$((stable + 1))
            ((stable >= 4)) && break
        else
            stable=0
        fi
        last=$now
        sleep 0.5
    done
    echo "$(rss "$pid") $(pss "$pid") $(anonymous "$pid")" >>"$work/$1"
    if grep -qE 'libQt6Charts|tessa-history' "/proc/$pid/maps"; then
        echo "$1 run $3: Qt Charts or the history module is mapped"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}

for r in $(seq "$runs"); do
    measure old "$old" "$r"
    measure new "$new" "$r"
done
names=(VmRSS Pss Anonymous)
for b in old new; do
    line="$b:"
    for f in 1 2 3; do
        line+=" ${names[f - 1]} $(cut -d' ' -f$f "$work/$b" | median) KiB,"
    done
    echo "$line each run VmRSS/Pss/Anonymous: $(tr ' \n' '/ ' <"$work/$b")"
done
for f in 1 2 3; do
    o=$(cut -d' ' -f$f "$work/old" | median)
    n=$(cut -d' ' -f$f "$work/new" | median)
    echo "new - old, ${names[f - 1]}: $((n - o)) KiB"
done
