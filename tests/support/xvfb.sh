# An X server of a test script's own, for the scripts that need one apart
# from the one make test shares (a window of another test could pass for
# theirs, or they change or stop the server). Sourced:
#   . "$(dirname "$0")/../support/xvfb.sh"
#   StartXvfb NAME WIDTHxHEIGHT FOLDER [SECONDS]
# starts Xvfb on a display number it picks itself (-displayfd, written into
# FOLDER/number), for at most SECONDS (60; 0: no limit), and sets xvfb to its process
# and display to its name (:N); when it does not start, it says so as NAME
# and ends the script.
StartXvfb() {
    timeout -k 5 "${4:-60}" Xvfb -displayfd 3 -noreset -screen 0 "${2}x24" -nolisten tcp \
        3>"$3/number" >/dev/null 2>&1 &
    xvfb=$!
    xvfb_wait=0
    until [ -s "$3/number" ]; do
        xvfb_wait=$((xvfb_wait + 1))
        [ $xvfb_wait -gt 200 ] && { echo "$1: Xvfb did not start" >&2; exit 1; }
        sleep 0.05
    done
    display=:$(cat "$3/number")
}
