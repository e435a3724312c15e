"""The page in headless Chromium, driven through the DevTools protocol over
--remote-debugging-pipe: the input the end-to-end scenarios give, as real
mouse and key events at page coordinates, and what a user reads back.

The page is served from its build folder on 127.0.0.1 by a server of this
script's own. WebTarget has the shape of e2e.Target: the same scenarios run
on it unchanged.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time


class Failure(Exception):
    pass


def poll(what, fn, timeout, interval=0.05):
    end = time.monotonic() + timeout
    while True:
        value = fn()
        if value is not None:
            return value
        if time.monotonic() > end:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# The main window's rows, top to bottom, by the names a screen reader gives
# them (ui/names.cpp): a row's checkbox has the row's name, its count field
# and result box the name and " count", " results".
ROWS = ["d4", "d6", "d8", "d10", "d12", "d20", "d100", "custom die"]


def control_places(H, A, M):
    """Every control of the main window by its accessible name: (x, y,
    width, height) in the client area, by the layout formulas."""
    places = {"Roll": (0, 9 * H, 4 * M, H + 5), "About": (4 * M + 5, 9 * H, 5 * M, H + 5),
              "Help": (9 * M + 10, 9 * H, 4 * M, H + 5),
              "custom die sides": (M + 35, 7 * H, 2 * M - 5, H)}
    for k, row in enumerate(ROWS):
        places[row] = (0, k * H, 15, 15)
        places[row + " count"] = (20, k * H, M, H)
        places[row + " results"] = (5 * M + 20, k * H, 37 * A, H)
    return places


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", self.server.cache_control)
        super().end_headers()

    # The server knows its connections, to end them when it stops.
    def setup(self):
        super().setup()
        self.server.connections.add(self.connection)

    def finish(self):
        super().finish()
        self.server.connections.discard(self.connection)


def serve(folder, port=0, cache_control="no-store"):
    """A static server for folder on 127.0.0.1; returns (server, base URL)."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.connections = set()
    server.cache_control = cache_control
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


def stop(server):
    """The server gone, and the connections it took with it: a browser opens
    connections before it needs them and keeps them open, and one taken
    before the server stopped would still be answered."""
    server.shutdown()
    for c in list(server.connections):
        try:
            c.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
    server.server_close()


