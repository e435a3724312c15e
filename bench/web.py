#!/usr/bin/python3
"""make bench, the page: its files' sizes, the time from navigation to the
end of its first paint against a bare page with one canvas of the same
size, and a Roll from the click to the rewritten result fields, in headless
Chromium. Usage: bench/web.py PAGE_DIR [RUNS] [ROLLS]

Nothing is built into the page for this: a script run before the page's
own records, from the outside, when the labels are drawn and the result
fields are written; the first animation frame that has both is the end of
the first paint. The bare page is timed the same way.
"""

import gzip
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import web  # noqa: E402

PAGE_FILES = ["index.html", "vaskerel.js", "vaskerel.wasm", "vaskerel.ico"]

# Watches drawing and field writes; window.benchDone is the time of the
# first frame that shows the whole window (for the bare page: its canvas).
PROBE = r"""
(function () {
  var labels = 0, fields = {}, text = CanvasRenderingContext2D.prototype.fillText;
  window.benchWrites = [];
  CanvasRenderingContext2D.prototype.fillText = function () {
    labels++;
    return text.apply(this, arguments);
  };
  var value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    get: value.get,
    set: function (v) {
      value.set.call(this, v);
      var name = this.getAttribute('aria-label') || '';
      if (/ results$/.test(name)) {
        fields[name] = 1;
        benchWrites.push(performance.now());
      }
    }
  });
  document.addEventListener('click', function (e) { window.benchClick = e.timeStamp; }, true);
  function frame() {
    var whole = window.benchBare ? labels >= 1 : labels >= 8 && Object.keys(fields).length >= 8;
    if (whole)
      window.benchDone = performance.now();
    else
      requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
})();
"""

BARE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0"><canvas id="c" width="%d" height="%d"></canvas>
<script>
window.benchBare = 1;
var c = document.getElementById('c').getContext('2d');
c.fillStyle = '#fff';
c.fillRect(0, 0, %d, %d);
c.fillStyle = '#000';
c.font = '13px sans-serif';
c.fillText('d4:', 40, 12);
</script></body></html>
"""


def first_paint(b, url):
    b.send("Page.navigate", url=url)
    return web.poll("the first paint", lambda: b.evaluate("window.benchDone"), 20)


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    rolls = int(sys.argv[3]) if len(sys.argv) > 3 else 50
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
        page = url + "index.html"
        first_paint(b, page)
        w, h = b.evaluate("(function () { var c = document.querySelector('.window.framed .client canvas');"
                          " return [c.clientWidth, c.clientHeight]; })()")
        with open(os.path.join(bare_dir, "index.html"), "w") as f:
            f.write(BARE % (w, h, w, h))
        # Alternately, so that both see the same machine.
        ours, bare = [], []
        for _ in range(runs):
            ours.append(first_paint(b, page))
            bare.append(first_paint(b, bare_url + "index.html"))
        mo, mb = statistics.median(ours), statistics.median(bare)
        print()
        print("| navigation to the end of the first paint, median of %d | ms |\n|---|---|" % runs)
        print("| the page | %.1f |\n| a bare page, one %dx%d canvas | %.1f |\n| ratio | %.2f |"
              % (mo, w, h, mb, mo / mb))

        # A Roll with every row checked: the click to the last result field
        # written.
        first_paint(b, page)
        x = web.Input(b)
        for label in ["d4", "d6", "d8", "d10", "d12", "d20", "d100", "custom die"]:
            x.click(*b.evaluate("(function () { var r = document.querySelector('[aria-label=\"%s\"]')"
                                ".getBoundingClientRect(); return [r.x + 7, r.y + 7]; })()" % label))
        roll = b.evaluate("(function () { var r = Array.from(document.querySelectorAll('button'))"
                          ".filter(function (e) { return e.textContent == 'Roll'; })[0]"
                          ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        times = []
        for _ in range(rolls):
            b.evaluate("benchWrites = []; benchClick = null")
            x.click(*roll)
            time.sleep(0.05)
            t = b.evaluate("benchClick !== null && benchWrites.length ?"
                           " benchWrites[benchWrites.length - 1] - benchClick : null")
            if t is not None:
                times.append(t)
        print()
        print("| a Roll, click to the rewritten result fields | ms |\n|---|---|")
        print("| median of %d | %.2f |" % (len(times), statistics.median(times)))
    finally:
        b.close()
        server.shutdown()
        bare_server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
