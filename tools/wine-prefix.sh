#!/bin/sh
# The Wine prefix the tests run Windows programs in, made once:
#   wine-prefix.sh DIR                  makes DIR a test prefix if it is not one yet
#   wine-prefix.sh DIR PROGRAM [ARG...] runs PROGRAM under Wine there, returns its
#                                       exit code and leaves no Wine process behind
# A 32-bit prefix with Wine's own fonts in its Fonts folder: without them a
# device context's default font is whatever the fontconfig of the machine
# offers, much wider than Windows' System font, and the programs' layouts
# are not the ones Windows gives. No Mono or Gecko, which would ask to be
# installed.
set -u
[ $# -ge 1 ] || { echo "usage: wine-prefix.sh DIR [PROGRAM [ARG...]]" >&2; exit 2; }
prefix=$(cd "$(dirname "$1")" 2>/dev/null && pwd)/$(basename "$1") || {
    echo "wine-prefix: no folder for $1" >&2; exit 2; }
shift
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
fonts=/usr/share/wine/fonts

for tool in wine wineboot wineserver; do
    command -v $tool >/dev/null || {
        echo "wine-prefix: $tool not installed (tools/install-deps.sh test installs it)" >&2; exit 1; }
done
[ -d $fonts ] || {
    echo "wine-prefix: no $fonts (tools/install-deps.sh test installs fonts-wine)" >&2; exit 1; }

# Bounded, so that a Wine that hangs fails the test instead of blocking it;
# without the lock's descriptor, which Wine's server must not keep.
bounded() { seconds=$1; shift; timeout -k 5 "$seconds" "$@" 9>&-; }

setting() {
    bounded 60 wine reg add "$@" /f >/dev/null 2>&1 || {
        echo "wine-prefix: wine reg add $1 failed" >&2; return 1; }
}

make_prefix() {
    rm -rf "$prefix"
    mkdir -p "$prefix"
    bounded 240 wineboot -i >/dev/null 2>&1 || { echo "wine-prefix: wineboot failed" >&2; return 1; }
    bounded 60 wineserver -w
    cp $fonts/* "$prefix/drive_c/windows/Fonts/" || return 1
    # A crash ends the program at once instead of waiting on a dialog.
    setting 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 || return 1
    # With no window manager on the test displays, Wine waits two seconds
    # for one at every hiding of a window it leaves to the window manager;
    # the conformance tests hide many, so theirs are left to none.
    setting 'HKCU\Software\Wine\AppDefaults\conformance.exe\X11 Driver' \
        /v Managed /t REG_SZ /d N || return 1
    bounded 60 wineserver -w
    echo "$stamp" >"$prefix/.test-prefix"
}

# One user of the prefix at a time, test runs of other builds or other
# shells included: each run ends by stopping every Wine process of the
# prefix. The lock is held until this script ends; a caller that holds it
# already (the end-to-end suite, for all its scenarios) sets WINE_PREFIX_LOCKED.
mkdir -p "$(dirname "$prefix")"
if [ -z "${WINE_PREFIX_LOCKED:-}" ]; then
    exec 9>>"$prefix.lock"
    flock 9
fi
# Made again when Wine or this script changes.
stamp="$(wine --version) $(cksum <"$0")"
if [ "$(cat "$prefix/.test-prefix" 2>/dev/null)" != "$stamp" ]; then
    make_prefix || { rm -rf "$prefix"; exit 1; }
fi
[ $# -ge 1 ] || exit 0

bounded 120 wine "$@"
code=$?
bounded 30 wineserver -k 2>/dev/null
bounded 30 wineserver -w
exit $code