def centre(b, selector):
    """The centre of the page's first element that selector finds, in CSS
    pixels."""
    return b.evaluate("(function () { var r = document.querySelector(%s).getBoundingClientRect();"
                      " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % json.dumps(selector))


def client_size(b):
    """The main window's client area, in CSS pixels."""
    return tuple(b.evaluate(
        "(function () { var c = document.querySelector('.window.framed .client canvas');"
        " return [c.clientWidth, c.clientHeight]; })()"))


def exit_code(b):
    """The program's exit code, once the page says that it has ended."""
    return poll("the program to end", lambda: b.evaluate(
        "document.body.dataset.exitCode === undefined ? null : +document.body.dataset.exitCode"), 10)


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium and one page of it."""

    def __init__(self, width=1024, height=768):
        self.profile = tempfile.mkdtemp(prefix="vaskerel-chromium-")
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [chromium(), "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + self.profile,
                "--remote-debugging-pipe", "--window-size=%d,%d" % (width, height),
                "--force-device-scale-factor=1", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def pipes():
            # The protocol's pipe is fds 3 (from us) and 4 (to us).
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(args, preexec_fn=pipes, pass_fds=(3, 4),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id = 0
        self.buffer = b""
        self.events = []
        self.session = None
        target = poll("a page of the browser", self.first_page, 20)
        self.session = self.send("Target.attachToTarget", targetId=target, flatten=True,
                                 session=False)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.send(domain + ".enable")
        # The page keeps the focus, as the window a user types into does;
        # the clipboard answers only a focused page.
        self.send("Emulation.setFocusEmulationEnabled", enabled=True)

    def first_page(self):
        for t in self.send("Target.getTargets", session=False)["targetInfos"]:
            if t["type"] == "page":
                return t["targetId"]
        return None

    def read_message(self, timeout):
        import select
        while b"\0" not in self.buffer:
            ready, _, _ = select.select([self.from_browser], [], [], timeout)
            if not ready:
                raise Failure("the browser did not answer")
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                raise Failure("the browser went away")
            self.buffer += chunk
        message, _, self.buffer = self.buffer.partition(b"\0")
        return json.loads(message)

    def send(self, method, session=True, timeout=30, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self.read_message(timeout)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise Failure("%s: %s" % (method, answer["error"].get("message")))
                return answer.get("result", {})
            self.events.append(answer)

    def evaluate(self, expression, await_promise=False):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=await_promise, userGesture=True)
        if "exceptionDetails" in r:
            raise Failure("page script failed: %s" % r["exceptionDetails"].get("text"))
        return r["result"].get("value")

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except (Failure, OSError):
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait(5)
        for fd in (self.to_browser, self.from_browser):
            os.close(fd)
        shutil.rmtree(self.profile, ignore_errors=True)


# Keys by their xdotool names, as the scenarios write them: the DOM key,
# its code and the Windows virtual-key code the browser reports.
KEYS = {
    "Home": ("Home", "Home", 36), "End": ("End", "End", 35),
    "BackSpace": ("Backspace", "Backspace", 8), "Delete": ("Delete", "Delete", 46),
    "Return": ("Enter", "Enter", 13), "Escape": ("Escape", "Escape", 27),
    "space": (" ", "Space", 32), "Tab": ("Tab", "Tab", 9),
}
MODIFIERS = {"alt": 1, "ctrl": 2, "shift": 8}


class Input:
    """What e2e.X offers the scenarios, for the page."""

    def __init__(self, browser):
        self.b = browser

    def mouse(self, kind, x, y, buttons=0, button="none", count=0):
        self.b.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                    buttons=buttons, clickCount=count)

    def move(self, x, y):
        self.mouse("mouseMoved", x, y)

    def click(self, x, y, *then):
        self.move(x, y)
        self.mouse("mousePressed", x, y, 1, "left", 1)
        self.mouse("mouseReleased", x, y, 0, "left", 1)
        if then:
            self.keys(*then)

    def press(self, x, y, button):
        """A press and release of button (1 left, 2 middle, 3 right) at (x, y)."""
        name, bit = {1: ("left", 1), 2: ("middle", 4), 3: ("right", 2)}[button]
        self.move(x, y)
        self.mouse("mousePressed", x, y, bit, name, 1)
        self.mouse("mouseReleased", x, y, 0, name, 1)

    def drag(self, x, y, to_x, to_y):
        """The left button pressed at (x, y) and released at (to_x, to_y)."""
        self.move(x, y)
        self.mouse("mousePressed", x, y, 1, "left", 1)
        self.mouse("mouseMoved", to_x, to_y, 1, "left")
        self.mouse("mouseReleased", to_x, to_y, 0, "left", 1)

    def hold(self, name, seconds):
        """A key held down, repeating every 33 ms as a keyboard does."""
        key, code, vk = KEYS[name]
        end = time.monotonic() + seconds
        repeat = False
        while time.monotonic() < end:
            self.b.send("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, text=key,
                        unmodifiedText=key, windowsVirtualKeyCode=vk, autoRepeat=repeat)
            repeat = True
            time.sleep(0.033)
        self.b.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                    windowsVirtualKeyCode=vk)

    def key(self, name):
        *mods, base = name.split("+")
        modifiers = sum(MODIFIERS[m] for m in mods)
        if base in KEYS:
            key, code, vk = KEYS[base]
        else:
            key, code, vk = base, "Key" + base.upper(), ord(base.upper())
        text = {"Enter": "\r", " ": " "}.get(key, key if len(key) == 1 else "")
        if modifiers & (MODIFIERS["ctrl"] | MODIFIERS["alt"]):
            text = ""
        down = dict(type="keyDown" if text else "rawKeyDown", key=key, code=code,
                    windowsVirtualKeyCode=vk, modifiers=modifiers)
        if text:
            down.update(text=text, unmodifiedText=text)
        self.b.send("Input.dispatchKeyEvent", **down)
        self.b.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                    windowsVirtualKeyCode=vk, modifiers=modifiers)

    def keys(self, *names):
        for name in names:
            self.key(name)

    def type(self, text):
        for c in text:
            if c.isalnum() and c.isascii():
                code = ("Digit" if c.isdigit() else "Key") + c.upper()
                vk = ord(c.upper())
            else:
                code, vk = "", 0
            self.b.send("Input.dispatchKeyEvent", type="keyDown", key=c, code=code, text=c,
                        unmodifiedText=c, windowsVirtualKeyCode=vk)
            self.b.send("Input.dispatchKeyEvent", type="keyUp", key=c, code=code,
                        windowsVirtualKeyCode=vk)

    def set_clipboard(self, text):
        self.b.evaluate("navigator.clipboard.writeText(%s)" % json.dumps(text), True)

    def get_clipboard(self):
        return self.b.evaluate("navigator.clipboard.readText()", True)

    def windows(self):
        """The shown windows of the page, as {id: (x, y, width, height)}."""
        found = self.b.evaluate("""Array.from(document.querySelectorAll('#desk > .window'))
            .map(function (w, i) { w.dataset.n = w.dataset.n || (Date.now() + '.' + i);
              var r = w.getBoundingClientRect();
              return w.hidden ? null : [w.dataset.n, r.x, r.y, r.width, r.height]; })
            .filter(function (w) { return w; })""")
        return {w[0]: tuple(int(round(v)) for v in w[1:]) for w in found}

    def save_png(self, path):
        shot = self.b.send("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))


class WebTarget:
    """The page, loaded afresh for each scenario."""

    kind = "web"

    def __init__(self, folder):
        if not chromium():
            raise Failure("Chromium not installed (tools/install-deps.sh installs it)")
        self.folder = folder
        self.server, self.url = serve(folder)
        self.port = self.server.server_address[1]
        self.browser = Browser()
        self.x = Input(self.browser)
        self.browser.send("Browser.grantPermissions", session=False,
                          permissions=["clipboardReadWrite", "clipboardSanitizedWrite"],
                          origin=self.url.rstrip("/"))

    def finish(self):
        self.browser.close()
        stop(self.server)

    def start(self, log):
        self.log = log
        self.browser.send("Page.navigate", url=self.url + "index.html")
        poll("the main window", lambda: self.browser.evaluate(
            "document.querySelector('.window.framed:not([hidden]) .client canvas') ? 1 : null"), 20)
        self.layout = poll("the controls laid out by the formulas", self.find_layout, 10)
        self.ox, self.oy, self.H, self.A, self.M = self.layout
        self.size = client_size(self.browser)

    def find_layout(self):
        """(ox, oy, H, A, M) from the page's controls, checked against the
        layout formulas; None while they are not all there."""
        geo = self.browser.evaluate("""(function () {
            var w = document.querySelector('.window.framed'), c = w.querySelector('.client canvas').getBoundingClientRect();
            return [c.x, c.y].concat(Array.from(w.querySelectorAll('input, button:not(.close)'))
              .map(function (e) { var r = e.getBoundingClientRect();
                return [e.getAttribute('aria-label') || e.textContent, r.x - c.x, r.y - c.y, r.width, r.height]; }));
          })()""")
        ox, oy, controls = geo[0], geo[1], {g[0]: tuple(int(round(v)) for v in g[1:]) for g in geo[2:]}
        if "d4 count" not in controls or "d4 results" not in controls:
            return None
        _, _, M, H = controls["d4 count"]
        A = controls["d4 results"][2] // 37
        want = control_places(H, A, M)
        bad = ["%s at %s, expected %s" % (n, controls.get(n), g) for n, g in want.items()
               if controls.get(n) != g]
        if bad:
            raise Failure("%d controls not where the formulas put them: %s"
                          % (len(bad), "; ".join(bad[:3])))
        return int(round(ox)), int(round(oy)), H, A, M

    def set_ratio(self, ratio):
        """The page zoomed to a device pixel ratio: the same screen's
        pixels, fewer CSS pixels. The canvas's backing store must follow,
        the layout in CSS pixels not."""
        self.browser.send("Emulation.setDeviceMetricsOverride", width=round(2048 / ratio),
                          height=round(1536 / ratio), deviceScaleFactor=ratio, mobile=False)
        size = "(function () { var c = document.querySelector('.window.framed .client canvas');" \
               " return [c.width, c.height]; })()"
        want = [round(self.size[0] * ratio), round(self.size[1] * ratio)]
        poll("a canvas of %s device pixels" % want,
             lambda: True if self.browser.evaluate(size) == want else None, 5)
        if self.find_layout() != self.layout:
            raise Failure("the layout changed at pixel ratio %s" % ratio)

    def accessible_names(self):
        tree = self.browser.send("Accessibility.getFullAXTree")["nodes"]
        return {n.get("name", {}).get("value") for n in tree if not n.get("ignored")}

    def accessible_nodes(self):
        """What a screen reader finds: (role, name, description, properties)
        of every node of the accessibility tree that is not ignored."""
        tree = self.browser.send("Accessibility.getFullAXTree")["nodes"]
        return [(n.get("role", {}).get("value"), n.get("name", {}).get("value"),
                 n.get("description", {}).get("value"),
                 {p["name"]: p["value"].get("value") for p in n.get("properties", [])})
                for n in tree if not n.get("ignored")]

    def tab_order(self, count):
        """The names of the controls that Tab visits from the page's start."""
        self.browser.evaluate("document.activeElement && document.activeElement.blur()")
        names = []
        for _ in range(count):
            self.x.key("Tab")
            names.append(self.browser.evaluate(
                "(function () { var e = document.activeElement;"
                " return e.getAttribute('aria-label') || e.textContent; })()"))
        return names

    def heard(self, action):
        """What the page's live regions say while action runs: every text
        they take, in order, until half a second passes with no change."""
        self.browser.evaluate("""(function () {
            window.vaskerelHeard = [];
            var seen = new MutationObserver(function () {
              document.querySelectorAll('[aria-live]').forEach(function (r) {
                if (r.textContent) window.vaskerelHeard.push([r.getAttribute('aria-live'), r.textContent]);
              });
            });
            document.querySelectorAll('[aria-live]').forEach(function (r) {
              seen.observe(r, {childList: true, characterData: true, subtree: true});
            });
            window.vaskerelSeen = seen;
          })()""")
        action()
        count, quiet = -1, time.monotonic()
        while time.monotonic() - quiet < 0.5:
            n = self.browser.evaluate("window.vaskerelHeard.length")
            if n != count:
                count, quiet = n, time.monotonic()
            time.sleep(0.05)
        return [tuple(h) for h in self.browser.evaluate(
            "window.vaskerelSeen.disconnect(), window.vaskerelHeard")]

    def close_main(self):
        """Clicks the caption's close box; the program's exit code."""
        self.x.click(*centre(self.browser, ".window.framed .close"))
        code = exit_code(self.browser)
        if not self.browser.evaluate("!document.getElementById('ended').hidden"):
            raise Failure("the page does not say that the program has ended")
        # Started again from what the page has loaded, with no server.
        stop(self.server)
        try:
            self.x.click(*centre(self.browser, "#again"))
            poll("the program started again", lambda: self.browser.evaluate(
                "document.querySelectorAll('.window.framed [aria-label=\"d4 results\"]').length"
                " === 1 ? 1 : null"), 10)
        finally:
            self.server, self.url = serve(self.folder, self.port)
        return code

    def stop(self):
        self.browser.send("Emulation.clearDeviceMetricsOverride")
        self.browser.send("Page.navigate", url="about:blank")
