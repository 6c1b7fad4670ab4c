#!/usr/bin/env python3
"""Draws the profile's flags and the reward icons into content/textures/ as small PNGs.

Every picture is made of plain shapes (stripes, crosses, discs, triangles) drawn here, so the
game ships no flag artwork from elsewhere. The flags are flag_0.png … flag_13.png in the order
of FLAGS (the profile's country index); the icons are icon_xp.png (experience) and icon_win.png
(won battles). Run it again after changing a design; the outputs are committed.

Usage: python3 scripts/make-flags.py
"""
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "textures"
W, H = 96, 64


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5)) + (255,)


def vertical(*colours):
    return lambda x, y: colours[min(x * len(colours) // W, len(colours) - 1)]


def horizontal(*colours):
    return lambda x, y: colours[min(y * len(colours) // H, len(colours) - 1)]


def disc(field, colour, cx=W / 2, cy=H / 2, r=H * 0.3):
    return lambda x, y: colour if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r else field(x, y)


def nordic(field, cross, inner=None):
    def paint(x, y):
        cx, half = W * 0.36, H * 0.1
        on_outer = abs(x + 0.5 - cx) <= half * 1.6 or abs(y + 0.5 - H / 2) <= half * 1.6
        on_inner = abs(x + 0.5 - cx) <= half * 0.8 or abs(y + 0.5 - H / 2) <= half * 0.8
        if inner and on_inner:
            return inner
        return cross if on_outer else field

    return paint


def hoist_triangle(field, colour):
    def paint(x, y):
        depth = W * 0.4 * (1 - abs(y + 0.5 - H / 2) / (H / 2))
        return colour if x + 0.5 <= depth else field(x, y)

    return paint


def centre_cross(field, colour):
    def paint(x, y):
        t = H * 0.12
        on = (abs(x + 0.5 - W / 2) <= t and abs(y + 0.5 - H / 2) <= H * 0.34) or (
            abs(y + 0.5 - H / 2) <= t and abs(x + 0.5 - W / 2) <= H * 0.34)
        return colour if on else field

    return paint


C = hex_rgb
# One design per country index; the profile's row shows them in this order.
FLAGS = [
    vertical(C("#002395"), C("#FFFFFF"), C("#ED2939")),            # blue, white, red
    horizontal(C("#000000"), C("#DD0000"), C("#FFCE00")),          # black, red, gold
    vertical(C("#009246"), C("#FFFFFF"), C("#CE2B37")),            # green, white, red
    disc(lambda x, y: C("#FFFFFF"), C("#BC002D")),                 # red disc on white
    nordic(C("#006AA7"), C("#FECC00")),                            # yellow cross on blue
    nordic(C("#BA0C2F"), C("#FFFFFF"), C("#00205B")),              # blue-white cross on red
    horizontal(C("#FFFFFF"), C("#0039A6"), C("#D52B1E")),          # white, blue, red
    horizontal(C("#AE1C28"), C("#FFFFFF"), C("#21468B")),          # red, white, blue
    vertical(C("#169B62"), C("#FFFFFF"), C("#FF883E")),            # green, white, orange
    disc(lambda x, y: C("#006A4E"), C("#F42A41"), cx=W * 0.45),    # red disc on green
    hoist_triangle(horizontal(C("#FFFFFF"), C("#D7141A")), C("#11457E")),  # blue wedge
    centre_cross(C("#DA291C"), C("#FFFFFF")),                      # white cross on red
    vertical(C("#00843D"), C("#FFD100"), C("#D2102C")),            # green, yellow, red
    horizontal(C("#75AADB"), C("#FFFFFF"), C("#75AADB")),          # sky, white, sky
]


def xp_icon(x, y):
    # A blue diamond.
    d = abs(x + 0.5 - W / 2) / (W * 0.32) + abs(y + 0.5 - H / 2) / (H * 0.45)
    return C("#4FC3F7") if d <= 0.7 else C("#0277BD") if d <= 1 else (0, 0, 0, 0)


def win_icon(x, y):
    # A gold cup: a bowl, a stem and a foot.
    cx = W / 2
    u, v = x + 0.5 - cx, y + 0.5
    if v < H * 0.55 and u * u / (H * 0.3) ** 2 + (v - H * 0.1) ** 2 / (H * 0.45) ** 2 <= 1:
        return C("#FFD54F")
    if H * 0.55 <= v < H * 0.78 and abs(u) <= H * 0.06:
        return C("#FFB300")
    if H * 0.78 <= v < H * 0.92 and abs(u) <= H * 0.25:
        return C("#FFB300")
    return (0, 0, 0, 0)


def write_png(path, paint):
    rows = b"".join(
        b"\x00" + b"".join(struct.pack("4B", *paint(x, y)) for x in range(W)) for y in range(H))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    for index, paint in enumerate(FLAGS):
        write_png(OUT / f"flag_{index}.png", paint)
    write_png(OUT / "icon_xp.png", xp_icon)
    write_png(OUT / "icon_win.png", win_icon)


if __name__ == "__main__":
    main()
