#!/usr/bin/env python3
"""Draws the fill pane's pictures as PNG files: the template choice, change and edit buttons, the printed
strip's header and arrows, the scan settings, the scan-row marks and the navigation bar's reset button. Uses the printer dialog's helpers."""
from make_device_icons import BLUE, GREY, LIGHT, draw, rect, ring, segment, triangle


def label(colour):
    """A label sheet with two text lines."""
    return [(colour, rect(0.16, 0.12, 0.84, 0.88)), ((255, 255, 255), rect(0.22, 0.18, 0.78, 0.82)),
            (colour, rect(0.3, 0.32, 0.7, 0.38)), (colour, rect(0.3, 0.48, 0.62, 0.54))]


def plus(colour):
    return [(colour, rect(0.44, 0.62, 0.56, 0.96)), (colour, rect(0.33, 0.73, 0.67, 0.85))]


def arrows(colour):
    """Two turning arrows: change."""
    return [(colour, segment(0.2, 0.35, 0.75, 0.35, 0.09)), (colour, triangle((0.7, 0.2), (0.9, 0.35), (0.7, 0.5))),
            (colour, segment(0.8, 0.65, 0.25, 0.65, 0.09)), (colour, triangle((0.3, 0.5), (0.1, 0.65), (0.3, 0.8)))]


def pencil(colour):
    return [(colour, segment(0.25, 0.75, 0.72, 0.28, 0.14)), (colour, triangle((0.15, 0.85), (0.2, 0.66), (0.34, 0.8)))]


def chevron(colour, up):
    # The downward twin comes with the publishing dialog's pictures.
    y0, y1 = (0.62, 0.38) if up else (0.38, 0.62)
    return [(colour, segment(0.25, y0, 0.5, y1, 0.1)), (colour, segment(0.5, y1, 0.75, y0, 0.1))]


def side(colour, left):
    x0, x1 = (0.6, 0.38) if left else (0.4, 0.62)
    return [(colour, ring(0.5, 0.5, 0.4, 0.48)), (colour, segment(x0, 0.3, x1, 0.5, 0.09)),
            (colour, segment(x1, 0.5, x0, 0.7, 0.09))]


def bin_(colour):
    return [(colour, rect(0.2, 0.2, 0.8, 0.28)), (colour, rect(0.4, 0.12, 0.6, 0.2)),
            (colour, rect(0.28, 0.32, 0.72, 0.88)), ((255, 255, 255), rect(0.34, 0.38, 0.66, 0.82))]


def gear(colour):
    teeth = [(colour, rect(0.44, 0.08, 0.56, 0.92)), (colour, rect(0.08, 0.44, 0.92, 0.56)),
             (colour, segment(0.2, 0.2, 0.8, 0.8, 0.12)), (colour, segment(0.8, 0.2, 0.2, 0.8, 0.12))]
    return teeth + [(colour, ring(0.5, 0.5, 0.0, 0.3)), ((255, 255, 255), ring(0.5, 0.5, 0.0, 0.13))]


def scan(colour):
    """Corner brackets around a beam."""
    shapes = []
    for x, y, dx, dy in ((0.12, 0.12, 1, 1), (0.88, 0.12, -1, 1), (0.12, 0.88, 1, -1), (0.88, 0.88, -1, -1)):
        shapes += [(colour, segment(x, y, x + dx * 0.24, y, 0.08)), (colour, segment(x, y, x, y + dy * 0.24, 0.08))]
    return shapes + [(colour, rect(0.22, 0.47, 0.78, 0.53))]


def reset(colour):
    """An open circle with an arrow head: start again."""
    return [(colour, ring(0.5, 0.5, 0.28, 0.38, (300, 360))), (colour, triangle((0.62, 0.1), (0.92, 0.3), (0.6, 0.42)))]


def gun(colour):
    return [(colour, rect(0.12, 0.28, 0.82, 0.5)), (colour, segment(0.3, 0.5, 0.22, 0.84, 0.16)),
            (colour, rect(0.82, 0.32, 0.92, 0.46))]


if __name__ == "__main__":
    draw("icon_template_selection.png", 64, label(LIGHT) + plus(BLUE))
    draw("ic_template_change.png", 32, arrows(GREY))
    draw("ic_template_edit.png", 32, pencil(GREY))
    draw("ic_drop_up.png", 24, chevron(GREY, True))
    draw("icon_record_clear.png", 24, bin_(GREY))
    draw("ic_pre_n.png", 24, side(LIGHT, True))
    draw("ic_pre_s.png", 24, side(BLUE, True))
    draw("ic_next_n.png", 24, side(LIGHT, False))
    draw("ic_next_s.png", 24, side(BLUE, False))
    draw("icon_setting.png", 24, gear(BLUE))
    draw("icon_scan_n.png", 24, scan(LIGHT))
    draw("icon_scan_s.png", 24, scan(BLUE))
    draw("icon_gun_n.png", 24, gun(LIGHT))
    draw("icon_gun_s.png", 24, gun(BLUE))
    draw("nav/nav_reset.png", 32, reset(GREY))
