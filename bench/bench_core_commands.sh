#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process time and memory of the core commands beside their floors, on tmpfs:
#   generate-qso --count 1000 beside copying the same bytes (cp), --count 1 and a bare
#   start (--version) beside /bin/true, check-topics and check-phrases on 10, 100 and
#   200 MB of many short topics and sections beside wc -l (a name table that outgrows the
#   caches shows only past the first size), and the peak memory of loading and checking a
#   200 MB topics file of 5 million topics beside the file's size.
# Usage: bench/bench_core_commands.sh [path/to/taviq]   (default: build/bin/taviq)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
taviq=$(cd "$(dirname "${1:-$here/build/bin/taviq}")" && pwd)/$(basename "${1:-taviq}")
work=$(mktemp -d /dev/shm/taviq-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cp "$here/dist/TAVIQ.PHR" "$here/dist/TAVIQ.TOP" "$work"
cd "$work"
export XDG_CONFIG_HOME="$work/config"
"$taviq" generate-qso --count 1000 --seed 1 --output SAME.QSO >/dev/null

python3 - <<'PY'
import io
def topics(path, count):
    with open(path, 'wb') as out:
        buf = io.BytesIO()
        for t in range(count):
            if t % 10 == 9:
                buf.write(b'[T%07d>T%07d]\r\nV%07dA\r\nW%07dB\r\n' % (t, t - 1, t, t))
            else:
                buf.write(b'[T%07d]\r\nVALUE%07dA\r\nW%07dBB\r\n' % (t, t, t))
            if buf.tell() > 1 << 24:
                out.write(buf.getvalue()); buf = io.BytesIO()
        out.write(buf.getvalue())
def phrases(path, size):
    with open(path, 'wb') as out:
        section = 0
        while out.tell() < size:
            out.write(b'[%d:%d SECTION %d]\r\n' % (section % 99 + 1, section % 9 + 1, section))
            for i in range(4):
                out.write(b'UR RST IS #RST%d AND THE NAME IS >NAME%d,%d OK\r\n' % (i, section, i))
            section += 1
topics('TEN.TOP', 254000)        # about 10 MB
topics('HUNDRED.TOP', 2540000)   # about 100 MB
topics('BIG.TOP', 5000000)       # about 200 MB
phrases('TEN.PHR', 10_000_000)
phrases('HUNDRED.PHR', 100_000_000)
phrases('TWOHUNDRED.PHR', 200_000_000)
with open('BIG.PHR', 'wb') as out:
    out.write(b'[1:1 CQ]\r\nCQ DE >T0000001 >T4999999 K\r\n')
PY

hyperfine --warmup 3 --min-runs 20 -N \
    "$taviq generate-qso --count 1000 --seed 1 --output A.QSO" "cp SAME.QSO B.QSO"
hyperfine --warmup 10 --min-runs 100 -N \
    "$taviq generate-qso --count 1 --seed 1 --output A.QSO" "$taviq --version" /bin/true
for file in TEN.TOP HUNDRED.TOP BIG.TOP; do
    hyperfine --warmup 1 --min-runs 5 -N "$taviq check-topics $file" "wc -l $file"
done
for file in TEN.PHR HUNDRED.PHR TWOHUNDRED.PHR; do
    hyperfine --warmup 1 --min-runs 5 -N "$taviq check-phrases $file" "wc -l $file"
done
ls -l BIG.TOP
/usr/bin/time -f "generate-qso on 200 MB of topics: %M KB peak, %e s" \
    "$taviq" generate-qso --count 1 --seed 1 --phrases BIG.PHR --topics BIG.TOP --require "" --output A.QSO
/usr/bin/time -f "check-topics on 200 MB: %M KB peak, %e s" "$taviq" check-topics BIG.TOP
/usr/bin/time -f "check-phrases on 200 MB: %M KB peak, %e s" "$taviq" check-phrases TWOHUNDRED.PHR
