#!/bin/sh
# cmake --install into a prefix that holds the folders every prefix has and
# another program's files, the installed tree checked (check-tree.sh), then
# packaging/uninstall.sh with the manifest that install wrote: the prefix is
# as it was, every folder the install made gone. The build's own
# install_manifest.txt, which the README's uninstall reads, is not touched.
#   install-uninstall.sh SOURCE BUILD TREE [ICO]
set -u
source=$1 build=$2 tree=$3 ico=${4:-}
here=$(dirname "$0")
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
sum() { if [ -f "$1" ]; then cksum <"$1"; else echo none; fi; }

rm -rf "$tree"
prefix=$tree/usr
for dir in bin etc games include lib sbin share/man src; do
    mkdir -p "$prefix/$dir" || exit 1
done
mkdir -p "$prefix/share/applications" "$prefix/share/icons/hicolor/32x32/apps" || exit 1
echo other >"$prefix/share/applications/other.desktop"
echo other >"$prefix/share/icons/hicolor/32x32/apps/other.png"
before=$(cd "$tree" && find . | sort)
readme_manifest=$(sum "$build/install_manifest.txt")

cmake --install "$build" --component vaskerel --prefix "$prefix" >/dev/null ||
    { echo "FAIL: cmake --install failed" >&2; exit 1; }
sh "$here/check-tree.sh" "$tree" bin $ico || status=1

manifest=$build/install_manifest_vaskerel.txt
sh "$source/packaging/uninstall.sh" "$manifest" || fail "uninstall.sh failed"
after=$(cd "$tree" && find . | sort)
if [ "$after" != "$before" ]; then
    fail "the prefix after uninstall.sh differs from before the install:"
    printf '%s\n' "$before" >"$tree.before"
    printf '%s\n' "$after" | diff "$tree.before" - >&2
    rm -f "$tree.before"
fi
[ "$(sum "$build/install_manifest.txt")" = "$readme_manifest" ] ||
    fail "the build's install_manifest.txt was written"
[ $status -eq 0 ] && rm -rf "$tree"
exit $status
