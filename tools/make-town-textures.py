#!/usr/bin/env python3
"""Makes the town's textures under assets/textures/town/: grass ground, cobbled street, brick
wall, roof tiles, water, wooden planks and brushed metal, 128 x 128 RGB PNG each. Every one tiles
both ways (all patterns repeat a whole number of times across the picture and the noise is
periodic), and each is drawn near white at low contrast, so a material's colour tints it into
the palette's colour: the pattern reads from the follow camera without turning into noise.

Run from anywhere; commit the results.
"""
import math
import os
import random

import png

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "town")


def write_png(path, pixel):
    png.write_png(path, SIZE, SIZE, pixel, channels=3)


class PeriodicNoise:
    """Smooth value noise on a lattice of `cells` x `cells` that wraps, so it tiles."""

    def __init__(self, cells, seed):
        rng = random.Random(seed)
        self.cells = cells
        self.values = [[rng.uniform(-1, 1) for _ in range(cells)] for _ in range(cells)]

    def __call__(self, x, y):
        u, v = x / SIZE * self.cells, y / SIZE * self.cells
        i, j = int(math.floor(u)), int(math.floor(v))
        fu, fv = u - i, v - j
        fu, fv = fu * fu * (3 - 2 * fu), fv * fv * (3 - 2 * fv)
        n = self.cells
        a = self.values[j % n][i % n]
        b = self.values[j % n][(i + 1) % n]
        c = self.values[(j + 1) % n][i % n]
        d = self.values[(j + 1) % n][(i + 1) % n]
        return (a * (1 - fu) + b * fu) * (1 - fv) + (c * (1 - fu) + d * fu) * fv


def grey(level, tint=(1.0, 1.0, 1.0)):
    return tuple(level * t for t in tint)


# Ground: grass with soft clumps and a few darker blades, near white so it takes the tint.
grass_big, grass_small = PeriodicNoise(4, 1), PeriodicNoise(16, 2)
def ground(x, y):
    return grey(225 + 14 * grass_big(x, y) + 10 * grass_small(x, y))


# Street: rounded cobbles in staggered rows (4 rows of 4 stones), dark mortar between them.
cobble_tint = PeriodicNoise(8, 3)
rng = random.Random(4)
stone_shade = [[rng.uniform(-14, 10) for _ in range(4)] for _ in range(4)]
def street(x, y):
    row = y // 32
    shift = 16 if row % 2 else 0
    col = ((x + shift) % SIZE) // 32
    lx, ly = (x + shift) % 32 - 15.5, y % 32 - 15.5
    # A rounded square: distance from the stone's inner core.
    d = math.hypot(max(abs(lx) - 9, 0), max(abs(ly) - 9, 0))
    if d > 5.5:
        return grey(150)
    bevel = max(0.0, d - 3.0) * 9
    return grey(228 + stone_shade[row][col] + 6 * cobble_tint(x, y) - bevel)


# Wall: bricks 32 x 16 in running bond (4 across, 8 down), thin light mortar.
brick_rng = random.Random(5)
brick_shade = [[brick_rng.uniform(-12, 8) for _ in range(4)] for _ in range(8)]
brick_grain = PeriodicNoise(16, 6)
def wall(x, y):
    row = y // 16
    shift = 16 if row % 2 else 0
    col = ((x + shift) % SIZE) // 32
    if y % 16 in (0, 15) or (x + shift) % 32 in (0, 31):
        return grey(200)
    return grey(232 + brick_shade[row][col] + 5 * brick_grain(x, y))


# Roof: rows of rounded tiles, each row darker at its lower edge where the next row overlaps.
def roof(x, y):
    row_y = y % 16
    shift = 8 if (y // 16) % 2 else 0
    lx = (x + shift) % 16 - 7.5
    arch = 1 - (lx / 8.0) ** 2
    shade = 236 - (row_y / 15.0) ** 2 * 40 + 10 * arch
    if row_y >= 14:
        shade = 170
    return grey(shade)


# Water: soft ripples that repeat across the tile, light crests over a calm body.
def water(x, y):
    u, v = x / SIZE, y / SIZE
    ripple = (math.sin(2 * math.pi * (3 * v + 0.35 * math.sin(2 * math.pi * 2 * u))) +
              0.6 * math.sin(2 * math.pi * (5 * u + 2 * v + 0.25 * math.sin(2 * math.pi * 3 * v))))
    crest = max(0.0, ripple - 0.7) * 1.2
    base = 215 + 10 * math.sin(2 * math.pi * (u + v))
    return (base + 38 * crest, base + 38 * crest, base + 30 * crest)


# Wood: four planks with a running grain, dark seams, and a nail pair at each plank's end.
plank_rng = random.Random(8)
plank_shade = [plank_rng.uniform(-10, 10) for _ in range(4)]
plank_offset = [plank_rng.uniform(0, 1) for _ in range(4)]
def wood(x, y):
    board = y // 32
    ly = y % 32
    if ly in (0, 31):
        return grey(140)
    u = x / SIZE
    grain = 8 * math.sin(2 * math.pi * (ly / 32 * 3 + 0.4 * math.sin(2 * math.pi * (2 * u + plank_offset[board]))))
    nail = any(math.hypot(x - nx, ly - ny) < 1.6 for nx in (4, 124) for ny in (8, 23))
    if nail:
        return grey(150)
    return grey(228 + plank_shade[board] + grain)


# Metal: brushed steel (fine horizontal streaks) with a riveted seam around the tile's edge.
streak = PeriodicNoise(32, 9)
def metal(x, y):
    level = 222 + 8 * streak(x * 0.05, y * 4.0 % SIZE) + 4 * math.sin(2 * math.pi * y / 8)
    if y % SIZE in (0, 1) or x % SIZE in (0, 1):
        level = 185
    for cx in (8, 64, 120):
        for cy in (8, 120):
            d = math.hypot(x - cx, y - cy)
            if d < 3:
                level = 245 - 20 * d / 3
    return grey(level)


# Pavement: large square slabs (2 x 2) with thin joints, for the walkways beside the streets.
slab_noise = PeriodicNoise(8, 10)
def pavement(x, y):
    if x % 64 in (0, 63) or y % 64 in (0, 63):
        return grey(185)
    return grey(232 + 6 * slab_noise(x, y))


TEXTURES = {
    "ground.png": ground, "street.png": street, "pavement.png": pavement, "wall.png": wall,
    "roof.png": roof, "water.png": water, "wood.png": wood, "metal.png": metal,
}

os.makedirs(OUT, exist_ok=True)
for name, pixel in TEXTURES.items():
    write_png(os.path.join(OUT, name), pixel)
print("made " + ", ".join(TEXTURES) + " in " + os.path.normpath(OUT))
