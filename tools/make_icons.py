#!/usr/bin/env python3
"""Draws the game's icon as PNG files: a beam striking through a gun sight on the night-blue of the menus.

    make_icons.py OUT_DIR [SIZE ...]

writes OUT_DIR/icon-SIZE.png for each size (default 192 and 512) and OUT_DIR/icon-512-maskable.png, whose emblem
keeps inside the middle 80% that home screens may crop to a circle. Pure Python (zlib), so any machine builds it.
"""
import math
import os
import struct
import sys
import zlib

BACKGROUND = (16, 20, 24)
RING = (127, 212, 255)
BEAM = (255, 244, 214)
GLOW = (255, 140, 40)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def pixel(x, y, emblem):
    """Colour at (x, y) in -1..1 (y up); `emblem` is the emblem's radius in the same units."""
    c = BACKGROUND
    r = math.hypot(x, y) / emblem
    # The sight: a ring with four ticks.
    ring = abs(r - 0.78)
    c = mix(c, RING, 1.0 - (ring - 0.045) / 0.02)
    for ax, ay in ((x, y), (y, x)):
        if abs(ax) / emblem < 0.035 and 0.45 < abs(ay) / emblem < 0.98:
            c = mix(c, RING, 1.0)
    # The beam: a diagonal streak, hot at its core, glowing orange around it, fading toward its ends.
    d = abs(x - y) / math.sqrt(2) / emblem
    along = (x + y) / math.sqrt(2) / emblem
    fade = max(0.0, 1.0 - abs(along) / 1.15)
    c = mix(c, GLOW, (1.0 - d / 0.16) * fade * 0.9)
    c = mix(c, BEAM, (1.0 - d / 0.055) * fade)
    # The strike: a bright point where the beam meets the middle.
    c = mix(c, BEAM, 1.0 - r / 0.16)
    return c


def png(size, emblem):
    rows = bytearray()
    samples = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))  # four per pixel: smooth edges
    for j in range(size):
        rows.append(0)
        for i in range(size):
            acc = [0.0, 0.0, 0.0]
            for sx, sy in samples:
                x = (i + sx) / size * 2 - 1
                y = 1 - (j + sy) / size * 2
                p = pixel(x, y, emblem)
                for k in range(3):
                    acc[k] += p[k]
            rows.extend(int(round(v / len(samples))) for v in acc)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = argv[1]
    sizes = [int(s) for s in argv[2:]] or [192, 512]
    os.makedirs(out, exist_ok=True)
    files = [(f"icon-{s}.png", s, 0.95) for s in sizes] + [("icon-512-maskable.png", 512, 0.75)]
    for name, size, emblem in files:
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(size, emblem))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
