#!/bin/sh
# Whole-process figures of taviq audio on practice QSOs of the sample scripts at 20/15 wpm:
# MP3 export beside ebook2cw on the same text at the same speeds, at its default sample
# rate (11025 Hz) and at Taviq's (44100 Hz); then the peak memory of an export of more than
# an hour of audio, to WAV and to MP3.
# Usage: bench/bench_audio_export.sh [path/to/taviq]   (default: build/bin/taviq)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
taviq=$(cd "$(dirname "${1:-$here/build/bin/taviq}")" && pwd)/$(basename "${1:-taviq}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/dist/TAVIQ.PHR" "$here/dist/TAVIQ.TOP" "$work"
cd "$work"
export XDG_CONFIG_HOME="$work/config"
"$taviq" generate-qso --count 4 --seed 7 --speed 20,15 --output four.qso >/dev/null
"$taviq" generate-qso --count 8 --seed 7 --speed 20,15 --output hour.qso >/dev/null

hyperfine --warmup 1 --runs 5 -N \
    "$taviq audio four.qso --output t11.mp3 --rate 11025" "ebook2cw -w 20 -e 15 -o e11 four.qso" \
    "$taviq audio four.qso --output t44.mp3 --rate 44100" "ebook2cw -w 20 -e 15 -s 44100 -o e44 four.qso"

for out in hour.wav hour.mp3; do
    /usr/bin/time -f "$out: %e s, peak memory %M kB" "$taviq" audio hour.qso --output "$out"
done
soxi -d hour.wav
