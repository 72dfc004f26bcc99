#!/usr/bin/env python3
"""Levels of the game's sounds (16-bit mono WAV).

  sound-levels.py finish [--rms DB] FILE...   evens out sound effects in place
  sound-levels.py report [FILE...]            prints length, peak, RMS and the steepest attack
                                              of every clip (default: all of assets/sounds/)

`finish` makes every effect start and end in silence and sit at one loudness: it removes any DC
offset, fades the first 5 ms in and the last 15 ms out (a clip that starts or stops on a
non-zero sample clicks), scales the clip to the target RMS (default -14 dB, so effects are
within a decibel of each other, and louder than the music's -18 dB), and holds the peaks under
-1.5 dBFS with a smooth look-ahead limiter (its gain never changes faster than over 3 ms, so
it adds no clicks of its own). It fails when the target cannot be reached within 1 dB.

`report` also gives, for each clip, the steepest attack: the largest rise of its envelope
within 2 ms, as a fraction of its peak (a click or a sound switched on at full strength reads
near 1; a 5 ms fade-in about 0.6, a 20 ms one about 0.15) and, for a clip under
music/ or named *-music.wav, the jump across its loop point compared with the largest step
between two neighbouring samples inside the clip (a seamless loop reads 1 or less).
"""
import math
import os
import struct
import sys
import wave

CEILING_DB = -1.5
FADE_IN_S = 0.005
FADE_OUT_S = 0.015
LIMITER_S = 0.003
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds"))


def read(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            sys.exit(f"{path}: not 16-bit mono")
        rate = w.getframerate()
        data = w.readframes(w.getnframes())
    return rate, [v / 32768.0 for v in struct.unpack(f"<{len(data) // 2}h", data)]


def write(path, rate, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * 32768)))))
                               for s in samples))


def db(x):
    return 20 * math.log10(max(x, 1e-12))


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))


def peak(samples):
    return max((abs(s) for s in samples), default=0.0)


def limit(samples, ceiling, radius):
    """Gain that keeps every sample under `ceiling`: the lowest gain needed anywhere within
    `radius` samples, then averaged over the same width, so it never exceeds what a sample
    needs and moves smoothly."""
    need = [min(1.0, ceiling / abs(s)) if s else 1.0 for s in samples]
    n = len(need)
    held = [1.0] * n
    # Sliding minimum (a monotone queue).
    from collections import deque
    q = deque()
    for i in range(n + radius):
        if i < n:
            while q and need[q[-1]] >= need[i]:
                q.pop()
            q.append(i)
        centre = i - radius
        if centre >= 0:
            while q[0] < centre - radius:
                q.popleft()
            held[centre] = need[q[0]]
    width = 2 * radius + 1
    out = []
    running = sum(held[0:radius + 1]) + radius * 1.0
    for i in range(n):
        out.append(samples[i] * running / width)
        add = held[i + radius + 1] if i + radius + 1 < n else 1.0
        drop = held[i - radius] if i - radius >= 0 else 1.0
        running += add - drop
    return out


def finish(path, target_db):
    rate, x = read(path)
    mean = sum(x) / len(x)
    x = [s - mean for s in x]
    fade_in, fade_out = int(FADE_IN_S * rate), int(FADE_OUT_S * rate)
    for i in range(min(fade_in, len(x))):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in)
    for i in range(min(fade_out, len(x))):
        x[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_out)
    x[0] = x[-1] = 0.0
    ceiling = 10 ** (CEILING_DB / 20)
    target = 10 ** (target_db / 20)
    radius = int(LIMITER_S * rate)
    y = x
    for _ in range(8):
        y = limit([s * target / rms(x) for s in x], ceiling, radius)
        if abs(db(rms(y)) - target_db) < 0.1:
            break
        # Limiting took some loudness: aim higher and limit again.
        target *= 10 ** ((target_db - db(rms(y))) / 20)
    got = db(rms(y))
    if abs(got - target_db) > 1:
        sys.exit(f"{path}: reaches only {got:.1f} dB RMS under the {CEILING_DB} dBFS ceiling")
    write(path, rate, y)
    print(f"{os.path.basename(path)}: RMS {got:.1f} dB, peak {db(peak(y)):.1f} dBFS")


def steepest_attack(samples, rate):
    """Largest rise of the clip's envelope (its highest sample in the last 20 ms, read every
    millisecond) within 2 ms, as a fraction of the clip's peak."""
    block = max(1, rate // 1000)
    blocks = [max((abs(s) for s in samples[i:i + block]), default=0.0)
              for i in range(0, len(samples), block)]
    envelope = [max(blocks[max(0, k - 19):k + 1]) for k in range(len(blocks))]
    rise = max((envelope[k] - (envelope[k - 2] if k >= 2 else 0.0) for k in range(len(envelope))),
               default=0.0)
    return rise / (peak(samples) or 1)


def loop_seam(samples):
    inside = max(abs(b - a) for a, b in zip(samples, samples[1:]))
    return abs(samples[0] - samples[-1]) / inside


def report(paths):
    print(f"{'clip':36} {'length s':>8} {'peak dBFS':>9} {'RMS dB':>7} {'attack':>6}  seam")
    for path in paths:
        rate, x = read(path)
        name = os.path.relpath(path, ROOT) if path.startswith(ROOT) else path
        music = "music/" in path or path.endswith("-music.wav")
        seam = f"{loop_seam(x):.2f}" if music else ""
        print(f"{name:36} {len(x) / rate:8.3f} {db(peak(x)):9.2f} {db(rms(x)):7.2f} "
              f"{steepest_attack(x, rate):6.2f}  {seam}")


def main(args):
    if args and args[0] == "finish":
        args = args[1:]
        target = -14.0
        if args[:1] == ["--rms"]:
            target, args = float(args[1]), args[2:]
        for path in args:
            finish(path, target)
    elif args and args[0] == "report":
        paths = args[1:] or sorted(os.path.join(d, f) for d, _, fs in os.walk(ROOT)
                                   for f in fs if f.endswith(".wav"))
        report(paths)
    else:
        sys.exit(__doc__)


main(sys.argv[1:])
