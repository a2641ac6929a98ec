#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The noise inside the marks of a Morse sound file: the power outside 50 Hz of the tone
# against that within, over the middle of every mark of 120 ms or more (the dashes), each
# under a Blackman window. A rendered WAV measures about -68 dB, the floor of the method.
# Usage: bench/mark_noise.py TONE_HZ FILE...   (needs sox and numpy)
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np


def load(path):
    with tempfile.NamedTemporaryFile(suffix=".wav") as decoded:
        subprocess.run(["sox", path, "-t", "wav", "-e", "signed-integer", "-b", "16", "-c", "1", decoded.name],
                       check=True, stderr=subprocess.DEVNULL)
        with wave.open(decoded.name) as w:
            rate = w.getframerate()
            samples = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16).astype(float)
    return samples, rate


def noise(path, tone):
    x, rate = load(path)
    width = int(rate * 0.005)
    level = np.convolve(np.abs(x), np.ones(width) / width, mode="same")
    on = level > 0.5 * level.max()
    edges = np.flatnonzero(np.diff(on.astype(int)))
    inside = outside = 0.0
    trim = int(rate * 0.012)
    for start, end in zip(edges[::2] + 1, edges[1::2] + 1):
        start, end = start + trim, end - trim
        if end - start < int(rate * 0.12):
            continue
        spectrum = np.abs(np.fft.rfft(x[start:end] * np.blackman(end - start))) ** 2
        frequency = np.fft.rfftfreq(end - start, 1 / rate)
        near = np.abs(frequency - tone) <= 50
        inside += spectrum[near].sum()
        outside += spectrum[~near & (frequency > 20)].sum()
    return 10 * np.log10(outside / inside), rate


if __name__ == "__main__":
    for name in sys.argv[2:]:
        decibels, rate = noise(name, float(sys.argv[1]))
        print(f"{name}: {os.path.getsize(name)} bytes at {rate} Hz, {decibels:.1f} dB inside the marks")
