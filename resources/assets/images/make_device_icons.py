#!/usr/bin/env python3
"""Draws the printer dialog's pictures as PNG files: printer icons, the refresh arrow, the check mark and
the two empty-list pictures. Shapes are sampled 4 x 4 per pixel so edges come out smooth."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
GREY = (0x48, 0x4A, 0x4D)
LIGHT = (0xC8, 0xCC, 0xD2)
BLUE = (0x33, 0x70, 0xFF)


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in pixels[y * width:(y + 1) * width] for c in px) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(os.path.join(HERE, path), "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw(path, size, shapes):
    """shapes: list of (colour, inside(x, y) -> bool) in picture units 0..1; later shapes paint over."""
    pixels = []
    for y in range(size):
        for x in range(size):
            r = g = b = a = 0.0
            for sy in range(4):
                for sx in range(4):
                    u, v = (x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / size
                    colour = None
                    for c, inside in shapes:
                        if inside(u, v):
                            colour = c
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = 16
            pixels.append((int(r / a) if a else 0, int(g / a) if a else 0, int(b / a) if a else 0, int(255 * a / n)))
    write_png(path, size, size, pixels)


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def ring(cx, cy, r0, r1, gap=None):
    def inside(u, v):
        d = math.hypot(u - cx, v - cy)
        if not r0 <= d <= r1:
            return False
        if gap:
            angle = math.degrees(math.atan2(v - cy, u - cx)) % 360
            return not gap[0] <= angle <= gap[1]
        return True
    return inside


def segment(x0, y0, x1, y1, width):
    def inside(u, v):
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(u - (x0 + t * dx), v - (y0 + t * dy)) <= width / 2
    return inside


def triangle(a, b, c):
    def inside(u, v):
        def side(p, q):
            return (q[0] - p[0]) * (v - p[1]) - (q[1] - p[1]) * (u - p[0])
        s = [side(a, b), side(b, c), side(c, a)]
        return all(x >= 0 for x in s) or all(x <= 0 for x in s)
    return inside


def printer(colour):
    return [(colour, rect(0.27, 0.12, 0.73, 0.36)), (colour, rect(0.1, 0.34, 0.9, 0.72)),
            ((255, 255, 255), rect(0.3, 0.58, 0.7, 0.9)), (colour, rect(0.27, 0.56, 0.73, 0.9)),
            ((255, 255, 255), rect(0.33, 0.62, 0.67, 0.84)), ((255, 255, 255), rect(0.74, 0.44, 0.8, 0.5))]


if __name__ == "__main__":
    draw("ic_printer_n.png", 48, printer(GREY))
    draw("ic_printer_s.png", 48, printer(BLUE))
    draw("ic_printer_blue.png", 48, printer(BLUE))
    draw("nav/nav_refresh.png", 48, [(GREY, ring(0.5, 0.5, 0.26, 0.36, (300, 350))),
                                     (GREY, triangle((0.72, 0.1), (0.92, 0.42), (0.6, 0.4)))])
    draw("check_gou.png", 48, [(BLUE, segment(0.18, 0.52, 0.42, 0.76, 0.12)), (BLUE, segment(0.42, 0.76, 0.84, 0.28, 0.12))])
    draw("empty/empty_data.png", 160, [(LIGHT, rect(0.2, 0.3, 0.8, 0.8)), ((255, 255, 255), rect(0.26, 0.36, 0.74, 0.74)),
                                       (LIGHT, rect(0.32, 0.46, 0.68, 0.5)), (LIGHT, rect(0.32, 0.58, 0.6, 0.62))])
    draw("empty/empty_bluetooth.png", 160, [(LIGHT, segment(0.5, 0.2, 0.5, 0.8, 0.06)),
                                            (LIGHT, segment(0.5, 0.2, 0.66, 0.35, 0.06)),
                                            (LIGHT, segment(0.66, 0.35, 0.34, 0.64, 0.06)),
                                            (LIGHT, segment(0.34, 0.36, 0.66, 0.65, 0.06)),
                                            (LIGHT, segment(0.66, 0.65, 0.5, 0.8, 0.06))])
