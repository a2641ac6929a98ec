#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the running program over the desktop's accessibility bus, as Orca does: under Xvfb,
# in a D-Bus session of its own with at-spi2-core's bus, the program is started in a folder
# holding the sample files and atspi_read.py looks for what a screen reader must find.
# Usage: atspi_check.sh TAVIQ-EXECUTABLE DIST-FOLDER
# Exits 77 (skipped), with the reason, where a piece of the stack is missing or the
# accessibility bus does not start.
set -u

skip() {
    echo "SKIPPED: $*"
    exit 77
}

here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != "--inside" ]; then
    command -v Xvfb >/dev/null || skip "Xvfb is not installed (xvfb)"
    command -v xvfb-run >/dev/null || skip "xvfb-run is not installed (xvfb)"
    command -v xdotool >/dev/null || skip "xdotool is not installed"
    command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (dbus-daemon)"
    [ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi-bus-launcher is not installed (at-spi2-core)"
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
    exec dbus-run-session -- xvfb-run -a -s '-screen 0 1280x1024x24' sh "$0" --inside "$@"
fi
shift
taviq=$1
dist=$2

work=$(mktemp -d /tmp/taviq-atspi.XXXXXX)
bus=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$bus" ] && kill "$bus" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus=$!
tries=0
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ $tries -gt 50 ] && skip "the accessibility bus did not start: $(cat "$work/bus.log")"
    sleep 0.1
done

mkdir -p "$work/home" "$work/run" "$work/folder"
chmod 700 "$work/run"
cp "$dist"/* "$work/folder/"
(cd "$work/folder" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    exec "$taviq" --settings "$work/folder/TAVIQ.INI") >"$work/taviq.log" 2>&1 &
app=$!

/usr/bin/python3 "$here/atspi_read.py" "$app"
status=$?
[ $status -ne 0 ] && cat "$work/taviq.log"
exit $status
