#!/usr/bin/env python3
"""Draws the login dialog's pictures as PNG files: the welcome panel, the QR toggle, the eye of the password
fields, the agreement's check boxes, the region arrow, the back arrow and the close cross."""
import math

from make_device_icons import BLUE, GREY, LIGHT, draw, rect, ring, segment, triangle, write_png

WHITE = (255, 255, 255)


def panel(path, width, height):
    """A blue field darkening towards the bottom, with two pale circles."""
    pixels = []
    for y in range(height):
        for x in range(width):
            t = y / height
            colour = (int(0x33 * (1 - 0.3 * t)), int(0x70 * (1 - 0.3 * t)), int(0xFF * (1 - 0.15 * t)))
            for cx, cy, r in ((0.9, 0.85, 0.35), (0.1, 0.95, 0.25)):
                if math.hypot(x / width - cx, (y - height + width) / width + 1 - cy - (height / width - 1)) < r:
                    colour = tuple(min(255, c + 24) for c in colour)
            pixels.append(colour + (255,))
    write_png(path, width, height, pixels)


def qr_corner(colour):
    """Three finder squares of a QR code and a monitor corner."""
    shapes = []
    for x, y in ((0.12, 0.12), (0.56, 0.12), (0.12, 0.56)):
        shapes += [(colour, rect(x, y, x + 0.32, y + 0.32)), (WHITE, rect(x + 0.06, y + 0.06, x + 0.26, y + 0.26)),
                   (colour, rect(x + 0.11, y + 0.11, x + 0.21, y + 0.21))]
    shapes += [(colour, rect(0.6, 0.6, 0.7, 0.7)), (colour, rect(0.76, 0.76, 0.88, 0.88))]
    return shapes


def eye(open_):
    shapes = [(GREY, ring(0.5, 0.75, 0.42, 0.5, (180, 360))) if not open_ else
              (GREY, lambda u, v: abs(math.hypot((u - 0.5) / 0.45, (v - 0.5) / 0.28) - 1) < 0.12)]
    if open_:
        shapes.append((GREY, ring(0.5, 0.5, 0.0, 0.13)))
    return shapes


if __name__ == "__main__":
    panel("login_bg.png", 300, 536)
    draw("login_scan_n.png", 40, qr_corner(GREY))
    draw("login_scan_s.png", 40, qr_corner(BLUE))
    draw("login_pwd_n.png", 32, eye(False))
    draw("login_pwd_s.png", 32, eye(True))
    draw("check_square_n.png", 32, [(LIGHT, rect(0.1, 0.1, 0.9, 0.9)), (WHITE, rect(0.17, 0.17, 0.83, 0.83))])
    draw("check_square_hover.png", 32, [(BLUE, rect(0.1, 0.1, 0.9, 0.9)), (WHITE, rect(0.17, 0.17, 0.83, 0.83))])
    draw("check_square_s.png", 32, [(BLUE, rect(0.1, 0.1, 0.9, 0.9)), (WHITE, segment(0.28, 0.5, 0.45, 0.67, 0.1)),
                                    (WHITE, segment(0.45, 0.67, 0.74, 0.35, 0.1))])
    draw("arrow_down.png", 40, [(GREY, triangle((0.3, 0.4), (0.7, 0.4), (0.5, 0.62)))])
    draw("nav/nav_back.png", 48, [(GREY, segment(0.6, 0.25, 0.35, 0.5, 0.08)), (GREY, segment(0.35, 0.5, 0.6, 0.75, 0.08))])
    draw("title_bar/icon_system_close.png", 40, [(GREY, segment(0.3, 0.3, 0.7, 0.7, 0.06)),
                                                 (GREY, segment(0.7, 0.3, 0.3, 0.7, 0.06))])
