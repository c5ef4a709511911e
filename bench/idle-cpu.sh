#!/usr/bin/env bash
# CPU of tessa over a while (default 120 s), idle and connected, on each dial-up
# layer, beside the floor program, with the machine's own processes and with
# EXTRA more idle ones. Figures: percent of one core, from utime+stime, and
# wake-ups a second of the event loop (its thread's voluntary context switches).
# Offscreen by default; with ON_DISPLAY=1 every program runs on a virtual X
# display (Xvfb) with an XEmbed tray (trayer), as on a desktop.
#   bench/idle-cpu.sh BUILD_DIR [SECONDS] [EXTRA]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-120}
extra=${3:-0}
tessa=$build/tessa
floor=$build/bench/tessa_floor
work=$(mktemp -d)
pids=()
groups=()
cleanup() {
    for g in "${groups[@]}"; do kill -- "-$g" 2>/dev/null || true; done
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    sleep 1
    rm -rf "$work" || true
}
trap cleanup EXIT

qpa=offscreen
if [[ ${ON_DISPLAY:-0} == 1 ]]; then
    for n in $(seq 60 99); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break
    done
    export DISPLAY=:$n
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
    trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    qpa=xcb
fi

# Extra idle processes, bounded.
if ((extra > 4000)); then extra=4000; fi
for ((i = 0; i < extra; i++)); do
    sleep 100000 &
    pids+=($!)
done

# A pppd that only waits: the kernel knows it as "pppd".
printf '#include <unistd.h>\nint main(void){for(;;)pause();}\n' >"$work/hold.c"
mkdir -p "$work/bin"
gcc -O2 -o "$work/bin/pppd" "$work/hold.c"

cpu() { # pid → utime+stime in ticks
    awk '{print $14 + $15}' "/proc/$1/stat"
}

wakes() { # pid → times its main thread (the event loop) went to sleep so far
    awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"
}

start_tessa() { # name, args..., env after --
    local name=$1
    shift
    local home=$work/$name
    mkdir -p "$home/.runtime" "$home/peers" "$home/run"
    chmod 700 "$home/.runtime"
    printf '[DEF]\r\nSplash=False\r\n' >"$home/tsDef.ini"
    for i in 0 1 2 3 4 5 6 7 8 9; do echo noauth >"$home/peers/$name-$i"; done
    env TESSA_HOME="$home" XDG_RUNTIME_DIR="$home/.runtime" QT_QPA_PLATFORM=$qpa \
        TESSA_PPP_PEERS="$home/peers" TESSA_PPP_RUN="$home/run" "$@" >/dev/null 2>&1 &
    echo $!
}

nm_mock() { # connected(0/1): runs in a dbus-run-session of its own, prints tessa's pid
    cat >"$work/nm$1.py" <<PY
import dbus, sys, time
bus = dbus.SessionBus()
for _ in range(100):
    try:
        bus.get_object('org.freedesktop.NetworkManager', '/org/freedesktop/NetworkManager'); break
    except dbus.exceptions.DBusException: time.sleep(0.1)
settings = dbus.Interface(bus.get_object('org.freedesktop.NetworkManager',
    '/org/freedesktop/NetworkManager/Settings'), 'org.freedesktop.NetworkManager.Settings')
mock = dbus.Interface(bus.get_object('org.freedesktop.NetworkManager',
    '/org/freedesktop/NetworkManager'), 'org.freedesktop.DBus.Mock')
last = None
for i in range(10):
    last = settings.AddConnection({'connection': {'id': 'Mobile %d' % i, 'type': 'gsm'}})
if $1:
    mock.AddActiveConnection(dbus.Array([], signature='s'), last, '/', '1', dbus.UInt32(2))
PY
}

results=()
measure() { # label pid
    results+=("$1 $2 $(cpu "$2")")
}

# Floor and pppd layer.
"$floor" -platform "$qpa" >/dev/null 2>&1 &
floor_pid=$!
pids+=($floor_pid)
pppd_idle=$(start_tessa pppd-idle "$tessa" --dialup=pppd)
pids+=($pppd_idle)
pppd_conn=$(start_tessa pppd-conn "$tessa" --dialup=pppd)
pids+=($pppd_conn)
"$work/bin/pppd" call pppd-conn-0 nodetach &
holder=$!
pids+=($holder)
printf '%s\nlo\n' "$holder" >"$work/pppd-conn/run/ppp-pppd-conn-0.pid"

# NetworkManager layer, each on a bus of its own with its own mock.
for connected in 0 1; do
    nm_mock $connected
    # A process group of its own: the bus, the mock and tessa end together.
    setsid dbus-run-session -- bash -c "
        /usr/bin/python3 -m dbusmock --session --template networkmanager >/dev/null 2>&1 &
        /usr/bin/python3 '$work/nm$connected.py'
        echo \$\$ >'$work/nm$connected.session'
        env TESSA_NM_BUS=session TESSA_HOME='$work/nm$connected' XDG_RUNTIME_DIR='$work/nm$connected/.runtime' \
            QT_QPA_PLATFORM=$qpa '$tessa' --dialup=nm >/dev/null 2>&1 &
        echo \$! >'$work/nm$connected.pid'
        wait" &
    groups+=($!)
    mkdir -p "$work/nm$connected/.runtime"
    chmod 700 "$work/nm$connected/.runtime"
    printf '[DEF]\r\nSplash=False\r\n' >"$work/nm$connected/tsDef.ini"
done
sleep 10 # start-up is not measured
nm_idle=$(cat "$work/nm0.pid")
nm_conn=$(cat "$work/nm1.pid")
declare -A begin woke
for p in floor:$floor_pid pppd-idle:$pppd_idle pppd-connected:$pppd_conn nm-idle:$nm_idle \
    nm-connected:$nm_conn; do
    begin[$p]=$(cpu "${p#*:}")
    woke[$p]=$(wakes "${p#*:}")
done
sleep "$seconds"
hz=$(getconf CLK_TCK)
echo "processes on the machine: $(ps -e --no-headers | wc -l) (extra idle: $extra), ${seconds}s, $qpa"
for p in "${!begin[@]}"; do
    end=$(cpu "${p#*:}")
    w=$(($(wakes "${p#*:}") - ${woke[$p]}))
    awk -v n="${p%%:*}" -v d=$((end - ${begin[$p]})) -v hz="$hz" -v s="$seconds" -v w="$w" \
        'BEGIN { printf "%-16s %.3f %% of one core, %.2f wake-ups/s\n", n, d / hz / s * 100, w / s }'
done | sort
