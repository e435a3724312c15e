#!/usr/bin/python3
"""What a screen reader hears from the Linux program over AT-SPI, and how
the program fares without one. Runs inside a D-Bus session of its own
(dbus-run-session), with a private Xvfb server, the accessibility bus's
launcher from at-spi2-core where a scenario wants one, and pyatspi as the
client, as a screen reader would use it:

  reader   the tree (roles, names, states, extents against the picture);
           d6 ticked and its count typed through actions, the field's own
           rules deciding what it takes; Roll pressed through its action,
           the values read, the text-changed events and the one
           announcement heard; About opened by its action and read; a real
           click and the action giving one roll sequence; a reference to a
           window that has gone answered with an error; every method
           callable by any user
  status   the accessibility bus running and no assistive technology on:
           the program loads no libsystemd, starts nothing and joins only
           the session bus; IsEnabled set later: it registers and is read;
           cleared: it leaves; ScreenReaderEnabled set: it is back
  robust   no session bus; a session bus and no accessibility bus (with
           and without the launcher's address on the root window): the
           program starts no launcher; the accessibility bus killed under
           the running program; session buses of the test's own that
           close, never answer, refuse it, send garbage or broken
           messages, or say an assistive technology is on with no
           accessibility bus to join

By hand, from the build folder:
  dbus-run-session -- python3 ../tests/e2e/atspi.py --program ui/vaskerel \\
      --expect tests/e2e/e2e_expect --shots e2e [--print-tree]
"""

import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402

Failure = e2e.Failure
poll = e2e.poll
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# AT-SPI's role names of the model's roles, as pyatspi prints them.
ROLE_NAMES = {"checkbox": "check box", "textbox": "entry", "button": "push button"}


def session_bus():
    from gi.repository import Gio
    return Gio.bus_get_sync(Gio.BusType.SESSION)


def call(bus, name, path, interface, method, args=None, reply=None):
    from gi.repository import Gio
    return bus.call_sync(name, path, interface, method, args,
                         reply, Gio.DBusCallFlags.NO_AUTO_START, 5000).unpack()


