#!/usr/bin/python3
"""End-to-end scenarios for Vaskerel, written once and run against each
build: the Linux program, Vaskerel.exe under Wine, or the page in headless
Chromium (web.py drives it).

Each scenario starts the program afresh in a private Xvfb server, drives it
with real input events (xdotool), reads the result boxes back the way a user
would (click, Home, Shift+End, Ctrl+C, then the clipboard through xclip),
closes the main window as a window manager would (WM_DELETE_WINDOW) and
checks the exit code. The texts the boxes must show come from the dice
engine itself (the expect helper), fed with the same actions.

Where the controls are: only the window's geometry and the layout formulas
are used. The X window of either build holds the main window's client area
(Wine leaves the frame and caption to a window manager, and there is none),
but the units H, A and M are not known from outside. They are read off the
first paint instead: the eight count fields and the eight result boxes are
stacked without gaps, so their borders make the only columns that run
unbroken through the 8H rows. The leftmost such column is the count fields'
left edge (x = 20), the next group ends at their right edge (20 + M - 1),
the next begins at the result boxes' left edge (5M + 20) and the last ends
at their right edge (5M + 20 + 37A - 1); the run's length is 8H and its top
is the client area's top. Everything is checked against the formulas, so a
window that is laid out wrongly is reported as such, not clicked blindly.

By hand, from the build folder:
  python3 ../tests/e2e/e2e.py --target wine --program win32/Vaskerel.exe \
      --wine-prefix wine-prefix --expect tests/e2e/e2e_expect --shots e2e \
      [--only TEXT]... [--trace]
(--target linux --program ui/vaskerel for the Linux program, --target web
--program web for the page's folder).
"""

import argparse
import ctypes
import fcntl
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import time
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web  # noqa: E402

ROWS = web.ROWS
IDC_COUNT = [110, 111, 112, 113, 114, 115, 116, 118]
IDC_SIDES_CUSTOM = 117
SENTINEL = "<nothing was copied>"
WINE_PREFIX_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                  "..", "..", "tools", "wine-prefix.sh")


Failure = web.Failure


# How long to wait for what the program does in answer to a step: a
# window, a paint, a box opening or closing, a copy, the program's end.
# Each wait ends as soon as its event comes, so only a failing run waits
# this long. Under Wine a box opens within 0.15 s, closes in 2.1 s (Wine
# waits 2 s for a window manager that is not there) and the program starts
# in 0.25 s; the first start in a new prefix takes 1.1 s, the prefix itself
# 15 to 20 s, and a first test run, whose order CTest has no times for yet,
# runs the suite beside the page's Chromium tests. On two loaded cores a
# step can take many times its usual time, so the bound is far above it.
EVENT_WAIT = 60


def run(args, timeout=30, **kw):
    return subprocess.run(args, timeout=timeout, **kw)


