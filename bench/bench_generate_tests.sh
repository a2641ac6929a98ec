#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process time of a full test run, 26 sets with the sample scripts and the example
# templates and the settings of a first start, beside one generated QSO on the same files;
# then both in a clean folder beside the same in a folder of 10,000 unrelated files, which
# a run reads once.
# Usage: bench/bench_generate_tests.sh [path/to/taviq]   (default: build/bin/taviq)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
taviq=$(cd "$(dirname "${1:-$here/build/bin/taviq}")" && pwd)/$(basename "${1:-taviq}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/dist/TAVIQ.PHR" "$here/dist/TAVIQ.TOP" "$here/dist/TEMPLATE.TPL" "$here/dist/TEMPLATE.TPA" "$work"
cd "$work"
export XDG_CONFIG_HOME="$work/config"
"$taviq" generate-qso --count 1 >/dev/null # the first start writes the settings file
hyperfine --warmup 3 --min-runs 30 -N \
    "$taviq generate-qso --count 1" \
    "$taviq generate-tests --count 26 --template TEMPLATE.TPL"

mkdir crowded
cp TAVIQ.PHR TAVIQ.TOP TEMPLATE.TPL TEMPLATE.TPA crowded
(cd crowded && i=0 && while [ $i -lt 10000 ]; do : >"junk$i.dat"; i=$((i + 1)); done)
hyperfine --warmup 3 --min-runs 20 -N \
    "$taviq generate-tests --count 26 --template TEMPLATE.TPL" \
    "sh -c 'cd crowded && exec $taviq generate-tests --count 26 --template TEMPLATE.TPL'" \
    "sh -c 'exec $taviq generate-tests --count 26 --template TEMPLATE.TPL'"
hyperfine --warmup 3 --min-runs 30 -N \
    "sh -c 'cd crowded && exec $taviq generate-qso --count 1'" "sh -c 'exec $taviq generate-qso --count 1'"
