#!/usr/bin/python3
"""make bench, the page: its files' sizes, its first paint against a bare
page with one canvas of the window's size, and a Roll, in headless
Chromium. Usage: bench/web.py PAGE_DIR [PAIRS] [ROLLS]

The first paint ends where the browser's own trace puts the page's first
contentful paint: the frame in which the window reached the screen, after
its 30 inputs were laid out and painted. The bare page is measured the same
way, in pairs with the page whose order alternates, after both have been
loaded to warm the caches; each pair gives a ratio. A script run before the
page's own checks that the whole window is drawn before any frame is
painted, so that the first contentful paint is the whole window's.

A Roll with all eight rows ticked, each at count 9, and the custom die at
20 sides is timed from the click (the time of the button's release, as the
trace gives the click event's) to the last result field written, and to the
frame that shows the new values: the first frame the renderer commits after
that write, at the time the trace says it was presented.

Nothing is built into the page for this: the probe below watches it from
the outside, and the trace is the browser's.
"""

import gzip
import os
import random
import re
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import web  # noqa: E402


def page_files():
    """The page's files, as packaging/zip-files.cmake lists them."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging",
                           "zip-files.cmake")) as f:
        return re.search(r"set\(VASKEREL_PAGE_FILES([^)]*)\)", f.read())[1].split()


PAGE_FILES = page_files()

# Marks in the page's timeline, which the trace carries: the first drawing
# on a canvas, the whole window drawn (labels and the eight result fields),
# the click and each result field written.
PROBE = r"""
(function () {
  var labels = 0, fields = {}, text = CanvasRenderingContext2D.prototype.fillText;
  window.benchWrites = 0;
  CanvasRenderingContext2D.prototype.fillText = function () {
    if (!labels++)
      performance.mark('bench-first-draw');
    return text.apply(this, arguments);
  };
  var value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    get: value.get,
    set: function (v) {
      value.set.call(this, v);
      var name = this.getAttribute('aria-label') || '';
      if (!/ results$/.test(name))
        return;
      fields[name] = 1;
      window.benchWrites++;
      performance.mark('bench-write');
      if (!window.benchComplete && labels >= 8 && Object.keys(fields).length >= 8) {
        window.benchComplete = performance.now();
        performance.mark('bench-complete');
      }
    }
  });
  document.addEventListener('click', function (e) { window.benchClick = e.timeStamp; }, true);
})();
"""

BARE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0"><canvas id="c" width="%d" height="%d"></canvas>
<script>
var c = document.getElementById('c').getContext('2d');
c.fillStyle = '#fff';
c.fillRect(0, 0, %d, %d);
c.fillStyle = '#000';
c.font = '13px sans-serif';
c.fillText('d4:', 40, 12);
window.benchComplete = performance.now();
performance.mark('bench-complete');
</script></body></html>
"""

# What the trace must hold: navigations and the first contentful paint,
# the page's marks, paints, the renderer's commits with their frame
# numbers, and when each frame was presented.
CATEGORIES = ["loading", "blink.user_timing", "devtools.timeline",
              "disabled-by-default-devtools.timeline"]


class Trace:
    def __init__(self, events):
        self.events = events

    def named(self, name):
        return sorted((e for e in self.events if e.get("name") == name), key=lambda e: e["ts"])

    def first_paint(self, url):
        """Milliseconds from the navigation to url to its first contentful
        paint, and whether the window was whole in its first painted frame."""
        starts = [e for e in self.named("navigationStart")
                  if e["args"].get("data", {}).get("documentLoaderURL") == url]
        if not starts:
            return None, False
        navigation = starts[-1]["args"]["data"]["navigationId"]
        paints = [e for e in self.named("firstContentfulPaint")
                  if e["args"].get("data", {}).get("navigationId") == navigation]
        if not paints:
            return None, False
        whole = True
        first, complete = self.named("bench-first-draw"), self.named("bench-complete")
        if first and complete:
            pid = complete[0]["pid"]
            whole = not any(e["pid"] == pid and first[0]["ts"] <= e["ts"] <= complete[0]["ts"]
                            for e in self.named("Paint"))
        return (paints[0]["ts"] - starts[-1]["ts"]) / 1000, whole

    def presented_after(self, mark):
        """When the first frame the renderer committed after the mark event
        was presented, in trace microseconds."""
        commits = [e for e in self.named("Commit")
                   if e.get("ph") == "X" and e["pid"] == mark["pid"] and e["ts"] >= mark["ts"]
                   and "frameSeqId" in e.get("args", {})]
        if not commits:
            return None
        frame = commits[0]["args"]["frameSeqId"]
        for e in self.named("AnimationFrame::Presentation"):
            if e["pid"] == mark["pid"] and \
                    e["args"].get("begin_frame_id", {}).get("sequence_number") == frame:
                return e["ts"]
        return None


def traced(b, action):
    """The browser's trace of what happens during action()."""
    b.events.clear()
    b.send("Tracing.start", traceConfig={"includedCategories": CATEGORIES},
           transferMode="ReportEvents")
    action()
    b.send("Tracing.end")
    deadline = time.monotonic() + 30
    while not any(m.get("method") == "Tracing.tracingComplete" for m in b.events):
        if time.monotonic() > deadline:
            raise web.Failure("the trace did not end")
        b.events.append(b.read_message(30))
    events = []
    for m in b.events:
        if m.get("method") == "Tracing.dataCollected":
            events += m["params"]["value"]
    b.events.clear()
    return Trace(events)


