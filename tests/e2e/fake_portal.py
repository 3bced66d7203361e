"""A global shortcuts portal of the tests' own, on the test's D-Bus session: it answers the
version, CreateSession and BindShortcuts as a desktop's portal does, writes what it was asked to
bind to a JSON file, and emits Activated for the bound shortcut at each line "press" on its input.

Usage: fake_portal.py RECORD_FILE TRIGGER_DESCRIPTION"""

import json
import os
import sys

import dbus
import dbus.lowlevel
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"


def plain(value):
    """D-Bus values as JSON takes them."""
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Boolean,)):
        return bool(value)
    if isinstance(value, (int,)):
        return int(value)
    return str(value)


class Portal(dbus.service.Object):
    def __init__(self, bus, record_path, trigger_description):
        super().__init__(bus, PATH)
        self.bus = bus
        self.record_path = record_path
        self.trigger_description = trigger_description
        self.record = {}

    def save(self):
        with open(self.record_path + ".tmp", "w") as file:
            json.dump(self.record, file)
        os.replace(self.record_path + ".tmp", self.record_path)

    def request_path(self, sender, token):
        return f"{PATH}/request/{sender[1:].replace('.', '_')}/{token}"

    def respond(self, path, results):
        message = dbus.lowlevel.SignalMessage(path, "org.freedesktop.portal.Request", "Response")
        message.append(dbus.UInt32(0), dbus.Dictionary(results, signature="sv"))
        self.bus.send_message(message)
        return False

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == SHORTCUTS and name == "version":
            return dbus.UInt32(1)
        raise dbus.exceptions.DBusException(
            f"no property {interface}.{name}", name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o",
                         sender_keyword="sender")
    def CreateSession(self, options, sender):
        handle = self.request_path(sender, options["handle_token"])
        session = f"{PATH}/session/{sender[1:].replace('.', '_')}/{options['session_handle_token']}"
        self.record.update(client=str(sender), session=session)
        self.save()
        # As a portal's handle is an object path sent as a string.
        GLib.idle_add(self.respond, handle, {"session_handle": dbus.String(session)})
        return dbus.ObjectPath(handle)

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
        handle = self.request_path(sender, options["handle_token"])
        self.record.update(bound_session=str(session), shortcuts=plain(shortcuts),
                           parent_window=str(parent_window))
        self.save()
        bound = dbus.Array(
            [dbus.Struct((shortcut_id, dbus.Dictionary(
                {"description": properties["description"],
                 "trigger_description": self.trigger_description}, signature="sv")))
             for shortcut_id, properties in shortcuts], signature="(sa{sv})")
        GLib.idle_add(self.respond, handle, {"shortcuts": bound})
        return dbus.ObjectPath(handle)

    def press(self):
        for shortcut_id, _ in self.record.get("shortcuts", []):
            message = dbus.lowlevel.SignalMessage(PATH, SHORTCUTS, "Activated")
            message.append(dbus.ObjectPath(self.record["session"]), shortcut_id,
                           dbus.UInt64(0), dbus.Dictionary({}, signature="sv"))
            self.bus.send_message(message)
        self.bus.flush()


def main():
    record_path, trigger_description = sys.argv[1:3]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, record_path, trigger_description)
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus, do_not_queue=True)
    loop = GLib.MainLoop()

    def on_input(source, _condition):
        line = source.readline()
        if not line:
            loop.quit()
            return False
        if line.strip() == "press":
            portal.press()
            print("pressed", flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("ready", flush=True)
    loop.run()
    del name


if __name__ == "__main__":
    main()
