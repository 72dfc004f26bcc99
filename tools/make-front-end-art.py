#!/usr/bin/env python3
"""Makes the splash logo and the main menu's pictures under assets/textures/front_end/.

Every picture is drawn from signed distance shapes (negative inside) with a one-pixel soft
edge, and written as an RGBA PNG with the standard library only:
  logo.png        the game's name in letters built from toy blocks, each in a palette colour
  circle.png      a white disc, the round buttons (tinted in the scene)
  pill.png        a white rounded bar, the wide buttons
  bar.png         a long thin white rounded bar, the loading bar and its track
  panel.png       a white rounded card with a soft shadow, the panels
  icon-*.png      white icons on transparent ground: sound, sound-off, music, music-off,
                  share, more, privacy, lock, close, play, quit
Run from anywhere; commit the results.
"""
import math
import os
import sys

import png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "front_end")


def write_png(path, width, height, pixels):
    """pixels: a bytearray of width*height*4 RGBA bytes, rows from the top."""
    png.write_png_bytes(path, width, height, pixels)


# ---- Distance shapes, in pixels -------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def white_shape(name, size, shape):
    px = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            a = coverage(shape(x + 0.5, y + 0.5))
            i = (y * size + x) * 4
            px[i:i + 4] = bytes((255, 255, 255, int(round(a * 255))))
    write_png(os.path.join(OUT, name), size, size, px)


# ---- Button grounds -------------------------------------------------------------------------

def grounds():
    white_shape("circle.png", 128, circle(64, 64, 62))
    for name, w, h in (("pill.png", 288, 96), ("bar.png", 768, 64)):
        bar = box(w / 2, h / 2, w / 2 - 2, h / 2 - 2, h / 2 - 2)
        px = bytearray(w * h * 4)
        for y in range(h):
            for x in range(w):
                i = (y * w + x) * 4
                px[i:i + 4] = bytes((255, 255, 255, int(round(coverage(bar(x + 0.5, y + 0.5)) * 255))))
        write_png(os.path.join(OUT, name), w, h, px)
    # The card: white with rounded corners over a soft dark shadow below it.
    w, h = 512, 320
    card = box(w / 2, h / 2 - 6, w / 2 - 14, h / 2 - 18, 34)
    shadow = box(w / 2, h / 2 + 4, w / 2 - 12, h / 2 - 16, 36)
    px = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            cx, cy = x + 0.5, y + 0.5
            a = coverage(card(cx, cy))
            s = max(0.0, min(1.0, -shadow(cx, cy) / 12 + 0.5)) * 0.35
            alpha = a + s * (1 - a)
            shade = 255 * a / alpha if alpha > 0 else 0
            i = (y * w + x) * 4
            px[i:i + 4] = bytes((int(shade), int(shade), int(shade), int(round(alpha * 255))))
    write_png(os.path.join(OUT, "panel.png"), w, h, px)


# ---- Icons (128 x 128, white) ---------------------------------------------------------------

def speaker():
    return union(box(34, 64, 12, 16, 3), polygon([(40, 50), (66, 26), (66, 102), (40, 78)]))


def icons():
    slash = segment(30, 100, 100, 28, 7)
    waves = union(minus(minus(circle(70, 64, 26), circle(70, 64, 17)), box(52, 64, 18, 40)),
                  minus(minus(circle(70, 64, 44), circle(70, 64, 35)), box(58, 64, 24, 60)))
    white_shape("icon-sound.png", 128, union(speaker(), minus(waves, box(58, 64, 12, 64))))
    white_shape("icon-sound-off.png", 128, union(speaker(), segment(80, 46, 110, 82, 6), segment(80, 82, 110, 46, 6)))
    note = union(circle(42, 92, 15), circle(90, 82, 15), box(53, 56, 4, 36), box(101, 46, 4, 36),
                 polygon([(49, 20), (105, 10), (105, 28), (49, 38)]))
    white_shape("icon-music.png", 128, note)
    white_shape("icon-music-off.png", 128, union(minus(note, segment(30, 100, 100, 28, 13)), slash))
    share = union(circle(92, 32, 15), circle(36, 64, 15), circle(92, 96, 15),
                  segment(36, 64, 92, 32, 5), segment(36, 64, 92, 96, 5))
    white_shape("icon-share.png", 128, share)
    more = union(box(40, 40, 20, 20, 7), box(88, 40, 20, 20, 7), box(40, 88, 20, 20, 7), circle(88, 88, 21))
    white_shape("icon-more.png", 128, more)
    shield = polygon([(64, 12), (106, 28), (102, 70), (64, 116), (26, 70), (22, 28)])
    tick = union(segment(44, 64, 58, 80, 7), segment(58, 80, 86, 46, 7))
    white_shape("icon-privacy.png", 128, minus(shield, tick))
    lock = union(box(64, 82, 34, 28, 8), minus(minus(circle(64, 52, 28), circle(64, 52, 16)), box(64, 76, 40, 20)),
                 box(42, 62, 6, 10), box(86, 62, 6, 10))
    white_shape("icon-lock.png", 128, minus(lock, union(circle(64, 78, 8), box(64, 90, 4, 10))))
    white_shape("icon-close.png", 128, union(segment(34, 34, 94, 94, 11), segment(34, 94, 94, 34, 11)))
    white_shape("icon-play.png", 128, polygon([(40, 22), (108, 64), (40, 106)]))
    power = union(minus(minus(circle(64, 68, 42), circle(64, 68, 30)), polygon([(64, 68), (38, 10), (90, 10)])),
                  segment(64, 18, 64, 62, 7))
    white_shape("icon-quit.png", 128, power)


