"""Writes the PNG pictures the asset scripts make: 8-bit RGB or RGBA, rows unfiltered,
deflated at level 9, so a script run twice writes the same bytes."""
import struct
import zlib


def encode_png(width, height, pixels, channels=4):
    """pixels: width * height * channels bytes (RGBA, or RGB for 3 channels), rows from the top."""
    stride = width * channels
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(pixels[y * stride:(y + 1) * stride])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    colour_type = 6 if channels == 4 else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def write_png(path, width, height, pixel, channels=4):
    """pixel(x, y): the channel values of that pixel, rounded and clamped to 0..255."""
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            pixels.extend(max(0, min(255, int(round(c)))) for c in pixel(x, y))
    with open(path, "wb") as f:
        f.write(encode_png(width, height, pixels, channels))


def write_png_bytes(path, width, height, pixels, channels=4):
    """Writes pixels already laid out as encode_png takes them."""
    with open(path, "wb") as f:
        f.write(encode_png(width, height, pixels, channels))
