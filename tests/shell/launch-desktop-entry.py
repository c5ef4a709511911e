#!/usr/bin/python3
# Starts a desktop entry the way the desktop does: GLib reads the file,
# resolves the Exec key's escapes, splits its command line and runs it.
#   launch-desktop-entry.py ENTRY
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio  # noqa: E402

info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
if info is None:
    sys.exit("GLib does not take the entry: " + sys.argv[1])
if not info.launch([], None):
    sys.exit("GLib could not start: " + info.get_commandline())