# ---- The logo -------------------------------------------------------------------------------

# Letters on a 5 x 5 grid of blocks ("#" a block).
LETTERS = {
    "C": [".####", "#....", "#....", "#....", ".####"],
    "U": ["#...#", "#...#", "#...#", "#...#", ".###."],
    "B": ["####.", "#...#", "####.", "#...#", "####."],
    "E": ["#####", "#....", "####.", "#....", "#####"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#.."],
    "O": [".###.", "#...#", "#...#", "#...#", ".###."],
    "W": ["#...#", "#...#", "#.#.#", "##.##", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#"],
}
# One palette colour per letter: roof red, terracotta, gold, grass, teal, sky blue, magenta, cyan.
COLOURS = [(0xC8, 0x46, 0x3D), (0xD9, 0x82, 0x5B), (0xFF, 0xC8, 0x3D), (0x7B, 0xC8, 0x6C),
           (0x3F, 0x9A, 0x8F), (0x8E, 0xC5, 0xE8), (0xE0, 0x40, 0xA0), (0x35, 0xD0, 0xE0)]
OUTLINE = (0x2B, 0x2D, 0x42)


def logo():
    word = "CUBETOWN"
    cell, gap = 20, 20
    width, height = 1024, 200
    letter_w = 5 * cell
    total = len(word) * letter_w + (len(word) - 1) * gap
    left = (width - total) / 2
    top = (height - 5 * cell) / 2 - 6
    blocks = []  # (centre x, centre y, colour)
    for n, ch in enumerate(word):
        # Letters bob up and down a little, like blocks stacked by hand.
        lift = (-6, 4, -2, 6, -4, 2, -6, 4)[n]
        for row, line in enumerate(LETTERS[ch]):
            for col, c in enumerate(line):
                if c == "#":
                    blocks.append((left + n * (letter_w + gap) + col * cell + cell / 2,
                                   top + lift + row * cell + cell / 2, COLOURS[n]))
    half = cell / 2
    px = bytearray(width * height * 4)
    for y in range(height):
        for x in range(width):
            cx, cy = x + 0.5, y + 0.5
            colour, alpha = None, 0.0
            # The dark outline and drop shadow: every block grown and moved down.
            d_out = min((box(bx, by + 5, half + 5, half + 5, 7)(cx, cy) for bx, by, _ in blocks
                         if abs(cx - bx) < cell and abs(cy - by - 5) < cell), default=99)
            a_out = coverage(d_out)
            r, g, b = OUTLINE
            out = [r * a_out, g * a_out, b * a_out]
            alpha = a_out
            for bx, by, col in blocks:
                if abs(cx - bx) > cell or abs(cy - by) > cell:
                    continue
                a = coverage(box(bx, by, half - 1, half - 1, 5)(cx, cy))
                if a <= 0:
                    continue
                # Lit from above: a bright top face, a darker lower edge.
                t = (cy - (by - half)) / cell
                light = 1.25 if t < 0.28 else (0.8 if t > 0.8 else 1.0)
                shade = [min(255, c * light) for c in col]
                out = [o * (1 - a) + s * a for o, s in zip(out, shade)]
                alpha = alpha + a * (1 - alpha)
            i = (y * width + x) * 4
            if alpha > 0:
                px[i:i + 4] = bytes((int(out[0] / alpha) if alpha < 1 else int(out[0]),
                                     int(out[1] / alpha) if alpha < 1 else int(out[1]),
                                     int(out[2] / alpha) if alpha < 1 else int(out[2]),
                                     int(round(alpha * 255))))
    write_png(os.path.join(OUT, "logo.png"), width, height, px)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    grounds()
    icons()
    logo()
    sys.exit(0)
