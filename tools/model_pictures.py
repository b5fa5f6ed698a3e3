#!/usr/bin/env python3
"""Draws the README's pictures of the models through the real program (headless, its own screenshot): the seven
soldier classes in a row, close and at 30 m, in the desert's daylight and the base's dusk; the garage's page of
each gun; guns in hand in a mission.

    python3 tools/model_pictures.py [--program build/ci/beamstrike] [--out docs/models]

The soldiers stand on a scene of their own, written into a copy of the content (--content), lit by the places'
own skies from tools/make_levels.py.
"""

import argparse
import json
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_levels  # noqa: E402  (the places' skies)
import make_soldiers  # noqa: E402  (the classes, in their order)

LIGHTS = {"daylight": (make_levels.DESERT, [0.76, 0.66, 0.47, 1]), "dusk": (make_levels.DUSK, [0.2, 0.21, 0.24, 1])}
DISTANCES = {"close": 5.5, "30m": 30.0}
SPACING = 1.3  # between soldiers in the row
EYE = 1.7      # the player's eye over the ground


def lineup(light, floor, distance):
    """The seven classes in a row across +x, turned a little from the camera so their kit shows, the camera
    `distance` in front of them looking at the row."""
    soldiers = [{"template": c.template, "name": c.template,
                 "transform": {"position": [round((k - 3) * SPACING, 3), 0, 0], "rotation": [0, 160, 0]}}
                for k, c in enumerate(make_soldiers.CLASSES)]
    pitch = 0.8 if distance > 10 else 6  # looking down at the row's middle, about the height of a chest
    return {"objects": [
        {"name": "Main Camera", "transform": {"position": [0, EYE, -distance], "rotation": [pitch, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 65, "nearClipPlane": 0.1}}]},
        {"name": "Sky", "components": [light.component()]},
        {"name": "Ground", "transform": {"position": [0, -0.5, 20]},
         "components": [{"type": "PrimitiveRenderer", "fields": {"size": [200, 1, 200], "color": floor,
                                                                 "surface": "ground"}}]},
        *soldiers,
    ]}


def read_png(path):
    """The RGB(A) rows of an 8-bit PNG as the program writes it (no palette, no interlace)."""
    data = path.read_bytes()
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            pred = {0: 0, 1: a, 2: b, 3: (a + b) // 2}.get(kind)
            if pred is None:  # Paeth
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, channels, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8,
                                                                        6 if channels == 4 else 2, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def zoomed(source, target, box, times):
    """A part of a picture made `times` larger pixel for pixel: the very pixels a player sees, large enough to
    judge."""
    width, height, channels, rows = read_png(source)
    x0, y0, x1, y1 = box
    out = []
    for y in range(y0, y1):
        line = bytearray()
        for x in range(x0, x1):
            line += rows[y][x * channels:(x + 1) * channels] * times
        out.extend([line] * times)
    write_png(target, (x1 - x0) * times, (y1 - y0) * times, channels, out)


def run(program, content, commands, what):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as script:
        script.write(commands)
        script.flush()
        done = subprocess.run([program, "--headless", "--strict", "--ads", "none", "--store", ":memory:",
                               "--content", str(content), "--script", script.name], capture_output=True, text=True)
    if done.returncode != 0 or '"error"' in done.stdout:
        sys.exit(f"model_pictures: {what} failed:\n{done.stdout[-2000:]}{done.stderr[-2000:]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=str(make_levels.ROOT / "build" / "ci" / "beamstrike"))
    parser.add_argument("--out", default=str(make_levels.ROOT / "docs" / "models"))
    args = parser.parse_args()
    out = Path(args.out).resolve()
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        content = Path(scratch) / "content"
        shutil.copytree(make_levels.ROOT / "content", content)
        project = json.loads((content / "project.json").read_text())
        pictures = []
        for light_name, (light, floor) in LIGHTS.items():
            for distance_name, distance in DISTANCES.items():
                name = f"soldiers_{distance_name}_{light_name}"
                (content / "scenes" / f"{name}.json").write_text(json.dumps(lineup(light, floor, distance)))
                project["buildList"].append({"index": len(project["buildList"]), "name": name})
                pictures.append((name, f"load {name}\nrun 0.5\nscreenshot {out / name}.png\nquit\n"))
        (content / "project.json").write_text(json.dumps(project))

        # The garage, each page in turn, each when its gun has turned round to the same three-quarter view (a turn
        # takes 18 s on its stand).
        to_garage = "run 3.5\ntap 0.47 0.375\nrun 4.5\n"
        pages = "".join(f"screenshot {out}/garage_{k}.png\npress /Canvas/Right{k}\nrun 18\n" for k in range(4))
        pictures.append(("garage", to_garage + pages + f"screenshot {out}/garage_4.png\nquit\n"))

        # Guns in hand at mission 2's start, turned to look along the yard.
        for slot, gun in ((1, "rifle"), (3, "sniper"), (4, "beam_smg")):
            keys = f"setkey gunnumber {slot}\nsetkey btn {slot}\nsetkey gun{slot} {slot}\nsetkey Levelnumber 1\n"
            pictures.append((f"in_hand_{gun}",
                             keys + f"load GamePlay\nrun 6.5\nscreenshot {out}/in_hand_{gun}.png\nquit\n"))
        for what, commands in pictures:
            run(args.program, content, commands, what)
            print(what)
        # At 30 m the row is a strip across the middle of the screen: that strip again, four times larger.
        for light_name in LIGHTS:
            name = f"soldiers_30m_{light_name}"
            zoomed(out / f"{name}.png", out / f"{name}_zoomed.png", (520, 320, 760, 400), 4)
            print(f"{name}_zoomed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
