#!/usr/bin/python3
"""The page on a phone, in one headless Chromium emulating phones and a
tablet (Emulation.setDeviceMetricsOverride with touch emulation), driven
through the DevTools protocol by web.py's browser.

- Fit: at each viewport and device scale, in portrait and then turned to
  landscape, the picture shows the whole window, its frame whole on all four
  sides, at the scale that fits (1 where the window fits), and the layout
  found in the picture (the count fields' and result boxes' borders, the
  row pitch) is the desktop picture's times that scale. Taps at the places
  the picture gives tick d6, set its count to 9, tick the custom die, set
  its sides to 6 and press Roll: the result fields show what the engine
  gives.
- Touch: a tap ticks a row and presses Roll at once (no 300 ms wait), a
  double tap is two Rolls and no zoom, a touch moved off Roll rolls nothing,
  the About and Help boxes open and close by taps and fit the screen, a
  long press's menu (the contextmenu event, which a right click gives in
  headless Chromium) is the page's own only in the fields, the number
  fields ask for the numeric keyboard, and a tap on the close box ends the
  program with 0.
- Installable and offline: the browser reads the manifest without errors
  and finds the page installable, every icon it lists has its size, the
  theme is the caption's colour; with the worker in control the page starts
  and rolls with the network off and the server gone; a changed build
  replaces the cached one on the next visit and the old cache is deleted.

The page is served from a copy of its folder, which the last part changes,
as a static host may serve it (the browser may keep its files an hour).
Pictures after a Roll at 360 x 640 and 640 x 360, device scale 2, and of
the open boxes stay in SHOTS_DIR (phone-portrait.png, phone-landscape.png,
phone-about.png, phone-help.png) to look at.

Usage: phone.py PAGE_DIR EXPECT_HELPER SHOTS_DIR [--only fit|touch|offline]
"""

import argparse
import base64
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402
import web  # noqa: E402

Failure = web.Failure
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# Viewports in portrait (CSS pixels) and device scales; each is turned too.
VIEWPORTS = [(320, 568), (360, 640), (412, 915), (768, 1024)]
SCALES = [2, 3]
DESKTOP = (1024, 768)

DESK = bytes([0x3a, 0x6e, 0xa5])      # the page's background, index.html
CAPTION = (0x0a, 0x24, 0x6a)          # the caption's colour, index.html
DARK = 60                             # below this in red: the boxes' black borders

# As a static host may serve the page: the browser keeps its files for a
# while, so that a new build must be fetched past its cache.
CACHE_CONTROL = "max-age=3600"

# One Roll: d6 at count 9, the custom die at 6 sides.
ROLL_STEPS = [("check", 1), ("set", 111, "9"), ("check", 7), ("set", e2e.IDC_SIDES_CUSTOM, "6"),
              ("roll",), ("results", None)]


class Picture:
    """A screenshot, as rows of RGB bytes."""

    def __init__(self, png):
        self.width, self.height = struct.unpack(">II", png[16:24])
        self.rgb = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=png,
                                  stdout=subprocess.PIPE, check=True, timeout=60).stdout
        self.stride = 3 * self.width

    def at(self, x, y):
        o = y * self.stride + 3 * x
        return tuple(self.rgb[o:o + 3])

    def red(self, x, y0, y1):
        """The red values of column x from row y0 to y1."""
        return self.rgb[y0 * self.stride + 3 * x:y1 * self.stride:self.stride]

    def row(self, y):
        return self.rgb[y * self.stride:(y + 1) * self.stride]


def runs(values, test=rb"[\x00-\x3b]+"):
    """(start, end) of each run of dark values; end is past the run."""
    return [(m.start(), m.end()) for m in re.finditer(test, values)]


