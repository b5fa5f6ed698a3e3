#!/usr/bin/env python3
"""Draws the README's pictures of the five places: the view just past the first doorway of each place's first
mission, looking into the fight, through the real program (headless, its own screenshot).

    python3 tools/place_pictures.py [--program build/ci/beamstrike] [--out docs/places]
"""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_levels  # noqa: E402  (the layouts come from the generator's own tables)

FIRST_MISSIONS = {"compound": 2, "streets": 7, "warehouse": 13, "trench": 19, "base": 25}


def script(number, picture):
    lay = make_levels.Layout(next(m for m in make_levels.MISSIONS if m.number == number))
    through = lay.route()[2]  # the route's point just through the first doorway
    x, y, z = through
    x += 0.3 * (lay.xc - x)  # a step in from the side wall the doorway stands by, to see the area across
    scene = make_levels.scene_of(number)
    return "\n".join([
        f"setkey Levelnumber {make_levels.SCENE_ORDER[scene].index(number)}",
        f"load {scene}",
        "run 6",  # the mission's information panel has gone by then
        # The mission starts facing its first doorway; turned back to look along the areas, into the fight.
        f"look {-make_levels.num(lay.start_yaw())} 0",
        "step 1",
        "look 0 0",
        # Through the doorway as a player walks it (so the objective mark has passed it), then the step in.
        f"teleport {through[0]:.4f} {through[1]:.4f} {through[2]:.4f}",
        "step 1",
        f"teleport {x:.4f} {y:.4f} {z:.4f}",
        "run 1",
        f"screenshot {picture}",
        "quit",
    ]) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=str(make_levels.ROOT / "build" / "ci" / "beamstrike"))
    parser.add_argument("--out", default=str(make_levels.ROOT / "docs" / "places"))
    args = parser.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, number in FIRST_MISSIONS.items():
            commands = Path(scratch) / f"{name}.txt"
            commands.write_text(script(number, (out / f"{name}.png").resolve()))
            run = subprocess.run([args.program, "--headless", "--strict", "--ads", "none", "--store", ":memory:",
                                  "--script", str(commands)], capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit(f"place_pictures: mission {number} ({name}) failed:\n{run.stdout[-2000:]}{run.stderr[-2000:]}")
            print(out / f"{name}.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
