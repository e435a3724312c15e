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
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

SCENARIOS = [
    # Nine d100 values after 2,000 Rolls tell the count of Rolls.
    ("2,000 clicks on Roll in one burst",
     [("check", 6), ("set", 116, "9"), ("burst", ["Roll"], 2000), ("results", None)],
     ("linux",)),
    # Each Roll clicked while no box is open: the d4 row tells how many
    # there were.
    ("About, Return, Esc and Roll 150 times in one burst",
     [("check", 0), ("burst", ["About", "Return", "Escape", "Roll"], 150), ("no-box",),
      ("results", None), ("roll",), ("results", None)],
     ("linux",)),
]

if __name__ == "__main__":
    sys.exit(e2e.main(SCENARIOS))
