#!/usr/bin/python3
"""Runs the conformance tables built against the browser backend
(conformance_web.js and .wasm) in headless Chromium, in a page of their own
with the browser backend's desk; prints what they print and ends with their
exit code. Usage: run-web.py FOLDER_OF_CONFORMANCE_WEB_JS"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import web  # noqa: E402

PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>conformance</title>
<style>#desk { position: fixed; inset: 0; } .window { position: absolute; }
.client { position: relative; } .client > * { position: absolute; box-sizing: border-box; margin: 0; }</style>
</head><body><div id="desk"></div><script src="conformance_web.js"></script>
<script>
var out = [];
Vaskerel({ print: function (s) { out.push(s); }, printErr: function (s) { out.push(s); },
           onEnded: function (code) { window.exitCode = code; } });
</script></body></html>
"""


def main():
    folder = tempfile.mkdtemp(prefix="vaskerel-conformance-")
    try:
        for name in ("conformance_web.js", "conformance_web.wasm"):
            shutil.copy(os.path.join(sys.argv[1], name), folder)
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(PAGE)
        server, url = web.serve(folder)
        b = web.Browser()
        try:
            b.send("Page.navigate", url=url + "index.html")
            code = web.poll("the tables", lambda: b.evaluate(
                "window.exitCode === undefined ? null : window.exitCode"), 60)
            print("\n".join(b.evaluate("out")))
        finally:
            b.close()
            server.shutdown()
            server.server_close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
