#!/bin/sh
# Checks an installed tree: check-tree.sh ROOT BINDIR [ICO]
# ROOT holds usr/ (an unpacked package, or a cmake --install with the prefix
# ROOT/usr); BINDIR is where the program sits under usr/ (bin for
# cmake --install, games for the Debian package). With ICO, the 32 x 32 PNG
# must have the very pixels of that Windows icon.
set -u
top=$1 bindir=$2 ico=${3:-}
root=$top/usr
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

program=$root/$bindir/vaskerel
[ -x "$program" ] && [ -f "$program" ] || fail "$program is not an executable file"
file -b "$program" | grep -q '^ELF' || fail "$program is not an ELF program"

desktop=$root/share/applications/vaskerel.desktop
if desktop-file-validate "$desktop"; then
    grep -qx 'Exec=vaskerel' "$desktop" || fail "$desktop does not start vaskerel"
    grep -qx 'Icon=vaskerel' "$desktop" || fail "$desktop does not name the icon vaskerel"
else
    fail "$desktop does not validate"
fi

metainfo=$root/share/metainfo/org.example.Vaskerel.metainfo.xml
[ -f "$metainfo" ] || fail "no $metainfo"
# The metadata together with the desktop entry and icons it refers to.
appstreamcli validate-tree --no-net "$top" >/dev/null || fail "$top: appstreamcli validate-tree fails"

# Every size is sharp: black and white only, and sampling it back to 32 x 32
# gives the 32 x 32 icon pixel for pixel.
icon32=$root/share/icons/hicolor/32x32/apps/vaskerel.png
for size in 32 48 64 128 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/vaskerel.png
    got=$(identify -format '%wx%h %k' "$png" 2>/dev/null)
    [ "$got" = "${size}x${size} 2" ] || { fail "$png: '$got', expected '${size}x${size} 2'"; continue; }
    diff=$(convert "$png" -sample 32x32 png:- | compare -metric AE - "$icon32" null: 2>&1)
    [ "$diff" = 0 ] || fail "$png differs from the 32 x 32 icon in $diff pixels when sampled down"
done
if [ -n "$ico" ]; then
    diff=$(compare -metric AE "ico:$ico" "$icon32" null: 2>&1)
    [ "$diff" = 0 ] || fail "$icon32 differs from $ico: $diff"
fi

man=$root/share/man/man6/vaskerel.6.gz
if gzip -t "$man"; then
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$man" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$man: $warnings"
    zcat "$man" | grep -q '^\.TH VASKEREL 6 ' || fail "$man is not page vaskerel(6)"
else
    fail "$man is not gzip"
fi

doc=$root/share/doc/vaskerel
grep -q '^License: MIT$' "$doc/copyright" || fail "$doc/copyright does not give the licence"
zcat "$doc/changelog.gz" | head -1 | grep -q '^vaskerel (1\.0\.0\.1) ' || fail "$doc/changelog.gz does not start with 1.0.0.1"

exit $status
