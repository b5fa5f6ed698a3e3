#!/usr/bin/env python3
"""Writes the thirty missions into the two gameplay scenes.

Each mission is a row of MISSIONS below: its encounter zones in play order, which side its first doorway is on, and
whether a coded door stands before its goal. The mission's number picks its place (the desert compound, the streets,
the warehouse, the trench line, the base at dusk: six missions each) and seeds the draw of its own ground: areas one
behind the other, each entered through a doorway and left through another on the other side, at floor heights
joined by steps; a squad per zone along the far wall or up on a catwalk, its tripwire two steps through the doorway
so that the squad wakes as it comes into view; cover off the route; the goal in the last area, shown (with its
beacon) only once the soldiers' score reaches their threshold; the code of a coded door painted on a wall on the way
in; the route of waypoints the autoplay bot and the level tests walk; and a countdown whose margin narrows along the
campaign.

It also writes each weapon's entries from the weapon table, combat/weapons.h (see weapon_scenes.py): the carried
weapons and fire-control sets of the gameplay scenes and the pages and arrows of the garage, with the lists that name
them. Only the root objects "Missions" and "Map" and these entries are written; everything else in the files (the
interface, the player) is kept byte for byte, so other edits to the scenes survive a run.

    python3 tools/make_levels.py           write both gameplay scenes and the garage
    python3 tools/make_levels.py --check   exit 1 if a scene differs from what the tables give
    python3 tools/make_levels.py --summary print each mission's place, areas, soldiers, route length and countdown
"""

import argparse
import json
import math
import random
import re
import sys
from dataclasses import dataclass
from pathlib import Path

import weapon_scenes

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"

# ---- the game's own tables, read from the code so that there is one source of each ----------------------------


def read_zone_table():
    """name -> (shooter class, n, wakes on) from missions/soldier_active.h."""
    text = (ROOT / "missions" / "soldier_active.h").read_text()
    rows = re.findall(r'\{"(SoldierActive[^"]*)",\s*WakesOn::(\w+),\s*"(EnemyMultiShooter\d?)",\s*(\d+)\}', text)
    if len(rows) != 53:
        sys.exit(f"make_levels: expected 53 zone rows in missions/soldier_active.h, found {len(rows)}")
    return {name: (shooter, int(n), wakes) for name, wakes, shooter, n in rows}


def read_placements():
    """mission -> start point from missions/position.h."""
    text = (ROOT / "missions" / "position.h").read_text()
    rows = re.findall(r"\{(\d+), \{([-\d.]+)f, ([-\d.]+)f, ([-\d.]+)f\}, (true|false)\}", text)
    if len(rows) != 28:
        sys.exit(f"make_levels: expected 28 placement rows in missions/position.h, found {len(rows)}")
    return {int(m): (float(x), float(y), float(z)) for m, x, y, z, _ in rows}


ZONES = read_zone_table()
STARTS = read_placements()
# Missions 11 and 15 have no placement: they start where "GamePlay2" puts the player.
STARTS[11] = STARTS[15] = (0.0, -9.0, 0.0)

# The soldier template of each shooter class.
SOLDIER_TEMPLATE = {"EnemyMultiShooter": "soldier", **{f"EnemyMultiShooter{k}": f"soldier{k}" for k in range(3, 9)}}

# ---- the mission table -------------------------------------------------------------------------------------------


@dataclass
class Zone:
    name: str
    rear: bool = False  # shares the previous zone's lane, soldiers along its near wall


def z(name, rear=False):
    return Zone(name, rear)


@dataclass
class Mission:
    number: int
    zones: list
    side: int = 1  # +1: the first doorway is towards +x
    door: bool = False  # a coded door before the goal


SA, SA3 = "SoldierActive", "SoldierActive3"
MISSIONS = [
    Mission(1, [z(SA)]),
    Mission(2, [z(SA), z(SA)], side=-1),
    Mission(3, [z(SA3)]),
    Mission(4, [z(SA), z(SA3)], side=-1),
    Mission(5, [z(SA3), z(SA)]),
    Mission(6, [z(SA), z(SA3)], side=-1, door=True),
    Mission(7, [z(SA3), z(SA3)]),
    Mission(8, [z("SoldierActive8 1"), z("SoldierActive8 2"), z("SoldierActive8 3")]),
    Mission(9, [z("SoldierActive9 1"), z("SoldierActive9 2")], side=-1),
    # The table has no first zone of its own for mission 10; the second zone of mission 9 opens it.
    Mission(10, [z("SoldierActive9 2"), z("SoldierActive10 2")]),
    Mission(11, [z("SoldierActive11 1"), z("SoldierActive11 2"), z("SoldierActive11 3")], side=-1),
    # "12 3" wakes only on projectiles: its volume lies across the line of fire at the first squad, and its own
    # squad waits along the lane's near wall until the player's shots cross it.
    Mission(12, [z("SoldierActive12 1"), z("SoldierActive12 3", rear=True), z("SoldierActive12 2")]),
    Mission(13, [z("SoldierActive13 1"), z("SoldierActive13 2"), z("SoldierActive13 3")], side=-1, door=True),
    Mission(14, [z("SoldierActive14 1"), z("SoldierActive14 2"), z("SoldierActive14 3")]),
    Mission(15, [z("SoldierActive15 1"), z("SoldierActive15 2"), z("SoldierActive15 3")], side=-1),
    Mission(16, [z("SoldierActive16 1"), z("SoldierActive16 2"), z("SoldierActive16 3")]),
    Mission(17, [z("SoldierActive17 1"), z("SoldierActive17 2"), z("SoldierActive17 3"), z("SoldierActive17 4")],
            side=-1),
    Mission(18, [z("SoldierActive18 1"), z("SoldierActive18 12"), z("SoldierActive18 2"), z("SoldierActive18 3")]),
    # A third squad of the first zone's kind, so that the score can reach the beacon's threshold.
    Mission(19, [z("SoldierActive19 1"), z("SoldierActive19 2"), z("SoldierActive19 1")], side=-1),
    Mission(20, [z("SoldierActive20 1"), z("SoldierActive20 2")]),
    Mission(21, [z("SoldierActive21 1"), z("SoldierActive21 2")], side=-1),
    Mission(22, [z("SoldierActive22 1"), z("SoldierActive22 2")]),
    Mission(23, [z("SoldierActive23 1"), z("SoldierActive23 2")], side=-1),
    Mission(24, [z("SoldierActive24 1"), z("SoldierActive24 2"), z("SoldierActive24 3")], door=True),
    Mission(25, [z("SoldierActive25 1"), z("SoldierActive25 1")], side=-1),
    Mission(26, [z("SoldierActive26"), z("SoldierActive26")]),
    Mission(27, [z("SoldierActive27"), z("SoldierActive27")], side=-1),
    Mission(28, [z("SoldierActive28"), z("SoldierActive28")]),
    Mission(29, [z("SoldierActive29"), z("SoldierActive29")], side=-1),
    Mission(30, [z("SoldierActive30"), z("SoldierActive30")]),
]


