#!/usr/bin/env python3
"""Draws the print previews' pictures as PNG files: the flip choices (plain and selected), the help mark,
and the page bar's zoom and page arrows (plain and dimmed). Uses the printer dialog's drawing helpers."""
from make_device_icons import BLUE, GREY, LIGHT, draw, rect, ring, segment, triangle

WHITE = (255, 255, 255)


def flip(colour, vertical):
    """Two mirrored triangles either side of a dashed axis."""
    def t(points):
        return triangle(*[(v, u) if vertical else (u, v) for u, v in points])
    axis = [(colour, rect(0.47, y, 0.53, y + 0.08) if not vertical else rect(y, 0.47, y + 0.08, 0.53))
            for y in (0.1, 0.26, 0.42, 0.58, 0.74)]
    return [(colour, t([(0.4, 0.2), (0.4, 0.8), (0.08, 0.8)])), (colour, t([(0.6, 0.2), (0.6, 0.8), (0.92, 0.8)])),
            (WHITE, t([(0.52, 0.34), (0.52, 0.72), (0.78, 0.72)]))] + axis


def flip_off(colour):
    return [(colour, rect(0.2, 0.2, 0.8, 0.8)), (WHITE, rect(0.28, 0.28, 0.72, 0.72)),
            (colour, segment(0.2, 0.8, 0.8, 0.2, 0.08))]


def magnifier(colour, plus):
    shapes = [(colour, ring(0.42, 0.42, 0.24, 0.32)), (colour, segment(0.64, 0.64, 0.88, 0.88, 0.12)),
              (colour, rect(0.3, 0.38, 0.54, 0.46))]
    if plus:
        shapes.append((colour, rect(0.38, 0.3, 0.46, 0.54)))
    return shapes


def fit(colour):
    corners = []
    for x, y, dx, dy in ((0.12, 0.12, 1, 1), (0.88, 0.12, -1, 1), (0.12, 0.88, 1, -1), (0.88, 0.88, -1, -1)):
        corners += [(colour, segment(x, y, x + dx * 0.28, y, 0.1)), (colour, segment(x, y, x, y + dy * 0.28, 0.1))]
    return corners


def chevron(colour, left, bar):
    x0, x1 = (0.62, 0.34) if left else (0.38, 0.66)
    shapes = [(colour, segment(x0, 0.2, x1, 0.5, 0.12)), (colour, segment(x1, 0.5, x0, 0.8, 0.12))]
    if bar:
        x = 0.24 if left else 0.76
        shapes.append((colour, segment(x, 0.2, x, 0.8, 0.12)))
    return shapes


if __name__ == "__main__":
    for name, shapes in (("ic_flip_off", flip_off), ("ic_flip_horizontal", lambda c: flip(c, False)),
                         ("ic_flip_vertical", lambda c: flip(c, True))):
        draw(name + ".png", 36, shapes(GREY))
        draw(name + "_s.png", 36, shapes(BLUE))
    draw("icon_help.png", 32, [(GREY, ring(0.5, 0.5, 0.36, 0.46)), (GREY, ring(0.5, 0.36, 0.1, 0.18, (100, 230))),
                               (GREY, rect(0.45, 0.5, 0.55, 0.62)), (GREY, rect(0.45, 0.68, 0.55, 0.78))])
    draw("preview_scale_small.png", 32, magnifier(GREY, False))
    draw("preview_scale_big.png", 32, magnifier(GREY, True))
    draw("preview_scale_fit.png", 32, fit(GREY))
    for kind, left, bar in (("first", True, True), ("pre", True, False), ("next", False, False), ("last", False, True)):
        draw("preview_%s_n.png" % kind, 32, chevron(GREY, left, bar))
        draw("preview_%s_d.png" % kind, 32, chevron(LIGHT, left, bar))
