#!/usr/bin/python3
"""The Linux program as an adversarial user meets it, end to end, in the
step language of tests/e2e/e2e.py and on its X server without a window
manager: pastes of 1 MiB and more, a clipboard owner killed in the middle
of a paste, malformed UTF-8 and clipboards offered only as STRING or only as
image/png, bursts of input sent through XTest in one go, and a start with
-iconic that no window manager can honour.

  python3 tests/reliability/hostile.py --target linux --program build/ui/vaskerel \\
      --expect build/tests/e2e/e2e_expect --owner build/tests/reliability/clipboard_owner \\
      --shots build/tests/reliability/shots [--only TEXT] [--trace]
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

MiB = 1 << 20
SIDES = e2e.IDC_SIDES_CUSTOM


def png(width=2, height=2):
    """A real PNG picture, grey pixels."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    rows = b"".join(b"\0" + b"\x80" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


SCENARIOS = [
    # xclip sends texts this large in pieces (INCR). A field keeps what
    # fits its width.
    ("pastes of 1 MiB and 4 MiB",
     [("check", 0), ("check", 7),
      ("paste", SIDES, "77" + "x" * (MiB - 2)), ("field", SIDES, "77"),
      ("paste", 110, "3" + "y" * (4 * MiB)), ("field", 110, "3"),
      ("roll",), ("results", None)],
     ("linux",)),
    # The owner stops and is killed: after three pieces of 4 KiB, while
    # the program still waits for more, the paste gives nothing and the
    # field keeps its text; after five of 256 KiB the program has had what
    # a field can hold from the first. The next paste works.
    ("the clipboard's owner killed in the middle of a paste",
     [("check", 7), ("set", SIDES, "12"),
      ("paste-killed", SIDES, MiB, 4096, 3, None), ("field", SIDES, "12"), ("roll",), ("results", None),
      ("paste-killed", SIDES, 2 * MiB, 256 * 1024, 5, "55"), ("field", SIDES, "55"),
      ("roll",), ("results", None),
      ("paste", SIDES, "34"), ("field", SIDES, "34"), ("roll",), ("results", None)],
     ("linux",)),
    # Every malformed byte reads as one "?": C0 B5 C0 B7 is an overlong
    # "57", C0 80 an overlong NUL. A STRING is Latin-1; a picture is no text.
    ("malformed UTF-8, a STRING-only and an image/png-only clipboard",
     [("check", 7), ("set", SIDES, "12"),
      ("paste-as", SIDES, b"\xc0\xb5\xc0\xb7", "UTF8_STRING", "??"), ("field", SIDES, "??"),
      ("paste-as", SIDES, b"7\xc0\x80", "UTF8_STRING", "7?"), ("field", SIDES, "7?"),
      ("paste-as", SIDES, b"\xed\xa0\x80", "UTF8_STRING", "??"), ("field", SIDES, "??"),
      ("paste-as", SIDES, b"\xe97", "STRING", "\u00e97"), ("field", SIDES, "\u00e97"),
      ("paste-as", SIDES, b"8", "STRING", "8"),
      ("paste-as", SIDES, png(), "image/png", None), ("field", SIDES, "8"),
      ("roll",), ("results", None)],
     ("linux",)),
    # Nine d100 values after 2,000 Rolls tell the count of Rolls.
    ("2,000 clicks on Roll in one burst",
     [("check", 6), ("set", 116, "9"), ("burst", ["Roll"], 2000), ("results", None),
      ("shot", "after-2000-rolls")],
     ("linux",)),
    # The first About opens a box, which the loop shows only when the queue
    # is empty, as Windows does, and which takes the keyboard only then (the
    # program leaves the focus to the dialog manager): the rest of the burst
    # goes to the disabled main window and its focused About button and
    # changes nothing, no Roll rolls, and the box is left open for Esc.
    ("About, Return, Esc and Roll 150 times in one burst",
     [("check", 0), ("burst", ["About", "Return", "Escape", "Roll"], 150, 0), ("one-box", "Escape"),
      ("no-box",), ("results", None), ("roll",), ("results", None)],
     ("linux", "wine")),
    # Without a window manager X maps an iconic window as any other.
    ("-iconic with no window manager: shown, painted, and a Roll",
     [("check", 1), ("set", 111, "3"), ("roll",), ("results", None), ("shot", "iconic-no-wm")],
     ("linux",), 96, ("-iconic",)),
]

if __name__ == "__main__":
    sys.exit(e2e.main(SCENARIOS))