def scene_of(m):
    return "GamePlay2" if 8 <= m <= 20 else "GamePlay"


# What woken soldiers turn towards: a point of the player's body 1.35 below its middle. A soldier's gun sits 1.35
# above the feet it turns about and fires along the body's forward axis, so a body that faces this point puts its
# shots through the middle of the player. (The point is a child of /Player in each scene.)
AIM_POINT = "/Player/AimPoint"


# ---- dimensions (units are metres; the body is 2 high with a radius of 0.5 and walks 6 a second) ---------------

DOOR_WIDTH = 3.0  # a doorway between two areas
WALL_THICKNESS = 1.0
SOLDIER_SPACING = 2.4
ROW_INSET = 1.2  # soldiers stand this far from their wall (or their catwalk's back)
ENTRY_STEP = 2.0  # how far through a doorway the player walks before the area's zone wakes
TRIPWIRE_DEPTH = 0.2  # thin, so that a gun held up by a player who stops on it is already past it
APPROACH = 1.5  # the route lines up with a doorway this far before and after it
STEP_RISE = 0.25  # the character controller climbs 0.3
STEP_TREAD = 0.5
CATWALK_DEPTH = 2.6
CLEARANCE = 1.3  # cover keeps this far from the route (the body's radius is 0.5)
WALK_SPEED = 6.0
EYE = 0.8  # the player's head above the body's middle
DOOR_SECONDS = 6.0
# The seven strokes of a painted letter (a 0.6 by 1.0 cell): top, upper right, lower right, bottom, lower left,
# upper left, middle. The code letters are the ones those strokes draw without doubt.
STROKES = {"a": (0, 0.45, 0.6, 0.1), "b": (0.25, 0.22, 0.1, 0.5), "c": (0.25, -0.22, 0.1, 0.5),
           "d": (0, -0.45, 0.6, 0.1), "e": (-0.25, -0.22, 0.1, 0.5), "f": (-0.25, 0.22, 0.1, 0.5),
           "g": (0, 0, 0.6, 0.1)}
LETTERS = {"A": "abcefg", "C": "adef", "E": "adefg", "F": "aefg", "H": "bcefg", "L": "def", "P": "abefg", "U": "bcdef"}

COLOURS = {
    "crate": [0.5, 0.36, 0.2, 1],
    "goal": [0.2, 0.85, 0.3, 0.5],
    "beacon": [0.3, 1, 0.4, 1],
    "door": [0.35, 0.38, 0.45, 1],
    "gate": [0.6, 0.25, 0.15, 1],
    "terrain": [0.42, 0.5, 0.32, 1],
    "compound": [0.4, 0.4, 0.42, 1],
    "wall": [0.62, 0.6, 0.56, 1],
    "paint": [0.95, 0.92, 0.3, 1],
    "plate": [0.12, 0.12, 0.14, 1],
    "lamp": [1, 0.75, 0.45, 1],
}


@dataclass(frozen=True)
class Light:
    """A place's sky and sun (the Sky component): the haze at the horizon, which the fog fades the far ground into,
    the colour straight up, the way to the sun, its light and the light from all round."""
    horizon: list
    zenith: list
    to_sun: list
    sun: list
    ambient: list
    fog: float = 0.004

    def component(self):
        return comp("Sky", horizon=self.horizon, zenith=self.zenith, toSun=vec(*self.to_sun), sun=self.sun,
                    ambient=self.ambient, fogDensity=self.fog)


MIDDAY = Light([0.68, 0.77, 0.86, 1], [0.25, 0.46, 0.8, 1], (-0.35, 0.8, -0.5), [0.62, 0.6, 0.55, 1],
               [0.42, 0.44, 0.5, 1])
# A dust haze over the desert; a paler, greyer sky over the trenches, under a weaker sun.
DESERT = Light([0.84, 0.8, 0.7, 1], [0.3, 0.52, 0.82, 1], (-0.35, 0.8, -0.5), [0.64, 0.6, 0.52, 1],
               [0.44, 0.44, 0.46, 1], 0.005)
GREY = Light([0.74, 0.76, 0.76, 1], [0.44, 0.52, 0.62, 1], (-0.45, 0.7, -0.55), [0.55, 0.55, 0.53, 1],
             [0.44, 0.45, 0.48, 1], 0.005)
# Dusk: the sun low ahead over the far walls, its light warm and its glow on the horizon, the zenith darkening.
DUSK = Light([0.86, 0.52, 0.34, 1], [0.1, 0.13, 0.28, 1], (0.42, 0.2, 0.88), [0.85, 0.52, 0.3, 1],
             [0.3, 0.28, 0.34, 1], 0.006)


@dataclass
class Place:
    """A kind of ground, and what stands on it."""
    name: str
    title: str  # the briefing's words for it
    floor: list
    wall: list
    cover: list
    wall_height: float
    width: tuple  # the areas' width range (x)
    depth: tuple  # an area's depth range (z)
    cover_height: tuple  # low cover, crouch-high; tall pieces stand along the side walls
    tall: str  # what the tall pieces are: "" none, "shelf", "house", "tower"
    catwalk: float  # the share of squads that stand up on a catwalk
    levels: tuple  # floor heights an area may have, relative to the start's
    ground: str  # what the floor is made of
    light: Light = MIDDAY
    lamps: bool = False
    missions: range = range(0)  # the mission numbers laid out here
    pictured: int = 0  # the mission whose first doorway the README's picture of the place looks through
    extra_cover: int = 0  # low cover pieces an area has beyond the usual
    long_cover: float = 0.4  # the share of low cover that is a long wall rather than a crate


# The five places, in the order of their missions.
PLACES = [
    Place("compound", "the desert compound", [0.76, 0.66, 0.47, 1], [0.72, 0.58, 0.42, 1], [0.55, 0.45, 0.3, 1],
          3.2, (24, 30), (16, 20), (1.0, 1.2), "tower", 0.2, (0.0, 0.5), "ground", DESERT,
          missions=range(1, 7), pictured=2),  # mission 1 opens with its intro; 2 is the first played as it stands
    Place("streets", "the streets", [0.38, 0.38, 0.4, 1], [0.64, 0.55, 0.5, 1], [0.3, 0.33, 0.36, 1],
          7.0, (20, 26), (18, 24), (1.0, 1.3), "house", 0.0, (0.0, 0.25, 0.5), "floor",
          missions=range(7, 13), pictured=7),
    Place("warehouse", "the warehouse", [0.45, 0.46, 0.48, 1], [0.5, 0.53, 0.58, 1], [0.62, 0.45, 0.22, 1],
          6.0, (24, 30), (18, 22), (1.1, 1.3), "shelf", 0.6, (0.0, 0.75), "floor",
          missions=range(13, 19), pictured=13, extra_cover=1),
    Place("trench", "the trench line", [0.4, 0.33, 0.25, 1], [0.33, 0.28, 0.2, 1], [0.56, 0.52, 0.38, 1],
          2.6, (20, 24), (20, 26), (0.9, 1.1), "", 0.0, (0.0, -0.5, -1.0), "ground", GREY,
          missions=range(19, 25), pictured=19, extra_cover=1, long_cover=1.0),
    Place("base", "the base at dusk", [0.2, 0.21, 0.24, 1], [0.3, 0.3, 0.34, 1], [0.32, 0.36, 0.28, 1],
          4.5, (26, 32), (20, 24), (1.1, 1.3), "tower", 0.5, (0.0, 0.5, 1.0), "floor", DUSK, lamps=True,
          missions=range(25, 31), pictured=25),
]


