#!/bin/sh
# Checks the Debian package: its control fields, then the tree it unpacks.
#   check-deb.sh PACKAGE.deb [ICO]
set -u
deb=$1 ico=${2:-}
here=$(dirname "$0")
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

case $(basename "$deb") in
    vaskerel_1.0.0.1_$(dpkg --print-architecture).deb) ;;
    *) fail "package file named $(basename "$deb")" ;;
esac

for field in "Package: vaskerel" "Version: 1.0.0.1" "Section: games" \
             "Architecture: $(dpkg --print-architecture)" \
             "Maintainer: The Vaskerel developers <vaskerel@example.org>"; do
    name=${field%%:*}
    got="$name: $(dpkg-deb -f "$deb" "$name")"
    [ "$got" = "$field" ] || fail "control has '$got', expected '$field'"
done
# The run-time FLTK library, not its development package, and the font the
# program draws with, which no library dependency brings.
depends=$(dpkg-deb -f "$deb" Depends)
for package in 'libfltk1\.3' 'fonts-dejavu-core'; do
    echo "$depends" | grep -Eq "(^|, )$package( |,|\$)" || fail "Depends lacks $package: $depends"
done
echo "$depends" | grep -q -- '-dev' && fail "Depends names a development package: $depends"

root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
sh "$here/check-tree.sh" "$root" games $ico || status=1
exit $status
