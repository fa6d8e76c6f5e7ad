#!/usr/bin/env python3
"""Draws the import dialog's pictures as PNG files: the disabled drop-down arrow, the break-link and binding
marks, the clear cross and the add-variable plus. Reuses the drawing helpers of the device icons."""
from make_device_icons import BLUE, LIGHT, draw, rect, ring, segment, triangle

WHITE = (0xFF, 0xFF, 0xFF)


def chain(colour, broken):
    """Two rounded links on the diagonal; a broken chain leaves a gap between them."""
    gap = 0.06 if broken else 0.0
    return [(colour, ring(0.33 - gap, 0.67 + gap, 0.12, 0.2)), (colour, ring(0.67 + gap, 0.33 - gap, 0.12, 0.2))] + (
        [] if broken else [(colour, segment(0.4, 0.6, 0.6, 0.4, 0.09))])


if __name__ == "__main__":
    draw("ic_drop_down_dis.png", 24, [(LIGHT, triangle((0.2, 0.35), (0.8, 0.35), (0.5, 0.7)))])
    draw("ic_ds_break_link.png", 32, chain(WHITE, True))
    draw("icon_ds_variable_binding.png", 32, chain(BLUE, False))
    draw("icon_ds_variable_binding_dis.png", 32, chain(LIGHT, False))
    draw("icon_rop_clear.png", 24, [(LIGHT, ring(0.5, 0.5, 0.0, 0.48)), (WHITE, segment(0.34, 0.34, 0.66, 0.66, 0.1)),
                                    (WHITE, segment(0.66, 0.34, 0.34, 0.66, 0.1))])
    draw("ic_variable_add.png", 32, [(BLUE, ring(0.5, 0.5, 0.36, 0.44)), (BLUE, rect(0.46, 0.3, 0.54, 0.7)),
                                     (BLUE, rect(0.3, 0.46, 0.7, 0.54))])
