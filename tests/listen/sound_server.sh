#!/bin/sh
# A PulseAudio server with one null sink "out", for the test that plays through the real
# sound output: "start RUNTIME_DIR" starts it in that private runtime folder (the test's own
# XDG_RUNTIME_DIR) and makes "out" the default sink; "stop RUNTIME_DIR" ends it.
set -eu
action=$1
export XDG_RUNTIME_DIR=$2
export HOME=$(dirname "$XDG_RUNTIME_DIR")
case $action in
start)
    rm -rf "$XDG_RUNTIME_DIR"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load="module-null-sink sink_name=out" \
        --load="module-native-protocol-unix" --log-target=stderr 2>/dev/null
    # The server answers once its socket is up.
    tries=0
    until pactl info >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "the sound server did not start" >&2; exit 1; }
        sleep 0.1
    done
    pactl set-default-sink out
    ;;
stop)
    pactl exit 2>/dev/null || true
    ;;
esac