def place_of(m):
    return next(p for p in PLACES if m in p.missions)


def num(v):
    """Short, stable numbers: integers as integers, the rest to four decimals (as the start points are given)."""
    r = round(float(v), 4)
    return int(r) if r == int(r) else r


def vec(*v):
    return [num(x) for x in v]


# ---- one mission -----------------------------------------------------------------------------------------------------


def dist_to_segment(p, a, b):
    ax, az = a
    bx, bz = b
    px, pz = p
    vx, vz = bx - ax, bz - az
    t = 0.0 if vx == vz == 0 else max(0.0, min(1.0, ((px - ax) * vx + (pz - az) * vz) / (vx * vx + vz * vz)))
    return math.hypot(px - ax - t * vx, pz - az - t * vz)


def box_clear_of(route, centre, size, margin):
    """Whether a box (x, z footprint) keeps `margin` from every leg of the route."""
    hx, hz = size[0] / 2, size[2] / 2
    corners = [(centre[0] + sx * hx, centre[2] + sz * hz) for sx in (-1, 0, 1) for sz in (-1, 0, 1)]
    for a, b in zip(route, route[1:]):
        for c in corners:
            if dist_to_segment(c, (a[0], a[2]), (b[0], b[2])) < margin:
                return False
        # The leg crossing the box itself.
        for k in range(21):
            t = k / 20
            x, z = a[0] + (b[0] - a[0]) * t, a[2] + (b[2] - a[2]) * t
            if abs(x - centre[0]) < hx + margin and abs(z - centre[2]) < hz + margin:
                return False
    return True


@dataclass
class Area:
    z0: float  # near wall (the doorway in)
    z1: float  # far wall
    floor: float  # the floor's top, world height
    door_in: float  # x of the doorway in (the start area has none)
    zones: list


class Layout:
    """The ground of one mission: areas one behind the other along +z, each entered through a doorway in its near
    wall and left through one in its far wall, the doorways on alternating sides at distances of their own; the
    floors at the heights the place allows, joined by steps at the doorways; the squads along the far walls (or up
    on catwalks) facing the way in; cover between; the goal in the last area's far corner."""

    def __init__(self, m):
        self.m = m
        self.place = place_of(m.number)
        self.rng = random.Random(1000 + m.number)
        rng = self.rng
        self.sx, self.sy, self.sz = STARTS[m.number]
        self.base_floor = self.sy - 1.02  # the body's centre is 1 above its feet, with the controller's skin below
        groups = []
        for zn in m.zones:
            if zn.rear:
                groups[-1].append(zn)
            else:
                groups.append([zn])
        biggest = max(ZONES[zn.name][1] for zn in m.zones)
        span = SOLDIER_SPACING * (biggest - 1)
        self.width = max(rng.uniform(*self.place.width), span + 2 * DOOR_WIDTH + 8.0)
        side = m.side
        # The start stands 3 m from one side wall; the first doorway is on the other side.
        self.xc = self.sx + side * (self.width / 2 - 3.0)
        self.areas = []
        z = self.sz - 4.0
        start_depth = rng.uniform(9, 12)
        self.areas.append(Area(z, z + start_depth, self.base_floor, self.sx, []))
        z += start_depth
        door_side = side
        for k, g in enumerate(groups + ([[]] if m.door else [])):
            depth = rng.uniform(*self.place.depth) if g else 9.0
            level = self.base_floor + (rng.choice(self.place.levels) if k > 0 or len(groups) == 1 else 0.0)
            if not g:
                level = self.areas[-1].floor  # the room behind a coded door
            offset = rng.uniform(2.5, self.width / 2 - DOOR_WIDTH / 2 - 1.5)
            door = self.xc + door_side * offset
            self.areas.append(Area(z, z + depth, level, door, g))
            z += depth
            door_side = -door_side
        last = self.areas[-1]
        corner_side = 1 if last.door_in < self.xc else -1
        self.goal = (self.xc + corner_side * (self.width / 2 - 3.0), last.floor + 1.02, last.z1 - 3.0)
        self.route_points = self._route()
        self.squad_x = {}  # area -> x of the middle of its first squad, as the areas are built

    def start_yaw(self):
        """Degrees about the vertical from +z to the middle of the first doorway, seen from the start."""
        return math.degrees(math.atan2(self.areas[1].door_in - self.sx, self.areas[1].z0 - self.sz))

    def squad_centre(self, i):
        """x of the middle of area i's first squad (as area() places it; recorded there)."""
        return self.squad_x[i]

    def door_out(self, i):
        return self.areas[i + 1].door_in

    def _route(self):
        pts = [(self.sx, self.sy, self.sz)]
        for i in range(len(self.areas) - 1):
            here, there = self.areas[i], self.areas[i + 1]
            x = there.door_in
            pts.append((x, here.floor + 1.02, there.z0 - APPROACH - self.steps_before(i + 1)))
            pts.append((x, there.floor + 1.02, there.z0 + APPROACH + self.steps_after(i + 1)))
        pts.append(self.goal)
        return pts

    def steps(self, i):
        """The number of steps at the doorway into area i."""
        return int(round(abs(self.areas[i].floor - self.areas[i - 1].floor) / STEP_RISE))

    def steps_before(self, i):  # stairs up into a higher area stand in front of its doorway
        return self.steps(i) * STEP_TREAD if self.areas[i].floor > self.areas[i - 1].floor else 0.0

    def steps_after(self, i):  # stairs down into a lower one stand behind it
        return self.steps(i) * STEP_TREAD if self.areas[i].floor < self.areas[i - 1].floor else 0.0

    def route(self):
        return self.route_points

    def route_length(self):
        pts = self.route()
        return sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))

    def lowest(self):
        return min(a.floor for a in self.areas)

    def highest(self):
        return max(a.floor for a in self.areas)


def group_path(m, *parts):
    return "/".join([f"/Missions/Mission{m.number}", *parts])


