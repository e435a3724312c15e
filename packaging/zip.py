#!/usr/bin/env python3
"""Writes a zip whose bytes come from the files' names and contents alone.

    zip.py OUT.zip FOLDER TOP NAME...

Stores each FOLDER/NAME as TOP/NAME (as NAME when TOP is "."), in the
order of the names, every entry with the time SOURCE_DATE_EPOCH, mode 0644
and no owner, deflated at level 9. Neither the time of the build, nor the
files' owners, modes and times on disk, nor the folder's order reach the
zip: the same files give the same bytes on any machine and at any time.
"""
import os
import struct
import sys
import time
import zipfile

DOS_EPOCH = 315532800  # 1980-01-01, the earliest time a zip entry can carry


def write_zip(out, folder, top, names, epoch):
    # The DOS time is a date without a zone: it is written in UTC, and the
    # extended timestamp beside it says the same time as seconds in UTC,
    # which unzip prefers.
    when = time.gmtime(max(epoch, DOS_EPOCH))[:6]
    stamp = struct.pack("<HHBL", 0x5455, 5, 1, epoch & 0xFFFFFFFF)
    part = out + ".part"
    with zipfile.ZipFile(part, "w") as z:
        for name in names:
            info = zipfile.ZipInfo(name if top == "." else f"{top}/{name}", when)
            info.create_system = 3  # Unix, so that the mode below counts
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            info.extra = stamp
            with open(os.path.join(folder, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(part, out)


def main(argv):
    if len(argv) < 5:
        sys.exit("usage: zip.py OUT.zip FOLDER TOP NAME...")
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not epoch.isdigit():
        sys.exit("zip.py: SOURCE_DATE_EPOCH must be set to seconds since 1970")
    write_zip(argv[1], argv[2], argv[3], argv[4:], int(epoch))


if __name__ == "__main__":
    main(sys.argv)
