# shellcheck shell=bash
# Shared by the screenshot scripts; source it from the repository's folder.
# Tessa on a virtual display of its own, waits on what Tessa shows (a window,
# its --status answer) with a deadline, and its menu's items chosen by label.
# Whatever a script starts here ends with it.

xs_lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
xs_tessa="$PWD/build/tessa"
xs_tmp="$(mktemp -d)"
xs_pids=()
xs_home=""
xs_menu=""

xs_cleanup() {
    local i
    for ((i = ${#xs_pids[@]} - 1; i >= 0; i--)); do
        kill "${xs_pids[i]}" 2>/dev/null || true
        wait "${xs_pids[i]}" 2>/dev/null || true
    done
    rm -rf "$xs_tmp"
}
trap xs_cleanup EXIT

xs_fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}

# xs_prepare PACKAGES...: installs what is missing of the Debian packages
# named, and builds tessa when there is no build.
xs_prepare() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$p"
    done
    [ -x "$xs_tessa" ] || { cmake -S . -B build && cmake --build build -j"$(nproc)" --target tessa tessa_history; }
}

# xs_until SECONDS WHAT COMMAND...: runs the command until it succeeds; past
# the deadline the script fails, saying what it waited for.
xs_until() {
    local deadline=$((SECONDS + $1)) what="$2"
    shift 2
    until "$@"; do
        ((SECONDS < deadline)) || xs_fail "no $what after waiting"
        sleep 0.1
    done
}

# xs_display WIDTHxHEIGHT: a virtual display; Xvfb picks a free number and
# writes it once it takes connections. Sets DISPLAY.
xs_display() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$xs_tmp/display" 2>"$xs_tmp/xvfb.log" &
    xs_pids+=($!)
    xs_until 15 "virtual display" grep -q '^[0-9][0-9]*$' "$xs_tmp/display"
    DISPLAY=":$(cat "$xs_tmp/display")"
    export DISPLAY
}

# xs_background COMMAND...: a helper program (a tray) that ends with the script.
xs_background() {
    "$@" &
    xs_pids+=($!)
}

# xs_exec HOME ARGS...: the build's tessa, with its settings folder HOME, in
# place of the shell that calls it (a command substitution, or the background
# one of xs_start).
xs_exec() {
    local home="$1"
    shift
    mkdir -p "$home/run" && chmod 700 "$home/run"
    XDG_RUNTIME_DIR="$home/run" TESSA_HOME="$home" exec "$xs_tessa" "$@"
}

# xs_start HOME ARGS...: Tessa on the display.
xs_start() {
    xs_home="$1"
    QT_QPA_PLATFORM=xcb xs_exec "$@" &
    xs_tessa_pid=$!
    xs_pids+=($!)
}

xs_tessa_gone() {
    ! kill -0 "$xs_tessa_pid" 2>/dev/null
}

# xs_wait_end SECONDS: waits until Tessa has ended and says how.
xs_wait_end() {
    local status=0
    xs_until "$1" "end of Tessa" xs_tessa_gone
    wait "$xs_tessa_pid" || status=$?
    echo "Tessa ended with status $status"
}

# xs_status_is EXPRESSION: whether the running Tessa's `--status --json`
# answer, as the Python object s, satisfies the expression.
xs_status_is() {
    local answer
    answer="$(QT_QPA_PLATFORM=offscreen xs_exec "$xs_home" --status --json 2>/dev/null)" || return 1
    /usr/bin/python3 -c 'import json, sys; s = json.loads(sys.argv[1]); sys.exit(not eval(sys.argv[2]))' \
        "$answer" "$1"
}

# xs_wait_status SECONDS EXPRESSION
xs_wait_status() {
    xs_until "$1" "Tessa status $2" xs_status_is "$2"
}

# xs_window SECONDS SEARCH...: the first visible window `xdotool search` finds,
# once there is one (e.g. xs_window 15 --name '^履歴$').
xs_window() {
    local seconds="$1" id
    shift
    id="$(timeout "$seconds" xdotool search --sync --onlyvisible "$@" 2>/dev/null | head -n 1)" || true
    [ -n "$id" ] || xs_fail "no window $* within $seconds s; shown: $(xs_window_names)"
    echo "$id"
}

xs_window_names() {
    local id
    for id in $(xs_windows); do
        printf '%s "%s" ' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

xs_hidden() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# xs_gone SECONDS WINDOW: waits until the window is no longer shown.
xs_gone() {
    xs_until "$1" "end of window $2" xs_hidden "$2"
}

# The windows shown now; xs_new_windows LIST: those of them not in the list.
xs_windows() {
    xdotool search --onlyvisible --name '' 2>/dev/null | sort
}
xs_new_windows() {
    comm -13 <(echo "$1") <(xs_windows) | grep .
}

# xs_open_menu MOUSEMOVE-ARGS...: a right click there (xdotool mousemove ARGS
# click 3); waits until the menu shows and gives its window.
xs_open_menu() {
    local before
    before="$(xs_windows)"
    xdotool mousemove "$@" click 3
    xs_until 10 "menu" xs_new_windows "$before" >/dev/null
    xs_new_windows "$before" | head -n 1
}

# xs_menu_items connected|idle: learns the items of Tessa's menu as it shows
# them with the line in that state (scripts/lib/menu-probe.py), for xs_choose.
xs_menu_items() {
    xs_menu="$xs_tmp/menu-$1"
    dbus-run-session -- /usr/bin/python3 "$xs_lib/menu-probe.py" "$xs_tessa" \
        "$PWD/tests/support/sni-standin.py" "$1" >"$xs_menu" || xs_fail "Tessa's menu was not read"
}

# xs_choose LABEL: in the open menu, goes up from the bottom to the item of
# that label, as many steps as its place among the items the keys reach, and
# chooses it. The caller then waits for what the item opens.
xs_choose() {
    local place keys=()
    place="$(grep -nxF -- "$1" "$xs_menu" | cut -d: -f1)"
    [ -n "$place" ] || xs_fail "Tessa's menu has no item $1: $(tr '\n' ' ' <"$xs_menu")"
    while ((${#keys[@]} < place)); do keys+=(Up); done
    xdotool key --delay 150 "${keys[@]}" Return
}

# xs_shot WINDOW FILE [import options]: a picture of the window (root: the screen).
xs_shot() {
    local window="$1" file="$2"
    shift 2
    import -window "$window" "$@" "$file"
    echo "saved $file"
}

# xs_settled_shot WINDOW FILE [PREVIOUS]: pictures of the window until one,
# drawn (more than one colour) and unlike PREVIOUS when that is given, stays
# the same in the next picture: the window has drawn what it changed to.
# Keeps that one.
xs_settled_shot() {
    local window="$1" file="$2" previous="${3:-}" deadline=$((SECONDS + 15))
    import -window "$window" "$xs_tmp/last.png"
    while :; do
        import -window "$window" "$xs_tmp/now.png"
        if compare -metric AE "$xs_tmp/last.png" "$xs_tmp/now.png" null: 2>/dev/null &&
            [ "$(identify -format '%k' "$xs_tmp/now.png")" -gt 1 ] &&
            { [ -z "$previous" ] || ! compare -metric AE "$previous" "$xs_tmp/now.png" null: 2>/dev/null; }; then
            mv "$xs_tmp/now.png" "$file"
            echo "saved $file"
            return
        fi
        mv "$xs_tmp/now.png" "$xs_tmp/last.png"
        ((SECONDS < deadline)) || xs_fail "window $window did not settle for $file"
    done
}