def solid(name, centre, size, colour, surface="wall"):
    """Map geometry: a static box collider and its look."""
    return obj(name, centre, components=[comp("BoxCollider", size=vec(*size), isStatic=True),
                                         paint("box", size, colour, surface)])


def paint(shape, size, colour, surface=None):
    """A look: a colour (by name or as numbers) and what it is made of, for the picture's patterns."""
    c = COLOURS[colour] if isinstance(colour, str) else colour
    made = {"surface": surface} if surface else {}
    if shape == "box":  # the renderer's default shape
        return comp("PrimitiveRenderer", size=vec(*size), color=c, **made)
    return comp("PrimitiveRenderer", shape=shape, size=vec(*size), color=c, **made)


def shell(lay):
    """Floors, outer walls, the walls between areas with their doorways, and the steps at the doorways."""
    p = lay.place
    out = []
    bottom = lay.lowest() - 1.0
    top = lay.highest() + p.wall_height
    wy, wh = (bottom + top) / 2, top - bottom
    first, last = lay.areas[0], lay.areas[-1]
    depth = last.z1 - first.z0
    zc = first.z0 + depth / 2
    t = WALL_THICKNESS
    for name, x in (("West", lay.xc - lay.width / 2 - t / 2), ("East", lay.xc + lay.width / 2 + t / 2)):
        out.append(solid(name, (x, wy, zc), (t, wh, depth + 2 * t), p.wall))
    out.append(solid("South", (lay.xc, wy, first.z0 - t / 2), (lay.width, wh, t), p.wall))
    out.append(solid("North", (lay.xc, wy, last.z1 + t / 2), (lay.width, wh, t), p.wall))
    for i, a in enumerate(lay.areas):
        d = a.z1 - a.z0
        out.append(solid(f"Floor{i}", (lay.xc, (a.floor + bottom) / 2, a.z0 + d / 2), (lay.width, a.floor - bottom, d),
                         p.floor, p.ground))
    for i in range(1, len(lay.areas)):
        a = lay.areas[i]
        x = a.door_in
        west = (lay.xc - lay.width / 2, x - DOOR_WIDTH / 2)
        east = (x + DOOR_WIDTH / 2, lay.xc + lay.width / 2)
        for name, (x0, x1) in (("W", west), ("E", east)):
            if x1 - x0 > 0.05:
                out.append(solid(f"Wall{i}{name}", ((x0 + x1) / 2, wy, a.z0), (x1 - x0, wh, t), p.wall))
        lintel = top - (max(a.floor, lay.areas[i - 1].floor) + 3.0)
        if lintel > 0.05:
            out.append(solid(f"Lintel{i}", (x, top - lintel / 2, a.z0), (DOOR_WIDTH, lintel, t), p.wall))
        n = lay.steps(i)
        lower = min(a.floor, lay.areas[i - 1].floor)
        toward = -1 if a.floor > lay.areas[i - 1].floor else 1  # the side of the wall the steps stand on
        for k in range(n):
            # Step k is k+1 rises above the lower floor, nearest the doorway the highest.
            h = (k + 1) * STEP_RISE
            z_far = a.z0 + toward * (t / 2 + (n - 1 - k) * STEP_TREAD)
            size = (DOOR_WIDTH + 1.0, h + (lower - bottom), STEP_TREAD)
            out.append(solid(f"Step{i}_{k}", (x, bottom + size[1] / 2, z_far + toward * STEP_TREAD / 2), size, p.cover, "crate"))
        if n:  # the sill: the doorway's floor at the higher level
            out.append(solid(f"Sill{i}", (x, (max(a.floor, lay.areas[i - 1].floor) + bottom) / 2, a.z0),
                             (DOOR_WIDTH, max(a.floor, lay.areas[i - 1].floor) - bottom, t), p.cover, "crate"))
    return obj("Ground", children=out)


def soldier(name, shooter, position, facing, beacon):
    template = SOLDIER_TEMPLATE[shooter]
    prefix = f"Gun#{shooter}."
    return {
        "template": template,
        "name": name,
        "transform": {"position": vec(*position), "rotation": vec(0, facing, 0)},
        "overrides": {
            prefix + "Killcount": "/Canvas/KillLabel",
            prefix + "scoreText": "/Canvas/ScoreLabel",
            prefix + "final": beacon,
            "#LookAt.target": AIM_POINT,
        },
    }


def area(lay, i, beacon):
    """Area i: its squads, their zones and the nets that hide them, a catwalk where a squad stands high, cover."""
    m, p, rng = lay.m, lay.place, lay.rng
    a = lay.areas[i]
    path = group_path(m, f"Area{i}")
    children = []
    blocked = []  # footprints (x, z, sx, sz) that cover must keep clear of
    exit_x = lay.door_out(i) if i + 1 < len(lay.areas) else lay.goal[0]
    for k, zn in enumerate(a.zones):
        shooter, n, wakes = ZONES[zn.name]
        squad_name, net_name = f"Squad{k + 1}", f"Net{k + 1}"
        span = SOLDIER_SPACING * (n - 1)
        # The row keeps clear of the doorway out and of the side walls, on the side away from the doorway.
        room = lay.width / 2 - span / 2 - 1.5
        away = 1 if exit_x < lay.xc else -1
        if zn.rear:
            # Along the near wall, at the far end from the doorway in, facing into the area.
            away_in = 1 if a.door_in < lay.xc else -1
            centre = lay.xc + away_in * max(0.0, room - 0.5)
            row_z, facing, height = a.z0 + ROW_INSET, 0, 0.0
        else:
            lo = exit_x + away * (DOOR_WIDTH / 2 + 1.5 + span / 2)
            hi = lay.xc + away * room
            centre = rng.uniform(min(lo, hi), max(lo, hi)) if (hi - lo) * away > 0 else hi
            high = rng.random() < p.catwalk and not any(z.rear for z in a.zones)
            height = rng.choice((1.5, 2.0, 2.5)) if high else 0.0
            row_z, facing = a.z1 - ROW_INSET, 180
            if high:
                cw = (span + 2.4, a.floor + height, CATWALK_DEPTH)
                cz = a.z1 - CATWALK_DEPTH / 2
                children.append(solid("Catwalk", (centre, a.floor + height / 2 - 0.0, cz), (cw[0], height, cw[2]), p.cover, "crate"))
                # Stairs up to it at its outer end, as those who man it climb.
                steps = int(round(height / STEP_RISE))
                sx = centre + away * (cw[0] / 2 + 0.75)
                for s in range(steps):
                    h = (s + 1) * STEP_RISE
                    children.append(solid(f"Stair{s}", (sx, a.floor + h / 2, a.z1 - 0.4 - (steps - 1 - s) * 0.35),
                                          (1.5, h, 0.35), p.cover, "crate"))
                blocked.append((sx, a.z1 - steps * 0.35 / 2, 1.5, steps * 0.35))
                blocked.append((centre, cz, cw[0], cw[2]))
        lay.squad_x.setdefault(i, centre)
        xs = [centre - span / 2 + SOLDIER_SPACING * j for j in range(n)]
        squad = [soldier(f"Soldier{j + 1}", shooter, (x, a.floor + height, row_z), facing, beacon)
                 for j, x in enumerate(xs)]
        children.append(obj(squad_name, children=squad))
        net_z = row_z + (1.0 if zn.rear else -1.0)
        children.append(obj(net_name, (centre, a.floor + height + 1.2, net_z),
                            components=[paint("box", (span + 2.0, 2.4, 0.1), [0.22, 0.33, 0.18, 0.85], "net")]))
        blocked.append((centre, row_z, span + 2.0, 3.0))
        barrel = [f"{path}/{squad_name}/Soldier{j + 1}/Gun" for j in range(n)]
        enemy = [f"{path}/{squad_name}/Soldier{j + 1}" for j in range(n)]
        wake = comp("SoldierActive", barrel=barrel, enemy=enemy, hide=f"{path}/{net_name}")
        if wakes == "Projectiles":
            # Across the line of fire between the way in and the area's far squad; walking through does nothing.
            zmin, zmax = a.z0 + ENTRY_STEP + 1.5, a.z1 - ROW_INSET - 1.5
            size, centre3 = (lay.width, 3.0, zmax - zmin), (lay.xc, a.floor + 1.6, (zmin + zmax) / 2)
        else:
            # A tripwire across the doorway, two steps in: the squad wakes as the area opens up before the player.
            size = (DOOR_WIDTH, 4.0, TRIPWIRE_DEPTH)
            centre3 = (a.door_in, a.floor + 2.0, a.z0 + WALL_THICKNESS / 2 + ENTRY_STEP + lay.steps_after(i))
        children.append(trigger_box(zn.name, centre3, size, [wake]))
    children.extend(cover(lay, i, blocked))
    if p.lamps:
        children.append(obj("Lamp", (lay.xc, a.floor + p.wall_height - 0.6, (a.z0 + a.z1) / 2), components=[
            paint("sphere", (0.3, 0.3, 0.3), "lamp", surface="glow"), comp("Light", color=COLOURS["lamp"], range=14.0, intensity=1.2)]))
    return obj(f"Area{i}", children=children)


