#!/bin/sh
# Whole-process time of a full test run, 26 sets with the sample scripts and the example
# templates and the settings of a first start, beside one generated QSO on the same files.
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
