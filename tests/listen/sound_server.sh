#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A PulseAudio server with one null sink "out", for the test that plays through the real
# sound output. "start RUNTIME_DIR HOME" starts it in that private runtime folder and makes
# "out" the default sink; "stop RUNTIME_DIR HOME" ends it and removes the folder.
# The runtime folder must be short: the server's socket is RUNTIME_DIR/pulse/native, and a
# socket path over the 108 bytes of a Unix socket address leaves the server without one.
# The server is ended by its pid file whenever it cannot be asked to exit.
set -eu
action=$1
export XDG_RUNTIME_DIR=$2
export HOME=$3
pid_file=$XDG_RUNTIME_DIR/pulse/pid

end_server() {
    pactl exit 2>/dev/null || true
    # The server removes its pid file as it exits: no file, nothing left to end.
    pid=$(cat "$pid_file" 2>/dev/null) || return 0
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ $tries -lt 30 ]; do
        tries=$((tries + 1))
        [ $tries -ne 10 ] || kill "$pid" 2>/dev/null || true
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

case $action in
start)
    # A server left by a run that was killed is ended first.
    end_server
    rm -rf "$XDG_RUNTIME_DIR"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    mkdir -p "$HOME"
    pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load="module-null-sink sink_name=out" \
        --load="module-native-protocol-unix" --log-target=stderr 2>/dev/null || true
    # The server answers once its socket is up.
    tries=0
    until pactl info >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ $tries -ge 100 ]; then
            echo "the sound server did not start (socket $XDG_RUNTIME_DIR/pulse/native)" >&2
            end_server
            exit 1
        fi
        sleep 0.1
    done
    pactl set-default-sink out
    ;;
stop)
    end_server
    rm -rf "$XDG_RUNTIME_DIR"
    ;;
esac