def cover(lay, i, blocked):
    """Crouch-high cover scattered off the route in the near part of the area, and the place's tall pieces along
    the side walls there; the far part, before the squads, is open ground the squads hold."""
    p, rng = lay.place, lay.rng
    a = lay.areas[i]
    route = lay.route()
    out = []
    taken = list(blocked)

    def free(c, s, margin):
        if not box_clear_of(route, c, s, margin):
            return False
        return all(abs(c[0] - x) > (s[0] + sx) / 2 + 0.8 or abs(c[2] - z) > (s[2] + sz) / 2 + 0.8
                   for x, z, sx, sz in taken)

    if p.tall and a.zones:
        # Tall pieces line the side walls in the middle of the area, clear of both doorways.
        for k, sgn in enumerate((-1, 1)):
            d = a.z1 - a.z0
            s = {"shelf": (1.6, 4.0, d * 0.4), "house": (3.0, p.wall_height, d * 0.35),
                 "tower": (2.4, 2.4, 2.4)}[p.tall]
            c = (lay.xc + sgn * (lay.width / 2 - s[0] / 2), a.floor + s[1] / 2, a.z0 + 3.0 + s[2] / 2 + d * rng.uniform(0, 0.1))
            if free(c, s, CLEARANCE):
                out.append(solid(f"{p.tall.title()}{k + 1}", c, s, p.wall if p.tall == "house" else p.cover,
                                 "wall" if p.tall == "house" else "crate"))
                taken.append((c[0], c[2], s[0], s[2]))
    tries, wanted = 0, (3 if a.zones else 1) + p.extra_cover
    made = 0
    while made < wanted and tries < 60:
        tries += 1
        long_piece = p.long_cover >= 1 or rng.random() < p.long_cover
        s = (rng.uniform(2.5, 4.5) if long_piece else 1.2, rng.uniform(*p.cover_height), 1.0 if long_piece else 1.2)
        c = (rng.uniform(lay.xc - lay.width / 2 + 1.5, lay.xc + lay.width / 2 - 1.5), a.floor + s[1] / 2,
             rng.uniform(a.z0 + 3.0, a.z0 + 3.0 + (a.z1 - a.z0) * 0.4))
        if free(c, s, CLEARANCE):
            made += 1
            out.append(solid(f"Cover{made}", c, s, p.cover, "crate"))
            taken.append((c[0], c[2], s[0], s[2]))
    return out


def code_of(m):
    """Each coded door its own code: four different painted letters."""
    return "".join(random.Random(7000 + m).sample(sorted(LETTERS), 4))


def code_sign(lay, code):
    """The code, painted on the far wall of the start area beside the first doorway, where the player walks up to
    it. Looks only: the letters are strokes on a dark plate."""
    a = lay.areas[0]
    door = lay.areas[1].door_in
    toward_middle = 1 if door < lay.xc else -1
    x = door + toward_middle * (DOOR_WIDTH / 2 + 2.2)
    z = a.z1 - WALL_THICKNESS / 2 - 0.03
    y = a.floor + 1.9
    letters = []
    for j, letter in enumerate(code):
        # Read from the start area, facing +z: the first letter on the reader's left (towards -x).
        lx = (j - 1.5) * 0.85
        strokes = [obj(f"Stroke{s}", (lx + STROKES[s][0], STROKES[s][1], -0.02),
                       components=[paint("box", (STROKES[s][2], STROKES[s][3], 0.02), "paint")]) for s in LETTERS[letter]]
        letters.append(obj(f"Letter {letter}", children=strokes))
    return obj("CodeSign", (x, y, z), components=[paint("box", (3.8, 1.5, 0.02), "plate")], children=letters)


