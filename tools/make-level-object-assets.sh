#!/bin/sh
# Makes the level objects' sounds and textures: a splash for water and the crack of a crate
# falling apart (sox, 16-bit mono 22,050 Hz WAV, under assets/sounds/level_objects/), and a
# river texture that tiles vertically and planks for crates and chests (python3, PNG, under
# assets/textures/level_objects/). Run from anywhere; commit the results.
set -eu

root="$(cd "$(dirname "$0")/.." && pwd)/assets"
sounds="$root/sounds/level_objects"
textures="$root/textures/level_objects"
mkdir -p "$sounds" "$textures"
fmt="-r 22050 -c 1 -b 16"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Splash (0.7 s): a burst of filtered noise that dies away, under three rising bubbles.
sox -R -n $fmt "$tmp/wash.wav" synth 0.7 pinknoise lowpass 1800 highpass 120 \
  fade q 0.005 0.7 0.6 gain -3
sox -R -n $fmt "$tmp/b1.wav" synth 0.07 sine 500-1300 fade q 0.005 0.07 0.04 pad 0.08 0.55 gain -10
sox -R -n $fmt "$tmp/b2.wav" synth 0.06 sine 700-1600 fade q 0.005 0.06 0.03 pad 0.22 0.42 gain -12
sox -R -n $fmt "$tmp/b3.wav" synth 0.08 sine 400-1100 fade q 0.005 0.08 0.05 pad 0.35 0.27 gain -12
sox -R -m "$tmp/wash.wav" "$tmp/b1.wav" "$tmp/b2.wav" "$tmp/b3.wav" $fmt "$sounds/splash.wav" \
  trim 0 0.7 norm -3

# Crate falling apart (0.5 s): a dull knock, then splintering cracks of band-passed noise.
sox -R -n $fmt "$tmp/knock.wav" synth 0.25 sine 140-55 fade q 0.002 0.25 0.22 pad 0 0.25 gain -4
sox -R -n $fmt "$tmp/c1.wav" synth 0.05 whitenoise bandpass 1400 600 fade q 0.001 0.05 0.045 pad 0.01 0.44
sox -R -n $fmt "$tmp/c2.wav" synth 0.04 whitenoise bandpass 2200 900 fade q 0.001 0.04 0.035 pad 0.09 0.37 gain -3
sox -R -n $fmt "$tmp/c3.wav" synth 0.06 whitenoise bandpass 900 400 fade q 0.001 0.06 0.055 pad 0.17 0.27 gain -5
sox -R -n $fmt "$tmp/c4.wav" synth 0.03 whitenoise bandpass 3000 1200 fade q 0.001 0.03 0.025 pad 0.26 0.21 gain -8
sox -R -m "$tmp/knock.wav" "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav" "$tmp/c4.wav" $fmt \
  "$sounds/crate-break.wav" trim 0 0.5 norm -3

python3 - "$textures" <<'PY'
import math, random, struct, sys, zlib

def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)

# River: deep blue with lighter ripples that repeat every 64 rows and every 64 columns, so the
# texture tiles both ways while it scrolls.
def river(x, y):
    u, v = x / 64.0, y / 64.0
    ripple = (math.sin(2 * math.pi * (2 * v + 0.25 * math.sin(2 * math.pi * u))) +
              0.5 * math.sin(2 * math.pi * (5 * v - u + 0.3 * math.sin(4 * math.pi * u))))
    crest = max(0.0, ripple - 0.6) * 1.6
    return (30 + 70 * crest, 90 + 80 * crest, 170 + 60 * crest, 255)

# Planks: four boards of warm wood with grain and dark seams, 64 x 64.
rng = random.Random(7)
tints = [rng.uniform(-12, 12) for _ in range(4)]
def planks(x, y):
    board = y // 16
    if y % 16 in (0, 15):
        return (70, 42, 22, 255)
    grain = 10 * math.sin(x * 0.45 + board * 1.7 + 2.5 * math.sin(y * 0.9 + board))
    t = tints[board] + grain
    return (160 + t, 108 + 0.8 * t, 58 + 0.5 * t, 255)

write_png(sys.argv[1] + "/river.png", 64, 64, river)
write_png(sys.argv[1] + "/planks.png", 64, 64, planks)
PY

echo "made $sounds/splash.wav, $sounds/crate-break.wav, $textures/river.png and $textures/planks.png"
