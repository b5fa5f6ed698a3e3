#!/usr/bin/env python3
"""Draws the game's icon, at each size asked for, into a hicolor icon theme's layout.

The icon: a crosshair on a dark olive tile, struck at its centre by a beam from the lower left. Each shape is a
signed distance in the tile's own units (0 to 1), so every size is drawn straight from the shapes, edges smoothed
over one pixel, and small sizes keep their lines at least a pixel wide. The output depends only on the sizes.

    python3 tools/make_icons.py OUT SIZE...    writes OUT/<SIZE>x<SIZE>/apps/beamstrike.png for each SIZE
    python3 tools/make_icons.py --maskable OUT SIZE...   ... beamstrike-maskable.png: the tile to the edges and the
        emblem within the middle 80%, which a phone's home screen may cut to a circle or a squircle
"""

import argparse
import math
import struct
import zlib
from pathlib import Path

TILE_TOP = (52, 66, 46)  # the tile's olive, lighter at the top
TILE_BOTTOM = (20, 28, 22)
TILE_CORNER = 0.18
SIGHT = (214, 222, 196)  # the crosshair's khaki
SIGHT_RADIUS = 0.29
SIGHT_WIDTH = 0.04
TICKS = (0.17, 0.42)  # from and to, out from the centre along each axis
BEAM_FROM = (0.06, 0.94)
BEAM_GLOW = (90, 230, 255)
BEAM_CORE = (235, 252, 255)


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def rounded_square(x, y):
    """Distance to the tile: a square of the whole icon with rounded corners."""
    qx = abs(x - 0.5) - (0.5 - TILE_CORNER)
    qy = abs(y - 0.5) - (0.5 - TILE_CORNER)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - TILE_CORNER


def segment(x, y, ax, ay, bx, by):
    """Distance to the segment from a to b."""
    dx, dy = bx - ax, by - ay
    t = clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def sight(x, y, width):
    """Distance to the crosshair's edge: its ring and four ticks, each `width` wide."""
    ring = abs(math.hypot(x - 0.5, y - 0.5) - SIGHT_RADIUS)
    near, far = TICKS
    ticks = min(
        segment(x, y, 0.5 - far, 0.5, 0.5 - near, 0.5),
        segment(x, y, 0.5 + near, 0.5, 0.5 + far, 0.5),
        segment(x, y, 0.5, 0.5 - far, 0.5, 0.5 - near),
        segment(x, y, 0.5, 0.5 + near, 0.5, 0.5 + far),
    )
    return min(ring, ticks) - width / 2


def over(under, colour, alpha):
    """`colour` at `alpha` laid over the premultiplied pixel `under`."""
    r, g, b, a = under
    return (colour[0] * alpha + r * (1 - alpha), colour[1] * alpha + g * (1 - alpha),
            colour[2] * alpha + b * (1 - alpha), alpha + a * (1 - alpha))


MASKABLE_SAFE = 0.8  # the part of a maskable icon a home screen always shows


def pixel(x, y, size, maskable=False):
    px = 1.0 / size  # one pixel in the tile's units
    cover = lambda d: clamp(0.5 - d / px)  # how much of the pixel a shape at distance d covers
    tile = 1.0 if maskable else cover(rounded_square(x, y))
    if maskable:  # the emblem drawn smaller, about the middle
        x, y = 0.5 + (x - 0.5) / MASKABLE_SAFE, 0.5 + (y - 0.5) / MASKABLE_SAFE
        px /= MASKABLE_SAFE
    top = tuple(TILE_BOTTOM[i] + (TILE_TOP[i] - TILE_BOTTOM[i]) * (1 - y) for i in range(3))
    p = over((0, 0, 0, 0), top, tile)
    p = over(p, SIGHT, tile * cover(sight(x, y, max(SIGHT_WIDTH, 1.2 * px))))
    beam = segment(x, y, *BEAM_FROM, 0.5, 0.5)
    flash = math.hypot(x - 0.5, y - 0.5)
    glow = clamp(1 - beam / 0.07) ** 2 * 0.8 + clamp(1 - flash / 0.16) ** 2
    p = over(p, BEAM_GLOW, tile * clamp(glow))
    p = over(p, BEAM_CORE, tile * cover(min(beam - max(0.022, 0.6 * px), flash - 0.05)))
    r, g, b, a = p
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple(int(round(clamp(c / a, 0, 255))) for c in (r, g, b)) + (int(round(a * 255)),)


def png(size, rows):
    """An RGBA PNG of `size` x `size` from rows of (r, g, b, a) pixels."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    parser = argparse.ArgumentParser(description="Draws the game's icon at each size.")
    parser.add_argument("--maskable", action="store_true", help="full-bleed tile, emblem in the middle 80%%")
    parser.add_argument("out", type=Path)
    parser.add_argument("sizes", type=int, nargs="+")
    args = parser.parse_args()
    for size in args.sizes:
        rows = [[pixel((i + 0.5) / size, (j + 0.5) / size, size, args.maskable) for i in range(size)] for j in range(size)]
        name = "beamstrike-maskable.png" if args.maskable else "beamstrike.png"
        path = args.out / f"{size}x{size}" / "apps" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(size, rows))


if __name__ == "__main__":
    main()
