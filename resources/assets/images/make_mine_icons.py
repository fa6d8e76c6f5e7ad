#!/usr/bin/env python3
"""Draws the account dialogs' pictures as PNG files: the default avatar, the user menu's entries, the
profile's row icons, the help arrow and the about logo."""
from make_device_icons import BLUE, GREY, LIGHT, draw, rect, ring, segment, triangle

WHITE = (255, 255, 255)
RED = (0xF5, 0x4A, 0x45)
GREEN = (0x2B, 0xB5, 0x4B)


def person(colour):
    return [(colour, ring(0.5, 0.36, 0.0, 0.17)), (colour, ring(0.5, 0.95, 0.0, 0.36))]


if __name__ == "__main__":
    draw("mine_user.png", 96, [(LIGHT, ring(0.5, 0.5, 0.0, 0.5))] + person(WHITE))
    draw("mine_info.png", 40, [(GREY, ring(0.5, 0.34, 0.12, 0.19)),
                               (GREY, ring(0.5, 0.92, 0.3, 0.37, (0, 180)))])
    draw("mine_login_out.png", 40, [(GREY, ring(0.5, 0.55, 0.26, 0.33, (235, 305))),
                                    (GREY, segment(0.5, 0.15, 0.5, 0.5, 0.07))])
    draw("mine_login_off.png", 40, [(RED, rect(0.3, 0.3, 0.7, 0.85)), (WHITE, rect(0.36, 0.3, 0.64, 0.79)),
                                    (RED, rect(0.2, 0.22, 0.8, 0.28)), (RED, rect(0.42, 0.14, 0.58, 0.22))])
    draw("mine_info_avater.png", 40, [(WHITE, rect(0.15, 0.3, 0.85, 0.8)), (WHITE, rect(0.38, 0.22, 0.62, 0.3)),
                                      (GREY, ring(0.5, 0.55, 0.0, 0.14))])
    draw("mine_info_copy.png", 32, [(BLUE, rect(0.3, 0.3, 0.85, 0.85)), (WHITE, rect(0.36, 0.36, 0.79, 0.79)),
                                    (BLUE, rect(0.15, 0.15, 0.6, 0.21)), (BLUE, rect(0.15, 0.15, 0.21, 0.6))])
    draw("mine_info_phone.png", 48, [(GREY, rect(0.3, 0.12, 0.7, 0.88)), (WHITE, rect(0.35, 0.2, 0.65, 0.75)),
                                     (WHITE, ring(0.5, 0.82, 0.0, 0.03))])
    draw("mine_info_email.png", 48, [(GREY, rect(0.15, 0.25, 0.85, 0.75)), (WHITE, rect(0.2, 0.3, 0.8, 0.7)),
                                     (GREY, segment(0.2, 0.3, 0.5, 0.52, 0.05)),
                                     (GREY, segment(0.5, 0.52, 0.8, 0.3, 0.05))])
    draw("mine_info_pwd.png", 48, [(GREY, rect(0.25, 0.45, 0.75, 0.85)), (GREY, ring(0.5, 0.45, 0.15, 0.21, (0, 180))),
                                   (WHITE, ring(0.5, 0.63, 0.0, 0.05))])
    draw("mine_info_wechat.png", 48, [(GREEN, ring(0.4, 0.45, 0.0, 0.27)), (GREEN, ring(0.65, 0.6, 0.0, 0.22)),
                                      (WHITE, ring(0.32, 0.4, 0.0, 0.04)), (WHITE, ring(0.48, 0.4, 0.0, 0.04))])
    draw("mine_info_apple.png", 48, [(GREY, ring(0.5, 0.58, 0.0, 0.3)), (GREY, segment(0.5, 0.28, 0.6, 0.12, 0.06))])
    draw("mine_info_google.png", 48, [(BLUE, ring(0.5, 0.5, 0.22, 0.33, (300, 360))), (BLUE, rect(0.5, 0.45, 0.82, 0.55))])
    draw("arrow_right.png", 32, [(GREY, segment(0.4, 0.25, 0.65, 0.5, 0.08)), (GREY, segment(0.65, 0.5, 0.4, 0.75, 0.08))])
    draw("app/app_logo_about.png", 160, [(BLUE, rect(0.05, 0.05, 0.95, 0.95)), (WHITE, rect(0.25, 0.3, 0.75, 0.42)),
                                         (WHITE, rect(0.44, 0.3, 0.56, 0.75))])
