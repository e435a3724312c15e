#!/bin/sh
# Installs the Debian package into an empty root of its own with dpkg, checks
# the installed files against the package's checksums, removes it and
# checks that nothing is left behind. The root has no libraries, so the
# package's dependencies are not checked here.
#   install-remove.sh PACKAGE.deb
set -u
deb=$1
root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" || exit 1
touch "$admin/status" "$admin/available"

dpkg --root="$root" --force-depends --force-not-root -i "$deb" >/dev/null 2>&1 ||
    { echo "FAIL: dpkg -i failed" >&2; dpkg --root="$root" --force-depends -i "$deb"; exit 1; }
[ -x "$root/usr/games/vaskerel" ] || { echo "FAIL: no /usr/games/vaskerel after dpkg -i" >&2; exit 1; }
dpkg --root="$root" --verify vaskerel || { echo "FAIL: installed files differ from md5sums" >&2; exit 1; }

dpkg --root="$root" --force-not-root --purge vaskerel >/dev/null || { echo "FAIL: dpkg --purge failed" >&2; exit 1; }
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
[ -z "$left" ] || { echo "FAIL: left after purge:" >&2; echo "$left" >&2; exit 1; }
state=$(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' vaskerel 2>/dev/null)
case $state in ''|'un '*|'pn '*) ;; *) echo "FAIL: package state '$state' after purge" >&2; exit 1 ;; esac
exit 0
