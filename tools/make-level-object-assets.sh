#!/bin/sh
# Makes the level objects' sounds and textures: a splash for water and the crack of a crate
# falling apart (sox, 16-bit mono 22,050 Hz WAV, under assets/sounds/level_objects/), a river
# texture and an updraft's rising bands that tile vertically, planks for crates and chests, and
# the radar's pictures: its backdrop, its face, its needle and the markers of gems, enemies and
# checkpoints (python3, PNG, under assets/textures/level_objects/). Run from anywhere; commit
# the results.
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
  trim 0 0.7

# Crate falling apart (0.5 s): a dull knock, then splintering cracks of band-passed noise.
sox -R -n $fmt "$tmp/knock.wav" synth 0.25 sine 140-55 fade h 0.006 0.25 0.22 pad 0 0.25 gain -4
sox -R -n $fmt "$tmp/c1.wav" synth 0.05 whitenoise bandpass 1400 600 fade h 0.004 0.05 0.045 pad 0.01 0.44
sox -R -n $fmt "$tmp/c2.wav" synth 0.04 whitenoise bandpass 2200 900 fade h 0.004 0.04 0.035 pad 0.09 0.37 gain -3
sox -R -n $fmt "$tmp/c3.wav" synth 0.06 whitenoise bandpass 900 400 fade h 0.004 0.06 0.055 pad 0.17 0.27 gain -5
sox -R -n $fmt "$tmp/c4.wav" synth 0.03 whitenoise bandpass 3000 1200 fade h 0.004 0.03 0.025 pad 0.26 0.21 gain -8
sox -R -m "$tmp/knock.wav" "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav" "$tmp/c4.wav" $fmt \
  "$sounds/crate-break.wav" trim 0 0.5

# One loudness with the other effects, peaks under -1 dBFS, silent ends.
python3 "$(dirname "$0")/sound-levels.py" finish "$sounds/splash.wav" "$sounds/crate-break.wav"

python3 - "$textures" "$root/../tools" <<'PY'
import math, random, sys

sys.path.insert(0, sys.argv[2])
from png import write_png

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

# Shapes for the radar's pictures, drawn with 4 x 4 samples a pixel so edges stay smooth. Each
# layer is a coverage test on (x, y) in pixels and a colour; later layers lie over earlier ones.
def layered(layers):
    def pixel(px, py):
        r = g = b = a = 0.0
        for inside, colour in layers:
            hits = sum(inside(px + (i + 0.5) / 4, py + (j + 0.5) / 4) for i in range(4) for j in range(4))
            cover = hits / 16.0 * colour[3] / 255.0
            if cover == 0:
                continue
            # "over" with straight alpha
            na = cover + a * (1 - cover)
            r = (colour[0] * cover + r * a * (1 - cover)) / na
            g = (colour[1] * cover + g * a * (1 - cover)) / na
            b = (colour[2] * cover + b * a * (1 - cover)) / na
            a = na
        return (r, g, b, a * 255)
    return pixel

def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

def ring(cx, cy, inner, outer):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer

def polygon(points):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside

def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (width / 2) ** 2
    return inside

def grown(points, cx, cy, by):
    return [(cx + (x - cx) * by, cy + (y - cy) * by) for x, y in points]

# Radar backdrop and face, 256 x 256. The radar draws its face over its markers, so the face
# is clear inside: two range rings, faint cross lines, a bright rim, and north marked by a gold
# notch with an "N" on it. The backdrop, a dark disc, is drawn first by a radar of its own, so
# the markers stand out against it rather than against the world.
C, R = 128, 124
backdrop_layers = [
    (disc(C, C, R), (22, 38, 64, 240)),
    (disc(C, C, R * 0.66), (30, 52, 84, 60)),
]
base_layers = [
    (ring(C, C, R * 0.33 - 1, R * 0.33 + 1), (220, 235, 255, 120)),
    (ring(C, C, R * 0.66 - 1, R * 0.66 + 1), (220, 235, 255, 120)),
    (segment(C, C - R + 6, C, C + R - 6, 1.5), (220, 235, 255, 70)),
    (segment(C - R + 6, C, C + R - 6, C, 1.5), (220, 235, 255, 70)),
    (ring(C, C, R - 5, R), (245, 250, 255, 235)),
    (polygon([(C - 15, 2), (C + 15, 2), (C, 26)]), (255, 200, 61, 255)),
    (segment(C - 5, 15, C - 5, 5, 2.4), (60, 40, 10, 255)),
    (segment(C - 5, 5, C + 5, 15, 2.4), (60, 40, 10, 255)),
    (segment(C + 5, 15, C + 5, 5, 2.4), (60, 40, 10, 255)),
]

