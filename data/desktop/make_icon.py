#!/usr/bin/env python3
"""Draws heliumdash.png, the desktop icon: a red balloon on its string.

Run it again after changing a colour or a size; it needs only the standard library,
and the result is committed so that building never needs Python.
"""
import math
import struct
import zlib

SIZE = 256
SAMPLES = 4  # per axis, for smooth edges

BALLOON = (232, 52, 60)
SHINE = (255, 214, 214)
KNOT = (176, 30, 40)
STRING = (70, 70, 80)

CX, CY, RX, RY = 128.0, 100.0, 78.0, 90.0  # the balloon's ellipse


def balloon(x, y):
    dx, dy = (x - CX) / RX, (y - CY) / RY
    # A touch narrower towards the knot, as a real balloon is.
    if dy > 0:
        dx *= 1.0 + 0.18 * dy
    return dx * dx + dy * dy <= 1.0


def shine(x, y):
    dx, dy = (x - (CX - 30)) / 16.0, (y - (CY - 40)) / 26.0
    return dx * dx + dy * dy <= 1.0


def knot(x, y):
    top, bottom, half = CY + RY - 4, CY + RY + 14, 11.0
    if not top <= y <= bottom:
        return False
    return abs(x - CX) <= half * (y - top) / (bottom - top) + 2


def string(x, y):
    if not CY + RY + 12 <= y <= 250:
        return False
    t = (y - (CY + RY + 12)) / 60.0
    return abs(x - (CX + 9 * math.sin(t * math.pi))) <= 2.2


def colour_at(x, y):
    if shine(x, y) and balloon(x, y):
        return SHINE
    if balloon(x, y):
        return BALLOON
    if knot(x, y):
        return KNOT
    if string(x, y):
        return STRING
    return None


def pixel(px, py):
    r = g = b = a = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if c is not None:
                r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
    if a == 0:
        return (0, 0, 0, 0)
    return (r // a, g // a, b // a, 255 * a // (SAMPLES * SAMPLES))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)  # no filter
        for x in range(SIZE):
            rows.extend(pixel(x, y))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open("heliumdash.png", "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
