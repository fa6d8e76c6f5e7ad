#!/usr/bin/env python3
"""Draws the data-source flyout's pictures as PNG files: its search button and its add and manage entries."""
from make_device_icons import BLUE, GREY, draw, rect, ring
from make_list_icons import lines, magnifier

if __name__ == "__main__":
    draw("icon_ds_search.png", 32, magnifier(GREY, 0.09))
    draw("icon_ds_add.png", 40, [(BLUE, ring(0.5, 0.5, 0.36, 0.43)), (BLUE, rect(0.3, 0.46, 0.7, 0.54)),
                                 (BLUE, rect(0.46, 0.3, 0.54, 0.7))])
    draw("icon_ds_manager.png", 40, lines(GREY))
