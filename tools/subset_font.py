#!/usr/bin/python3
"""Cuts a TrueType font down to the glyphs the game's label atlas bakes (' ' to 'ÿ', app/render/font.h), for the
phone build, whose first visit downloads it: DejaVu Sans is 740 KB whole and a few tens of KB for these.

    subset_font.py IN.ttf OUT.ttf [FIRST LAST]      (code points, default 32 255)

The atlas reads only outlines, advances and the vertical metrics (stb_truetype: no hinting, no kerning, no layout
features), so those are kept exactly and everything else goes. Before writing, every kept code point is checked
against the whole font: the same outline, the same advance and side bearing, the same ascent, descent and line gap;
any difference fails the build rather than draw other letters on the phone than on the desktop.

Runs with Debian's python3 (its python3-fonttools).
"""
import logging
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def outline(font, code):
    name = font.getBestCmap().get(code)
    if name is None:
        return None
    glyph = font["glyf"][name]
    glyph.expand(font["glyf"])
    coordinates, ends, flags = glyph.getCoordinates(font["glyf"])
    on_curve = [f & 1 for f in flags]
    return list(coordinates), list(ends), on_curve, font["hmtx"][name]


def vertical(font):
    hhea = font["hhea"]
    return hhea.ascent, hhea.descent, hhea.lineGap, font["head"].unitsPerEm


def main(argv):
    if len(argv) not in (3, 5):
        sys.exit(__doc__)
    source, target = argv[1], argv[2]
    first, last = (int(argv[3]), int(argv[4])) if len(argv) == 5 else (32, 255)
    codes = range(first, last + 1)

    logging.getLogger("fontTools").setLevel(logging.ERROR)  # not the tables it drops (FFTM: a FontForge stamp)
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]  # the copyright and licence lines stay with the font
    options.name_languages = [0x409]
    font = TTFont(source)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=codes)
    cutter.subset(font)
    font.save(target)

    whole, cut = TTFont(source), TTFont(target)
    wrong = [f"U+{c:04X}" for c in codes if outline(whole, c) != outline(cut, c)]
    if vertical(whole) != vertical(cut):
        wrong.append("the vertical metrics")
    if wrong:
        sys.exit(f"subset_font.py: {target} would draw differently from {source}: {', '.join(wrong[:10])}")


if __name__ == "__main__":
    main(sys.argv)
