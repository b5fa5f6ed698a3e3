#!/usr/bin/env python3
"""Draws the pictures of the thirty missions through the real program (headless, its own screenshot): for each, the
first view the player gets (docs/missions/missionNN-start.png) and its first fight, just through the doorway of the
first room with a squad, turned towards the squad as it opens fire (docs/missions/missionNN-fight.png). The README's
picture of each place (docs/places/NAME.png) is the first fight of the place's pictured mission.

    python3 tools/place_pictures.py [--program build/ci/beamstrike] [--only N ...]
"""

import argparse
import math
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_levels  # noqa: E402  (the layouts come from the generator's own tables)

MISSIONS_DIR = make_levels.ROOT / "docs" / "missions"
PLACES_DIR = make_levels.ROOT / "docs" / "places"


def first_fight(group, lay):
    """The first room with a squad: its index, the zone's place, and the middle of its first squad."""
    for i, room in enumerate(lay.areas):
        if not room.zones:
            continue
        area = next(c for c in group["children"] if c["name"] == f"Area{i}")
        zone = next(c for c in area["children"] if c["name"] == room.zones[0].name)
        squad = next(c for c in area["children"] if c["name"] == "Squad1")
        feet = [s["transform"]["position"] for s in squad["children"]]
        middle = [sum(p[k] for p in feet) / len(feet) for k in range(3)]
        return i, zone["transform"]["position"], middle
    raise ValueError("a mission without a squad")


def scripts(number, start_picture, fight_picture):
    m = next(x for x in make_levels.MISSIONS if x.number == number)
    group, lay = make_levels.mission_group(m)
    scene = make_levels.scene_of(number)
    load = [f"setkey Levelnumber {make_levels.SCENE_ORDER[scene].index(number)}", f"load {scene}",
            # The mission's information panel has gone by then; mission 1's intro flies for 30 s first.
            "run 31" if number == 1 else "run 6"]
    start = load + [f"screenshot {start_picture}", "quit"]
    i, zone, squad = first_fight(group, lay)
    way = lay.route()[lay.way_of_room[i]]
    yaw = math.degrees(math.atan2(squad[0] - way[0], squad[2] - way[2]))
    fight = load + [
        # Into the tripwire, as a player walks it, then on to the point just through the doorway.
        f"teleport {zone[0]:.4f} {way[1]:.4f} {zone[2]:.4f}", "step 1",
        f"teleport {way[0]:.4f} {way[1]:.4f} {way[2]:.4f}",
        # Turned from the start's facing towards the squad.
        f"look {(yaw - lay.start_yaw() + 540) % 360 - 180:.4f} 0", "step 1", "look 0 0",
        "run 2.85",  # just after the squad's second volley
        f"screenshot {fight_picture}", "quit"]
    return "\n".join(start) + "\n", "\n".join(fight) + "\n"


def draw(program, commands, scratch, name):
    path = Path(scratch) / f"{name}.txt"
    path.write_text(commands)
    run = subprocess.run([program, "--headless", "--strict", "--ads", "none", "--store", ":memory:",
                          "--script", str(path)], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"place_pictures: {name} failed:\n{run.stdout[-2000:]}{run.stderr[-2000:]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=str(make_levels.ROOT / "build" / "ci" / "beamstrike"))
    parser.add_argument("--only", type=int, nargs="*", help="just these missions")
    args = parser.parse_args()
    MISSIONS_DIR.mkdir(parents=True, exist_ok=True)
    PLACES_DIR.mkdir(parents=True, exist_ok=True)
    numbers = args.only or [m.number for m in make_levels.MISSIONS]
    with tempfile.TemporaryDirectory() as scratch:
        for n in numbers:
            start, fight = MISSIONS_DIR / f"mission{n:02}-start.png", MISSIONS_DIR / f"mission{n:02}-fight.png"
            start_commands, fight_commands = scripts(n, start.resolve(), fight.resolve())
            draw(args.program, start_commands, scratch, f"mission{n}-start")
            draw(args.program, fight_commands, scratch, f"mission{n}-fight")
            print(start)
            print(fight)
    for place in make_levels.PLACES:
        fight = MISSIONS_DIR / f"mission{place.pictured:02}-fight.png"
        if fight.exists():
            shutil.copyfile(fight, PLACES_DIR / f"{place.name}.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
