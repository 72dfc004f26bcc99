#!/usr/bin/env python3
"""Makes the main menu's music, assets/sounds/front_end/menu-music.wav: a calm 24 s loop at
80 beats a minute (C, A minor, F, G, twice, the second time with a busier tune) of soft pads,
a round bass and a plucked tune, 16-bit mono 22,050 Hz.

The loop has no seam: every note's tail that runs past the end is added to the start, so the
last sample leads into the first as any two neighbours do. The mix is set to -18 dB RMS and
checked to peak below -1 dBFS. Run from anywhere; commit the result.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
BEAT = 60 / 80
BAR = 4 * BEAT
BARS = 8
LENGTH = int(round(BARS * BAR * RATE))
TARGET_RMS_DB = -18.0
PEAK_LIMIT_DB = -1.0

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds", "front_end")


def freq(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


# Notes as semitones from A4.
C3, F3, G3, A3 = -21, -16, -14, -12
C4, D4, E4, F4, G4, A4, B3 = -9, -7, -5, -4, -2, 0, -10
C5, D5, E5, G5 = 3, 5, 7, 10
CHORDS = [(C3, (C4, E4, G4)), (A3 - 12, (A3, C4, E4)), (F3, (F3, A3, C4)), (G3, (G3, B3, D4))]
TUNE_A = [E5, None, G5, E5, D5, None, C5, None]
TUNE_B = [C5, D5, E5, G5, E5, D5, C5, None]

samples = [0.0] * LENGTH


def add_note(start_s, seconds, f, volume, attack, release, harmonics=((1, 1.0),), decay=None):
    """Adds a note; a tail past the end of the loop wraps around to its start."""
    first = int(round(start_s * RATE))
    count = int((seconds + release) * RATE)
    for n in range(count):
        t = n / RATE
        if t < attack:
            env = 0.5 - 0.5 * math.cos(math.pi * t / attack)
        elif t < seconds:
            env = 1.0
        else:
            env = 0.5 + 0.5 * math.cos(math.pi * (t - seconds) / release)
        if decay:
            env *= math.exp(-t / decay)
        value = sum(a * math.sin(2 * math.pi * f * k * t) for k, a in harmonics)
        samples[(first + n) % LENGTH] += volume * env * value


for bar in range(BARS):
    bass, chord = CHORDS[bar % 4]
    at = bar * BAR
    for note in chord:
        add_note(at, BAR - 0.3, freq(note), 0.10, 0.5, 0.8, ((1, 1.0), (2, 0.15)))
    for beat in (0, 2):
        add_note(at + beat * BEAT, BEAT * 1.6, freq(bass), 0.32, 0.02, 0.3, ((1, 1.0), (2, 0.25)), decay=0.9)
    tune = TUNE_A if bar < 4 else TUNE_B
    for step, note in enumerate(tune):
        if note is None:
            continue
        add_note(at + step * BEAT / 2, 0.35, freq(note), 0.20, 0.006, 0.5, ((1, 1.0), (2, 0.3), (3, 0.08)),
                 decay=0.45)

rms = math.sqrt(sum(s * s for s in samples) / LENGTH)
gain = 10 ** (TARGET_RMS_DB / 20) / rms
peak = max(abs(s) for s in samples) * gain
if peak > 10 ** (PEAK_LIMIT_DB / 20):
    sys.exit(f"make-front-end-music: the peak would be {20 * math.log10(peak):.2f} dBFS")

os.makedirs(OUT, exist_ok=True)
with wave.open(os.path.join(OUT, "menu-music.wav"), "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(b"".join(struct.pack("<h", int(round(s * gain * 32767))) for s in samples))
print(f"menu-music.wav: {LENGTH / RATE:.1f} s, RMS {TARGET_RMS_DB:.1f} dB, peak {20 * math.log10(peak):.2f} dBFS")
