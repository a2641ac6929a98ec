#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process figures of taviq audio on practice QSOs of the sample scripts at 20/15 wpm:
# MP3 export beside ebook2cw on the same text, like for like (the same speeds, 600 Hz, a rise
# and fall of 5 ms, the same constant bit rate), at ebook2cw's default sample rate (11025 Hz)
# and at Taviq's (44100 Hz): the time, then the size and the noise inside the marks of each
# file (bench/mark_noise.py). ebook2cw runs with a home of its own: the settings file it
# makes at its first start would otherwise set its tone. Then the peak memory of an export of more
# than an hour of audio, to WAV and to MP3, and of texts of 18 KB, 180 KB and 1.8 MB, the last
# for its first 20 s (its memory does not grow with the part written).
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

export HOME="$work/home"
mkdir -p "$HOME"
# Taviq's rise is 5 ms (the settings' default); its MP3 is 16 kbit/s, 32 from 32 kHz on.
ebook2cw="ebook2cw -w 20 -e 15 -f 600"
hyperfine --warmup 1 --runs 5 -N \
    "$taviq audio four.qso --output t11.mp3 --rate 11025" "$ebook2cw -R 55 -F 55 -b 16 -o e11 four.qso" \
    "$taviq audio four.qso --output t44.mp3 --rate 44100" "$ebook2cw -s 44100 -R 220 -F 220 -b 32 -o e44 four.qso"

/usr/bin/python3 "$here/bench/mark_noise.py" 600 t11.mp3 e110000.mp3 t44.mp3 e440000.mp3

for out in hour.wav hour.mp3; do
    /usr/bin/time -f "$out: %e s, peak memory %M kB" "$taviq" audio hour.qso --output "$out"
done
soxi -d hour.wav

"$taviq" generate-qso --count 26 --seed 7 --speed 20,15 --output 18k.qso >/dev/null
for i in 1 2 3 4 5 6 7 8 9 10; do cat 18k.qso; done >180k.qso
for i in 1 2 3 4 5 6 7 8 9 10; do cat 180k.qso; done >1800k.qso
for text in 18k.qso 180k.qso; do
    /usr/bin/time -f "$text: %e s, peak memory %M kB" "$taviq" audio "$text" --output text.wav --rate 8000
done
/usr/bin/time -f "1800k.qso, 20 s of it: peak memory %M kB" \
    timeout 20 "$taviq" audio 1800k.qso --output text.wav --rate 8000 || true
