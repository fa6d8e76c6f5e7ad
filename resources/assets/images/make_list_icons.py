#!/usr/bin/env python3
"""Draws the list pages' pictures as PNG files: the list bars' buttons, the empty-search picture, the
template cells' status, menu and check pictures and the cloud-quota warning."""
import math

from make_device_icons import BLUE, GREY, LIGHT, draw, rect, ring, segment, triangle

WHITE = (0xFF, 0xFF, 0xFF)
RED = (0xFF, 0x52, 0x52)
ORANGE = (0xFF, 0xAA, 0x34)
PALE = (0xE6, 0xEA, 0xF0)


def disc(cx, cy, r):
    return lambda u, v: math.hypot(u - cx, v - cy) <= r


def grid(colour):
    return [(colour, rect(a, b, a + 0.3, b + 0.3)) for a in (0.16, 0.54) for b in (0.16, 0.54)]


def lines(colour):
    shapes = []
    for y in (0.25, 0.5, 0.75):
        shapes += [(colour, rect(0.14, y - 0.05, 0.26, y + 0.05)), (colour, rect(0.34, y - 0.04, 0.86, y + 0.04))]
    return shapes


def magnifier(colour, width):
    return [(colour, ring(0.44, 0.44, 0.27 - width / 2, 0.27 + width / 2)), (colour, segment(0.64, 0.64, 0.84, 0.84, width * 1.3))]


def cloud(colour):
    return [(colour, disc(0.36, 0.58, 0.2)), (colour, disc(0.58, 0.46, 0.25)), (colour, disc(0.74, 0.62, 0.16)),
            (colour, rect(0.36, 0.6, 0.74, 0.78))]


def trash(colour):
    return [(colour, rect(0.18, 0.22, 0.82, 0.3)), (colour, rect(0.4, 0.12, 0.6, 0.22)),
            (colour, rect(0.26, 0.3, 0.74, 0.88)), (WHITE, rect(0.36, 0.4, 0.42, 0.78)), (WHITE, rect(0.58, 0.4, 0.64, 0.78))]


if __name__ == "__main__":
    draw("nav/nav_search.png", 32, magnifier(GREY, 0.09))
    draw("nav/nav_clear.png", 48, trash(GREY))
    draw("nav/nav_call.png", 48, [(GREY, ring(0.5, 0.5, 0.28, 0.34, (0, 180))), (GREY, rect(0.14, 0.48, 0.3, 0.72)),
                                  (GREY, rect(0.7, 0.48, 0.86, 0.72)), (GREY, segment(0.78, 0.72, 0.56, 0.86, 0.07))])
    draw("nav/nav_sort_grid_n.png", 36, grid(GREY))
    draw("nav/nav_sort_grid_s.png", 36, grid(BLUE))
    draw("nav/nav_sort_list_n.png", 36, lines(GREY))
    draw("nav/nav_sort_list_s.png", 36, lines(BLUE))
    draw("empty/empty_search.png", 160, [(PALE, disc(0.5, 0.55, 0.38))] + magnifier(LIGHT, 0.06))
    draw("check_square_some.png", 32, [(BLUE, rect(0.1, 0.1, 0.9, 0.9)), (WHITE, rect(0.28, 0.45, 0.72, 0.55))])
    draw("ic_local_pc.png", 32, [(GREY, rect(0.1, 0.16, 0.9, 0.68)), (WHITE, rect(0.16, 0.22, 0.84, 0.62)),
                                 (GREY, rect(0.44, 0.68, 0.56, 0.8)), (GREY, rect(0.28, 0.8, 0.72, 0.86))])
    draw("ic_cloud_no.png", 32, cloud(LIGHT) + [(GREY, segment(0.2, 0.2, 0.82, 0.86, 0.08))])
    draw("more_menu.png", 40, [(GREY, disc(x, 0.5, 0.07)) for x in (0.26, 0.5, 0.74)])
    draw("ic_warning.png", 32, [(ORANGE, triangle((0.5, 0.08), (0.06, 0.9), (0.94, 0.9))),
                                (WHITE, rect(0.46, 0.36, 0.54, 0.64)), (WHITE, rect(0.46, 0.72, 0.54, 0.8))])
    draw("ic_cloud_delete.png", 34, trash(RED))
