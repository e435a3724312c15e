#!/bin/sh
# The Linux program on a machine without fonts: in a mount namespace of its
# own, the font folders hidden under empty ones, and fontconfig given a
# configuration that lists no fonts. It must end with exit code 1 after one
# line on stderr that says so, and show no window.
#   no-font.sh PROGRAM
# Exit code 77 (skipped) where no mount namespace can be made.
set -u
program=$1
work=$(mktemp -d) || exit 1
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT

# As root a mount namespace; otherwise one inside a user namespace.
for how in "unshare -m" "unshare -rm"; do
    if $how sh -c 'mount -t tmpfs none /usr/share/fonts' 2>/dev/null; then
        namespace=$how
        break
    fi
done
[ -n "${namespace:-}" ] || { echo "no-font: cannot make a mount namespace; skipped"; exit 77; }

# A server of its own: on the one the tests share, another test's window
# could pass for the program's.
. "$(dirname "$0")/../support/xvfb.sh"
StartXvfb no-font 1024x768 "$work"

cat >"$work/fonts.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig></fontconfig>
EOF
mkdir "$work/home"
# Whether a window came up, watched from outside while the program runs.
(
    for _ in $(seq 100); do
        DISPLAY=$display xwininfo -name Vaskerel >/dev/null 2>&1 && { touch "$work/window"; break; }
        sleep 0.05
    done
) &
watcher=$!
env DISPLAY=$display FONTCONFIG_FILE="$work/fonts.conf" HOME="$work/home" \
    XDG_DATA_HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_CACHE_HOME="$work/home" \
    $namespace sh -c '
        for d in /usr/share/fonts /usr/local/share/fonts; do
            [ -d $d ] && mount -t tmpfs none $d
        done
        exec timeout 10 "$0"' "$program" 2>"$work/err" </dev/null
code=$?
kill $watcher 2>/dev/null
wait $watcher 2>/dev/null

status=0
want="vaskerel: cannot find a font to draw text with"
got=$(cat "$work/err")
[ "$code" = 1 ] || { echo "FAIL: exit code $code, expected 1" >&2; status=1; }
[ "$got" = "$want" ] || { echo "FAIL: stderr '$got', expected '$want'" >&2; status=1; }
[ -e "$work/window" ] && { echo "FAIL: a window came up" >&2; status=1; }
exit $status
