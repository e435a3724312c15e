#!/bin/sh
# Checks the Windows zip: it holds exactly the built Vaskerel.exe, with the
# README.txt and LICENSE.txt beside it, in one folder.
#   check-zip.sh Vaskerel-1.0.0.1-win32.zip Vaskerel.exe
set -u
zip=$1 exe=$2
top=Vaskerel-1.0.0.1-win32
[ "$(basename "$zip")" = "$top.zip" ] || { echo "FAIL: zip named $(basename "$zip")" >&2; exit 1; }
names=$(zipinfo -1 "$zip" | sort | tr '\n' ' ')
want="$top/LICENSE.txt $top/README.txt $top/Vaskerel.exe "
[ "$names" = "$want" ] || { echo "FAIL: zip holds '$names', expected '$want'" >&2; exit 1; }
unzip -p "$zip" "$top/Vaskerel.exe" | cmp -s - "$exe" || { echo "FAIL: Vaskerel.exe in the zip differs from $exe" >&2; exit 1; }
unzip -p "$zip" "$top/README.txt" | head -1 | grep -q "$(printf 'Vaskerel 1.0.0.1 for Windows\r$')" ||
    { echo "FAIL: README.txt lacks its title or Windows line ends" >&2; exit 1; }
exit 0
