#!/usr/bin/env python3
"""Makes the tutorial's prompt pictures under assets/textures/tutorial/, 256 px RGBA PNG, big
filled shapes in the palette's colours with a white outline so they read at phone size:
  steer.png       the steering stick: a ring, its knob and four arrows
  jump.png        an arrow jumping up onto a block
  gems.png        a gem beside a crate
  checkpoint.png  a green flag on a post
Run from anywhere; commit the results.
"""
import math
import os

import png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "tutorial")
SIZE = 256
SAMPLES = 3
OUTLINE = 0.06


def write_png(path, rgba_at):
    png.write_png(path, SIZE, SIZE, rgba_at)


def picture(shapes):
    """shapes: (inside(u, v, grow), rgb) painted in order; u, v in -1..1, v down."""
    def at(x, y):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                u = (x + (sx + 0.5) / SAMPLES) / SIZE * 2 - 1
                v = (y + (sy + 0.5) / SAMPLES) / SIZE * 2 - 1
                colour = None
                for inside, rgb in shapes:
                    if inside(u, v, 0):
                        colour = rgb
                    elif inside(u, v, OUTLINE) and colour is None:
                        colour = (255, 255, 255)
                if colour:
                    acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 1
        if acc[3] == 0:
            return (0, 0, 0, 0)
        n = SAMPLES * SAMPLES
        return (round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(acc[3] / n * 255))
    return at


def disc(cx, cy, r):
    return lambda u, v, g: math.hypot(u - cx, v - cy) < r + g


def ring(cx, cy, r0, r1):
    return lambda u, v, g: r0 - g < math.hypot(u - cx, v - cy) < r1 + g


def rect(x0, y0, x1, y1):
    return lambda u, v, g: x0 - g < u < x1 + g and y0 - g < v < y1 + g


def triangle(a, b, c):
    def inside(u, v, g):
        def side(p, q):
            ex, ey = q[0] - p[0], q[1] - p[1]
            return ((u - p[0]) * ey - (v - p[1]) * ex) / math.hypot(ex, ey)
        s = [side(a, b), side(b, c), side(c, a)]
        return all(x < g for x in s) or all(x > -g for x in s)
    return inside


def arrow(cx, cy, angle, size=0.22):
    ca, sa = math.cos(angle), math.sin(angle)
    def p(f, s):
        return (cx + ca * f - sa * s, cy + sa * f + ca * s)
    return triangle(p(size, 0), p(-size * 0.6, size * 0.8), p(-size * 0.6, -size * 0.8))


BLUE = (70, 130, 230)
GOLD = (255, 200, 61)
WOOD = (160, 112, 60)
MAGENTA = (224, 64, 160)
GREEN = (61, 220, 106)
STEEL = (122, 140, 168)

os.makedirs(OUT, exist_ok=True)
write_png(os.path.join(OUT, "steer.png"), picture(
    [(ring(0, 0, 0.55, 0.68), BLUE), (disc(0, 0, 0.3), GOLD)] +
    [(arrow(0.82 * math.cos(a), 0.82 * math.sin(a), a, 0.15), GOLD) for a in (0, math.pi / 2, math.pi, -math.pi / 2)]))
write_png(os.path.join(OUT, "jump.png"), picture(
    [(rect(0.0, 0.15, 0.8, 0.85), WOOD), (rect(-0.75, -0.2, -0.5, 0.7), GOLD),
     (arrow(-0.62, -0.45, -math.pi / 2, 0.3), GOLD), (rect(-0.62, -0.62, 0.25, -0.4), GOLD),
     (arrow(0.35, -0.3, math.pi / 2, 0.3), GOLD)]))
write_png(os.path.join(OUT, "gems.png"), picture(
    [(rect(0.05, -0.1, 0.85, 0.7), WOOD),
     (triangle((-0.85, -0.15), (-0.15, -0.15), (-0.5, 0.65)), MAGENTA),
     (rect(-0.75, -0.45, -0.25, -0.15), MAGENTA)]))
write_png(os.path.join(OUT, "checkpoint.png"), picture(
    [(rect(-0.5, -0.85, -0.35, 0.85), STEEL), (rect(-0.6, 0.7, 0.0, 0.88), STEEL),
     (triangle((-0.35, -0.85), (0.75, -0.55), (-0.35, -0.2)), GREEN)]))
print("made steer.png, jump.png, gems.png and checkpoint.png in", os.path.normpath(OUT))