def coded_door(lay, code):
    """A locked door in the doorway of the room the goal stands in: its zone freezes play and shows the panel."""
    m = lay.m
    room = lay.areas[-1]
    x_door = room.door_in
    y_door = room.floor + 1.5
    door_obj = group_path(m, "CodeDoor")
    lock = group_path(m, "Lock")
    panel = lock + "/Panel"
    stage_names = ["One", "Two", "Three", "Four"]
    handlers = ["w", "a", "r", "s"]
    others = [c for c in sorted(LETTERS) if c not in code]
    stages = []
    rng = random.Random(8000 + m.number)
    for k, (stage, right) in enumerate(zip(stage_names, handlers)):
        # Each stage shows four letters in an order of its own; only the code's letter for the stage goes on.
        order = [code[k]] + rng.sample([c for c in code if c != code[k]] + others, 3)
        rng.shuffle(order)
        buttons = []
        for j, letter in enumerate(order):
            method = right if letter == code[k] else "over"
            buttons.append(obj(f"Key{letter}", layer="UI", components=[
                comp("RectTransform", anchoredPosition=vec(-270 + 180 * j, -60), sizeDelta=vec(150, 150)),
                comp("Image", color=[0.2, 0.25, 0.3, 0.95]),
                comp("Button", onClick=[{"target": door_obj, "component": "Code", "method": method}]),
            ], children=[obj("Label", layer="UI", components=[
                comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 1), sizeDelta=vec(0, 0)),
                comp("Text", text=letter, fontSize=64),
            ])]))
        stages.append(obj(stage, layer="UI", active=(k == 0), components=[
            comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 1), sizeDelta=vec(0, 0))], children=buttons))
    # Above the pause menu (10): while the code is asked for, nothing under the panel can be tapped.
    panel_obj = obj("Panel", layer="UI", active=False, components=[
        comp("Canvas", referenceResolution=vec(1280, 720), sortOrder=20),
        comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 1), sizeDelta=vec(0, 0)),
    ], children=[
        obj("Backdrop", layer="UI", components=[
            comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 1), sizeDelta=vec(0, 0)),
            comp("Image", color=[0.05, 0.07, 0.1, 0.8])]),
        obj("Title", layer="UI", components=[
            comp("RectTransform", anchoredPosition=vec(0, 220), sizeDelta=vec(900, 80)),
            comp("Text", text="DOOR LOCKED", fontSize=56)]),
        obj("Hint", layer="UI", components=[
            comp("RectTransform", anchoredPosition=vec(0, 130), sizeDelta=vec(1000, 60)),
            comp("Text", text="The code is painted on a wall on the way in", fontSize=36)]),
        *stages,
    ])
    leaf_size = (DOOR_WIDTH, 3.0, WALL_THICKNESS)
    # What bars the way goes with the lock; what shows is the wing, which the code's animation sinks into the floor.
    # The wing is a unit box scaled to the leaf, so the animation moves it by its own height.
    leaf = obj("Leaf", (x_door, y_door, room.z0), components=[comp("BoxCollider", size=vec(*leaf_size), isStatic=True)])
    frame = obj("CodeDoor", (x_door, y_door, room.z0), components=[
        comp("Code", final="./Open", codei=lock, door="./Wing", one=panel + "/One", two=panel + "/Two",
             three=panel + "/Three", four=panel + "/Four"),
    ], children=[
        obj("Wing", scale=leaf_size, components=[comp("Animator", enabled=False, controller="door_open"),
                                                 paint("box", (1, 1, 1), "door", "metal")]),
        obj("Open", (DOOR_WIDTH / 2 + 0.4, 0.8, -0.7), active=False,
            components=[paint("sphere", (0.4, 0.4, 0.4), "beacon"), comp("Light", color=COLOURS["beacon"], range=6.0)]),
    ])
    zone = trigger_box("DoorZone", (x_door, y_door, room.z0 - WALL_THICKNESS / 2 - 1.0), (DOOR_WIDTH, 3.0, 1.6),
                       [comp("FinishDoor", code=panel)])
    return [frame, obj("Lock", children=[leaf, panel_obj]), zone]


def countdown_seconds(lay):
    """The walk at full speed and the fights at a good player's pace, and a margin that narrows along the
    campaign: the first missions leave time to learn, the last ones little to spare."""
    m = lay.m.number
    soldiers = sum(ZONES[zn.name][1] for zn in lay.m.zones)
    t = (m - 1) / 29
    walk = lay.route_length() / WALK_SPEED
    fight = soldiers * (FIGHT_EARLY + (FIGHT_LATE - FIGHT_EARLY) * t)
    seconds = walk * 1.15 + fight + (DOOR_SECONDS if lay.m.door else 0) + MARGIN_EARLY * (1 - t) + MARGIN_LATE * t
    return int(5 * math.ceil(seconds / 5))


# A good player's seconds per soldier, and the slack on top, at the first and at the last mission.
FIGHT_EARLY, FIGHT_LATE = 3.0, 0.4
MARGIN_EARLY, MARGIN_LATE = 30.0, 3.0


def mission_group(m):
    lay = Layout(m)
    n = m.number
    # The place's sky and its bed of sound (wind, far-off fire, its own noises), heard while the group is active.
    bed = comp("AudioSource", clip=f"bed_{lay.place.name}", loop=True, playOnAwake=True)
    children = [obj("Sky", components=[lay.place.light.component()]), obj("Bed", components=[bed])]
    start_fields = {"Fps": "/Player"}
    if n == 20:
        start_fields = {"door": "../Door", "Fps": "/Player"}
    # The player comes in facing the first doorway, the way on.
    facing = comp("StartFacing", Fps="/Player", yaw=num(lay.start_yaw()))
    if n not in (11, 15):
        children.append(obj("Start", components=[comp(f"Position{n}", **start_fields), facing]))
    else:
        children.append(obj("Start", components=[facing]))
    if n == 1:
        # The countdown starts with the player's control, when the intro ends.
        children.append(obj("Rig", components=[comp("lev1", canv="/Canvas", control="/Canvas/Controls", fps="/Player",
                                                    anim="../Intro", countdown="../Countdown")]))
        intro_at = len(children)  # the intro goes here once the areas have placed the squad it flies to
    else:
        children.append(obj("Rig", components=[comp("allevel", canv="/Canvas", control="/Canvas/Controls",
                                                     fps="/Player")]))
    children.append(obj("Countdown", active=(False if n == 1 else None),
                        components=[comp("timescript", timeLeft=countdown_seconds(lay), text="/Canvas/TimeLabel")]))
    children.append(obj("Route", children=[obj(f"WP{k}", pt) for k, pt in enumerate(lay.route())]))
    children.append(objective(lay))
    children.append(shell(lay))
    beacon = group_path(m, "Beacon")
    for i in range(len(lay.areas)):
        children.append(area(lay, i, beacon))
    if n == 1:
        children[intro_at:intro_at] = intro(lay)
    if n == 20:
        # Closes the start area until the mission places the player; the placement takes it away.
        children.append(solid("Door", (lay.sx, lay.base_floor + 1.5, lay.areas[0].z0 + 0.6), (4.0, 3.0, 0.2),
                              "gate", "metal"))
    if m.door:
        code = code_of(n)
        children.append(code_sign(lay, code))
        children.extend(coded_door(lay, code))
    goal = lay.goal
    # The way out shows once the area is won: the goal stands inside the beacon the soldiers' score reveals.
    children.append(obj("Beacon", (goal[0], goal[1], goal[2]), active=False, children=[
        obj("Light", (0, 2.5, 0), components=[paint("sphere", (0.8, 0.8, 0.8), "beacon"),
                                               comp("Light", color=COLOURS["beacon"], range=12.0, intensity=2.0)]),
        trigger_box("Goal", (0, 0, 0), (4, 4, 4), [comp(f"Finish{n}")], paint("cylinder", (3, 0.05, 3), "goal")),
    ]))
    return obj(f"Mission{n}", active=False, children=children), lay


