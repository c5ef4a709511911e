#!/usr/bin/python3
"""Prints the items of Tessa's pop-up menu that the keyboard reaches, bottom
first, one label a line.

A QMenu on X shows its items' texts to no other program but through
accessibility. Tessa exports the same menu (com.canonical.dbusmenu) with its
StatusNotifierItem, so this runs the given build once on its own, offscreen,
with the tests' stand-in panel on the session bus, on a scripted line that is
connected or idle, and reads the menu as Tessa prepares it for that state.

Usage (on a bus of its own):
  dbus-run-session -- menu-probe.py TESSA STANDIN connected|idle
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time

import dbus

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPS = "org.freedesktop.DBus.Properties"
DEADLINE_S = 30


def fail(why):
    sys.exit("menu-probe: " + why)


def status(tessa, env):
    """The running Tessa's --status --json answer, or None."""
    run = subprocess.run([tessa, "--status", "--json"], env=env, capture_output=True,
                         timeout=DEADLINE_S)
    return json.loads(run.stdout) if run.returncode == 0 else None


def navigable_labels(bus):
    """The menu's reachable labels, bottom first; None while there is no item."""
    watcher = bus.get_object(WATCHER, "/StatusNotifierWatcher")
    items = watcher.Get(WATCHER, "RegisteredStatusNotifierItems", dbus_interface=PROPS)
    if not items:
        return None
    name, _, path = str(items[0]).partition("/")
    item = bus.get_object(name, "/" + path if path else "/StatusNotifierItem")
    menu = bus.get_object(name, item.Get(ITEM, "Menu", dbus_interface=PROPS))
    menu.AboutToShow(0, dbus_interface=MENU)
    _, (_, _, children) = menu.GetLayout(0, 1, dbus.Array([], signature="s"),
                                         dbus_interface=MENU)
    labels = []
    for _, props, _ in reversed(children):
        # Separators, hidden items and greyed ones are passed over by the keys.
        if props.get("type") == "separator" or not props.get("visible", True) \
                or not props.get("enabled", True):
            continue
        labels.append(str(props.get("label", "")))
    return labels


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in ("connected", "idle"):
        fail("usage: menu-probe.py TESSA STANDIN connected|idle")
    tessa, standin, state = sys.argv[1:]
    home = tempfile.TemporaryDirectory()
    run_dir = os.path.join(home.name, "run")
    os.mkdir(run_dir, 0o700)
    line = "entry Probe\n" + ("at 0 8192 Probe\n" if state == "connected" else "")
    with open(os.path.join(home.name, "line.txt"), "w") as f:
        f.write(line)
    with open(os.path.join(home.name, "tsDef.ini"), "w") as f:
        f.write("[DEF]\r\nSplash=True\r\n")
    env = dict(os.environ, TESSA_HOME=home.name, XDG_RUNTIME_DIR=run_dir, HOME=home.name,
               XDG_CONFIG_HOME=os.path.join(home.name, "config"), QT_QPA_PLATFORM="offscreen")
    panel = subprocess.Popen(["/usr/bin/python3", standin, "--quiet"], stdout=subprocess.PIPE)
    program = None
    try:
        if panel.stdout.readline().strip() != b"ready":
            fail("the stand-in panel did not start")
        program = subprocess.Popen(
            [tessa, "--dialup=sim:" + os.path.join(home.name, "line.txt")], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        bus = dbus.SessionBus()
        end = time.monotonic() + DEADLINE_S
        while time.monotonic() < end and program.poll() is None:
            now = status(tessa, env)
            if now is not None and (now["state"] == "connected") == (state == "connected"):
                try:
                    labels = navigable_labels(bus)
                except dbus.DBusException:
                    labels = None  # the item is there before its menu
                if labels:
                    print("\n".join(labels))
                    return
            time.sleep(0.2)
        fail("Tessa showed no menu %s" % state)
    finally:
        if program is not None and program.poll() is None:
            program.send_signal(signal.SIGTERM)
            program.wait(timeout=DEADLINE_S)
        panel.terminate()
        panel.wait()


if __name__ == "__main__":
    main()