def name_owned(name):
    return call(session_bus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus", "NameHasOwner", _variant("(s)", (name,)))[0]


def _variant(kind, value):
    from gi.repository import GLib
    return GLib.Variant(kind, value)


class Launcher:
    """The accessibility bus's launcher, with IsEnabled set as a desktop's
    accessibility switch sets it."""

    def __init__(self, env, enabled=True):
        # Its settings in memory: it would write the switches through to
        # the user's own settings, and start from them.
        self.proc = subprocess.Popen([LAUNCHER, "--launch-immediately"],
                                     env=dict(env, GSETTINGS_BACKEND="memory"), start_new_session=True,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        poll("the accessibility bus's launcher", lambda: True if name_owned("org.a11y.Bus") else None, 10)
        self.set("IsEnabled", enabled)
        self.address = call(session_bus(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                            "GetAddress")[0]

    def set(self, name, value):
        """One of org.a11y.Status's switches, as a desktop's settings set it."""
        call(session_bus(), "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
             _variant("(ssv)", ("org.a11y.Status", name, _variant("b", value))))

    def kill(self):
        """The launcher and its bus, all at once."""
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait(10)


def works_by_hand(t, helper, rows=(5,)):
    """The program still does what a user asks with the mouse: ticks, a
    Roll, the results read back."""
    steps = [("check", r) for r in rows] + [("roll",), ("results", None)]
    want = e2e.expected_texts(helper, steps)[0]
    for r in rows:
        t.x.click(*t.checkbox(r))
    t.x.click(*t.button("Roll"))
    got = e2e.read_results(t, want)
    if got != want:
        raise Failure("by hand, the result boxes read %s, expected %s" % (got, want))


def processes():
    """(pid, parent pid) of every process."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as f:
                found.append((int(entry), int(f.read().rsplit(")", 1)[1].split()[1])))
        except (OSError, ValueError, IndexError):
            pass
    return found


def program_pid(t):
    """The program's own process, under the timeout that runs it."""
    return poll("the program's process", lambda: next(
        (pid for pid, parent in processes() if parent == t.proc.pid), None), 10)


def command_line(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "(gone)"


def loaded(pid, library):
    with open("/proc/%d/maps" % pid) as f:
        return library in f.read()


def close_and_check(t):
    code = t.close_main()
    if code != 0:
        raise Failure("exit code %d after closing the main window" % code)
    try:
        os.killpg(t.proc.pid, 0)
        raise Failure("a process of the program's stayed behind")
    except ProcessLookupError:
        pass


# ---------------------------------------------------------------- the reader

class Reader:
    """pyatspi, and the events it hears."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi, self.glib = pyatspi, GLib
        self.heard = []
        for kind in ("object:text-changed", "object:state-changed", "object:announcement",
                     "window:activate"):
            pyatspi.Registry.registerEventListener(self.hear, kind)

    def hear(self, event):
        try:
            name = event.source.name
        except Exception:
            name = None
        self.heard.append((event.type, name, event.detail1, event.any_data))

    def pump(self, seconds=0.0):
        end = time.monotonic() + seconds
        context = self.glib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def wait(self, what, fn, timeout=10):
        def step():
            self.pump()
            return fn()
        return poll(what, step, timeout)

    def application(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.name == "Vaskerel":
                    return app
            except Exception:
                pass   # an application that has just gone
        return None

    def states(self, o):
        return {self.pyatspi.stateToString(s) for s in o.getState().getStates()}


def print_tree(o, depth=0, out=sys.stdout):
    """One line a node: role, name, states, extents on the screen."""
    import pyatspi
    extents = ""
    try:
        e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        extents = " %dx%d+%d+%d" % (e.width, e.height, e.x, e.y)
    except NotImplementedError:
        pass
    states = sorted(pyatspi.stateToString(s) for s in o.getState().getStates())
    text = ""
    try:
        t = o.queryText()
        text = " text %r" % t.getText(0, -1)
    except NotImplementedError:
        pass
    out.write("%s%s %r%s%s [%s]\n" % ("  " * depth, o.getRoleName(), o.name, text, extents,
                                      ", ".join(states)))
    for child in o:
        print_tree(child, depth + 1, out)


def expected_extents(t):
    """Every control's place on the screen, by the layout formulas, from
    the origin and H, A and M found in the picture."""
    places = e2e.web.control_places(t.H, t.A, t.M)
    return {name: (t.ox + x, t.oy + y, w, h) for name, (x, y, w, h) in places.items()}


def check_tree(r, t, frame):
    controls = list(frame)
    got = [(c.name, c.getRoleName()) for c in controls]
    want = [(name, ROLE_NAMES[role]) for name, role in e2e.READER_CONTROLS]
    if got != want:
        raise Failure("the frame's children, in order, are %s; expected %s" % (got, want))
    places = expected_extents(t)
    for c in controls:
        e = c.queryComponent().getExtents(r.pyatspi.DESKTOP_COORDS)
        if (e.x, e.y, e.width, e.height) != places[c.name]:
            raise Failure("%r at %s on the screen, the picture has it at %s"
                          % (c.name, (e.x, e.y, e.width, e.height), places[c.name]))
        states = r.states(c)
        role = c.getRoleName()
        need = {"enabled", "sensitive", "showing", "visible", "focusable"}
        need |= {"check box": {"checkable"}, "push button": {"is default"},
                 "entry": {"single line"} | ({"read only"} if c.name.endswith(" results")
                                             else {"editable"})}[role]
        bad = (need - states) | (states & ({"checked", "focused"} |
                                           ({"editable"} if "read only" in need else set())))
        if bad:
            raise Failure("%r has states %s, expected %s" % (c.name, sorted(states), sorted(need)))
    e = frame.queryComponent().getExtents(r.pyatspi.DESKTOP_COORDS)
    if (e.x, e.y, (e.width, e.height)) != (t.ox, t.oy, t.size):
        raise Failure("the frame at %s, the picture's client area at %s"
                      % ((e.x, e.y, e.width, e.height), (t.ox, t.oy) + t.size))


def named(frame, name):
    for c in frame:
        if c.name == name:
            return c
    raise Failure("no control named %r" % name)


def do_action(r, o):
    action = o.queryAction()
    if action.nActions != 1 or action.getName(0) != "click" or not action.doAction(0):
        raise Failure("%r: no click action" % o.name)


def action_roll(r, frame, helper, steps, shown, rolled):
    """Roll by its action: the values the engine gives, a text-changed
    event for each row that changed and none for the others, one
    announcement of the rows rolled."""
    want = e2e.expected_texts(helper, steps)[-1]
    del r.heard[:]
    do_action(r, named(frame, "Roll"))
    results = [named(frame, row + " results") for row in e2e.ROWS]
    r.wait("the results of the Roll", lambda: True if [
        o.queryText().getText(0, -1) for o in results] == want else None)
    r.pump(0.5)
    changed = [row + " results" for k, row in enumerate(e2e.ROWS) if want[k] != shown[k]]
    inserted = [(name, text) for kind, name, _, text in r.heard if kind == "object:text-changed:insert"]
    if inserted != [(n, want[e2e.ROWS.index(n[:-8])]) for n in changed]:
        raise Failure("text inserted %s, expected the new texts of %s" % (inserted, changed))
    said = "; ".join("%s: %s" % (e2e.ROWS[k], want[k].replace(",", ", ")) for k in rolled)
    announced = [(text, level) for kind, _, level, text in r.heard if kind.startswith("object:announcement")]
    if announced != [(said, 1)]:
        raise Failure("announced %s, expected once, politely, %r" % (announced, said))
    return want


def read_box(r, app, name, template):
    """About or Help opened by its button's action: a modal dialog, named by
    its title and described by its texts, each a label; OK closes it."""
    frame = app[0]
    do_action(r, named(frame, name))
    box = r.wait("the %s box" % name, lambda: next(
        (w for w in app if w is not None and w.getRoleName() == "dialog"), None))
    texts = e2e.box_texts(template)
    labels = [c.queryText().getText(0, -1) for c in box if c.getRoleName() == "label"]
    if (box.name, box.description) != (texts[0], " ".join(texts[1:])) or labels != texts:
        raise Failure("%s box named %r, described %r, its labels %s; expected %r and %s"
                      % (name, box.name, box.description, labels, texts[0], texts))
    if "modal" not in r.states(box) or "enabled" in r.states(named(frame, "Roll")):
        raise Failure("the %s box is not modal: %s" % (name, sorted(r.states(box))))
    ok = next(c for c in box if c.getRoleName() == "push button")
    return box, ok


def stale_reference(r, box_path):
    """A window that has gone answers with an error, and the program lives on."""
    from gi.repository import Gio, GLib
    a11y = Gio.DBusConnection.new_for_address_sync(
        r.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    # The program's name on the bus, as the registry knows it.
    bus_name = None
    for name, path in a11y.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                                     "org.a11y.atspi.Accessible", "GetChildren", None, None,
                                     Gio.DBusCallFlags.NONE, 5000).unpack()[0]:
        if a11y.call_sync(name, path, "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), None,
                          Gio.DBusCallFlags.NONE, 5000).unpack()[0] == "Vaskerel":
            bus_name = name
    if not bus_name:
        raise Failure("the registry does not list the program")
    try:
        a11y.call_sync(bus_name, box_path, "org.a11y.atspi.Accessible", "GetRole", None, None,
                       Gio.DBusCallFlags.NONE, 5000)
        raise Failure("the closed box's object %s still answers" % box_path)
    except GLib.Error as e:
        if "UnknownObject" not in e.message and "UnknownMethod" not in e.message:
            raise Failure("the closed box's object answered %s" % e.message)
    # Any user may call: no method asks for privileges.
    xml = a11y.call_sync(bus_name, "/org/a11y/atspi/accessible/root",
                         "org.freedesktop.DBus.Introspectable", "Introspect", None, None,
                         Gio.DBusCallFlags.NONE, 5000).unpack()[0]
    if "org.a11y.atspi.Accessible" not in xml or "Privileged" in xml:
        raise Failure("the root object's interfaces: %s" % xml[:400])


def reader_scenario(args, xs):
    launcher = Launcher(xs.env)
    t = e2e.Target("linux", args.program, xs)
    try:
        t.start(os.path.join(args.shots, "atspi-reader.log"))
        os.environ["DISPLAY"] = xs.display
        r = Reader()
        r.address = launcher.address
        app = r.wait("the program among the desktop's applications", r.application, 15)
        frame = r.wait("the main window", lambda: app[0] if app.childCount == 1 else None)
        if args.print_tree:
            print_tree(app)
        if frame.getRoleName() != "frame" or frame.name != "Vaskerel":
            raise Failure("the application's child is a %s named %r" % (frame.getRoleName(), frame.name))
        check_tree(r, t, frame)

        # d6 ticked and its count typed, as a screen reader's user would.
        d6 = named(frame, "d6")
        do_action(r, d6)
        r.wait("d6 ticked", lambda: True if "checked" in r.states(d6) else None)
        count = named(frame, "d6 count")
        # A letter is refused and only one digit fits a count field.
        count.queryEditableText().setTextContents("x34")
        r.wait("the d6 count", lambda: True if count.queryText().getText(0, -1) == "3" else None)
        r.pump(0.3)
        if not any(e[:3] == ("object:state-changed:checked", "d6", 1) for e in r.heard):
            raise Failure("no state-changed:checked from d6: %s" % r.heard)

        steps = [("check", 1), ("set", 111, "3"), ("roll",), ("results", None)]
        shown = action_roll(r, frame, args.expect, steps, ["0"] * 8, [1])
        # A real click continues the same sequence, and the action after it.
        steps += [("roll",), ("results", None)]
        want = e2e.expected_texts(args.expect, steps)[-1]
        t.x.click(*t.button("Roll"))
        got = e2e.read_results(t, want)
        if got != want:
            raise Failure("after a real click the boxes read %s, expected %s" % (got, want))
        steps += [("roll",), ("results", None)]
        r.pump(0.5)
        action_roll(r, frame, args.expect, steps, want, [1])

        box, ok = read_box(r, app, "About", "ABOUTBOX")
        box_path = box.path
        do_action(r, ok)
        r.wait("the About box to close", lambda: True if app.childCount == 1 else None)
        stale_reference(r, box_path)
        box, ok = read_box(r, app, "Help", "HELPBOX")
        do_action(r, ok)
        r.wait("the Help box to close", lambda: True if app.childCount == 1 else None)
        close_and_check(t)
    finally:
        t.stop()
        launcher.kill()


# ---------------------------------------------------------------- the status

def list_names(bus):
    return set(call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "ListNames")[0])


def owners_on(bus, names):
    """The process of each name's owner."""
    return {name: call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "GetConnectionUnixProcessID", _variant("(s)", (name,)))[0] for name in names}


def status_scenario(args, xs):
    """The accessibility bus running and no assistive technology on, as on
    most desktops: the program loads nothing, starts nothing and joins no
    bus but the session bus; an assistive technology turned on later finds
    it, and it leaves the registry when that is turned off again."""
    from gi.repository import Gio
    launcher = Launcher(xs.env, enabled=False)
    a11y = Gio.DBusConnection.new_for_address_sync(
        launcher.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    session = session_bus()
    before = list_names(session)
    t = e2e.Target("linux", args.program, xs)
    try:
        t.start(os.path.join(args.shots, "atspi-status.log"))
        pid = program_pid(t)
        poll("the program on the session bus", lambda: (list_names(session) - before) or None, 10)
        time.sleep(1)
        # Of what is new on the session bus (the launcher's registry joins
        # it in its own time), one connection is the program's, and no
        # name was taken by anything started for it. The program is on no
        # other bus.
        owners = owners_on(session, list_names(session) - before)
        mine = [name for name, owner in owners.items() if owner == pid]
        if len(mine) != 1 or [name for name in owners if not name.startswith(":")]:
            raise Failure("new on the session bus: %s; expected one connection of the program's (%d)"
                          % ({name: (owner, command_line(owner)) for name, owner in owners.items()}, pid))
        if pid in owners_on(a11y, list_names(a11y)).values():
            raise Failure("with IsEnabled false, the program joined the accessibility bus")
        if loaded(pid, "libsystemd"):
            raise Failure("with IsEnabled false, the program loaded libsystemd")
        children = [child for child, parent in processes() if parent == pid]
        if children:
            raise Failure("the program started processes %s" % children)
        print("PASS IsEnabled false: one session bus connection, no libsystemd, nothing started")

        os.environ["DISPLAY"] = xs.display
        r = Reader()
        launcher.set("IsEnabled", True)
        app = r.wait("the program among the desktop's applications once IsEnabled is set", r.application, 15)
        frame = r.wait("the main window", lambda: app[0] if app.childCount == 1 else None)
        check_tree(r, t, frame)
        print("PASS IsEnabled set after the start: the program registered")
        launcher.set("IsEnabled", False)
        r.wait("the program to leave the registry once IsEnabled is cleared",
               lambda: True if r.application() is None else None, 15)
        # A screen reader's own switch is enough.
        launcher.set("ScreenReaderEnabled", True)
        app = r.wait("the program back once ScreenReaderEnabled is set", r.application, 15)
        r.wait("its main window", lambda: True if app.childCount == 1 else None)
        print("PASS IsEnabled cleared: the program left; ScreenReaderEnabled set: back")
        works_by_hand(t, args.expect)
        close_and_check(t)
    finally:
        t.stop()
        launcher.kill()


# ---------------------------------------------------------------- robustness

class FakeBus:
    """A session bus of the test's own, for the program to meet a bus that
    misbehaves; it serves each connection as told:
      shut          closes it at once
      mute          never answers the authentication
      rejected      refuses the authentication
      noise         takes the authentication, then sends bytes that are no message
      too long      then a header announcing a message longer than any may be
      broken        answers the status with a dictionary that runs past its message
      closing       answers that the status is on, and closes when the address is asked
      launcher      answers as a launcher whose status is on, with an address
                    nobody listens at; calls a method of the program's; its
                    signals are sent by the scenario
    Messages are read and written with GIO's own D-Bus code. What the
    program sent is kept: its authentication line, its calls and its
    answers."""

    def __init__(self, address, behaviour):
        import socket
        import threading
        self.behaviour = behaviour
        self.auth, self.calls, self.answers = [], [], []
        self.connections = self.let_go = 0
        self.serial = 100
        self.conn = None
        self.lock = threading.Lock()
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(address)
        self.server.listen(4)
        threading.Thread(target=self.serve, daemon=True).start()

    def stop(self):
        import socket
        try:
            self.server.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.server.close()

    def serve(self):
        import threading
        while True:
            try:
                conn, _ = self.server.accept()
            except OSError:
                return
            self.connections += 1
            threading.Thread(target=self.talk, args=(conn,), daemon=True).start()

    def send(self, message):
        from gi.repository import Gio
        with self.lock:
            self.serial += 1
            message.set_serial(self.serial)
            self.conn.sendall(message.to_blob(Gio.DBusCapabilityFlags.NONE))
            return self.serial

    def reply(self, call, signature=None, value=None):
        from gi.repository import GLib
        r = call.new_method_reply()
        r.set_sender("org.freedesktop.DBus" if call.get_destination() == "org.freedesktop.DBus" else ":1.8")
        if signature:
            r.set_body(GLib.Variant(signature, value))
        return self.send(r)

    def signal(self, sender, path, interface, member, signature, value):
        from gi.repository import Gio, GLib
        s = Gio.DBusMessage.new_signal(path, interface, member)
        s.set_sender(sender)
        s.set_body(GLib.Variant(signature, value))
        self.send(s)

    def status_changed(self, enabled):
        from gi.repository import GLib
        self.signal(":1.8", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "PropertiesChanged",
                    "(sa{sv}as)", ("org.a11y.Status", {"IsEnabled": GLib.Variant("b", enabled)}, []))

    def owner_changed(self, old, new):
        self.signal("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "NameOwnerChanged", "(sss)", ("org.a11y.Bus", old, new))

    def members(self):
        return [c[0] for c in self.calls]

    def messages(self, data):
        from gi.repository import Gio
        while True:
            while len(data) < 16 or len(data) < Gio.DBusMessage.bytes_needed(data[:16]):
                chunk = self.conn.recv(65536)
                if not chunk:
                    self.let_go += 1
                    return
                data += chunk
            n = Gio.DBusMessage.bytes_needed(data[:16])
            message = Gio.DBusMessage.new_from_blob(data[:n], Gio.DBusCapabilityFlags.NONE)
            data = data[n:]
            if message.get_message_type() == Gio.DBusMessageType.METHOD_CALL:
                self.calls.append((message.get_member(), message.get_flags(), message.get_body()))
            else:
                self.answers.append(message)
            yield message

    def talk(self, conn):
        self.conn = conn
        try:
            with conn:
                self.conversation()
        except (BrokenPipeError, ConnectionResetError):
            self.let_go += 1

    def wait_for_close(self):
        while self.conn.recv(4096):
            pass
        self.let_go += 1

    def conversation(self):
        from gi.repository import Gio, GLib
        if self.behaviour == "shut":
            return
        data = b""
        while b"\r\n" not in data:
            chunk = self.conn.recv(4096)
            if not chunk:
                return
            data += chunk
        line, data = data.split(b"\r\n", 1)
        self.auth.append(line)
        if self.behaviour == "mute":
            return self.wait_for_close()
        if self.behaviour == "rejected":
            self.conn.sendall(b"REJECTED EXTERNAL\r\n")
            return self.wait_for_close()
        self.conn.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n")
        if self.behaviour == "noise":
            self.conn.sendall(bytes(range(256)) * 64)
            return self.wait_for_close()
        if self.behaviour == "too long":
            # A reply of 2 GiB, body and all.
            self.conn.sendall(b"l\x02\x00\x01" + (0x7fffffff).to_bytes(4, "little") + b"\x05\x00\x00\x00"
                              + b"\x00\x00\x00\x00")
            return self.wait_for_close()
        while b"BEGIN\r\n" not in data:
            chunk = self.conn.recv(4096)
            if not chunk:
                return
            data += chunk
        data = data.split(b"BEGIN\r\n", 1)[1]
        status = {"IsEnabled": GLib.Variant("b", True), "ScreenReaderEnabled": GLib.Variant("b", False),
                  # A property of another type, to be passed over.
                  "Extra": GLib.Variant("a{sas}", {"a": ["b", "c"]})}
        for message in self.messages(data):
            member = message.get_member()
            if member == "Hello":
                self.reply(message, "(s)", (":1.7",))
            elif member == "GetAll" and self.behaviour == "broken":
                self.broken_reply(message, status)
            elif member == "GetAll":
                self.reply(message, "(a{sv})", (status,))
            elif member == "GetAddress" and self.behaviour == "closing":
                return
            elif member == "GetAddress":
                self.reply(message, "(s)", ("unix:path=/nonexistent/at-spi-bus",))
                if self.members().count("GetAddress") == 1:
                    ping = Gio.DBusMessage.new_method_call(":1.7", "/", "org.freedesktop.DBus.Peer", "Ping")
                    ping.set_sender(":1.9")
                    self.ping = self.send(ping)

    def broken_reply(self, call, status):
        """The status whose dictionary says it is longer than its message."""
        from gi.repository import Gio, GLib
        r = call.new_method_reply()
        r.set_body(GLib.Variant("(a{sv})", (status,)))
        with self.lock:
            self.serial += 1
            r.set_serial(self.serial)
            blob = bytearray(r.to_blob(Gio.DBusCapabilityFlags.NONE))
            fields = int.from_bytes(blob[12:16], "little")
            body = 16 + (fields + 7) // 8 * 8
            blob[body:body + 4] = (len(blob) - body).to_bytes(4, "little")
            self.conn.sendall(bytes(blob))


def fake_bus_scenarios(args, xs, log):
    """The program against a session bus that misbehaves: it starts, works
    and ends as without one, and lets a broken bus go."""
    import tempfile
    folder = tempfile.mkdtemp(prefix="vaskerel-bus-")
    subprocess.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
                    "unix:path=/nonexistent/at-spi-bus"], env=xs.env, check=True)
    try:
        for number, behaviour in enumerate(["shut", "mute", "rejected", "noise", "too long", "broken",
                                            "closing", "launcher"]):
            # The addresses as a bus's environment gives them: a list, in
            # which only unix sockets are for the program; a path with
            # characters escaped, or an abstract name.
            if number % 2:
                socket_address = "\0vaskerel-fake-bus-%d-%d" % (os.getpid(), number)
                address = "unix:abstract=%s,guid=0123" % socket_address[1:]
            else:
                socket_address = os.path.join(folder, "bus %d,=" % number)
                address = "tcp:host=127.0.0.1,port=1;unix:path=%s" % socket_address.replace(
                    " ", "%20").replace(",", "%2c").replace("=", "%3D")
            bus = FakeBus(socket_address, behaviour)
            t = e2e.Target("linux", args.program, xs)
            t.env.pop("XDG_RUNTIME_DIR", None)
            t.env["DBUS_SESSION_BUS_ADDRESS"] = address
            try:
                t.start(log)
                poll("the program's connection to the bus", lambda: bus.connections or None, 10)
                if behaviour == "launcher":
                    fake_launcher_checks(bus)
                elif behaviour in ("rejected", "noise", "too long"):
                    poll("the program to let the bus go", lambda: bus.let_go or None, 10)
                elif behaviour == "broken":
                    # The status read as off: no address asked.
                    poll("the program's question", lambda: True if "GetAll" in bus.members() else None, 10)
                    time.sleep(0.5)
                    if "GetAddress" in bus.members():
                        raise Failure("a broken status read as on")
                works_by_hand(t, args.expect)
                close_and_check(t)
            finally:
                t.stop()
                bus.stop()
            print("PASS a session bus that %s" % {
                "shut": "closes at once", "mute": "never answers", "rejected": "refuses the program",
                "noise": "sends bytes that are no message", "too long": "announces a message too long",
                "broken": "answers with a broken message", "closing": "closes in the middle",
                "launcher": "says an assistive technology is on, with no accessibility bus"}[behaviour])
    finally:
        subprocess.run(["xprop", "-root", "-remove", "AT_SPI_BUS"], env=xs.env)


def fake_launcher_checks(bus):
    """What the program says to a launcher: the authentication, its calls
    with auto-start off, one question for an address that cannot be
    joined, the answer to a call of its own; and what it makes of the
    status and the launcher changing."""
    from gi.repository import Gio
    if bus.auth != [b"\0AUTH EXTERNAL " + str(os.geteuid()).encode().hex().encode()]:
        raise Failure("the program authenticated with %s" % bus.auth)

    def asked(member, times):
        poll("%s asked %d times" % (member, times),
             lambda: True if bus.members().count(member) >= times else None, 10)
        time.sleep(1)
        if bus.members().count(member) != times:
            raise Failure("%s asked %d times, expected %d: %s"
                          % (member, bus.members().count(member), times, bus.members()))

    asked("GetAddress", 1)
    if bus.members()[:4] != ["Hello", "AddMatch", "AddMatch", "GetAll"]:
        raise Failure("the program's calls: %s; expected Hello, two AddMatch, GetAll" % bus.members())
    for member, flags, body in bus.calls:
        if member in ("GetAll", "GetAddress") and not flags & Gio.DBusMessageFlags.NO_AUTO_START:
            raise Failure("%s asked with auto-start on" % member)
    if bus.calls[3][2].unpack() != ("org.a11y.Status",):
        raise Failure("GetAll asked for %s" % (bus.calls[3][2].unpack(),))
    errors = [a for a in bus.answers if a.get_reply_serial() == bus.ping]
    if [e.get_error_name() for e in errors] != ["org.freedesktop.DBus.Error.UnknownMethod"]:
        raise Failure("a call to the program answered with %s" % [e.print_(0) for e in errors])
    # The status off and on again: the address asked anew.
    bus.status_changed(False)
    bus.status_changed(True)
    asked("GetAddress", 2)
    # The launcher gone, and another in its place: the status asked anew.
    bus.owner_changed(":1.8", "")
    bus.owner_changed("", ":1.10")
    asked("GetAll", 2)
    asked("GetAddress", 3)


def robust_scenarios(args, xs):
    log = os.path.join(args.shots, "atspi-robust.log")
    # No session bus at all.
    t = e2e.Target("linux", args.program, xs)
    for key in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
        t.env.pop(key, None)
    try:
        t.start(log)
        works_by_hand(t, args.expect)
        close_and_check(t)
    finally:
        t.stop()
    print("PASS no session bus")

    # A session bus without the accessibility bus: nothing is started,
    # whether or not the root window names an accessibility bus (a stale
    # address makes the program ask the session bus).
    for stale in (False, True):
        if stale:
            subprocess.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
                            "unix:path=/nonexistent/at-spi-bus"], env=xs.env, check=True)
        t = e2e.Target("linux", args.program, xs)
        try:
            t.start(log)
            works_by_hand(t, args.expect)
            time.sleep(0.5)
            if name_owned("org.a11y.Bus"):
                raise Failure("the program started the accessibility bus's launcher")
            close_and_check(t)
        finally:
            t.stop()
            subprocess.run(["xprop", "-root", "-remove", "AT_SPI_BUS"], env=xs.env)
        print("PASS a session bus, no accessibility bus%s" % (", a stale address on the root" if stale else ""))

    # The accessibility bus killed under the program.
    launcher = Launcher(xs.env)
    t = e2e.Target("linux", args.program, xs)
    try:
        t.start(log)
        os.environ["DISPLAY"] = xs.display
        r = Reader()
        r.wait("the program among the desktop's applications", r.application, 15)
        launcher.kill()
        time.sleep(0.5)
        if t.proc.poll() is not None:
            raise Failure("the program ended with %d when the accessibility bus went" % t.proc.returncode)
        works_by_hand(t, args.expect)
        close_and_check(t)
    finally:
        t.stop()
        launcher.kill()
    print("PASS the accessibility bus killed while the program runs")

    fake_bus_scenarios(args, xs, log)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--expect", required=True)
    ap.add_argument("--shots", required=True)
    ap.add_argument("--part", choices=["reader", "status", "robust"], default="reader")
    ap.add_argument("--print-tree", action="store_true", help="print what the client finds")
    args = ap.parse_args()
    args.program = os.path.abspath(args.program)
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("run me inside dbus-run-session")
        return 1
    os.makedirs(args.shots, exist_ok=True)
    xs = e2e.XServer()
    try:
        if args.part == "reader":
            reader_scenario(args, xs)
            print("PASS screen reader over AT-SPI")
        elif args.part == "status":
            status_scenario(args, xs)
        else:
            robust_scenarios(args, xs)
    except (Failure, subprocess.TimeoutExpired) as e:
        print("FAIL %s: %s" % (args.part, e))
        return 1
    finally:
        xs.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
