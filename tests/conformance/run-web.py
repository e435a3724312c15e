#!/usr/bin/python3
"""Runs the conformance tables built against the browser backend
(conformance_web.js and .wasm) in headless Chromium, in a page of their own
with the browser backend's desk; prints what they print and ends with their
exit code. The tables' real input comes here through a binding of the page
and goes back as the browser's own input events (Input.dispatchMouseEvent
and Input.dispatchKeyEvent), as a user's would.
Usage: run-web.py FOLDER_OF_CONFORMANCE_WEB_JS"""

import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import web  # noqa: E402

# The page's own style (platform/web/index.html), so that the windows and
# controls stand where they stand in the program's page.
INDEX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "web",
                     "index.html")

PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>conformance</title>
%(style)s
</head><body><div id="desk"></div><script src="conformance_web.js"></script>
<script>
var out = [], sent = 0, done = 0, waiting = [];
// The input the tables ask for, and the promise that it has been given.
window.conformanceSend = function (action) { sent++; conformanceInput(action); };
window.conformanceSent = function () {
  return new Promise(function (resolve) { if (done === sent) resolve(); else waiting.push(resolve); });
};
window.conformanceDone = function () {
  done++;
  if (done === sent) { waiting.forEach(function (r) { r(); }); waiting = []; }
};
Vaskerel({ print: function (s) { out.push(s); }, printErr: function (s) { out.push(s); },
           onEnded: function (code) { window.exitCode = code; conformanceInput('{"ended":1}'); } });
</script></body></html>
"""

# Keys by virtual-key code: the DOM key, its code, and the text it types.
KEYS = {9: ("Tab", "Tab", ""), 13: ("Enter", "Enter", "\r"), 27: ("Escape", "Escape", ""),
        32: (" ", "Space", " "), 8: ("Backspace", "Backspace", ""), 16: ("Shift", "ShiftLeft", ""),
        17: ("Control", "ControlLeft", ""), 18: ("Alt", "AltLeft", ""),
        37: ("ArrowLeft", "ArrowLeft", ""), 38: ("ArrowUp", "ArrowUp", ""),
        39: ("ArrowRight", "ArrowRight", ""), 40: ("ArrowDown", "ArrowDown", ""),
        36: ("Home", "Home", ""), 35: ("End", "End", ""), 46: ("Delete", "Delete", "")}
MODIFIER_BITS = {16: 8, 17: 2, 18: 1}


class Driver:
    """The pointer and the keyboard of the page, as the tables move them."""

    def __init__(self, browser):
        self.b = browser
        self.x = self.y = 0
        self.buttons = 0
        self.modifiers = 0
        self.last_press = (0, None)

    def act(self, action):
        if "move" in action:
            self.x, self.y = action["move"]
            self.mouse("mouseMoved", "left" if self.buttons else "none", 0)
        elif "button" in action:
            down = action["button"] == 1
            # A second press soon at the same place is a double click.
            count = 1
            if down:
                now = time.monotonic()
                if self.last_press[1] == (self.x, self.y) and now - self.last_press[0] < 0.5:
                    count = 2
                self.last_press = (now, (self.x, self.y))
            self.buttons = 1 if down else 0
            self.mouse("mousePressed" if down else "mouseReleased", "left", count)
        else:
            self.key(action["key"], action["down"])

    def mouse(self, kind, button, count):
        self.b.send("Input.dispatchMouseEvent", type=kind, x=self.x, y=self.y, button=button,
                    buttons=self.buttons, clickCount=count, modifiers=self.modifiers)

    def key(self, vk, down):
        if vk in KEYS:
            key, code, text = KEYS[vk]
        elif 0x41 <= vk <= 0x5A or 0x30 <= vk <= 0x39:
            key = chr(vk).lower()
            code, text = ("Key" if vk >= 0x41 else "Digit") + chr(vk), key
        else:
            raise web.Failure("no key for virtual key 0x%x" % vk)
        if self.modifiers & 3:
            text = ""
        event = dict(key=key, code=code, windowsVirtualKeyCode=vk, modifiers=self.modifiers)
        if down:
            event["type"] = "keyDown" if text else "rawKeyDown"
            if text:
                event.update(text=text, unmodifiedText=text)
        else:
            event["type"] = "keyUp"
        self.b.send("Input.dispatchKeyEvent", **event)
        if vk in MODIFIER_BITS:
            bit = MODIFIER_BITS[vk]
            self.modifiers = self.modifiers | bit if down else self.modifiers & ~bit


def run(b, url):
    b.send("Runtime.addBinding", name="conformanceInput")
    b.send("Page.navigate", url=url + "index.html")
    driver = Driver(b)
    end = time.monotonic() + 90
    while time.monotonic() < end:
        message = b.events.pop(0) if b.events else b.read_message(end - time.monotonic())
        if message.get("method") != "Runtime.bindingCalled":
            continue
        action = json.loads(message["params"]["payload"])
        if "ended" in action:
            print("\n".join(b.evaluate("out")))
            return b.evaluate("window.exitCode")
        driver.act(action)
        b.evaluate("conformanceDone()")
    print("\n".join(b.evaluate("out")))
    raise web.Failure("the tables did not end within 90 s")


def main():
    folder = tempfile.mkdtemp(prefix="vaskerel-conformance-")
    try:
        for name in ("conformance_web.js", "conformance_web.wasm"):
            shutil.copy(os.path.join(sys.argv[1], name), folder)
        with open(INDEX) as f:
            index = f.read()
        style = index[index.index("<style>"):index.index("</style>") + len("</style>")]
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(PAGE.replace("%(style)s", style))
        server, url = web.serve(folder)
        b = web.Browser()
        try:
            code = run(b, url)
        finally:
            b.close()
            server.shutdown()
            server.server_close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