def poll_nothing(fn, timeout=0.5):
    """True if fn gives something truthy within timeout: the wait for an
    event that must not come."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if fn():
            return True
        time.sleep(0.05)
    return False


# Calls fn until it returns something other than None.
poll = web.poll


# ---------------------------------------------------------------- X server

class XServer:
    def __init__(self, resources=None, screen="1280x1024x24"):
        rfd, wfd = os.pipe()
        # Bounded even if this script is killed before it can stop it.
        self.proc = subprocess.Popen(
            # -noreset: a server resets when its last client leaves, and a
            # client that connects during the reset is refused.
            ["timeout", "-k", "5", "900", "Xvfb", "-displayfd", str(wfd), "-noreset",
             "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        number = b""
        with os.fdopen(rfd, "rb") as f:
            deadline = time.monotonic() + 20
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = f.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.stop()
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        if resources:
            # What a desktop's settings put in the server's resource
            # database, read by programs as they start.
            r = run(["xrdb", "-merge"], input=resources.encode(), env=self.env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if r.returncode != 0:
                self.stop()
                raise Failure("xrdb: " + r.stderr.decode().strip())

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(5)


class X:
    """Input, windows and pictures on one X display."""

    def __init__(self, env):
        self.env = env
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XInternAtom.restype = ctypes.c_ulong
        self.xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                         ctypes.c_long, ctypes.c_void_p]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    def tool(self, *args, timeout=30):
        r = run(["xdotool"] + [str(a) for a in args], timeout=timeout, env=self.env,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return r.stdout

    def move(self, x, y):
        # Not --sync: it waits for ever when the pointer is already there.
        # The motion still reaches the server before the events that follow.
        self.tool("mousemove", int(x), int(y))

    def click(self, x, y, *then):
        """Clicks at (x, y), then presses the keys in then, in one go."""
        self.tool("mousemove", int(x), int(y), "mousedown", 1, "mouseup", 1,
                  *(("key", "--delay", 20) + then if then else ()))

    def keys(self, *names):
        self.tool("key", "--delay", 20, *names)

    def press(self, x, y, button):
        """A press and release of button (1 left, 2 middle, 3 right) at (x, y)."""
        self.tool("mousemove", int(x), int(y), "mousedown", button, "mouseup", button)

    def drag(self, x, y, to_x, to_y):
        """The left button pressed at (x, y) and released at (to_x, to_y)."""
        self.tool("mousemove", int(x), int(y), "mousedown", 1,
                  "mousemove", int(to_x), int(to_y), "mouseup", 1)

    def hold(self, key, seconds):
        """A key held down, repeating as the server repeats it."""
        self.tool("keydown", key)
        time.sleep(seconds)
        self.tool("keyup", key)

    def type(self, text):
        self.tool("type", "--delay", 30, text)

    def burst(self, actions):
        """Clicks at points and keys by name, as (x, y) pairs and strings,
        sent through XTest in one go: nothing waits between them."""
        xtst = ctypes.CDLL("libXtst.so.6")
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_int, ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                           ctypes.c_ulong]
        self.xlib.XStringToKeysym.restype = ctypes.c_ulong
        self.xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        d = self.xlib.XOpenDisplay(self.env["DISPLAY"].encode())
        if not d:
            raise Failure("cannot open the display")
        for a in actions:
            if isinstance(a, str):
                code = self.xlib.XKeysymToKeycode(d, self.xlib.XStringToKeysym(a.encode()))
                xtst.XTestFakeKeyEvent(d, code, 1, 0)
                xtst.XTestFakeKeyEvent(d, code, 0, 0)
            else:
                xtst.XTestFakeMotionEvent(d, -1, int(a[0]), int(a[1]), 0)
                xtst.XTestFakeButtonEvent(d, 1, 1, 0)
                xtst.XTestFakeButtonEvent(d, 1, 0, 0)
        self.xlib.XSync(d, 0)
        self.xlib.XCloseDisplay(d)

    def windows(self):
        """Mapped top-level windows of some size, as {id: (x, y, width, height)}."""
        mapped = {int(w) for w in self.tool("search", "--onlyvisible", "--maxdepth", 1,
                                             "--name", "").split()}
        r = run(["xwininfo", "-root", "-children"], env=self.env,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        found = {}
        # 0x800001 "Vaskerel": (...)  501x177+390+433  +390+433
        for m in re.finditer(r"^\s*(0x[0-9a-f]+) .*?(\d+)x(\d+)[+-]+\d+[+-]+\d+"
                             r"\s+\+(-?\d+)\+(-?\d+)\s*$", r.stdout, re.M):
            wid, w, h, ax, ay = int(m[1], 16), int(m[2]), int(m[3]), int(m[4]), int(m[5])
            if wid in mapped and w >= 40 and h >= 40:
                found[wid] = (ax, ay, w, h)
        return found

    def geometry(self, wid):
        r = run(["xwininfo", "-id", str(wid)], env=self.env,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        v = {}
        for line in r.stdout.splitlines():
            if ":" in line:
                k, _, val = line.strip().partition(":")
                v[k.strip()] = val.strip()
        try:
            return (int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"]),
                    int(v["Width"]), int(v["Height"]), v["Map State"] == "IsViewable")
        except (KeyError, ValueError):
            return None

    def find_window(self, name):
        out = self.tool("search", "--onlyvisible", "--name", "^%s$" % name)
        ids = [int(w) for w in out.split()]
        return ids[0] if ids else None

    def close_window(self, wid):
        """What a window manager sends for a click on the close box."""
        d = self.xlib.XOpenDisplay(self.env["DISPLAY"].encode())
        if not d:
            raise Failure("cannot open the display")
        protocols = self.xlib.XInternAtom(d, b"WM_PROTOCOLS", 0)
        delete = self.xlib.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
        # XClientMessageEvent: type, serial, send_event, display, window,
        # message_type, format, then five longs; padded to the size of XEvent.
        ev = struct.pack("@iLiPLLi", 33, 0, 1, 0, wid, protocols, 32)
        ev += b"\0" * ((-len(ev)) % ctypes.sizeof(ctypes.c_long))
        ev += struct.pack("@5l", delete, 0, 0, 0, 0)
        buf = ctypes.create_string_buffer(ev.ljust(24 * ctypes.sizeof(ctypes.c_long), b"\0"))
        self.xlib.XSendEvent(d, wid, 0, 0, buf)
        self.xlib.XFlush(d)
        self.xlib.XCloseDisplay(d)

    def snap(self, wid=None):
        args = ["xwd", "-silent"] + (["-id", str(wid)] if wid else ["-root"])
        r = run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return r.stdout

    def save_png(self, path):
        data = self.snap()
        if data:
            run(["convert", "xwd:-", path], input=data, timeout=30)

    # The clipboard. xclip keeps serving what it was given until another
    # client takes the selection.
    def set_clipboard(self, text, target=None):
        """text (bytes as they stand, or a str in UTF-8) offered as target
        alone, UTF8_STRING when none is named."""
        data = text if isinstance(text, bytes) else text.encode()
        run(["xclip", "-selection", "clipboard"] + (["-t", target] if target else []) + ["-i"],
            input=data,
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def get_clipboard(self):
        r = run(["xclip", "-selection", "clipboard", "-o"], env=self.env,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return r.stdout.decode("utf-8", "replace")


class Image:
    """An xwd picture, as 0xRRGGBB values."""

    def __init__(self, data):
        if len(data) < 100:
            raise Failure("no picture of the window")
        h = struct.unpack(">25I", data[:100])
        header_size, version = h[0], h[1]
        if version != 7:
            raise Failure("unknown xwd picture")
        self.width, self.height = h[4], h[5]
        lsb = h[7] == 0
        bpp, self.stride = h[11], h[12]
        ncolors = h[19]
        self.pixels = data[header_size + 12 * ncolors:]
        if bpp != 32:
            raise Failure("xwd picture with %d bits per pixel" % bpp)
        self.order = "<" if lsb else ">"

    def at(self, x, y):
        off = y * self.stride + 4 * x
        return struct.unpack_from(self.order + "I", self.pixels, off)[0] & 0xFFFFFF


def find_layout(img, scale=1):
    """Returns (ox, oy, H, A, M) of the main window in its own X window, the
    origin in the picture's pixels and H, A and M in the 96-dpi pixels the
    program sees; the picture has scale of its pixels to each of those."""
    w, h = img.width, img.height
    background = img.at(w - 1, h - 1)
    least = int(h * 0.55)
    columns = []  # (x, start, length) of the longest run of each long column
    for x in range(w):
        best, run_start = (0, 0), None
        for y in range(h):
            if img.at(x, y) != background:
                if run_start is None:
                    run_start = y
            elif run_start is not None:
                if y - run_start > best[0]:
                    best = (y - run_start, run_start)
                run_start = None
        if run_start is not None and h - run_start > best[0]:
            best = (h - run_start, run_start)
        if best[0] >= least:
            columns.append((x, best[1], best[0]))
    groups = []
    for col in columns:
        if groups and col[0] == groups[-1][-1][0] + 1:
            groups[-1].append(col)
        else:
            groups.append([col])
    if len(groups) < 2:
        return None
    ox = groups[0][0][0] - 20 * scale
    if len(groups) == 2:
        # Count fields and result boxes both filled unlike the background:
        # each makes one solid group.
        count_right, result_left = groups[0][-1][0], groups[1][0][0]
    else:
        count_right, result_left = groups[1][-1][0], groups[2][0][0]
    result_right = groups[-1][-1][0]
    m, m_rest = divmod(count_right - ox + 1, scale)
    m -= 20
    a, rest = divmod(result_right - result_left + 1, 37 * scale)
    if m <= 0 or rest or m_rest or a <= 0 or result_left != ox + scale * (5 * m + 20):
        return None
    # A paint caught before its end (Wine puts each control on the screen
    # as it is painted, the last result box last) shows shorter result
    # columns, seven rows of 16 pixels making eight of 14: the count fields'
    # and the result boxes' edges must all run the same eight rows, and the
    # buttons stand below the empty row.
    runs = {(start, length) for x, start, length in columns
            if x in (groups[0][0][0], count_right, result_left, result_right)}
    if len(runs) != 1:
        return None
    (start, length), = runs
    if length % (8 * scale):
        return None
    h_ = length // (8 * scale)
    roll_top, roll_middle = start + scale * 9 * h_, ox + scale * 2 * m
    if (roll_top >= h or img.at(roll_middle, roll_top) == background
            or img.at(roll_middle, roll_top - 1) != background):
        return None
    return ox, start, h_, a, m


def border_width(img, x, y):
    """How many pixels from (x, y) rightwards have the colour at (x, y)."""
    n = 0
    while x + n < img.width and img.at(x + n, y) == img.at(x, y):
        n += 1
    return n


# ---------------------------------------------------------------- targets

class Layout:
    """Where the controls are, on the screen, by the layout formulas
    (web.control_places), once start has found the client origin (ox, oy)
    and H, A and M. The formulas give the program's 96-dpi pixels; on a
    denser screen each is scale pixels of the screen's."""

    scale = 1

    def at(self, x, y):
        """The screen's pixel at (x, y) of the client area."""
        return self.ox + self.scale * x, self.oy + self.scale * y

    def place(self, name):
        """(x, y, width, height) of the control of that accessible name."""
        return web.control_places(self.H, self.A, self.M)[name]

    def centre(self, name):
        x, y, width, height = self.place(name)
        return self.at(x + width // 2, y + height // 2)

    def checkbox(self, row):
        return self.centre(ROWS[row])

    def field(self, fid):
        if fid == IDC_SIDES_CUSTOM:
            return self.centre("custom die sides")
        return self.centre(ROWS[IDC_COUNT.index(fid)] + " count")

    def result(self, row):
        return self.centre(ROWS[row] + " results")

    def button(self, name):
        return self.centre(name)

    def empty(self):
        """A point of the client area with no control: the row between the
        die rows and the buttons."""
        return self.at(7, 8 * self.H + self.H // 2)

    def button_span(self, name):
        left, top, width, height = self.place(name)
        x, y = self.at(left, top + height // 2)
        return x, x + self.scale * width - 1, y

    def result_span(self, row):
        left, top, width, height = self.place(ROWS[row] + " results")
        x, y = self.at(left, top + height // 2)
        return x + self.scale, x + self.scale * (width - 1) - 1, y

    def read_text(self, at, timeout=EVENT_WAIT):
        """The text of an edit control, as a user would copy it; None if
        nothing was copied."""
        self.x.set_clipboard(SENTINEL)
        self.x.click(*at, "Home", "shift+End", "ctrl+c")
        try:
            return poll("the copy", lambda: (lambda t: None if t == SENTINEL else t)(
                self.x.get_clipboard()), timeout)
        except Failure:
            return None


class WebPage(Layout, web.WebTarget):
    """The page in headless Chromium."""


class Target(Layout):
    """One build, started afresh for each scenario."""

    def __init__(self, kind, program, xserver, prefix=None, scale=1):
        self.kind, self.program, self.scale = kind, program, scale
        self.x = X(xserver.env)
        self.env = dict(xserver.env)
        self.prefix = None
        if kind == "wine":
            # The tests' prefix, with Wine's own fonts, made once
            # (tools/wine-prefix.sh); the same settings as the script's.
            self.prefix = os.path.abspath(prefix)
            self.env.update(WINEARCH="win32", WINEPREFIX=self.prefix, WINEDEBUG="-all",
                            WINEDLLOVERRIDES="mscoree,mshtml=")
            # The prefix is this suite's alone until it finishes: every
            # other user of it waits (tools/wine-prefix.sh).
            self.lock = open(self.prefix + ".lock", "a")
            fcntl.flock(self.lock, fcntl.LOCK_EX)
            r = subprocess.run(["sh", WINE_PREFIX_SCRIPT, self.prefix],
                               env=dict(self.env, WINE_PREFIX_LOCKED="1"),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if r.returncode != 0:
                self.lock.close()
                raise Failure("no Wine prefix: " + r.stdout.strip())

    def finish(self):
        if self.prefix:
            # Nothing of this suite's Wine stays behind in the shared prefix.
            for args in (["wineserver", "-k"], ["wineserver", "-w"]):
                subprocess.run(["timeout", "30"] + args, env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.lock.close()

    def start(self, log, *arguments):
        args = [self.program] if self.kind == "linux" else ["wine", self.program]
        args += arguments
        with open(log, "wb") as out:
            self.proc = subprocess.Popen(["timeout", "-k", "5", "120"] + args, env=self.env,
                                         stdout=out, stderr=out, start_new_session=True)
        self.wid = poll("the main window", self.main_window, EVENT_WAIT)
        gx, gy, gw, gh = self.x.geometry(self.wid)[:4]
        self.layout = poll("a first paint laid out by the formulas",
                           lambda: find_layout(Image(self.x.snap(self.wid)), self.scale),
                           EVENT_WAIT)
        ox, oy, self.H, self.A, self.M = self.layout
        self.ox, self.oy = gx + ox, gy + oy     # client origin on the screen
        self.size = (gw, gh)
        # The result boxes' left border, in the screen's pixels.
        img = Image(self.x.snap(self.wid))
        self.border = border_width(img, ox + self.scale * (5 * self.M + 20),
                                   oy + self.scale * self.H // 2)

    def main_window(self):
        if self.proc.poll() is not None:
            raise Failure("the program ended with %d before showing its window"
                          % self.proc.returncode)
        return self.x.find_window("Vaskerel")

    def stop(self):
        """Ends the program, if still running, without judging it."""
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, 9)
            except ProcessLookupError:
                pass
            self.proc.wait(10)
            if self.kind == "wine":
                # Whatever the killed program left in the Wine server goes too.
                subprocess.run(["timeout", "30", "wineserver", "-k"], env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                subprocess.run(["timeout", "30", "wineserver", "-w"], env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close_main(self):
        """Closes the main window as a window manager would; the exit code."""
        self.x.close_window(self.wid)
        try:
            self.proc.wait(EVENT_WAIT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after its window was closed")
        return self.proc.returncode

    def accessible_names(self):
        return None


# ---------------------------------------------------------------- scenarios
#
# A scenario is a list of steps:
#   ("check", row)           click the row's checkbox
#   ("type", field, keys)    click the field and type the keys
#   ("set", field, text)     click the field, select its text and type over it
#   ("paste", field, text)   click the field, select its text and paste text
#   ("field", field, text)   the field must read text ("" when nothing copies)
#   ("roll",)                click Roll
#   ("press", place, button) a click of another mouse button (2 middle, 3
#                            right) on "Roll" or on a row's checkbox
#   ("drag-off", "Roll")     press on Roll, move off the window, release there
#   ("hold-space", "Roll")   hold Space down over Roll, which has the focus,
#                            long enough for the key to repeat; one click
#   ("key", name)            press a key, the pointer on no control
#   ("results", reference)   all eight result boxes must show what the engine
#                            gives; reference, when not None, holds the
#                            engine's published figures for the same step
#   ("box", name, close)     About or Help opens at the client origin, the
#                            main window takes no click meanwhile, and the
#                            box closes by "enter", "escape" or "ok"
#   ("scaled",)              the layout found in the picture is the one of
#                            96 dpi, every figure times the scenario's dpi/96
#   ("ratio", k)             the page at a device pixel ratio of k
#   ("shot", name)           keep a screenshot
#   ("reader-tree",)         every control has its role and name for screen
#                            readers, the result boxes read-only
#   ("tab-order",)           Tab visits the controls row by row, then the buttons
#   ("heard-roll",)          click Roll: the results, and one polite
#                            announcement of the rows rolled
#   ("reader-box", name)     About or Help opens as a modal dialog named by its
#                            title, described by its other texts
#   ("burst", actions, n[, rolls])
#                            the actions n times over, sent through XTest in
#                            one go while the program is stopped: a button's
#                            name clicks it (a pixel to the right every other
#                            time), anything else is a key's name; rolls is
#                            how many of its Rolls roll (all of them unless
#                            given)
#   ("no-box",)              once the program has settled, no window is
#                            open but the main one
#   ("one-box", key)         once the program has settled, one box is open,
#                            and the key closes it, the pointer over it
#   ("paste-as", field, data, target, keeps)
#                            data (bytes) offered on the clipboard as target
#                            alone and pasted into the field, which then holds
#                            keeps (None: what it held before)
#   ("paste-killed", field, size, piece, stall, keeps)
#                            size bytes offered in pieces (INCR) of piece bytes
#                            and pasted into the field; the clipboard's owner
#                            stops after its stall-th piece and is killed; the
#                            field then holds keeps (None: what it held)
# Every scenario ends by closing the main window, which must exit with 0. A
# scenario may name the only targets it runs on, a dpi for its X server and
# the program's command-line arguments.

ALL_ROWS = [("check", r) for r in range(8)]

SCENARIOS = [
    ("first roll, all rows, counts empty, sides 6",
     ALL_ROWS + [("set", IDC_SIDES_CUSTOM, "6"), ("roll",),
                 ("results", ["2", "4", "8", "6", "9", "15", "87", "1"]),
                 ("shot", "after-roll"), ("names",)]),
    ("d6 with count 9",
     [("check", 1), ("set", 111, "9"), ("roll",),
      ("results", ["0", "6,4,4,6,3,3,3,1,1", "0", "0", "0", "0", "0", "0"])]),
    ("shorter count after a longer one",
     [("check", 1), ("set", 111, "5"), ("roll",),
      ("results", ["0", "6,4,4,6,3", "0", "0", "0", "0", "0", "0"]),
      ("set", 111, "3"), ("roll",),
      ("results", ["0", "3,3,1", "0", "0", "0", "0", "0", "0"])]),
    ("custom row: sides empty, 0 and pasted -3 change nothing",
     [("check", 7), ("roll",), ("results", None),
      ("set", IDC_SIDES_CUSTOM, "0"), ("roll",), ("results", None),
      ("paste", IDC_SIDES_CUSTOM, "-3"), ("field", IDC_SIDES_CUSTOM, "-3"),
      ("roll",), ("results", None),
      ("set", IDC_SIDES_CUSTOM, "99"), ("roll",), ("results", None)]),
    ("unchecking a row keeps its results",
     [("check", 0), ("check", 5), ("set", 110, "3"), ("roll",), ("results", None),
      ("check", 0), ("roll",), ("results", None)]),
    ("two rolls continue the same sequence",
     [("check", 6), ("set", 116, "2"), ("roll",),
      ("results", ["0", "0", "0", "0", "0", "0", "6,4", "0"]),
      ("roll",), ("results", ["0", "0", "0", "0", "0", "0", "52,96", "0"])]),
    ("a letter typed into a count field is refused",
     [("check", 2), ("type", 112, "x4"), ("field", 112, "4"), ("roll",),
      # A count field takes only what fits its width, M pixels: one digit
      # in the system font, on either target.
      ("results", None), ("type", 112, "5"), ("field", 112, "4")]),
    ("About and Help boxes",
     [("check", 0),
      ("box", "About", "enter"), ("box", "About", "escape"), ("box", "About", "ok"),
      ("box", "Help", "enter"), ("box", "Help", "escape"), ("box", "Help", "ok"),
      ("results", None), ("roll",), ("results", None)]),
    # Windows' rules for what a field keeps of a paste (see pasted_text),
    # and for which input clicks a button.
    ("hostile input: pastes, other mouse buttons, Space held, a press dragged off Roll",
     [("check", 0), ("check", 7),
      ("press", "Roll", 3), ("press", "Roll", 2), ("press", 1, 3), ("press", 1, 2),
      ("drag-off", "Roll"), ("results", None),
      ("roll",), ("hold-space", "Roll"), ("results", None),
      ("paste", 110, " 7"), ("field", 110, " "), ("paste", 117, " 7"), ("field", 117, " 7"),
      ("roll",), ("results", None),
      ("paste", 110, "-5"), ("field", 110, "-"), ("paste", 117, "-5"), ("field", 117, "-5"),
      ("roll",), ("results", None),
      ("paste", 110, "3\n4"), ("field", 110, "3"), ("paste", 117, "\n5"), ("field", 117, ""),
      ("roll",), ("results", None),
      # Not read back: Windows' System font fits "+" in a count field, the
      # sans face's wider plus does not, and the count is 0 either way. The
      # fullwidth digit stays one in Wine's field, a Unicode control; the
      # program reads "9" on both.
      ("paste", 110, "+5"), ("paste", 117, "\uff19"), ("roll",), ("results", None),
      ("paste", 110, "99" + "x" * 3998), ("field", 110, "9"),
      ("paste", 117, "99" + "x" * 3998), ("field", 117, "99"),
      ("roll",), ("results", None)]),
    # What a screen reader finds in the page, from the program's table of
    # names; the announcements of Rolls, the last two of a one-sided custom
    # die, whose "1" is heard again though its box's text stays the same.
    ("screen reader: roles and names, Tab order row by row, one announcement per Roll, "
     "the boxes as dialogs",
     [("reader-tree",), ("tab-order",), ("check", 1), ("set", 111, "3"), ("check", 5),
      ("heard-roll",), ("check", 5), ("heard-roll",),
      ("check", 1), ("check", 7), ("set", IDC_SIDES_CUSTOM, "1"), ("heard-roll",), ("heard-roll",),
      ("reader-box", "About"), ("reader-box", "Help")],
     ("web",)),
    # The page follows the browser's convention: Tab moves among its controls.
    ("keys as on Windows: no focus at start, no Enter or Tab navigation",
     [("key", "space"), ("check", 0), ("type", 110, "\n3"), ("type", 111, "\t5"),
      ("field", 110, "3"), ("field", 111, "5"), ("results", None),
      ("check", 1), ("roll",), ("results", None)],
     ("linux", "wine")),
    # The page's canvas is drawn at the page's pixel ratio, its layout in
    # CSS pixels whatever the ratio.
    ("pixel ratio 1.5 and 2: the canvas sharp, the layout and the rolls the same",
     ALL_ROWS + [("ratio", 1.5), ("ratio", 2), ("set", IDC_SIDES_CUSTOM, "6"), ("roll",),
                 ("results", ["2", "4", "8", "6", "9", "15", "87", "1"])],
     ("web",)),
    # Wine has a dpi setting of its own, not the X server's.
    ("192 dpi: the 96-dpi window at twice the size, the same rolls",
     ALL_ROWS + [("scaled",), ("set", IDC_SIDES_CUSTOM, "6"), ("roll",),
                 ("results", ["2", "4", "8", "6", "9", "15", "87", "1"]),
                 ("shot", "192dpi-after-roll")],
     ("linux",), 192),
]

# How many characters of the texts pasted here a field keeps: it has no
# ES_AUTOHSCROLL and takes what fits its width, and of digits, signs and
# spaces a count field (M pixels) fits one and the sides field two.
FIELD_KEEPS = {IDC_SIDES_CUSTOM: 2}

BOX_TEMPLATES = {"About": (196, 153, 139, 132), "Help": (186, 130, 68, 109)}
BOX_FRAME = {"linux": 3, "wine": 0, "web": 3}

# What each control is to a screen reader, from the program's table of
# names, in the page's Tab order: row by row, then the buttons.
READER_CONTROLS = []
for _row in ROWS:
    READER_CONTROLS += [(_row, "checkbox"), (_row + " count", "textbox")]
    if _row == "custom die":
        READER_CONTROLS.append(("custom die sides", "textbox"))
    READER_CONTROLS.append((_row + " results", "textbox"))
READER_CONTROLS += [("Roll", "button"), ("About", "button"), ("Help", "button")]
# What a screen reader hears for each control, where the target exposes it.
ACCESSIBLE_NAMES = [name for name, _ in READER_CONTROLS]
RESOURCE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                               "..", "..", "resources", "vaskerel.rc")


def box_texts(template):
    """A box's static texts from the resource script, in reading order (top
    to bottom, then left to right): the first is its title."""
    with open(RESOURCE_SCRIPT, encoding="latin-1") as f:
        script = f.read()
    body = re.search(r"^%s DIALOG.*?^BEGIN$(.*?)^END$" % template, script, re.S | re.M).group(1)
    lines = [(int(y), int(x), text.replace('""', '"')) for text, x, y in re.findall(
        r'LTEXT\s+"((?:[^"]|"")*)"\s*,\s*-1\s*,\s*(\d+)\s*,\s*(\d+)', body)]
    return [text for _, _, text in sorted(lines)]


def reader_box(t, name):
    """Opens a box by its button: a screen reader finds a modal dialog named
    by its title, described by its other texts, each text readable."""
    texts = box_texts({"About": "ABOUTBOX", "Help": "HELPBOX"}[name])
    t.x.click(*t.button(name))

    def dialog():
        nodes = t.accessible_nodes()
        boxes = [n for n in nodes if n[0] == "dialog"]
        return (boxes, nodes) if boxes else None
    boxes, nodes = poll("a dialog in the accessibility tree", dialog, 10)
    role, title, description, props = boxes[0]
    # The page collapses runs of white space, as a screen reader reads them.
    texts = [" ".join(text.split()) for text in texts]
    want = (texts[0], " ".join(texts[1:]))
    if len(boxes) != 1 or (title, description) != want or props.get("modal") is not True:
        raise Failure("%s box: %d dialogs, the first %r described as %r (modal %s), expected %r"
                      % (name, len(boxes), title, description, props.get("modal"), want))
    readable = {n[1] for n in nodes if n[0] == "StaticText"}
    unread = [text for text in texts if text not in readable]
    if unread:
        raise Failure("%s box: no text reads %s" % (name, ", ".join(map(repr, unread))))
    t.x.keys("Escape")
    poll("the %s box to close" % name,
         lambda: None if any(n[0] == "dialog" for n in t.accessible_nodes()) else True, 5)


def pasted_text(fid, text):
    """What a single-line field keeps of a paste, as the program reads it:
    the text before the first line break, as much as fits, in the ANSI code
    page with the system's best fit (a fullwidth digit reads as the digit)."""
    line = re.split("[\r\n]", text)[0]
    return unicodedata.normalize("NFKC", line)[:FIELD_KEEPS.get(fid, 1)]


def expected_texts(helper, steps):
    """Runs the engine through the steps; one list of eight texts per check."""
    script, fields = [], {}
    for step in steps:
        if step[0] == "check":
            script.append("check %d" % step[1])
        elif step[0] in ("type", "set", "paste"):
            kind, fid, text = step
            if kind == "type":
                text = fields.get(fid, "") + text
            if kind == "paste":
                text = pasted_text(fid, text)
            else:
                # Number fields take digits only when typed.
                text = "".join(c for c in text if c.isdigit())
            fields[fid] = text
            script.append("field %d %s" % (fid, text))
        elif step[0] in ("paste-as", "paste-killed"):
            if step[-1] is not None:
                fields[step[1]] = step[-1]
                script.append("field %d %s" % (step[1], step[-1]))
        elif step[0] in ("roll", "hold-space"):
            script.append("roll")
        elif step[0] == "heard-roll":
            script += ["roll", "show"]
        elif step[0] == "burst":
            script += ["roll"] * (step[3] if len(step) > 3 else step[1].count("Roll") * step[2])
        elif step[0] == "results":
            script.append("show")
    r = run([helper], input="\n".join(script) + "\n", stdout=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise Failure("the expect helper failed")
    return [line.split("\t") for line in r.stdout.splitlines()]


def read_results(t, expected):
    """Reads the eight result boxes until they show expected or time runs out."""
    seen = [None] * 8
    end = time.monotonic() + EVENT_WAIT
    while True:
        for row in range(8):
            if seen[row] != expected[row]:
                seen[row] = t.read_text(t.result(row))
        if seen == expected or time.monotonic() > end:
            return seen
        time.sleep(0.1)


def do_box(t, name, close):
    before = set(t.x.windows())

    def new_box():
        fresh = {w: g for w, g in t.x.windows().items() if w not in before}
        return fresh or None

    t.x.click(*t.button(name))
    boxes = poll("the %s box" % name, new_box, EVENT_WAIT)
    if len(boxes) != 1:
        raise Failure("%s opened %d windows" % (name, len(boxes)))
    (bid, (bx, by, bw, bh)), = boxes.items()
    # The box's client area opens at the main window's client origin. The
    # Linux program's X window holds the box's 3-pixel modal frame too;
    # Wine's holds the client area alone.
    frame = BOX_FRAME[t.kind]
    bx, by, bw, bh = bx + frame, by + frame, bw - 2 * frame, bh - 2 * frame
    if (bx, by) != (t.ox, t.oy):
        raise Failure("%s box's client area at (%d, %d), expected the client origin (%d, %d)"
                      % (name, bx, by, t.ox, t.oy))
    # The main window takes no input: a click on the other box's button,
    # where the open box leaves it uncovered, must open nothing; failing
    # that, a result box the box leaves partly uncovered must give no text.
    other = "Help" if name == "About" else "About"
    left, right, y = t.button_span(other)
    left = max(left, bx + bw + frame + 2)
    rleft, rright, ry = t.result_span(0)
    rleft = max(rleft, bx + bw + frame + 2)
    if left <= right:
        t.x.click((left + right) // 2, y)
        if poll_nothing(lambda: {w for w in t.x.windows() if w not in before and w != bid}):
            raise Failure("a click on %s opened a window while %s was open" % (other, name))
    elif rleft <= rright:
        got = t.read_text(((rleft + rright) // 2, ry), 0.7)
        if got is not None:
            raise Failure("the d4 result box gave %r to a copy while %s was open" % (got, name))
    else:
        raise Failure("the %s box covers the main window; nothing left to click" % name)
    # Focus follows the pointer: the keys go to the box under it.
    dw, dh, okx, oky = BOX_TEMPLATES[name]
    if close == "ok":
        t.x.click(bx + (okx + 25) * bw // dw, by + (oky + 7) * bh // dh)
    else:
        t.x.move(bx + bw // 2, by + bh // 3)
        t.x.keys("Return" if close == "enter" else "Escape")
    poll("the %s box to close on %s" % (name, close),
         lambda: None if bid in t.x.windows() else True, EVENT_WAIT)
    if poll_nothing(lambda: {w for w in t.x.windows() if w not in before}):
        raise Failure("a window opened after the %s box closed" % name)


def settled_windows(t, quiet=1.5, timeout=20):
    """The windows open once the set has not changed for quiet seconds."""
    end = time.monotonic() + timeout
    last, since = None, time.monotonic()
    while time.monotonic() < end:
        now = set(t.x.windows())
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return now
        time.sleep(0.1)
    raise Failure("the program's windows kept changing for %d s" % timeout)


def paste_killed(t, fid, size, piece, stall):
    """A paste of size bytes from a clipboard owner that sends them in
    pieces and stops after the stall-th: it is killed then, or 3 s after the
    paste began if the program has stopped asking by then."""
    if not CLIPBOARD_OWNER:
        raise Failure("no clipboard owner helper (--owner)")
    t.read_text(t.result(0))
    owner = subprocess.Popen([CLIPBOARD_OWNER, "UTF8_STRING", str(piece), str(stall)],
                             env=t.x.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        owner.stdin.write(b"5" * size)
        owner.stdin.close()
        if owner.stdout.readline().strip() != b"owner":
            raise Failure("the clipboard owner did not take the clipboard")
        t.x.click(*t.field(fid), "Home", "shift+End", "ctrl+v")
        select.select([owner.stdout], [], [], 3)
    finally:
        owner.kill()
        owner.wait(5)


def run_scenario(t, helper, name, steps, trace, log, arguments=()):
    expected = iter(expected_texts(helper, steps))
    shown, ticked = ["0"] * 8, set()
    t0 = time.monotonic()
    t.start(log, *arguments)
    if trace:
        print("  %.2f s start, H %d A %d M %d" % (time.monotonic() - t0, t.H, t.A, t.M))
    for step in steps:
        kind = step[0]
        t0 = time.monotonic()
        if trace:
            sys.stdout.flush()
        if kind == "check":
            t.x.click(*t.checkbox(step[1]))
            ticked ^= {step[1]}
        elif kind == "type":
            t.x.click(*t.field(step[1]), "End")
            t.x.type(step[2])
        elif kind == "set":
            t.x.click(*t.field(step[1]), "Home", "shift+End", "BackSpace")
            t.x.type(step[2])
        elif kind == "paste":
            # Wine sees a change of the X clipboard between two other
            # clients late, and just after start-up not at all, and then
            # pastes the text before or nothing; that another client took
            # the clipboard from it, it sees at once. The program copies a
            # result first.
            t.read_text(t.result(0))
            t.x.set_clipboard(step[2])
            t.x.click(*t.field(step[1]), "Home", "shift+End", "ctrl+v")
        elif kind == "paste-as":
            t.read_text(t.result(0))
            t.x.set_clipboard(step[2], step[3])
            t.x.click(*t.field(step[1]), "Home", "shift+End", "ctrl+v")
        elif kind == "paste-killed":
            paste_killed(t, *step[1:5])
        elif kind == "burst":
            # The pointer a pixel to the right every other time, as a hand
            # moves it: each click comes with a motion. The program is
            # stopped meanwhile, as a busy one is: the whole burst waits for
            # it at once, every click aimed at the main window.
            actions = [(lambda x, y: (x + i % 2, y))(*t.button(a))
                       if a in ("Roll", "About", "Help") else a
                       for i in range(step[2]) for a in step[1]]
            os.killpg(t.proc.pid, signal.SIGSTOP)
            try:
                t.x.burst(actions)
            finally:
                os.killpg(t.proc.pid, signal.SIGCONT)
        elif kind in ("no-box", "one-box"):
            others = settled_windows(t) - {t.wid}
            if len(others) != (kind == "one-box"):
                raise Failure("%d window(s) open besides the main one" % len(others))
            if kind == "one-box":
                (bid,) = others
                bx, by, bw, bh = t.x.windows()[bid]
                t.x.move(bx + bw // 2, by + bh // 3)
                t.x.keys(step[1])
                poll("the box to close on %s" % step[1],
                     lambda: None if bid in t.x.windows() else True, EVENT_WAIT)
        elif kind == "field":
            got = t.read_text(t.field(step[1]), EVENT_WAIT if step[2] else 0.7) or ""
            if got != step[2]:
                raise Failure("field %d: expected %r, read %r" % (step[1], step[2], got))
        elif kind == "roll":
            t.x.click(*t.button("Roll"))
        elif kind == "press":
            x, y = t.button("Roll") if step[1] == "Roll" else t.checkbox(step[1])
            t.x.press(x, y, step[2])
        elif kind == "drag-off":
            x, y = t.button(step[1])
            t.x.drag(x, y, t.ox + t.size[0] + 20, y)
        elif kind == "hold-space":
            t.x.move(*t.button(step[1]))
            t.x.hold("space", 1.2)
        elif kind == "key":
            t.x.move(*t.empty())
            t.x.keys(step[1])
        elif kind == "ratio":
            t.set_ratio(step[1])
        elif kind == "scaled":
            found = (t.H, t.A, t.M, t.size, t.border)
            h, a, m, (w, ht), border = t.reference
            want = (h, a, m, (t.scale * w, t.scale * ht), t.scale * border)
            if found != want:
                raise Failure("H, A, M, window and result box border %s, expected %s"
                              % (found, want))
        elif kind == "reader-tree":
            nodes = t.accessible_nodes()
            found = {(n[1], n[0]) for n in nodes}
            missing = [c for c in READER_CONTROLS if c not in found]
            if missing:
                raise Failure("no %s" % ", ".join("%s named %r" % (r, n) for n, r in missing))
            for n in nodes:
                if n[0] == "textbox" and n[3].get("readonly") != n[1].endswith(" results"):
                    raise Failure("%r is %sread-only" % (n[1], "" if n[3].get("readonly") else "not "))
        elif kind == "tab-order":
            want = [n for n, _ in READER_CONTROLS]
            got = t.tab_order(len(want))
            if got != want:
                raise Failure("Tab visits %s, expected %s" % (got, want))
        elif kind == "heard-roll":
            want = next(expected)
            heard = t.heard(lambda: t.x.click(*t.button("Roll")))
            got = read_results(t, want)
            if got != want:
                raise Failure("result boxes %s, expected %s" % (got, want))
            # Every row rolled is news, the same values again included.
            said = "; ".join("%s: %s" % (ROWS[r], want[r].replace(",", ", "))
                             for r in sorted(ticked))
            if heard != [("polite", said)]:
                raise Failure("a Roll was announced as %s, expected once, politely, %r" % (heard, said))
            shown = want
        elif kind == "reader-box":
            reader_box(t, step[1])
        elif kind == "results":
            want = next(expected)
            if step[1] is not None and step[1] != want:
                raise Failure("the engine gives %s, its reference figures %s" % (want, step[1]))
            got = read_results(t, want)
            if got != want:
                bad = ["%s: expected %r, read %r" % (ROWS[r], want[r], got[r])
                       for r in range(8) if got[r] != want[r]]
                raise Failure("result boxes: " + "; ".join(bad))
        elif kind == "box":
            do_box(t, step[1], step[2])
        elif kind == "names":
            names = t.accessible_names()
            missing = [n for n in ACCESSIBLE_NAMES if names is not None and n not in names]
            if missing:
                raise Failure("no control named %s" % ", ".join(map(repr, missing)))
        elif kind == "shot":
            # A picture kept beside the failures' ones, to look at.
            t.x.save_png(os.path.join(os.path.dirname(log), "%s-%s.png" % (t.kind, step[1])))
        if trace:
            print("  %.2f s %.70s" % (time.monotonic() - t0, step))
    code = t.close_main()
    if code != 0:
        raise Failure("exit code %d after closing the main window, expected 0" % code)


# The clipboard owner helper of the "paste-killed" step (--owner).
CLIPBOARD_OWNER = None


def main(scenarios=SCENARIOS):
    global CLIPBOARD_OWNER
    ap = argparse.ArgumentParser()
    ap.add_argument("--target", choices=["linux", "wine", "web"], required=True)
    ap.add_argument("--program", required=True, help="the program, or the page's folder")
    ap.add_argument("--expect", required=True, help="the expect helper")
    ap.add_argument("--shots", required=True, help="folder for screenshots of failures")
    ap.add_argument("--wine-prefix", help="the Wine prefix of the tests (made if missing)")
    ap.add_argument("--only", action="append",
                    help="run only scenarios whose name contains this (may be given again)")
    ap.add_argument("--trace", action="store_true", help="print the time of every step")
    ap.add_argument("--owner", help="the clipboard owner helper, for pastes whose owner is killed")
    args = ap.parse_args()
    CLIPBOARD_OWNER = args.owner and os.path.abspath(args.owner)

    if not os.path.exists(args.program):
        print("%s: %s not built" % (args.target, args.program))
        return 1
    needed = ["Xvfb", "xdotool", "xclip", "xwininfo", "xwd", "convert", "xrdb"]
    if args.target == "web":
        needed = [] if web.chromium() else ["chromium"]
    if args.target == "wine":
        needed += ["wine", "wineboot", "wineserver"]
        if not args.wine_prefix:
            ap.error("--target wine needs --wine-prefix")
    missing = [p for p in needed if not shutil.which(p)]
    if missing:
        print("%s: %s not installed (tools/install-deps.sh installs them)"
              % (args.target, ", ".join(missing)))
        return 1
    os.makedirs(args.shots, exist_ok=True)
    began = time.monotonic()
    xs = XServer() if args.target != "web" else None
    failed = 0
    try:
        if xs:
            t = Target(args.target, os.path.abspath(args.program), xs, args.wine_prefix)
        else:
            t = WebPage(os.path.abspath(args.program))
        try:
            for number, (name, steps, *only) in enumerate(scenarios, 1):
                if args.only and not any(part in name for part in args.only):
                    continue
                targets, dpi, arguments = (tuple(only) + (None, 96, ())[len(only):])
                if targets and args.target not in targets:
                    continue
                # A failed scenario leaves its screenshot and the program's output.
                base = os.path.join(args.shots, "%s-%02d" % (args.target, number))
                shot, log = base + ".png", base + ".log"
                t0 = time.monotonic()
                run_on, dense = t, None
                try:
                    if dpi != 96:
                        # The layout at 96 dpi first, then the same program on
                        # a screen of dpi, in an X server of its own.
                        t.start(log)
                        reference = (t.H, t.A, t.M, t.size, t.border)
                        t.stop()
                        dense = XServer("Xft.dpi: %d\n" % dpi, "2560x1600x24")
                        run_on = Target(args.target, t.program, dense, scale=dpi // 96)
                        run_on.reference = reference
                    run_scenario(run_on, args.expect, name, steps, args.trace, log, arguments)
                    print("PASS %s [%s] %.1f s" % (name, args.target, time.monotonic() - t0))
                    for path in (shot, log):
                        if os.path.exists(path):
                            os.remove(path)
                except (Failure, subprocess.TimeoutExpired) as e:
                    failed += 1
                    run_on.x.save_png(shot)
                    print("FAIL %s [%s]: %s (screenshot %s)" % (name, args.target, e, shot))
                finally:
                    run_on.stop()
                    if dense:
                        dense.stop()
                sys.stdout.flush()
        finally:
            t.finish()
    except Failure as e:
        print("FAIL %s set-up: %s" % (args.target, e))
        failed += 1
    finally:
        if xs:
            xs.stop()
    print("%s: %d failed, %.0f s" % (args.target, failed, time.monotonic() - began))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
