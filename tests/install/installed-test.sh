#!/usr/bin/env bash
# Installs the Debian package on this machine with apt-get (as root; CI runs on
# a disposable machine), starts /usr/bin/tessa offscreen on a scripted line with
# a home of its own, ends it with SIGTERM, finds its settings in
# ~/.config/tessa and nothing beside the program, and removes the package.
# installed-test.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ $(id -u) == 0 ]] || fail "installing the package needs root"

export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -y -q -o DPkg::Lock::Timeout=300)
tmp=$(mktemp -d)
pid=
cleanup() {
    if [[ -n $pid ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
    "${apt[@]}" remove tessa >/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
chmod 755 "$tmp" # apt's download user reads the package from here
cp "$deb" "$tmp/"
"${apt[@]}" install "$tmp/$(basename "$deb")"
[[ -x /usr/bin/tessa && -f /usr/share/applications/tessa.desktop ]] || fail "not installed"

home=$tmp/home run=$tmp/run
mkdir -p "$home" "$run"
chmod 700 "$run"
printf 'entry テスト回線\n' >"$tmp/line.sim"
env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$run" QT_QPA_PLATFORM=offscreen \
    LANG=C.UTF-8 /usr/bin/tessa --dialup=sim:"$tmp/line.sim" 2>"$tmp/stderr" &
pid=$!
for _ in $(seq 150); do
    [[ -S $run/tessa/instance.sock ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
[[ -S $run/tessa/instance.sock ]] || { cat "$tmp/stderr"; fail "tessa did not start"; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { cat "$tmp/stderr"; fail "exit status $status after SIGTERM"; }
grep -q '^\[DEF\]' "$home/.config/tessa/tsDef.ini" || fail "no ~/.config/tessa/tsDef.ini"
[[ ! -e /usr/bin/tsDef.ini ]] || fail "wrote beside the program in /usr/bin"

"${apt[@]}" remove tessa
[[ ! -e /usr/bin/tessa ]] || fail "not removed"
echo "installed package: ok"