def objective(lay):
    """The legs the HUD's objective mark leads along: each doorway's near and far side, then the squads of the area
    behind it, and at last the way out. The points of the walk are the route's, each in straight reach of the one
    before."""
    route = lay.route()
    ways, legs = [], []
    for i in range(1, len(lay.areas)):
        for side in (0, 1):
            k = 2 * (i - 1) + 1 + side
            ways.append(obj(f"Way{k}", route[k]))
            legs.append(f"./Way{k}")
        legs.extend(f"../Area{i}/Squad{q + 1}" for q in range(len(lay.areas[i].zones)))
    legs.append("../Beacon/Goal")
    return obj("Objective", components=[comp("Objective", player="/Player", view="/Player/Head", hud="/Canvas/Hud", legs=legs)],
               children=ways)


def intro(lay):
    """Mission 1's opening: a camera that flies the way in to the first fight, and the briefing, shown for 30 s before
    the player comes in, or until a tap skips it."""
    # Above the mission's information panel, which shows for the intro's first seconds.
    briefing = obj("Text", layer="UI", components=[
        comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 0), pivot=vec(0.5, 0), anchoredPosition=vec(0, 130),
             sizeDelta=vec(-160, 100)),
        comp("Image", color=[0, 0, 0, 0.7], raycastTarget=False),  # the HUD labels' plate, as the hint's
        comp("Text", text=f"Take {lay.place.title}: put the squad down and the way out shows in green.",
             fontSize=36),
    ])
    # A tap anywhere on the intro hands the player control at once.
    skip = obj("Skip", layer="UI", components=[
        comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 1), sizeDelta=vec(0, 0)),
        comp("Image", color=[0, 0, 0, 0]),
        comp("Button", onClick=[{"target": "../../../Rig", "component": "lev1", "method": "skip"}]),
    ], children=[obj("Hint", layer="UI", components=[
        comp("RectTransform", anchorMin=vec(1, 1), anchorMax=vec(1, 1), pivot=vec(1, 1), anchoredPosition=vec(-24, -24),
             sizeDelta=vec(380, 44)),
        # The HUD labels' plate: the words stand at 4.5:1 or better over the brightest sky.
        comp("Image", color=[0, 0, 0, 0.7], raycastTarget=False),
        comp("Text", text="", fontSize=24),
        # A tap on a phone; a click, Space, Enter or Escape in the window (the pad's A too).
        comp("PressWords", touch="TAP TO SKIP", click="CLICK OR PRESS SPACE TO SKIP"),
    ])])
    # From high behind the start, over the start and the first doorway, to a hover before the first squad.
    first, fight = lay.areas[0], lay.areas[1]
    door_x = fight.door_in
    squad_x = lay.squad_centre(1)
    squad = (squad_x, fight.floor + 1.4, fight.z1 - ROW_INSET)
    path = [(lay.sx, lay.base_floor + 16, first.z0 - 8), (lay.sx, lay.base_floor + 7, lay.sz + 1),
            (door_x, fight.floor + 4.5, fight.z0 - 3), (door_x + (squad_x - door_x) * 0.4, fight.floor + 5,
                                                         fight.z0 + (fight.z1 - fight.z0) * 0.35)]
    flight = obj("IntroPath", children=[obj(f"Point{k}", pt) for k, pt in enumerate(path)] + [obj("Squad", squad)])
    camera = obj("Intro", path[0], components=[
        comp("Camera"),
        comp("IntroFlight", path=[f"../IntroPath/Point{k}" for k in range(len(path))], lookAt="../IntroPath/Squad",
             seconds=INTRO_FLIGHT_SECONDS)], children=[
        obj("Briefing", layer="UI", components=[
            comp("Canvas", referenceResolution=vec(1280, 720)),
            comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 1), sizeDelta=vec(0, 0)),
        ], children=[briefing, skip]),
    ])
    return [flight, camera]


INTRO_FLIGHT_SECONDS = 12.0


# ---- object builders -----------------------------------------------------------------------------------------------


def obj(name, position=None, rotation=None, components=None, children=None, active=None, layer=None, scale=None):
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None or rotation is not None or scale is not None:
        t = {}
        if position is not None:
            t["position"] = vec(*position)
        if rotation is not None:
            t["rotation"] = vec(*rotation)
        if scale is not None:
            t["scale"] = vec(*scale)
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, enabled=None, **fields):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


# What each colour of the map is made of, for the picture's patterns (metres on every face).
SURFACES = {"floor": "floor", "wall": "wall", "crate": "crate", "net": "net", "door": "metal", "gate": "metal",
            "terrain": "ground", "compound": "floor"}


def look(shape, size, colour):
    surface = {"surface": SURFACES[colour]} if colour in SURFACES else {}
    if shape == "box":  # the renderer's default shape
        return comp("PrimitiveRenderer", size=vec(*size), color=COLOURS[colour], **surface)
    return comp("PrimitiveRenderer", shape=shape, size=vec(*size), color=COLOURS[colour], **surface)


def trigger_box(name, centre, size, behaviours, visual=None):
    comps = [comp("BoxCollider", size=vec(*size), isTrigger=True, isStatic=True)] + behaviours
    if visual:
        comps.append(visual)
    # Triggers sit on "Ignore Raycast" so beams and aiming rays pass through them.
    return obj(name, centre, components=comps, layer="Ignore Raycast")


def map_root(scene):
    """Scenery under all missions of a scene: looks only, no colliders (each mission brings its own floor)."""
    if scene == "GamePlay":
        return obj("Map", components=[], children=[
            obj("Terrain", (540, -281.04, 510), components=[look("box", (480, 1, 460), "terrain")])])
    return obj("Map", children=[
        obj("Yard", (20, -31.1, -20), components=[look("box", (260, 1, 260), "compound")])])


# ---- writing ---------------------------------------------------------------------------------------------------------


