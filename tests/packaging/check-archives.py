#!/usr/bin/env python3
"""Checks what the packages' archives record besides the files' contents.

    check-archives.py SOURCE_DIR PACKAGE.deb ZIP...

Every ar member of the .deb, every entry of its control and data tars and
every entry of each zip carries the time of the last commit (the one
packaging/source-date-epoch.cmake finds), root's owner or none, and a
mode of 0644, or 0755 for folders and the program; the data tar's entries
are sorted by name (the control tar's order is cpack's own, fixed), and the
gzip headers carry no time.
"""
import gzip
import io
import lzma
import os
import struct
import subprocess
import sys
import tarfile
import time
import zipfile

failures = []


def fail(message):
    failures.append(message)


def source_date_epoch(source):
    script = os.path.join(source, "packaging", "source-date-epoch.cmake")
    out = subprocess.run(["cmake", f"-DSOURCE_DIR={source}", "-P", script],
                         check=True, capture_output=True, text=True).stdout
    return int(out)


def ar_members(data):
    if data[:8] != b"!<arch>\n":
        fail("the .deb is not an ar archive")
        return
    at = 8
    while at < len(data):
        header = data[at:at + 60]
        name = header[:16].decode().strip().rstrip("/")
        mtime, uid, gid = (int(header[16:28]), int(header[28:34]), int(header[34:40]))
        mode, size = int(header[40:48], 8), int(header[48:58])
        yield name, mtime, uid, gid, mode, data[at + 60:at + 60 + size]
        at += 60 + size + (size & 1)


def unpack(name, blob):
    if name.endswith(".gz"):
        # Bytes 4 to 7 of a gzip header are a time: 0 says none.
        stamp = struct.unpack("<I", blob[4:8])[0]
        if stamp != 0:
            fail(f"{name}: the gzip header has the time {stamp}")
        return gzip.decompress(blob)
    if name.endswith(".xz"):
        return lzma.decompress(blob)
    if name.endswith(".tar"):
        return blob
    fail(f"{name}: unknown compression")
    return None


def check_tar(name, blob, epoch):
    with tarfile.open(fileobj=io.BytesIO(blob)) as tar:
        entries = tar.getmembers()
    names = [e.name for e in entries]
    if "data.tar" in name and names != sorted(names):
        fail(f"{name}: entries not sorted by name: {names}")
    for e in entries:
        where = f"{name}: {e.name}"
        if e.mtime != epoch:
            fail(f"{where}: time {e.mtime}, expected {epoch}")
        if (e.uid, e.gid, e.uname, e.gname) != (0, 0, "root", "root"):
            fail(f"{where}: owner {e.uname}:{e.gname} ({e.uid}:{e.gid}), expected root:root (0:0)")
        executable = e.isdir() or e.name in ("./usr/games/vaskerel", "./postinst", "./postrm")
        want = 0o755 if executable else 0o644
        if e.mode != want:
            fail(f"{where}: mode {e.mode:04o}, expected {want:04o}")


def check_deb(path, epoch):
    with open(path, "rb") as f:
        data = f.read()
    members = list(ar_members(data))
    names = [m[0] for m in members]
    if len(names) != 3 or names[0] != "debian-binary" or not names[1].startswith("control.tar") \
            or not names[2].startswith("data.tar"):
        fail(f"{path}: members {names}, expected debian-binary, control.tar, data.tar")
    for name, mtime, uid, gid, mode, blob in members:
        where = f"{os.path.basename(path)}: {name}"
        if mtime != epoch:
            fail(f"{where}: time {mtime}, expected {epoch}")
        if (uid, gid, mode) != (0, 0, 0o100644):
            fail(f"{where}: owner {uid}:{gid} mode {mode:o}, expected 0:0 100644")
        if name.startswith(("control.tar", "data.tar")):
            tar = unpack(where, blob)
            if tar is not None:
                check_tar(where, tar, epoch)


def check_zip(path, epoch):
    # A zip's DOS time keeps even seconds only.
    when = time.gmtime(epoch)
    when = when[:5] + (when.tm_sec // 2 * 2,)
    stamp = struct.pack("<HHBL", 0x5455, 5, 1, epoch)
    with zipfile.ZipFile(path) as z:
        for info in z.infolist():
            where = f"{os.path.basename(path)}: {info.filename}"
            if info.date_time != when:
                fail(f"{where}: time {info.date_time}, expected {when} (UTC)")
            if info.extra != stamp:
                fail(f"{where}: extra fields {info.extra.hex()}, expected only the time {stamp.hex()}")
            if info.create_system != 3 or info.external_attr >> 16 != 0o100644:
                fail(f"{where}: attributes {info.external_attr:08x} from system {info.create_system},"
                     " expected mode 100644 from Unix")


def main(argv):
    source, deb, zips = argv[1], argv[2], argv[3:]
    epoch = source_date_epoch(source)
    check_deb(deb, epoch)
    for path in zips:
        check_zip(path, epoch)
    for message in failures:
        print("FAIL:", message, file=sys.stderr)
    print(f"{1 + len(zips)} archives checked against SOURCE_DATE_EPOCH={epoch}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