def find_window(p):
    """The bounding box (left, top, right, bottom; right and bottom past it)
    of the window in the picture, checked to be whole: each outer edge of
    its frame is one colour along its length, light on the top and left,
    shaded on the bottom and right, as a window cut by the screen's edge
    would not be. Then the caption, the frame's width and the client rows."""
    desk_row = DESK * p.width
    rows = [y for y in range(p.height) if p.row(y) != desk_row]
    if not rows:
        raise Failure("no window in the picture")
    top, bottom = rows[0], rows[-1] + 1
    if bottom - top != len(rows):
        raise Failure("more than one window in the picture")
    mid = p.row((top + bottom) // 2)
    left = re.match(rb"(?:\x3a\x6e\xa5)*", mid).end() // 3
    right = p.width - re.match(rb"(?:\xa5\x6e\x3a)*", mid[::-1]).end() // 3
    edges = {"left": [p.at(left, y) for y in range(top, bottom)],
             "right": [p.at(right - 1, y) for y in range(top, bottom)],
             "top": [p.at(x, top) for x in range(left, right)],
             "bottom": [p.at(x, bottom - 1) for x in range(left, right)]}
    colour = {}
    for name, line in edges.items():
        # The corners are the two edges' mitre; the rest is one colour.
        inner = line[len(line) // 10:-len(line) // 10]
        if len(set(inner)) != 1:
            raise Failure("the window's %s edge is not its frame: cut by the screen?" % name)
        colour[name] = inner[0]
    if colour["left"] != colour["top"] or colour["right"] != colour["bottom"] or \
            colour["left"] == colour["right"]:
        raise Failure("the window's edges are not a frame's: %s" % colour)
    frame = 0
    while p.at(right - 1 - frame, (top + bottom) // 2) == colour["right"]:
        frame += 1
    column = [p.at(left + (right - left) * 3 // 10, y) for y in range(top, bottom)]
    caption = [y for y, c in enumerate(column, top) if c == CAPTION]
    if not caption:
        raise Failure("no caption in the window")
    return {"box": (left, top, right, bottom), "frame": frame,
            "client": (caption[-1] + 1, bottom - frame)}


def find_layout(p):
    """The window and its layout as the picture shows it, in the picture's
    pixels: the centres of the last four columns that run dark through the
    eight rows (the count fields' left and right borders, the result boxes'), the
    result boxes' border width, and the boundaries of the eight rows, found
    on a line through the result boxes."""
    w = find_window(p)
    left, top, right, bottom = w["box"]
    y0, y1 = w["client"]
    tall = 0.7 * (y1 - y0)
    dark = [x for x in range(left, right)
            if max([e - s for s, e in runs(p.red(x, y0, y1))] + [0]) >= tall]
    groups = []
    for x in dark:
        if groups and x == groups[-1][-1] + 1:
            groups[-1].append(x)
        else:
            groups.append([x])
    # Ticked boxes may make more at the left.
    groups = groups[-4:]
    if len(groups) != 4:
        raise Failure("%d columns of borders through the rows, expected 4 (count fields and"
                      " result boxes, left and right)" % len(groups))
    columns = [(g[0] + g[-1] + 1) / 2 for g in groups]
    line = columns[2] + 0.9 * (columns[3] - columns[2])
    borders = runs(p.red(int(line), y0, y1))
    if len(borders) != 9:
        raise Failure("%d borders down the result boxes, expected 9" % len(borders))
    # A box's top, where it meets the box above: the middle of the two borders.
    bounds = [y0 + borders[0][0]] + [y0 + (s + e) / 2 for s, e in borders[1:-1]] + \
             [y0 + borders[-1][1]]
    return dict(w, columns=columns, border=len(groups[2]), bounds=bounds)


def figures(layout):
    """What must scale: the window's size, the columns from the count
    fields' left border, the rows' bounds where two boxes meet from the
    first such, the result boxes' border."""
    left, top, right, bottom = layout["box"]
    c, b = layout["columns"], layout["bounds"]
    return {"window width": right - left, "window height": bottom - top,
            "count field width": c[1] - c[0], "result boxes' left": c[2] - c[0],
            "result boxes' right": c[3] - c[0],
            **{"row %d" % k: b[k] - b[1] for k in range(2, 8)},
            "result box border": layout["border"]}


def check_scaled(found, reference, scale, ratio, where):
    """Every figure is the reference's times scale, within what drawing at
    whole device pixels allows: a place within one CSS pixel (ratio device
    pixels; a border 1.6 pixels wide is drawn one or two wide, and where
    two meet is found from both), a border's width within a pixel, and the
    window's size within a CSS pixel a side (its frame is whole CSS pixels
    wide)."""
    bad = []
    for name, ref in reference.items():
        want = ref * scale
        slack = {"window width": 2 * ratio + 1, "window height": 2 * ratio + 1,
                 "result box border": 1}.get(name, ratio)
        if abs(found[name] - want) > slack:
            bad.append("%s %.1f, expected %.1f" % (name, found[name], want))
    if bad:
        raise Failure("%s: not the desktop layout times %.3f: %s" % (where, scale, "; ".join(bad)))


class Phone:
    def __init__(self, folder, helper, shots):
        self.folder, self.helper, self.shots = folder, helper, shots
        self.server, self.url = web.serve(folder, cache_control=CACHE_CONTROL)
        self.port = self.server.server_address[1]
        self.b = web.Browser()
        self.ratio = 1

    def finish(self):
        self.b.close()
        web.stop(self.server)

    def metrics(self, width, height, ratio, mobile=True):
        self.ratio = ratio
        self.b.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                    deviceScaleFactor=ratio, mobile=mobile,
                    screenOrientation={"type": "portraitPrimary", "angle": 0} if height > width
                    else {"type": "landscapePrimary", "angle": 90})
        self.b.send("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5)

    def load(self):
        self.b.send("Page.navigate", url=self.url + "index.html")
        self.wait_window()

    def reload(self):
        self.b.evaluate("window.unloaded = 1")
        self.b.send("Page.reload")
        web.poll("the page loaded again", lambda: None if self.b.evaluate("window.unloaded")
                 else 1, 20)
        self.wait_window()

    def wait_window(self):
        web.poll("the main window", lambda: self.b.evaluate(
            "document.querySelectorAll('.window.framed:not([hidden]) [aria-label=\"d4 results\"]')"
            ".length === 1 && document.querySelector('[aria-label=\"d4 results\"]').value === '0'"
            " ? 1 : null"), 20)

    def picture(self, save=None):
        # Two frames, so that what a resize or a tap changed is drawn.
        self.b.evaluate("new Promise(function (r) { requestAnimationFrame(function () {"
                        " requestAnimationFrame(r); }); })", True)
        png = base64.b64decode(self.b.send("Page.captureScreenshot", format="png")["data"])
        if save:
            with open(os.path.join(self.shots, save), "wb") as f:
                f.write(png)
        return Picture(png)

    def results(self):
        return self.b.evaluate("ROWS.map(function (r) { return document.querySelector("
                               "'.window.framed [aria-label=\"' + r + ' results\"]').value; })"
                               .replace("ROWS", json.dumps(web.ROWS)))

    # Touch, in the picture's pixels.
    def touch(self, kind, points):
        self.b.send("Input.dispatchTouchEvent", type=kind,
                    touchPoints=[{"x": x / self.ratio, "y": y / self.ratio} for x, y in points])

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.touch("touchEnd", [])

    def type(self, text):
        # What a phone's keyboard sends.
        self.b.send("Input.insertText", text=text)

    def wait_results(self, want):
        try:
            return web.poll("the results", lambda: self.results() if self.results() == want
                            else None, 5)
        except Failure:
            raise Failure("result fields %s, expected %s" % (self.results(), want))


class Places(e2e.Layout):
    """Where the controls are in the picture, by the layout formulas of the
    other targets: the client origin from the picture's layout, H and M
    from the desktop's, every figure times the scale."""

    def __init__(self, layout, reference, scale):
        self.scale = scale
        c = reference["columns"]
        self.H = round(reference["bounds"][1] - reference["bounds"][0])
        self.M = round(c[1] - c[0]) + 1
        self.A = round((c[3] - c[2] + 1) / 37)
        # The count fields' left border is at x = 20 of the client area;
        # where the first two rows meet is found more surely than the top.
        self.ox = layout["columns"][0] - 20.5 * scale
        self.oy = layout["bounds"][1] - self.H * scale


def do_steps(ph, places, steps, expected):
    """The scenario steps, by taps; checks each ("results",)."""
    for step in steps:
        if step[0] == "check":
            ph.tap(*places.checkbox(step[1]))
        elif step[0] == "set":
            # The fields are empty: the page is loaded afresh for each.
            ph.tap(*places.field(step[1]))
            ph.type(step[2])
        elif step[0] == "roll":
            ph.tap(*places.button("Roll"))
        elif step[0] == "results":
            ph.wait_results(next(expected))


def desktop(ph):
    """The layout in the picture of the page on a desktop, at pixel ratio 1."""
    if not hasattr(ph, "reference"):
        ph.metrics(*DESKTOP, 1, mobile=False)
        ph.load()
        ph.reference = find_layout(ph.picture())
    return ph.reference


def on_phone(ph, width, height, ratio):
    """The page loaded afresh on a phone; where its controls are."""
    ref = figures(desktop(ph))
    ph.metrics(width, height, ratio)
    ph.load()
    scale = ratio * min(1, width / ref["window width"], height / ref["window height"])
    return Places(find_layout(ph.picture()), ph.reference, scale)


def test_fit(ph):
    """The window fitted at every viewport, scale and orientation, and used
    by taps there."""
    reference = desktop(ph)
    ref = figures(reference)
    width, height = ref["window width"], ref["window height"]
    expected = e2e.expected_texts(ph.helper, ROLL_STEPS + ROLL_STEPS[-2:])
    for vw, vh in VIEWPORTS:
        for ratio in SCALES:
            ph.metrics(vw, vh, ratio)
            ph.load()
            texts = iter(expected)
            for turn, (w, h) in enumerate([(vw, vh), (vh, vw)]):
                if turn:
                    # The phone turned: the same page, fitted again.
                    ph.metrics(w, h, ratio)
                where = "%dx%d at %d" % (w, h, ratio)
                scale = ratio * min(1, w / width, h / height)
                shot = {(360, 640, 2): "phone-portrait.png",
                        (640, 360, 2): "phone-landscape.png"}.get((w, h, ratio))
                try:
                    layout = find_layout(ph.picture())
                except Failure as e:
                    ph.picture("phone-failed.png")
                    raise Failure("%s: %s" % (where, e))
                check_scaled(figures(layout), ref, scale, ratio, where)
                # The labels drawn at the scale, not a picture stretched.
                store = ph.b.evaluate("(function () { var c = document.querySelector("
                                      "'.window.framed .client canvas'); return [c.width,"
                                      " parseFloat(c.style.width)]; })()")
                if store[0] != round(store[1] * scale):
                    raise Failure("%s: a canvas of %d pixels for %g, expected %d"
                                  % (where, store[0], store[1], round(store[1] * scale)))
                places = Places(layout, reference, scale)
                do_steps(ph, places, ROLL_STEPS[-2:] if turn else ROLL_STEPS, texts)
                if shot:
                    # Once the pressed look of the tapped button is gone.
                    time.sleep(1)
                    ph.picture(shot)
            print("PASS fit %dx%d at %d, turned" % (vw, vh, ratio))
            sys.stdout.flush()


# Records the events of a touch, by whether the page's default was kept.
EVENTS = """window.seen = [];
['touchend', 'click', 'contextmenu'].forEach(function (t) {
  window.addEventListener(t, function (e) {
    seen.push([t, e.target.textContent || e.target.getAttribute('aria-label') || e.target.tagName,
               e.timeStamp, e.defaultPrevented]);
  });
});"""


def test_touch(ph):
    """Taps on every kind of control, a touch moved off Roll, a double tap,
    the boxes, a long press's menu, the keyboard the fields ask for."""
    places = on_phone(ph, 360, 640, 3)
    ph.b.evaluate(EVENTS)
    steps = e2e.ALL_ROWS + [("roll",), ("results", None)]
    expected = iter(e2e.expected_texts(ph.helper, steps + [("roll",), ("results", None)] * 2))
    do_steps(ph, places, steps, expected)
    seen = ph.b.evaluate("seen")
    ends = [e[2] for e in seen if e[0] == "touchend"]
    clicks = [e[2] for e in seen if e[0] == "click"]
    if len(clicks) != 9 or any(c - t > 150 for t, c in zip(ends, clicks)):
        raise Failure("9 taps gave %d clicks, %s ms after the touch ended"
                      % (len(clicks), [round(c - t) for t, c in zip(ends, clicks)]))
    after_first = ph.results()

    # A touch on Roll moved down off the window before it ends.
    x, y = places.button("Roll")
    below = find_window(ph.picture())["box"][3] + 60
    ph.touch("touchStart", [(x, y)])
    for k in range(1, 9):
        ph.touch("touchMove", [(x, y + (below - y) * k / 8)])
    ph.touch("touchEnd", [])
    if e2e.poll_nothing(lambda: ph.results() != after_first, 0.7):
        raise Failure("a touch moved off Roll rolled")

    # Two taps in quick succession: two Rolls, and the page not zoomed.
    ph.tap(x, y)
    time.sleep(0.08)
    ph.tap(x, y)
    next(expected)
    ph.wait_results(next(expected))
    if ph.b.evaluate("visualViewport.scale") != 1:
        raise Failure("a double tap zoomed the page to %s" % ph.b.evaluate("visualViewport.scale"))

    # The boxes, opened and closed by taps, on the screen.
    for name in ("About", "Help"):
        ph.tap(*places.button(name))
        box_taps(ph, name)

    # A long press's menu: the page's own only in a field.
    ph.b.evaluate("seen = []")
    for where in [places.at(60, 5), places.button("Roll"), places.field(111),
                  places.result(0)]:
        x, y = where[0] / ph.ratio, where[1] / ph.ratio
        for kind, buttons in (("mousePressed", 2), ("mouseReleased", 0)):
            ph.b.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="right",
                      buttons=buttons, clickCount=1)
    menus = [e[3] for e in ph.b.evaluate("seen") if e[0] == "contextmenu"]
    if menus != [True, True, False, False]:
        raise Failure("the menu kept from the page over a label, Roll, a count field and a"
                      " result field: %s, expected [True, True, False, False]" % menus)

    modes = ph.b.evaluate("Array.from(document.querySelectorAll('.window.framed input.edit'))"
                          ".map(function (e) { return e.getAttribute('aria-label') + ':'"
                          " + e.inputMode; })")
    wrong = [m for m in modes if m.endswith(":numeric") != (" results" not in m)]
    if wrong:
        raise Failure("the number fields, and only they, ask for the numeric keyboard: %s" % wrong)

    # The phone turned where the box needs a smaller scale than the window.
    ph.metrics(568, 320, 2)
    ph.tap(*Places(find_layout(ph.picture()), ph.reference, 2).button("About"))
    box_taps(ph, "About")
    check_scaled(figures(find_layout(ph.picture())), figures(ph.reference), 2, 2,
                 "568x320 after the About box")

    # The close box, tapped: the program ends as on the desktop.
    x, y = web.centre(ph.b, ".window.framed .close")
    ph.tap(x * ph.ratio, y * ph.ratio)
    code = web.exit_code(ph.b)
    if code != 0:
        raise Failure("exit code %d after a tap on the close box" % code)


def box_taps(ph, name):
    """The box just tapped open: inside the screen, closed by a tap on OK."""
    box = web.poll("the %s box" % name, lambda: ph.b.evaluate(
        "(function () { var b = document.querySelector('#desk > .window:not(.framed):not([hidden])');"
        " if (!b) return null; var r = b.getBoundingClientRect(),"
        " k = b.querySelector('button').getBoundingClientRect();"
        " return [r.left, r.top, r.right, r.bottom, k.x + k.width / 2, k.y + k.height / 2,"
        " innerWidth, innerHeight]; })()"), 5)
    left, top, right, bottom, okx, oky, width, height = box
    if left < -0.5 or top < -0.5 or right > width + 0.5 or bottom > height + 0.5:
        raise Failure("the %s box at %s, not inside the %dx%d screen"
                      % (name, [round(v) for v in box[:4]], width, height))
    ph.picture("phone-%s.png" % name.lower())
    ph.tap(okx * ph.ratio, oky * ph.ratio)
    web.poll("the %s box to close" % name, lambda: ph.b.evaluate(
        "document.querySelector('#desk > .window:not(.framed):not([hidden])') ? null : 1"), 5)


def worker_files(folder):
    """The version and the files the worker of the page in folder keeps."""
    with open(os.path.join(folder, "sw.js")) as f:
        text = f.read()
    version = re.search(r"'vaskerel-([0-9a-f]+)'", text)
    files = re.search(r"FILES = \[([^]]*)\]", text)
    if not version or not files:
        raise Failure("no cache version and list of files in sw.js")
    return version[1], re.findall(r"'([^']*)'", files[1])


def cached(ph):
    """The page's caches, by name, with the paths each holds."""
    return ph.b.evaluate("""caches.keys().then(function (names) {
        return Promise.all(names.map(function (n) { return caches.open(n).then(function (c) {
          return c.keys(); }).then(function (k) { return [n, k.map(function (r) {
            return new URL(r.url).pathname.slice(1) || './'; })]; }); })); })""", True)


def wait_controlled(ph, version):
    """Waits for the worker of version to control the page, its cache
    holding every file of the page and no other build's cache left."""
    files = worker_files(ph.folder)[1]

    def ready():
        if not ph.b.evaluate("!!navigator.serviceWorker.controller"):
            return None
        caches = cached(ph)
        if len(caches) == 1 and caches[0][0].startswith("vaskerel-%s " % version) and \
                sorted(caches[0][1]) == sorted(files):
            return caches
        return None
    try:
        return web.poll("the worker of %s in control" % version, ready, 10)
    except Failure:
        raise Failure("the worker of %s not in control with the page's %d files: caches %s"
                      % (version, len(files), cached(ph)))


def test_offline(ph):
    """Installable: the manifest as the browser reads it. Offline: the page
    started and used with the network off and its server gone, then a new
    build taken up on the next visit."""
    places = on_phone(ph, 360, 640, 3)
    # The browser reads the manifest once the page has loaded.
    m = web.poll("the manifest read", lambda: (lambda m: m if m.get("data") or m.get("errors")
                                               else None)(ph.b.send("Page.getAppManifest")), 10)
    if m.get("errors") or "manifest" not in m:
        raise Failure("the manifest: %s" % (m.get("errors") or "none found"))
    manifest = m["manifest"]
    caption = ph.b.evaluate("getComputedStyle(document.querySelector('.caption')).backgroundColor")
    colour = lambda c: re.findall(r"\d+", c)[:3]  # noqa: E731
    # The browser's reading leaves a short name out: the file has it.
    got = (manifest.get("name"), json.loads(m["data"]).get("short_name"), manifest.get("display"),
           colour(manifest.get("themeColor", "")))
    if got != ("Vaskerel", "Vaskerel", "kStandalone", colour(caption)):
        raise Failure("manifest name, short name, display, theme %s; the caption's colour %s"
                      % (got, caption))
    icons = manifest.get("icons", [])
    for icon in icons:
        size = ph.b.evaluate("new Promise(function (done) { var i = new Image();"
                             " i.onload = function () { done(i.naturalWidth + 'x' + i.naturalHeight); };"
                             " i.onerror = function () { done('missing'); }; i.src = %s; })"
                             % json.dumps(icon["url"]), True)
        if size != icon.get("sizes"):
            raise Failure("icon %s is %s, the manifest says %s" % (icon["url"], size, icon.get("sizes")))
    if not any(int(i.get("sizes", "0x0").split("x")[0]) >= 192 for i in icons):
        raise Failure("no icon of 192 pixels or more: %s" % icons)
    errors = ph.b.send("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        raise Failure("not installable: %s" % errors)

    version = worker_files(ph.folder)[0]
    wait_controlled(ph, version)
    ph.b.send("Network.enable")
    ph.b.send("Network.emulateNetworkConditions", offline=True, latency=0,
              downloadThroughput=-1, uploadThroughput=-1)
    web.stop(ph.server)
    try:
        ph.reload()
        answer = ph.b.evaluate("fetch('sw.js?' + Date.now()).then(function (r) { return r.status; },"
                               " function () { return null; })", True)
        if answer:
            raise Failure("offline, yet the page's server answered with %s" % answer)
        steps = e2e.ALL_ROWS + [("set", e2e.IDC_SIDES_CUSTOM, "6"), ("roll",), ("results", None)]
        do_steps(ph, places, steps, iter(e2e.expected_texts(ph.helper, steps)))
        print("PASS offline: started and rolled with no network")
    finally:
        ph.b.send("Network.emulateNetworkConditions", offline=False, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)
        ph.server, ph.url = web.serve(ph.folder, ph.port, CACHE_CONTROL)

    # A new build: one file changed, and the worker made again as the build
    # makes it.
    page = os.path.join(ph.folder, "index.html")
    with open(page) as f:
        text = f.read()
    with open(page, "w") as f:
        f.write(text.replace("<head>", '<head>\n<meta name="vaskerel-build" content="new">', 1))
    files = [f for f in worker_files(ph.folder)[1] if f != "./"]
    subprocess.run(["cmake", "-DPAGE=" + ph.folder, "-DFILES=" + ";".join(files),
                    "-DTEMPLATE=" + os.path.join(SOURCE, "platform", "web", "sw.js"),
                    "-P", os.path.join(SOURCE, "platform", "web", "worker.cmake")],
                   check=True, timeout=60)
    new = worker_files(ph.folder)[0]
    if new == version:
        raise Failure("a changed file left the worker's version at %s" % version)
    ph.load()
    wait_controlled(ph, new)
    ph.load()
    if not ph.b.evaluate("!!document.querySelector('meta[name=vaskerel-build]')"):
        raise Failure("the page after the new build's worker took over is the old build's")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("page")
    ap.add_argument("helper")
    ap.add_argument("shots")
    ap.add_argument("--only", choices=["fit", "touch", "offline"])
    args = ap.parse_args()
    if not web.chromium():
        print("Chromium not installed (tools/install-deps.sh installs it)")
        return 1
    os.makedirs(args.shots, exist_ok=True)
    began = time.monotonic()
    copy = tempfile.mkdtemp(prefix="vaskerel-phone-")
    failed = 0
    try:
        folder = os.path.join(copy, "page")
        shutil.copytree(args.page, folder)
        ph = Phone(folder, args.helper, args.shots)
        try:
            for name, test in [("fit", test_fit), ("touch", test_touch), ("offline", test_offline)]:
                if args.only and args.only != name:
                    continue
                t0 = time.monotonic()
                try:
                    test(ph)
                    print("PASS %s %.1f s" % (name, time.monotonic() - t0))
                except (Failure, subprocess.TimeoutExpired) as e:
                    failed += 1
                    print("FAIL %s: %s" % (name, e))
                except Exception:
                    failed += 1
                    print("FAIL %s:" % name)
                    traceback.print_exc(file=sys.stdout)
                sys.stdout.flush()
        finally:
            ph.finish()
    finally:
        shutil.rmtree(copy, ignore_errors=True)
    print("phone: %d failed, %.0f s" % (failed, time.monotonic() - began))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