def navigate(b, url):
    # A user's navigation comes at any point of the screen's refresh, and
    # so must these: a pause of a random part of a 60 Hz frame first.
    time.sleep(random.random() / 60)
    b.send("Page.navigate", url=url)
    web.poll("the first paint of " + url, lambda: b.evaluate(
        "window.benchComplete && performance.getEntriesByName('first-contentful-paint').length"
        " ? 1 : null"), 20)


def first_paint(b, url):
    ms, whole = traced(b, lambda: navigate(b, url)).first_paint(url)
    if ms is None:
        raise web.Failure("no first contentful paint of %s in the trace" % url)
    return ms, whole


def spread_row(what, values, unit=""):
    print("| %s | %.2f%s | %.2f%s | %.2f%s |" % (what, min(values), unit, statistics.median(values),
                                               unit, max(values), unit))


def main():
    folder = sys.argv[1]
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 101
    rolls = int(sys.argv[3]) if len(sys.argv) > 3 else 101
    if not all(os.path.exists(os.path.join(folder, f)) for f in PAGE_FILES):
        print("the page is not built in %s (make web)" % folder)
        return 1

    print("## The page (headless Chromium)")
    print("| file | bytes | gzipped |\n|---|---|---|")
    total = zipped = 0
    for f in PAGE_FILES:
        data = open(os.path.join(folder, f), "rb").read()
        z = len(gzip.compress(data, 9))
        total += len(data)
        zipped += z
        print("| %s | %d | %d |" % (f, len(data), z))
    print("| all | %d (%.1f KiB) | %d (%.1f KiB) |" % (total, total / 1024, zipped, zipped / 1024))

    server, url = web.serve(folder)
    bare_dir = tempfile.mkdtemp(prefix="vaskerel-bare-")
    bare_server, bare_url = web.serve(bare_dir)
    b = web.Browser()
    try:
        b.send("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
        page, bare = url + "index.html", bare_url + "index.html"
        navigate(b, page)
        w, h = web.client_size(b)
        with open(os.path.join(bare_dir, "index.html"), "w") as f:
            f.write(BARE % (w, h, w, h))
        for _ in range(2):
            first_paint(b, page)
            first_paint(b, bare)
        ours, theirs, broken = [], [], 0
        for k in range(pairs):
            for which in ((page, bare) if k % 2 == 0 else (bare, page)):
                ms, whole = first_paint(b, which)
                (ours if which == page else theirs).append(ms)
                broken += not whole
        print()
        print("| navigation to first contentful paint, %d pairs in alternating order"
              " | min | median | max |\n|---|---|---|---|" % pairs)
        spread_row("the page", ours, " ms")
        spread_row("a bare page, one %dx%d canvas" % (w, h), theirs, " ms")
        spread_row("the page / the bare page, per pair", [a / b for a, b in zip(ours, theirs)])
        if broken:
            print("\nIn %d of the page's loads a frame was painted before the window was whole:"
                  " its first contentful paint is not the whole window's." % broken)

        # A Roll as the Linux program's is timed: all eight rows ticked,
        # each at count 9, the custom die at 20 sides.
        navigate(b, page)
        x = web.Input(b)

        def at(label):
            return web.centre(b, '[aria-label="%s"]' % label)
        for row in web.ROWS:
            x.click(*at(row))
            x.click(*at(row + " count"))
            x.type("9")
        x.click(*at("custom die sides"))
        x.type("20")
        roll = b.evaluate("(function () { var r = Array.from(document.querySelectorAll('button'))"
                          ".filter(function (e) { return e.textContent == 'Roll'; })[0]"
                          ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        def click_all():
            for _ in range(rolls):
                b.evaluate("benchWrites = 0; benchClick = null")
                x.click(*roll)
                web.poll("the result fields", lambda: b.evaluate(
                    "benchClick !== null && benchWrites >= 8 ? 1 : null"), 10)
                # For the frame to be presented, and then a pause of a
                # random part of a 60 Hz frame, as before a navigation.
                time.sleep(0.04 + random.random() / 60)
        trace = traced(b, click_all)
        clicks = [e for e in trace.named("EventTiming")
                  if e.get("ph") == "b" and e["args"].get("data", {}).get("type") == "click"]
        writes = trace.named("bench-write")
        written, shown = [], []
        for k, c in enumerate(clicks):
            until = clicks[k + 1]["ts"] if k + 1 < len(clicks) else float("inf")
            mine = [w for w in writes if c["ts"] <= w["ts"] < until]
            if not mine:
                continue
            written.append((mine[-1]["ts"] - c["ts"]) / 1000)
            presented = trace.presented_after(mine[-1])
            if presented is not None:
                shown.append((presented - c["ts"]) / 1000)
        if len(written) < rolls:
            raise web.Failure("the trace holds %d of the %d clicks and their writes"
                              % (len(written), rolls))
        print()
        print("| a Roll, %d clicks, all rows at count 9 | min | median | max |\n|---|---|---|---|"
              % rolls)
        spread_row("click to the last result field written", written, " ms")
        if shown:
            spread_row("click to the frame that shows the new values", shown, " ms")
        if len(shown) < rolls:
            print("\nThe trace showed no presented frame after %d of the clicks." % (rolls - len(shown)))
    finally:
        b.close()
        web.stop(server)
        web.stop(bare_server)
    return 0


if __name__ == "__main__":
    sys.exit(main())