def dump(value, indent=0, width=120, lead=0):
    """JSON in the scenes' style: a value stays on one line when it fits, else one member per line. `lead` is what
    already stands on the line before the value (its key)."""
    flat = json.dumps(value, separators=(", ", ": "))
    one_component = isinstance(value, dict) and "type" in value  # a component always takes one line
    if indent + lead + len(flat) <= width or one_component or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dump(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(v, indent + 2, width, len(json.dumps(k)) + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def root_spans(text):
    """(name, start, end) of every element of the top-level "objects" array, as character offsets."""
    start = text.index("[", text.index('"objects"'))
    spans = []
    i = start + 1
    depth = 0
    elem_start = None
    in_string = False
    while i < len(text):
        c = text[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c in "{[":
            if depth == 0:
                elem_start = i
            depth += 1
        elif c in "}]":
            if depth == 0:  # the end of the objects array
                break
            depth -= 1
            if depth == 0:
                name = json.loads(text[elem_start:i + 1]).get("name")
                spans.append((name, elem_start, i + 1))
        i += 1
    return spans


def splice(text, roots):
    """Replaces (or appends) the named root objects, leaving the rest of the text as it is."""
    spans = root_spans(text)
    for name, value in roots:
        body = dump(value, 4)
        found = [s for s in spans if s[0] == name]
        if found:
            _, a, b = found[0]
            text = text[:a] + body + text[b:]
        else:
            last_end = spans[-1][2]
            text = text[:last_end] + ",\n    " + body + text[last_end:]
        spans = root_spans(text)
    return text


class Span:
    """Where a JSON value stands in a scene's text: [start, end), and its members (by key) or elements as spans."""

    def __init__(self, start, end, items=None):
        self.start, self.end, self.items = start, end, items

    def value(self, text):
        return json.loads(text[self.start:self.end])


BLANK = " \t\r\n"


def parse_spans(text, i=0):
    """The span of the JSON value that starts at offset i (after blanks)."""
    while text[i] in BLANK:
        i += 1
    start = i
    if text[i] not in "{[":
        return Span(start, json.JSONDecoder().raw_decode(text, i)[1])
    close = "}" if text[i] == "{" else "]"
    items = {} if close == "}" else []
    i += 1
    while True:
        while text[i] in BLANK + ",":
            i += 1
        if text[i] == close:
            return Span(start, i + 1, items)
        item = parse_spans(text, i)
        if close == "}":
            key, item = item, parse_spans(text, text.index(":", item.end) + 1)
            items[key.value(text)] = item
        else:
            items.append(item)
        i = item.end


def named(text, spans, name):
    """The element of an array of objects whose "name" is `name`."""
    found = [s for s in spans.items if s.items.get("name") and s.items["name"].value(text) == name]
    if len(found) != 1:
        sys.exit(f"make_levels: expected one object named \"{name}\", found {len(found)}")
    return found[0]


def component(text, obj_span, type_):
    found = [c for c in obj_span.items["components"].items if c.items["type"].value(text) == type_]
    if len(found) != 1:
        sys.exit(f"make_levels: expected one \"{type_}\" component, found {len(found)}")
    return found[0]


def rewrite(text, edits):
    """Applies (start, end, value) edits, each value written in the scenes' style where the old one stood."""
    for start, end, value in sorted(edits, key=lambda e: -e[0]):
        line = text.rfind("\n", 0, start) + 1
        indent = len(text[line:start]) - len(text[line:start].lstrip(" "))
        if isinstance(value, Run):  # elements of an array, one per line
            body = (",\n" + " " * indent).join(dump(v, indent) for v in value.elements)
        else:
            body = dump(value, indent, lead=start - line - indent)
        text = text[:start] + body + text[end:]
    return text


@dataclass
class Run:
    """A run of consecutive elements of an array, written in place of the old run."""
    elements: list


def weapon_edits(text, scene, weapons):
    """Where the scene's weapon entries stand and what the table gives for them."""
    objects = parse_spans(text).items["objects"]
    if scene == "Garage":
        canvas = named(text, objects, "Canvas").items["children"]
        run = [s for s in canvas.items if s.items.get("name") and
               weapon_scenes.GARAGE_ENTRY.fullmatch(s.items["name"].value(text))]
        first, last = canvas.items.index(run[0]), canvas.items.index(run[-1])
        if last - first + 1 != len(run):
            sys.exit("make_levels: Garage.json: the pages and arrows must stand together under /Canvas")
        fields = component(text, named(text, objects, "Garage"), "Garage").items["fields"]
        return [(run[0].start, run[-1].end, Run(weapon_scenes.garage_entries(weapons))),
                (fields.start, fields.end, weapon_scenes.garage_fields(fields.value(text), weapons))]
    canvas = named(text, objects, "Canvas").items["children"]
    sets = named(text, canvas, "FireControls").items["children"]
    head = named(text, named(text, objects, "Player").items["children"], "Head").items["children"]
    carried = named(text, head, "Weapons").items["children"]
    fields = component(text, named(text, objects, "Setup"), "Ingamegarage").items["fields"]
    return [(sets.start, sets.end, [weapon_scenes.fire_control_set(w) for w in weapons]),
            (carried.start, carried.end, [weapon_scenes.carried_weapon(w) for w in weapons]),
            (fields.start, fields.end, weapon_scenes.ingame_garage_fields(weapons))]


# The missions of each scene in the order of its set-up's list, which "Levelnumber" indexes.
SCENE_ORDER = {"GamePlay": list(range(1, 8)) + list(range(21, 31)), "GamePlay2": list(range(8, 21))}


def build():
    weapons = weapon_scenes.read_weapons()
    per_scene = {"GamePlay": [], "GamePlay2": []}
    layouts = {}
    for m in MISSIONS:
        group, lay = mission_group(m)
        per_scene[scene_of(m.number)].append(group)
        layouts[m.number] = lay
    out = {}
    for scene, groups in per_scene.items():
        by_number = {int(g["name"][len("Mission"):]): g for g in groups}
        missions = obj("Missions", children=[by_number[k] for k in SCENE_ORDER[scene]])
        path = SCENES / f"{scene}.json"
        text = path.read_text()
        text = splice(text, [("Missions", missions), ("Map", map_root(scene))])
        out[path] = rewrite(text, weapon_edits(text, scene, weapons))
    garage = SCENES / "Garage.json"
    text = garage.read_text()
    out[garage] = rewrite(text, weapon_edits(text, "Garage", weapons))
    return out, layouts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 if a scene is not what the tables give")
    parser.add_argument("--summary", action="store_true", help="print the missions' sizes and countdowns")
    args = parser.parse_args()
    files, layouts = build()
    if args.summary:
        total = 0.0
        for m in MISSIONS:
            lay = layouts[m.number]
            soldiers = sum(ZONES[zn.name][1] for zn in m.zones)
            total += lay.route_length() / WALK_SPEED
            print(f"mission {m.number:2}: {lay.place.name:9} {len(lay.areas)} areas, {soldiers:2} soldiers, "
                  f"route {lay.route_length():6.1f}, countdown {countdown_seconds(lay):3} s{', door' if m.door else ''}")
        print(f"walking all routes: {total:.0f} s")
    stale = []
    for path, text in files.items():
        json.loads(text)  # never write a broken file
        if path.read_text() != text:
            stale.append(path)
            if not args.check:
                path.write_text(text)
    if args.check and stale:
        print("make_levels: out of date: " + ", ".join(str(p.relative_to(ROOT)) for p in stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
