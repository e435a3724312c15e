#!/bin/sh
# What the accessibility bridge costs: the Linux program's benchmark build
# against the same build without the bridge (vaskerel_benchbuild_plain),
# side by side (startup_bench), with no session bus, with a session bus and
# no accessibility bus, with an accessibility bus but no assistive
# technology (its launcher, IsEnabled false), and with one (IsEnabled
# set). Each run goes on 300 ms past its first paint before it exits, so
# that the peak memory holds what the bridge does after the paint. DISPLAY
# must be set.
# Usage: access.sh BENCH_DIR PAIRS
set -eu
bench=$1
pairs=$2
compare="'$bench/startup_bench' $pairs 'with the bridge' 'VASKEREL_BENCH=startup:300 $bench/vaskerel_benchbuild' \
    'without it' 'VASKEREL_BENCH=startup:300 $bench/vaskerel_benchbuild_plain'"

echo "### No session bus"
env -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR sh -c "$compare"
echo
echo "### A session bus, no accessibility bus"
dbus-run-session -- env -u XDG_RUNTIME_DIR sh -c "$compare" 2>/dev/null
echo
# The launcher and its bus, IsEnabled as given; its settings in memory,
# since it would start from the user's own and write IsEnabled through to
# them.
with_launcher() {
    dbus-run-session -- env -u XDG_RUNTIME_DIR sh -c "
        GSETTINGS_BACKEND=memory setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        launcher=\$!
        trap 'kill -9 -\$launcher 2>/dev/null' EXIT
        for i in \$(seq 50); do
            dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true && break
            sleep 0.1
        done
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
            string:org.a11y.Status string:IsEnabled variant:boolean:$1 >/dev/null
        $compare" 2>/dev/null
}
echo "### An accessibility bus, no assistive technology (IsEnabled false)"
with_launcher false
echo
echo "### An assistive technology's accessibility bus, IsEnabled set"
with_launcher true
