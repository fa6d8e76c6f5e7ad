#!/usr/bin/env python3
"""Draws the PDF pane's pictures as PNG files: the drop zone's document, the page tool row's crop, grid-split
and automatic-split marks, and the water mark's remove and resize handles. Uses the printer dialog's helpers."""
from make_device_icons import BLUE, GREY, draw, rect, ring, segment, triangle

WHITE = (0xFF, 0xFF, 0xFF)
RED = (0xF5, 0x3F, 0x3F)


def corners(colour):
    """Two crop corners facing each other."""
    return [(colour, rect(0.22, 0.1, 0.32, 0.78)), (colour, rect(0.22, 0.68, 0.9, 0.78)),
            (colour, rect(0.68, 0.22, 0.78, 0.9)), (colour, rect(0.1, 0.22, 0.78, 0.32))]


def grid(colour):
    """A sheet cut into four by a cross."""
    return [(colour, rect(0.12, 0.12, 0.88, 0.88)), (WHITE, rect(0.2, 0.2, 0.8, 0.8)),
            (colour, rect(0.46, 0.12, 0.54, 0.88)), (colour, rect(0.12, 0.46, 0.88, 0.54))]


def sparkle(colour):
    """Dashed corners around a small star: the split that finds its own pieces."""
    star = [(colour, triangle((0.5, 0.28), (0.58, 0.5), (0.42, 0.5))), (colour, triangle((0.5, 0.72), (0.58, 0.5), (0.42, 0.5))),
            (colour, triangle((0.28, 0.5), (0.5, 0.42), (0.5, 0.58))), (colour, triangle((0.72, 0.5), (0.5, 0.42), (0.5, 0.58)))]
    marks = [(colour, rect(0.1, 0.1, 0.3, 0.17)), (colour, rect(0.1, 0.1, 0.17, 0.3)), (colour, rect(0.7, 0.1, 0.9, 0.17)),
             (colour, rect(0.83, 0.1, 0.9, 0.3)), (colour, rect(0.1, 0.83, 0.3, 0.9)), (colour, rect(0.1, 0.7, 0.17, 0.9)),
             (colour, rect(0.7, 0.83, 0.9, 0.9)), (colour, rect(0.83, 0.7, 0.9, 0.9))]
    return marks + star


def document(colour):
    """A page with a folded corner and the letters' lines, an upward arrow below it."""
    return [(colour, rect(0.26, 0.1, 0.74, 0.74)), (WHITE, rect(0.3, 0.14, 0.7, 0.7)),
            (colour, triangle((0.6, 0.1), (0.74, 0.1), (0.74, 0.24))), (colour, rect(0.36, 0.3, 0.64, 0.34)),
            (colour, rect(0.36, 0.42, 0.64, 0.46)), (colour, rect(0.36, 0.54, 0.56, 0.58)),
            (colour, rect(0.47, 0.8, 0.53, 0.96)), (colour, triangle((0.38, 0.84), (0.62, 0.84), (0.5, 0.74)))]


if __name__ == "__main__":
    draw("home_pdf_pick.png", 96, document(BLUE))
    draw("ic_crop.png", 20, corners(GREY))
    draw("ic_crop_split.png", 20, grid(GREY))
    draw("ic_crop_ai.png", 20, sparkle(GREY))
    draw("pdf_water_remove.png", 20, [(RED, ring(0.5, 0.5, 0.0, 0.48)), (WHITE, segment(0.34, 0.34, 0.66, 0.66, 0.1)),
                                      (WHITE, segment(0.66, 0.34, 0.34, 0.66, 0.1))])
    draw("pdf_water_scale.png", 20, [(BLUE, ring(0.5, 0.5, 0.0, 0.48)), (WHITE, segment(0.32, 0.32, 0.68, 0.68, 0.09)),
                                     (WHITE, triangle((0.26, 0.26), (0.5, 0.3), (0.3, 0.5))),
                                     (WHITE, triangle((0.74, 0.74), (0.5, 0.7), (0.7, 0.5)))])
