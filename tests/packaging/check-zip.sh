#!/bin/sh
# Checks a zip against the folder it was made from: it holds exactly the
# listed files, under TOP/ (at its top when TOP is "."), each the very
# file in FOLDER; FOLDER holds no file that the list leaves out; and its
# .txt files, for Notepad, have Windows line ends and no placeholder left.
#   check-zip.sh ZIP TOP FOLDER NAME...
set -u
zip=$1 top=$2 folder=$3
shift 3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
prefix=$top/
[ "$top" = . ] && prefix=""

want=$(for name in "$@"; do echo "$prefix$name"; done | sort)
got=$(zipinfo -1 "$zip" | sort)
[ "$got" = "$want" ] || fail "$zip holds $(echo $got), expected $(echo $want)"
for name in "$@"; do
    unzip -p "$zip" "$prefix$name" | cmp -s - "$folder/$name" || fail "$prefix$name in $zip differs from $folder/$name"
    case $name in *.txt)
        unzip -p "$zip" "$prefix$name" | head -1 | grep -q "$(printf '\r$')" ||
            fail "$prefix$name lacks Windows line ends"
        unzip -p "$zip" "$prefix$name" | grep -q '@[A-Z_]*@' && fail "$prefix$name has a placeholder left" ;;
    esac
done
left=$(cd "$folder" && ls -A | grep -vxF "$(printf '%s\n' "$@")")
[ -z "$left" ] || fail "$folder holds files that its zip leaves out: $(echo $left)"
exit $status