# Radar needle, 256 x 256: the player's arrow at the centre, pointing the way it faces (up), in
# the player's blue with a white edge; the rest of the square is clear.
arrow = [(C, C - 22), (C + 14, C + 16), (C, C + 8), (C - 14, C + 16)]
needle_layers = [
    (polygon(grown(arrow, C, C - 2, 1.35)), (255, 255, 255, 255)),
    (polygon(arrow), (51, 107, 230, 255)),
]

# Markers, 32 x 32, each a shape of its own with a white edge, so they read apart at a glance on
# the dark backdrop: a magenta gem (a diamond), a purple enemy (a round body with yellow eyes), a
# green checkpoint (a square with a white flag on it).
diamond = [(16, 1), (30, 16), (16, 31), (2, 16)]
gem_layers = [
    (polygon(diamond), (255, 255, 255, 255)),
    (polygon(grown(diamond, 16, 16, 0.72)), (224, 64, 160, 255)),
    (polygon([(16, 8), (22, 16), (16, 16)]), (255, 170, 220, 255)),
]
enemy_layers = [
    (disc(16, 16, 15), (255, 255, 255, 255)),
    (disc(16, 16, 12.5), (123, 79, 201, 255)),
    (disc(11.5, 14, 3.4), (255, 216, 74, 255)),
    (disc(20.5, 14, 3.4), (255, 216, 74, 255)),
    (disc(11.5, 14.5, 1.4), (30, 20, 40, 255)),
    (disc(20.5, 14.5, 1.4), (30, 20, 40, 255)),
]
checkpoint_layers = [
    (polygon([(2, 2), (30, 2), (30, 30), (2, 30)]), (255, 255, 255, 255)),
    (polygon([(5, 5), (27, 5), (27, 27), (5, 27)]), (61, 200, 100, 255)),
    (segment(11, 8, 11, 25, 2.6), (255, 255, 255, 255)),
    (polygon([(12, 8), (24, 12), (12, 16)]), (255, 255, 255, 255)),
]

# Updraft: soft white bands, one every 16 rows, each brightest at its top edge and fading
# below, over a faint haze; it tiles both ways and scrolls upwards on a see-through column.
def updraft(x, y):
    phase = (y % 16) / 16.0
    band = max(0.0, 1 - phase * 2.2) ** 1.5
    swirl = 0.08 * math.sin(2 * math.pi * (x / 64.0 + y / 32.0))
    return (255, 255, 255, 255 * max(0.0, min(1.0, 0.18 + 0.7 * band + swirl)))

write_png(sys.argv[1] + "/river.png", 64, 64, river)
write_png(sys.argv[1] + "/planks.png", 64, 64, planks)
write_png(sys.argv[1] + "/updraft.png", 64, 64, updraft)
write_png(sys.argv[1] + "/radar-backdrop.png", 256, 256, layered(backdrop_layers))
write_png(sys.argv[1] + "/radar-base.png", 256, 256, layered(base_layers))
write_png(sys.argv[1] + "/radar-needle.png", 256, 256, layered(needle_layers))
write_png(sys.argv[1] + "/radar-gem.png", 32, 32, layered(gem_layers))
write_png(sys.argv[1] + "/radar-enemy.png", 32, 32, layered(enemy_layers))
write_png(sys.argv[1] + "/radar-checkpoint.png", 32, 32, layered(checkpoint_layers))
PY

echo "made $sounds/splash.wav, $sounds/crate-break.wav and the textures under $textures"
