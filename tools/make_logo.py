#!/usr/bin/env python3
"""Writes the game's logo (content/templates/logo.json): BEAMSTRIKE in slanted block letters of the UI's plain
rectangles, dark-edged and shadowed, lit from pale gold at the top to orange at the foot, over a beam's streak.

    python3 tools/make_logo.py
"""

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
WORD = "BEAMSTRIKE"
GLYPHS = {  # five cells wide, seven high, top row first
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
}
CELL = 12  # reference pixels
GAP = 12  # between letters
SLANT = 2.5  # reference pixels each row leans right of the one under it
EDGE = 3  # the dark edge round each stroke
DROP = (3, -3)  # the edge falls a little to the lower right: a shadow as well
TOP = (1.0, 0.93, 0.62)
FOOT = (1.0, 0.52, 0.14)
EDGE_COLOUR = [0.04, 0.05, 0.08, 0.95]


def runs(glyph):
    """(row, first cell, cells) of each horizontal stroke."""
    out = []
    for r, line in enumerate(glyph):
        c = 0
        while c < len(line):
            if line[c] == "#":
                start = c
                while c < len(line) and line[c] == "#":
                    c += 1
                out.append((r, start, c - start))
            else:
                c += 1
    return out


def rect(name, x, y, w, h, colour):
    return {"name": name, "layer": "UI", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [round(x, 2), round(y, 2)], "sizeDelta": [w, h]}},
        {"type": "Image", "fields": {"color": [round(v, 3) for v in colour], "raycastTarget": False}}]}


def strokes():
    """Every stroke's middle and size, letter by letter, centred on the logo's middle, with its row."""
    width = len(WORD) * 5 * CELL + (len(WORD) - 1) * GAP
    out = []
    for i, letter in enumerate(WORD):
        left = -width / 2 + i * (5 * CELL + GAP)
        for row, first, cells in runs(GLYPHS[letter]):
            x = left + (first + cells / 2) * CELL + (6 - row) * SLANT
            y = (3 - row) * CELL
            out.append((f"{letter}{i}r{row}c{first}", x, y, cells * CELL, CELL, row))
    return out, width


def logo():
    shapes, width = strokes()
    edge = [rect("Edge" + n, x + DROP[0], y + DROP[1], w + 2 * EDGE, h + 2 * EDGE, EDGE_COLOUR)
            for n, x, y, w, h, _ in shapes]
    body = []
    for n, x, y, w, h, row in shapes:
        t = row / 6
        body.append(rect(n, x, y, w, h, [a + (b - a) * t for a, b in zip(TOP, FOOT)] + [1]))
    foot = -4 * CELL - 10
    beam = [rect("BeamGlow", 0, foot, width + 80, 14, [0.3, 0.85, 1.0, 0.25]),
            rect("Beam", 0, foot, width + 60, 4, [0.75, 0.97, 1.0, 1]),
            rect("BeamFlare", width / 2 + 34, foot, 16, 16, [0.75, 0.97, 1.0, 0.9]),
            rect("BeamFlareGlow", width / 2 + 34, foot, 32, 32, [0.3, 0.85, 1.0, 0.3])]
    return {
        "layer": "UI",
        "components": [{"type": "RectTransform", "fields": {
            "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, -36], "sizeDelta": [width + 100, 7 * CELL + 40]}}],
        "children": [
            {"name": "Letters", "layer": "UI", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, 8], "sizeDelta": [0, 0]}}],
             "children": beam + edge + body}]}


def compact(value):
    return json.dumps(value, separators=(", ", ": "))


def main():
    """One stroke a line, as the other templates keep their short objects."""
    root = logo()
    letters = root["children"][0]
    strokes_text = ",\n".join("        " + compact(c) for c in letters["children"])
    text = (f'{{\n  "layer": "UI",\n  "components": {compact(root["components"])},\n  "children": [\n    {{\n'
            f'      "name": "Letters", "layer": "UI", "components": {compact(letters["components"])},\n'
            f'      "children": [\n{strokes_text}\n      ]\n    }}\n  ]\n}}\n')
    json.loads(text)
    (ROOT / "content" / "templates" / "logo.json").write_text(text)


if __name__ == "__main__":
    main()
