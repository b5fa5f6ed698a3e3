#!/usr/bin/env python3
"""Writes the main menu's place (content/templates/menu_place.json): the ground, walls, cover, lamps and squads of
one mission's map as its gameplay scene holds them, under its sky, with nothing that plays (no colliders, zones,
goal or route), and a camera that circles the first squad's area behind the menu's buttons.

    python3 tools/menu_place.py          # after the levels change (test_content fails until then)
    python3 tools/menu_place.py --check  # exit 1 if the template is not what the scene gives
"""

import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import make_levels  # noqa: E402  (the places and their scenes come from the generator's own tables)

PLACE = "base"  # the base at dusk: a low sun, its lamps lit
KEPT = {"PrimitiveRenderer", "Light", "Sky"}  # what a view needs; the rest plays
RADIUS_SHARE = 0.3  # of the area's smaller side: the orbit stays inside the walls
HEIGHT = 1.3  # metres above the circled point, itself a metre over the floor
SPEED = 3.0  # degrees a second
START = 200.0  # degrees: the view starts from the near side, looking at the squad across the area


def mission_group(number):
    scene = json.loads((ROOT / "content" / "scenes" / f"{make_levels.scene_of(number)}.json").read_text())
    missions = next(o for o in scene["objects"] if o["name"] == "Missions")
    return next(g for g in missions["children"] if g["name"] == f"Mission{number}")


def shown(obj):
    """The object as a view needs it, or None when nothing of it is drawn."""
    if "template" in obj:  # a soldier: as the template stands, nobody's target
        return {k: obj[k] for k in ("template", "name", "transform") if k in obj}
    out = {k: obj[k] for k in ("name", "active", "transform") if k in obj}
    components = [c for c in obj.get("components", []) if c["type"] in KEPT]
    children = [c for c in (shown(c) for c in obj.get("children", [])) if c]
    if not components and not children:
        return None
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    return out


def floor_under(ground, x, z):
    for piece in ground["children"]:
        px, py, pz = piece["transform"]["position"]
        size = next(c["fields"]["size"] for c in piece["components"] if c["type"] == "PrimitiveRenderer")
        if piece["name"].startswith("Floor") and abs(x - px) <= size[0] / 2 and abs(z - pz) <= size[2] / 2:
            return (px, py + size[1] / 2, pz), size
    raise SystemExit(f"no floor under the squad at {x} {z}")


def template():
    place = next(p for p in make_levels.PLACES if p.name == PLACE)
    group = mission_group(place.pictured)
    parts = {c["name"]: c for c in group["children"]}
    kept = [shown(parts["Sky"]), shown(parts["Ground"])]
    # The start area and the first squad's: the view circles the latter, and what stands beyond its far wall would
    # cost the phone its frames for a glimpse through a doorway.
    fight = next(a for name, a in parts.items() if name.startswith("Area") and
                 any(c["name"].startswith("Squad") for c in a.get("children", [])))
    circled = shown(fight)
    circled["name"] = "Area1"  # what the menu's scene names it by (its squad's soldier), whichever room it is
    kept += [shown(parts["Area0"]), circled]
    squad = next(c for c in fight["children"] if c["name"].startswith("Squad"))
    xs = [s["transform"]["position"][0] for s in squad["children"]]
    zs = [s["transform"]["position"][2] for s in squad["children"]]
    (x, top, z), size = floor_under(parts["Ground"], sum(xs) / len(xs), sum(zs) / len(zs))
    middle = {"name": "Middle", "transform": {"position": make_levels.vec(x, top + 1.0, z)}}
    eye = {"name": "Eye", "components": [
        {"type": "Camera"},
        {"type": "MenuOrbit", "fields": {"centre": "../Middle", "radius": make_levels.num(RADIUS_SHARE * min(size[0], size[2])),
                                         "height": HEIGHT, "degreesPerSecond": SPEED, "angle": START}}]}
    return {"name": "Place", "children": [k for k in kept if k] + [middle, eye]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    path = ROOT / "content" / "templates" / "menu_place.json"
    text = make_levels.dump(template()) + "\n"
    if args.check:
        if path.read_text() != text:
            print(f"{path} is not the map's; run python3 tools/menu_place.py", file=sys.stderr)
            return 1
        return 0
    path.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
