#!/usr/bin/python3
"""A stand-in StatusNotifierWatcher with a host that fetches as panels do.

It owns org.kde.StatusNotifierWatcher on the session bus, accepts items and
hosts, and for every registered item reads what a panel reads: all properties
once, then IconName and IconPixmap on NewIcon, ToolTip on NewToolTip, Status on
NewStatus. One line per event goes to standard output:

    ready
    registered SERVICE
    fetched NewIcon IconName=NAME pixmaps=N bytes=B
    fetched NewToolTip TITLE
    gone SERVICE

Usage: sni-standin.py [--quiet]   (--quiet: only "ready")
"""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
PROPS = "org.freedesktop.DBus.Properties"

quiet = "--quiet" in sys.argv

INTROSPECTION = """<node>
 <interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
 </interface>
 <interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
 </interface>
 <interface name="org.freedesktop.DBus.Introspectable">
  <method name="Introspect"><arg type="s" direction="out"/></method>
 </interface>
</node>"""


def say(line):
    if not quiet:
        print(line, flush=True)


class Host:
    """Follows one item as a panel does."""

    def __init__(self, bus, name, path):
        self.bus = bus
        self.name = name
        self.path = path
        self.matches = []
        for signal, fetch in (("NewIcon", self.icon), ("NewToolTip", self.tip),
                              ("NewStatus", self.status), ("NewTitle", self.all)):
            self.matches.append(bus.add_signal_receiver(
                lambda *args, f=fetch: f(), signal_name=signal, dbus_interface=ITEM,
                bus_name=name, path=path))
        self.proxy = bus.get_object(name, path, introspect=False)
        self.all()

    def get(self, prop, then):
        self.proxy.Get(ITEM, prop, dbus_interface=PROPS, reply_handler=then,
                       error_handler=lambda e: say("error Get %s %s" % (prop, e)))

    def all(self):
        self.proxy.GetAll(ITEM, dbus_interface=PROPS,
                          reply_handler=lambda p: say("fetched all IconName=%s" % p.get("IconName", "")),
                          error_handler=lambda e: say("error GetAll %s" % e))

    def icon(self):
        def pixmaps(value):
            size = sum(len(p[2]) for p in value)
            say("fetched NewIcon IconName=%s pixmaps=%d bytes=%d" % (self.icon_name, len(value), size))

        def name(value):
            self.icon_name = str(value)
            self.get("IconPixmap", pixmaps)
        self.get("IconName", name)

    def tip(self):
        self.get("ToolTip", lambda value: say("fetched NewToolTip %s" % value[2]))

    def status(self):
        self.get("Status", lambda value: say("fetched NewStatus %s" % value))

    def drop(self):
        for m in self.matches:
            m.remove()


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        self.bus = bus
        self.items = {}   # service as registered -> Host
        self.owners = {}  # bus name -> services
        super().__init__(bus, WATCHER_PATH)
        bus.add_signal_receiver(self.owner_changed, signal_name="NameOwnerChanged",
                                dbus_interface="org.freedesktop.DBus")

    @dbus.service.method(WATCHER, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        if service.startswith("/"):
            name, path = sender, service
            key = sender + service
        else:
            name, path = service, "/StatusNotifierItem"
            key = service
        if service.startswith("/") or service.startswith(":"):
            owner = name
        else:
            owner = self.bus.get_name_owner(service)
        if key not in self.owners.get(owner, []):
            self.owners.setdefault(owner, []).append(key)
            # Reads wait until this call has been answered.
            GLib.idle_add(self.follow, key, name, path)
        say("registered %s" % key)
        self.StatusNotifierItemRegistered(key)

    def follow(self, key, name, path):
        if key not in self.items:
            self.items[key] = Host(self.bus, name, path)
        return False

    @dbus.service.method(WATCHER, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        self.StatusNotifierHostRegistered()

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(
                sorted(k for keys in self.owners.values() for k in keys), signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return self.properties()[prop]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties()

    # Qt reads the watcher's properties only when the introspection lists them.
    @dbus.service.method("org.freedesktop.DBus.Introspectable", in_signature="", out_signature="s")
    def Introspect(self):
        return INTROSPECTION

    def owner_changed(self, name, old, new):
        if new or name not in self.owners:
            return
        for key in self.owners.pop(name):
            host = self.items.pop(key, None)
            if host:
                host.drop()
            say("gone %s" % key)
            self.StatusNotifierItemUnregistered(key)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus)
    # The name last: whoever sees it finds the watcher ready.
    if bus.request_name(WATCHER, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        sys.exit("the watcher's name is taken")
    print("ready", flush=True)
    GLib.MainLoop().run()
    del watcher


if __name__ == "__main__":
    main()
