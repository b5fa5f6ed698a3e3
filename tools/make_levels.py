#!/usr/bin/env python3
"""Writes the thirty missions into the two gameplay scenes, and content/missions.md, the campaign's table.

Each mission is a row of MISSIONS below: its encounter zones in play order and how each squad stands, its plan (the
rooms in play order, each with the way into it and its shape; see tools/mission_plans.py), whether a coded door
stands before its goal, its countdown and what makes it a set piece. The mission's number picks its place (the
desert compound, the streets, the warehouse, the trench line, the base at dusk: six missions each), which gives its
materials, props, sky and landmark, and seeds the draw of its plan: room sizes, doorways, floor heights joined by
steps, a court's building, a hall's pillars, a corridor's alcoves; each squad where its form puts it (behind cover,
on a flank and up on a catwalk, either side of the doorway behind the player, in a slanting line), its tripwire two
steps through the doorway; cover off the route; the goal in the last room's far corner, shown (with its beacon) only
once the soldiers' score reaches their threshold; the code of a coded door painted on a wall half-way along; and the
route of waypoints the autoplay bot and the level tests walk. A draw is kept only when every soldier can be fought
from the route and every squad wakes in the player's sight; else the next draw of the same plan is tried.

It also writes each weapon's entries from the weapon table, combat/weapons.h (see weapon_scenes.py): the carried
weapons and fire-control sets of the gameplay scenes and the pages and arrows of the garage, with the lists that name
them. Only the root objects "Missions" and "Map" and these entries are written; everything else in the files (the
interface, the player) is kept byte for byte, so other edits to the scenes survive a run.

    python3 tools/make_levels.py           write both gameplay scenes, the garage and content/missions.md
    python3 tools/make_levels.py --check   exit 1 if a scene differs from what the tables give
    python3 tools/make_levels.py --summary print each mission's place, areas, soldiers, route length and countdown
    python3 tools/make_levels.py --summary --markdown   print the campaign's table, as content/missions.md has it
"""

import argparse
import json
import math
import random
import re
import sys
from dataclasses import dataclass
from pathlib import Path

import mission_plans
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
    form: str = "cover"  # how its squad stands (see squad_spots): cover, flank, rear or line
    rear: bool = False  # shares the previous zone's room


def z(name, form="cover", rear=False):
    return Zone(name, form, rear)


@dataclass
class Mission:
    number: int
    zones: list
    plan: str  # the rooms in play order, "DIR shape" each (see tools/mission_plans.py); "~" marks a quiet room
    door: bool = False  # a coded door before the goal (the plan's last room is its vault)
    countdown: int = 0  # seconds, where the campaign's curve sets them by hand
    piece: str = ""  # what makes the mission a set piece


SA, SA3 = "SoldierActive", "SoldierActive3"
MISSIONS = [
    # The desert compound: a first courtyard, then halls, pillars and an L, to a vault behind a coded door.
    Mission(1, [z(SA)], "N court", countdown=40),
    Mission(2, [z(SA, "line"), z(SA, "flank")], "N pillars,W court", countdown=65),
    Mission(3, [z(SA3)], "N corridor~,E pillars", countdown=50),
    Mission(4, [z(SA), z(SA3)], "N L,E court", countdown=65),
    Mission(5, [z(SA3, "flank"), z(SA)], "N corridor,W hall", countdown=55),
    Mission(6, [z(SA), z(SA3, "flank")], "N hall,E corridor~,N court,W vault", door=True,
            piece="a coded door; its code is painted in the corridor on the way", countdown=65),
    # The streets: lanes, squares round a block, arcades.
    Mission(7, [z(SA3), z(SA3)], "N court,E court", countdown=60),
    Mission(8, [z("SoldierActive8 1", "flank"), z("SoldierActive8 2", "rear"), z("SoldierActive8 3")],
            "N L,W hall,N corridor", countdown=50),
    Mission(9, [z("SoldierActive9 1"), z("SoldierActive9 2", "flank")], "N pillars,W L", countdown=50),
    # The table has no first zone of its own for mission 10; the second zone of mission 9 opens it.
    Mission(10, [z("SoldierActive9 2", "flank"), z("SoldierActive10 2")], "N hall,E corridor~,N court", countdown=50),
    Mission(11, [z("SoldierActive11 1"), z("SoldierActive11 2", "rear"), z("SoldierActive11 3", "flank")],
            "N court,E hall,N corridor", countdown=45),
    # "12 3" wakes only on projectiles: its volume lies across the line of fire at the first squad, and its own
    # squad waits behind the player until the player's shots cross it. "12 2" is the ambush in the way out.
    Mission(12, [z("SoldierActive12 1"), z("SoldierActive12 3", "rear", rear=True), z("SoldierActive12 2", "rear")],
            "N hall~,W court,N corridor", piece="an ambush in the lane out: the last squad closes in behind", countdown=45),
    # The warehouse: aisles of shelving, catwalks, loading halls.
    Mission(13, [z("SoldierActive13 1", "flank"), z("SoldierActive13 2"), z("SoldierActive13 3", "flank")],
            "N hall,E pillars,N L", countdown=45),
    Mission(14, [z("SoldierActive14 1", "flank"), z("SoldierActive14 2"), z("SoldierActive14 3", "rear")],
            "N corridor,W court,N hall", countdown=40),
    Mission(15, [z("SoldierActive15 1"), z("SoldierActive15 2", "flank"), z("SoldierActive15 3", "rear")],
            "N pillars,E hall,N corridor", countdown=45),
    Mission(16, [z("SoldierActive16 1", "flank"), z("SoldierActive16 2"), z("SoldierActive16 3", "flank")],
            "N L,E corridor~,N court,W hall", countdown=45),
    Mission(17, [z("SoldierActive17 1"), z("SoldierActive17 2", "flank"), z("SoldierActive17 3"),
                 z("SoldierActive17 4", "flank")], "N hall,W court,N L,E hall", countdown=50),
    Mission(18, [z("SoldierActive18 1", "flank"), z("SoldierActive18 12"), z("SoldierActive18 2", "flank"),
                 z("SoldierActive18 3", "rear")], "N court,E hall,N pillars,W corridor,N vault", door=True,
            piece="a coded door; its code is painted in the loading hall on the way", countdown=55),
    # The trench line: zigzag trenches, dugouts, a crossroads.
    # A third squad of the first zone's kind, so that the score can reach the beacon's threshold.
    Mission(19, [z("SoldierActive19 1"), z("SoldierActive19 2"), z("SoldierActive19 1", "flank")],
            "N court,E hall,N court", countdown=45),
    Mission(20, [z("SoldierActive20 1"), z("SoldierActive20 2", "flank")], "N court,W corridor", countdown=35),
    Mission(21, [z("SoldierActive21 1"), z("SoldierActive21 2", "flank")], "N pillars,E L", countdown=40),
    Mission(22, [z("SoldierActive22 1", "flank"), z("SoldierActive22 2")], "N L,W court", countdown=45),
    Mission(23, [z("SoldierActive23 1", "flank"), z("SoldierActive23 2")], "N corridor~,E hall,N court", countdown=45),
    Mission(24, [z("SoldierActive24 1", "flank"), z("SoldierActive24 2"), z("SoldierActive24 3", "rear")],
            "N hall,W corridor,N court,E corridor~,N vault", door=True,
            piece="a coded door; its code is painted at the crossroads on the way", countdown=45),
    # The base at dusk: yards under lamps, hangars of pillars, the control block.
    Mission(25, [z("SoldierActive25 1")], "N hall~,N court", countdown=40),
    Mission(26, [z("SoldierActive26"), z("SoldierActive26", "flank")], "N hall,W pillars", countdown=40),
    Mission(27, [z("SoldierActive27"), z("SoldierActive27", "flank")], "N L,E court", countdown=30),
    Mission(28, [z("SoldierActive28", "flank"), z("SoldierActive28")], "N corridor,W court", countdown=45),
    Mission(29, [z("SoldierActive29", "flank"), z("SoldierActive29")], "N pillars,E corridor~,N hall", countdown=35),
    Mission(30, [z("SoldierActive30", "flank"), z("SoldierActive30", "rear", rear=True)], "N hall~,E corridor~,N court",
            piece="a last stand: both squads at once in the last yard, on the flank and behind", countdown=35),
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
ENTRY_STEP = 2.0  # how far through a doorway the player walks before the room's zone wakes
TRIPWIRE_DEPTH = 0.2  # thin, so that a gun held up by a player who stops on it is already past it
APPROACH = 1.5  # the route lines up with a doorway this far before it
BEYOND = 3.4  # and this far after it, past the squads' tripwire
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
DUSK = Light([0.86, 0.52, 0.34, 1], [0.1, 0.13, 0.28, 1], (0.42, 0.2, 0.88), [0.95, 0.6, 0.36, 1],
             [0.63, 0.58, 0.65, 1], 0.006)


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


def world(lay, p, y=None):
    """A point of the plan (metres from the start, across the floor) in the world, at height y."""
    return (lay.sx + p[0], lay.base_floor if y is None else y, lay.sz + p[1])


def seg_hits_box(a, b, centre, size):
    """Whether the segment a-b passes through the box (slab test)."""
    t0, t1 = 0.0, 1.0
    for k in range(3):
        lo, hi = centre[k] - size[k] / 2, centre[k] + size[k] / 2
        d = b[k] - a[k]
        if abs(d) < 1e-9:
            if a[k] <= lo or a[k] >= hi:
                return False
            continue
        u, v = (lo - a[k]) / d, (hi - a[k]) / d
        if u > v:
            u, v = v, u
        t0, t1 = max(t0, u), min(t1, v)
        if t0 >= t1:
            return False
    return True


class Layout:
    """The ground of one mission, drawn from its plan (tools/mission_plans.py): the rooms in play order, the floors
    at the heights the place allows joined by steps at the doorways, the squads in their rooms, cover, the goal in
    the last room's far corner, and the route of waypoints through the doorways."""

    def __init__(self, m, attempt=0):
        self.m = m
        self.place = place_of(m.number)
        self.rng = random.Random(1000 + m.number + 7919 * attempt)
        self.sx, self.sy, self.sz = STARTS[m.number]
        self.base_floor = self.sy - 1.02  # the body's centre is 1 above its feet, with the controller's skin below
        self.plan = mission_plans.Plan(m.plan.split(","), self.rng, self.place.levels)
        self.areas = self.plan.chain()
        groups = []
        for zn in m.zones:
            if zn.rear and groups:
                groups[-1].append(zn)
            else:
                groups.append([zn])
        fights = [r for r in self.areas[1:] if not r.quiet and r.shape != "vault"]
        if len(fights) != len(groups):
            sys.exit(f"make_levels: mission {m.number}: {len(groups)} squads' rooms wanted, the plan has {len(fights)}")
        for room, g in zip(fights, groups):
            room.zones = g
        last = self.areas[-1]
        r = last.rects[-1]
        fx, fz = last.door_in.centre() if len(last.rects) == 1 else last.via
        corners = [(x, z) for x in (r.x0 + 3.0, r.x1 - 3.0) for z in (r.z0 + 3.0, r.z1 - 3.0)]
        gx, gz = max(corners, key=lambda c: math.dist(c, (fx, fz)))
        self.goal = world(self, (gx, gz), self.floor(last) + 1.02)
        self.route_points = self._route()
        self.solids = []  # (centre, size) of everything solid, as it is placed: what lines of sight meet
        self.forms = {}  # (area, squad) -> the form its soldiers stand in

    def floor(self, room):
        return self.base_floor + room.floor

    def start_yaw(self):
        """Degrees about the vertical from +z to the middle of the first doorway, seen from the start."""
        cx, cz = self.areas[1].door_in.centre()
        return math.degrees(math.atan2(cx, cz))

    def steps(self, i):
        """The number of steps at the doorway into area i."""
        return int(round(abs(self.areas[i].floor - self.areas[i - 1].floor) / STEP_RISE))

    def steps_before(self, i):  # stairs up into a higher area stand in front of its doorway
        return self.steps(i) * STEP_TREAD if self.areas[i].floor > self.areas[i - 1].floor else 0.0

    def steps_after(self, i):  # stairs down into a lower one stand behind it
        return self.steps(i) * STEP_TREAD if self.areas[i].floor < self.areas[i - 1].floor else 0.0

    def _route(self):
        pts = [(self.sx, self.sy, self.sz)]
        self.way_of_room = {}  # area -> the index of the route's point just through its doorway
        for i in range(1, len(self.areas)):
            here, there = self.areas[i - 1], self.areas[i]
            cx, cz = there.door_in.centre()
            dx, dz = there.into
            # Through the doorway, past the tripwire that wakes the room's squads, before the way turns.
            before, after = APPROACH + self.steps_before(i), BEYOND + self.steps_after(i)
            pts.append(world(self, (cx - dx * before, cz - dz * before), self.floor(here) + 1.02))
            pts.append(world(self, (cx + dx * after, cz + dz * after), self.floor(there) + 1.02))
            self.way_of_room[i] = len(pts) - 1
            if there.via:
                pts.append(world(self, there.via, self.floor(there) + 1.02))
        pts.append(self.goal)
        return pts

    def route(self):
        return self.route_points

    def route_length(self):
        pts = self.route()
        return sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))

    def lowest(self):
        return min(a.floor for a in self.plan.rooms) + self.base_floor

    def highest(self):
        return max(a.floor for a in self.plan.rooms) + self.base_floor

    def sees(self, a, b):
        """Whether nothing solid placed so far stands on the straight line from a to b."""
        # Each box a little larger than it is, so that a line that grazes an edge counts as blocked.
        return not any(seg_hits_box(a, b, c, tuple(x + 0.3 for x in s)) for c, s in self.solids)

    def route_samples(self):
        pts = self.route()
        out = []
        for a, b in zip(pts, pts[1:]):
            n = max(1, int(math.dist(a, b)))
            out.extend(tuple(a[k] + (b[k] - a[k]) * t / n for k in range(3)) for t in range(n))
        return out


def group_path(m, *parts):
    return "/".join([f"/Missions/Mission{m.number}", *parts])


def solid(name, centre, size, colour, surface="wall", lay=None):
    """Map geometry: a static box collider and its look. Noted in the layout's solids, for the lines of sight."""
    if lay is not None:
        lay.solids.append((tuple(centre), tuple(size)))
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
    """Floors, the walls the plan's grid gives with their doorways, lintels, and the steps at the doorways."""
    p = lay.place
    out = []
    bottom = lay.lowest() - 1.0
    top = lay.highest() + p.wall_height
    wy, wh = (bottom + top) / 2, top - bottom
    t = WALL_THICKNESS
    for i, room in enumerate(lay.plan.rooms):
        f = lay.floor(room)
        for j, r in enumerate(room.rects):
            name = f"Floor{i}" + (f"_{j}" if j else "")
            out.append(solid(name, world(lay, ((r.x0 + r.x1) / 2, (r.z0 + r.z1) / 2), (f + bottom) / 2),
                             (r.x1 - r.x0, f - bottom, r.z1 - r.z0), p.floor, p.ground, lay))
    first = lay.areas[1].door_in
    for k, (horizontal, line, a, b) in enumerate(lay.plan.wall_runs()):
        name = f"Wall{k}"
        if horizontal and line == first.line:
            if b == first.start:
                name = "Wall1W"
            elif a == first.start + first.width:
                name = "Wall1E"
        mid = (a + b) / 2
        if horizontal:
            out.append(solid(name, world(lay, (mid, line), wy), (b - a, wh, t), p.wall, lay=lay))
        else:
            out.append(solid(name, world(lay, (line, mid), wy), (t, wh, b - a), p.wall, lay=lay))
    for i in range(1, len(lay.areas)):
        a, before = lay.areas[i], lay.areas[i - 1]
        d = a.door_in
        cx, cz = d.centre()
        dx, dz = a.into
        across = (DOOR_WIDTH, None, t) if d.horizontal else (t, None, DOOR_WIDTH)
        hi = max(a.floor, before.floor) + lay.base_floor
        lintel = top - (hi + 3.0)
        if lintel > 0.05:
            out.append(solid(f"Lintel{i}", world(lay, (cx, cz), top - lintel / 2), (across[0], lintel, across[2]),
                             p.wall, lay=lay))
        n = lay.steps(i)
        lower = min(a.floor, before.floor) + lay.base_floor
        toward = -1 if a.floor > before.floor else 1  # the side of the wall the steps stand on, along the way in
        for k in range(n):
            # Step k is k+1 rises above the lower floor, nearest the doorway the highest.
            h = (k + 1) * STEP_RISE
            off = t / 2 + (n - 1 - k) * STEP_TREAD + STEP_TREAD / 2
            sy = h + (lower - bottom)
            size = (DOOR_WIDTH + 1.0, sy, STEP_TREAD) if d.horizontal else (STEP_TREAD, sy, DOOR_WIDTH + 1.0)
            out.append(solid(f"Step{i}_{k}", world(lay, (cx + toward * dx * off, cz + toward * dz * off),
                                                   bottom + sy / 2), size, p.cover, "crate", lay))
        if n:  # the sill: the doorway's floor at the higher level
            out.append(solid(f"Sill{i}", world(lay, (cx, cz), (hi + bottom) / 2), (across[0], hi - bottom, across[2]),
                             p.cover, "crate", lay))
    for i, room in enumerate(lay.plan.rooms):
        out.extend(features(lay, i, room))
    return obj("Ground", children=out)


def features(lay, i, room):
    """What a room's shape stands in it: a court's building, a pillared hall's pillars. Each keeps clear of the route
    and of the doorways, so that the way through stays open and the room can be gone round."""
    p, rng = lay.place, lay.rng
    out = []
    f = lay.floor(room)
    h = p.wall_height
    route = lay.route()
    doors = [d.centre() for d in lay.plan.doors + lay.plan.alcove_doors]

    def clear(c, s, margin):
        local = (c[0] - lay.sx, c[2] - lay.sz)
        if any(abs(local[0] - dx) < s[0] / 2 + 2.5 and abs(local[1] - dz) < s[2] / 2 + 2.5 for dx, dz in doors):
            return False
        return box_clear_of(route, c, s, margin)

    r = room.main()
    x0, z0, x1, z1 = r.inner()
    if room.shape == "court":
        for _ in range(80):
            w, d = rng.uniform(4.0, 8.0), rng.uniform(4.0, 8.0)
            if x1 - x0 < w + 7 or z1 - z0 < d + 7:
                continue
            cx, cz = rng.uniform(x0 + 3.5 + w / 2, x1 - 3.5 - w / 2), rng.uniform(z0 + 3.5 + d / 2, z1 - 3.5 - d / 2)
            c, s = world(lay, (cx, cz), f + h / 2), (w, h, d)
            if clear(c, s, 2.0):
                out.append(solid(f"Building{i}", c, s, p.wall, "wall", lay))
                room.block = (cx, cz, w, d)
                break
    elif room.shape == "pillars":
        gap = rng.choice((4.5, 5.0, 5.5))
        nx, nz = int((x1 - x0 - 4) // gap), int((z1 - z0 - 4) // gap)
        ox, oz = (x1 - x0 - (nx - 1) * gap) / 2, (z1 - z0 - (nz - 1) * gap) / 2
        k = 0
        for a in range(nx):
            for b in range(nz):
                c, s = world(lay, (x0 + ox + a * gap, z0 + oz + b * gap), f + h / 2), (1.0, h, 1.0)
                if clear(c, s, CLEARANCE + 0.2):
                    k += 1
                    out.append(solid(f"Pillar{i}_{k}", c, s, p.wall, "wall", lay))
    return out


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


SQUAD_STAND_OFF = 6.5  # a little past where the mark's follower stops short of a squad (6 m)
GUN_HEIGHT = 0.95  # the middle of a soldier's hit zone above its feet: where it is seen and aimed at


class Frame:
    """A room seen from its doorway in: t metres along the way in from the doorway's line, s metres across (to the
    right of the way in)."""

    def __init__(self, lay, room):
        self.lay, self.room = lay, room
        # The start's yard has no doorway in: it is seen from its south wall, behind the start.
        self.c = room.door_in.centre() if room.door_in else (0.0, room.main().z0)
        self.d = room.into
        self.right = (self.d[1], -self.d[0])
        r = room.bounds()
        xs, zs = (r.x0 + 0.5, r.x1 - 0.5), (r.z0 + 0.5, r.z1 - 0.5)
        ts = [self.t_of((x, z)) for x in xs for z in zs]
        ss = [self.s_of((x, z)) for x in xs for z in zs]
        self.depth = max(ts)
        self.s_lo, self.s_hi = min(ss), max(ss)

    def t_of(self, q):
        return (q[0] - self.c[0]) * self.d[0] + (q[1] - self.c[1]) * self.d[1]

    def s_of(self, q):
        return (q[0] - self.c[0]) * self.right[0] + (q[1] - self.c[1]) * self.right[1]

    def at(self, t, s):
        return (self.c[0] + self.d[0] * t + self.right[0] * s, self.c[1] + self.d[1] * t + self.right[1] * s)

    def yaw_back(self):
        """Facing the way in, back towards the doorway."""
        return math.degrees(math.atan2(-self.d[0], -self.d[1]))


def squad_spots(lay, i, n, form, taken):
    """Where the soldiers of one zone stand in area i, and what they stand on, by the squad's form:
    cover   strewn over the far half of the room at depths of their own, each behind a crate
    flank   along a side wall, one behind another, up on a catwalk in places that have them
    rear    either side of the doorway in, behind the player as the player comes through
    line    a line across the room at a slant, the near end to one side, the far end to the other
    Each soldier sees the route, keeps off it and off the doorways, and stands clear of the others."""
    a = lay.areas[i]
    fr = Frame(lay, a)
    rng = lay.rng
    f = lay.floor(a)
    samples = lay.route_samples()
    doors = [d.centre() for d in lay.plan.doors + lay.plan.alcove_doors]
    exit_door = lay.areas[i + 1].door_in.centre() if i + 1 < len(lay.areas) else (lay.goal[0] - lay.sx, lay.goal[2] - lay.sz)
    spots, extra = [], []

    idx = lay.plan.rooms.index(a)
    alcoves = [r for r in lay.plan.rooms if r.alcove_of == idx]

    def ok(q, height):
        if not (a.contains(q[0], q[1], 1.2) or any(r.contains(q[0], q[1], 1.2) for r in alcoves)):
            return False
        if any(math.dist(q, d) < 3.0 for d in doors) or math.dist(q, exit_door) < 3.5:
            return False
        if fr.t_of(q) > fr.t_of(exit_door) + 4.0:  # not up a dead end past the way out, where the way never goes
            return False
        if any(math.dist(q, (x, z)) < 2.0 for x, z in taken):
            return False
        if a.block and abs(q[0] - a.block[0]) < a.block[2] / 2 + 1.0 and abs(q[1] - a.block[1]) < a.block[3] / 2 + 1.0:
            return False
        w = world(lay, q, f + height)
        for c, sz in lay.solids:  # nothing solid where the soldier stands, but what it stands on
            if abs(c[0] - w[0]) < sz[0] / 2 + 0.6 and abs(c[2] - w[2]) < sz[2] / 2 + 0.6 and \
                    c[1] + sz[1] / 2 > w[1] + 0.05 and c[1] - sz[1] / 2 < w[1] + 2.0:
                return False
        if not box_clear_of(lay.route(), w, (1.0, 1.0, 1.0), 1.3):
            return False
        eye = (w[0], w[1] + GUN_HEIGHT, w[2])
        seen = sum(1 for p in samples if lay.sees(eye, p))
        return seen >= 8

    def place(draw, tries):
        """Draws a soldier's spot until one is fit, up to `tries` times; False when none was."""
        for n_try in range(tries):
            q = draw(n_try)
            if ok(q, 0.0):
                spots.append(q)
                taken.append(q)
                return True
        return False

    height = 0.0
    if form == "flank":
        es = fr.s_of(exit_door)
        first = -1 if es > 0 else 1  # the wall away from the way out first
        for side, gap, frac in [(sd, g, fr_) for sd in (first, -first) for g in (SOLDIER_SPACING, 2.0)
                                for fr_ in (0.5, 0.3, 0.7, 0.15, 0.9)]:
            s = fr.s_hi - ROW_INSET + 0.5 if side > 0 else fr.s_lo + ROW_INSET - 0.5
            t0 = 4.0 + (fr.depth - 6.0 - gap * (n - 1)) * frac
            if t0 < 3.5:
                continue
            pts = [fr.at(t0 + gap * j, s) for j in range(n)]
            height = rng.choice((1.5, 2.0, 2.5)) if rng.random() < lay.place.catwalk else 0.0
            if not all(ok(q, height) for q in pts):
                height = 0.0
                if not all(ok(q, 0.0) for q in pts):
                    continue
            break
        else:
            return None
        if height:
            # The catwalk along the wall, and its stairs at its near end, climbing towards the wall.
            wall_s = fr.s_hi if side > 0 else fr.s_lo
            mid_s = wall_s - side * CATWALK_DEPTH / 2
            length = gap * (n - 1) + 2.4
            cx, cz = fr.at(t0 + gap * (n - 1) / 2, mid_s)
            size = (length, height, CATWALK_DEPTH) if fr.d[0] else (CATWALK_DEPTH, height, length)
            extra.append(("Catwalk", world(lay, (cx, cz), f + height / 2), size))
            steps = int(round(height / STEP_RISE))
            for k in range(steps):
                hk = (k + 1) * STEP_RISE
                sk = wall_s - side * (0.4 + (steps - 1 - k) * 0.35)
                qx, qz = fr.at(t0 - 1.2 - 0.75, sk)
                ssize = (1.5, hk, 0.35) if fr.d[0] else (0.35, hk, 1.5)
                extra.append((f"Stair{k}", world(lay, (qx, qz), f + hk / 2), ssize))
        return pts, height, extra, fr.yaw_back()
    if form == "rear":
        for j in range(n):
            side = 1 if j % 2 == 0 else -1

            def beside(tries, side=side, j=j):
                s = side * (3.5 + SOLDIER_SPACING * (j // 2) + rng.uniform(0, 2.0))
                return fr.at(ROW_INSET + 0.3 + rng.uniform(0, 1.5), s)
            if not place(beside, 30):
                return None
        return spots, 0.0, extra, math.degrees(math.atan2(fr.d[0], fr.d[1]))
    if form == "line":
        far = fr.depth - 2.0
        near = max(6.0, far - 0.6 * n)
        side = rng.choice((-1, 1))
        mid = (fr.s_lo + fr.s_hi) / 2
        width = min((fr.s_hi - fr.s_lo) / 2 - 1.5, SOLDIER_SPACING * n / 2)
        pts = [fr.at(near + (far - near) * j / max(1, n - 1), mid + side * width * (2 * j / max(1, n - 1) - 1))
               for j in range(n)]
        if all(ok(q, 0.0) for q in pts):
            return pts, 0.0, extra, fr.yaw_back()
        return None
    # cover: strewn over the far half, each behind a crate towards the doorway in.
    def strewn(tries):
        t = rng.uniform(0.4 if tries < 40 else 0.25, 0.95) * fr.depth
        return fr.at(t, rng.uniform(fr.s_lo + 1.5, fr.s_hi - 1.5))
    for j in range(n):
        if not place(strewn, 80):
            return None
    for j, q in enumerate(spots):
        back = (fr.c[0] - q[0], fr.c[1] - q[1])
        norm = math.hypot(*back) or 1.0
        cq = (q[0] + back[0] / norm * 1.1, q[1] + back[1] / norm * 1.1)
        # Waist-high: it hides the legs, and the soldier shoots (and is shot) over it.
        c = world(lay, cq, f + 0.4)
        if box_clear_of(lay.route(), c, (1.2, 0.8, 1.2), CLEARANCE) and not any(math.dist(cq, o) < 1.2 for o in spots):
            extra.append((f"Crate{j + 1}", c, (1.2, 0.8, 1.2)))
    return spots, 0.0, extra, fr.yaw_back()


def area(lay, i, beacon):
    """Area i: its squads, their zones and the nets that hide them, what they stand on, cover for the player."""
    m, p, rng = lay.m, lay.place, lay.rng
    a = lay.areas[i]
    fr = Frame(lay, a)
    path = group_path(m, f"Area{i}")
    children = []
    taken = []
    f = lay.floor(a)
    children.extend(cover(lay, i, []))
    for k, zn in enumerate(a.zones):
        shooter, n, wakes = ZONES[zn.name]
        squad_name, net_name = f"Squad{k + 1}", f"Net{k + 1}"
        forms = [zn.form] + [x for x in ("cover", "flank", "rear", "cover") if x != zn.form]
        got = None
        for form in forms:
            saved = list(taken)
            got = squad_spots(lay, i, n, form, taken)
            if got:
                break
            taken[:] = saved
        if not got:
            raise NoRoom(f"no room for {zn.name} in area {i}")
        spots, height, extra, facing = got
        lay.forms[(i, k)] = form  # the form the squad got, which may be the next one tried
        taken.extend(spots)
        for name, c, s in extra:
            children.append(solid(name if k == 0 else f"{name}_{k + 1}", c, s, p.cover, "crate", lay))
        squad = [soldier(f"Soldier{j + 1}", shooter, world(lay, q, f + height), facing, beacon)
                 for j, q in enumerate(spots)]
        children.append(obj(squad_name, children=squad))
        # A camouflage net before each soldier of the squad, taken away as the zone wakes them.
        nets = []
        for j, q in enumerate(spots):
            back = (fr.c[0] - q[0], fr.c[1] - q[1])
            norm = math.hypot(*back) or 1.0
            nq = (q[0] + back[0] / norm * 0.7, q[1] + back[1] / norm * 0.7)
            yaw = math.degrees(math.atan2(back[0], back[1]))
            nets.append(obj(f"Net{j + 1}", world(lay, nq, f + height + 1.2), (0, yaw, 0),
                            components=[paint("box", (1.6, 2.4, 0.1), [0.22, 0.33, 0.18, 0.85], "net")]))
        children.append(obj(net_name, children=nets))
        barrel = [f"{path}/{squad_name}/Soldier{j + 1}/Gun" for j in range(n)]
        enemy = [f"{path}/{squad_name}/Soldier{j + 1}" for j in range(n)]
        wake = comp("SoldierActive", barrel=barrel, enemy=enemy, hide=f"{path}/{net_name}")
        cx, cz = a.door_in.centre()
        dx, dz = a.into
        if wakes == "Projectiles":
            # Across the line of fire between the way in and the room's far side; walking through does nothing.
            t0, t1 = ENTRY_STEP + 3.0, fr.depth - 2.0
            mx, mz = fr.at((t0 + t1) / 2, (fr.s_lo + fr.s_hi) / 2)
            wide, deep = fr.s_hi - fr.s_lo, t1 - t0
            size = (wide, 3.0, deep) if dz else (deep, 3.0, wide)
            centre3 = world(lay, (mx, mz), f + 1.6)
        else:
            # A tripwire across the doorway, two steps in: the squad wakes as the room opens up before the player.
            into = WALL_THICKNESS / 2 + ENTRY_STEP + lay.steps_after(i)
            size = (DOOR_WIDTH, 4.0, TRIPWIRE_DEPTH) if dz else (TRIPWIRE_DEPTH, 4.0, DOOR_WIDTH)
            centre3 = world(lay, (cx + dx * into, cz + dz * into), f + 2.0)
        children.append(trigger_box(zn.name, centre3, size, [wake]))
    if p.lamps:
        # On a side wall, below its top, so that it shows against the wall and not as a second sun in the sky.
        r = a.main()
        children.append(obj("Lamp", world(lay, (r.x0 + 0.8, (r.z0 + r.z1) / 2), f + p.wall_height - 0.6), components=[
            paint("sphere", (0.3, 0.3, 0.3), "lamp", surface="glow"), comp("Light", color=COLOURS["lamp"], range=14.0, intensity=1.2)]))
    return obj(f"Area{i}", children=children)


def cover(lay, i, soldiers):
    """Crouch-high cover scattered off the route in the near part of the room, and the place's tall pieces beside
    the walls there; the far part, before the squads, is ground the squads hold."""
    p, rng = lay.place, lay.rng
    a = lay.areas[i]
    fr = Frame(lay, a)
    route = lay.route()
    out = []
    f = lay.floor(a)
    doors = [d.centre() for d in lay.plan.doors + lay.plan.alcove_doors]
    taken = [(q[0], q[1], 1.5, 1.5) for q in soldiers]
    if a.block:
        taken.append(a.block)

    def free(q, s, margin):
        if not a.contains(q[0], q[1], 0.5 + max(s[0], s[2]) / 2):
            return False
        if any(math.dist(q, d) < 3.0 + max(s[0], s[2]) / 2 for d in doors):
            return False
        if not box_clear_of(route, world(lay, q, f + s[1] / 2), s, margin):
            return False
        return all(abs(q[0] - x) > (s[0] + sx) / 2 + 0.8 or abs(q[1] - z) > (s[2] + sz) / 2 + 0.8 for x, z, sx, sz in taken)

    if p.tall and a.zones and a.shape in ("hall", "L", "corridor"):
        for k, sgn in enumerate((-1, 1)):
            d = fr.depth
            along = {"shelf": d * 0.4, "house": d * 0.35, "tower": 2.4}[p.tall]
            thick, high = {"shelf": (1.6, 4.0), "house": (3.0, p.wall_height), "tower": (2.4, 2.4)}[p.tall]
            s_at = (fr.s_hi if sgn > 0 else fr.s_lo) - sgn * thick / 2
            q = fr.at(3.0 + along / 2 + d * rng.uniform(0, 0.1), s_at)
            s = (along, high, thick) if fr.d[0] else (thick, high, along)
            if free(q, s, CLEARANCE):
                out.append(solid(f"{p.tall.title()}{k + 1}", world(lay, q, f + high / 2), s,
                                 p.wall if p.tall == "house" else p.cover, "wall" if p.tall == "house" else "crate", lay))
                taken.append((q[0], q[1], s[0], s[2]))
    tries, wanted = 0, (3 if a.zones else 1) + p.extra_cover
    made = 0
    while made < wanted and tries < 80:
        tries += 1
        long_piece = p.long_cover >= 1 or rng.random() < p.long_cover
        across, deep = (rng.uniform(2.5, 4.5), 1.0) if long_piece else (1.2, 1.2)
        high = rng.uniform(*p.cover_height)
        q = fr.at(rng.uniform(3.0, 3.0 + fr.depth * 0.45), rng.uniform(fr.s_lo + 1.5, fr.s_hi - 1.5))
        s = (across, high, deep) if fr.d[1] else (deep, high, across)
        if free(q, s, CLEARANCE):
            made += 1
            out.append(solid(f"Cover{made}", world(lay, q, f + high / 2), s, p.cover, "crate", lay))
            taken.append((q[0], q[1], s[0], s[2]))
    return out


def code_of(m):
    """Each coded door its own code: four different painted letters."""
    return "".join(random.Random(7000 + m).sample(sorted(LETTERS), 4))


def code_sign_room(lay):
    """The room whose way out the code is painted beside: half-way along, never the start."""
    return max(1, (len(lay.areas) - 1) // 2)


def code_sign(lay, code):
    """The code, painted on the wall beside the way out of a room half-way along, where the player walks up to it.
    Looks only: the letters are strokes on a dark plate."""
    i = code_sign_room(lay)
    a = lay.areas[i]
    d = lay.areas[i + 1].door_in
    cx, cz = d.centre()
    dx, dz = lay.areas[i + 1].into
    along = (1, 0) if d.horizontal else (0, 1)
    fr = Frame(lay, a)
    best = None
    for sgn in (1, -1):
        for off in (DOOR_WIDTH / 2 + 2.2, DOOR_WIDTH / 2 + 2.0):
            q = (cx + along[0] * sgn * off - dx * 0.53, cz + along[1] * sgn * off - dz * 0.53)
            ends = [(q[0] + along[0] * e * 1.9, q[1] + along[1] * e * 1.9) for e in (-1, 1)]
            if all(a.contains(x - dx * 0.2, z - dz * 0.2, 0.0) for x, z in ends):
                best = best or q
    q = best or (cx + along[0] * (DOOR_WIDTH / 2 + 2.2) - dx * 0.53, cz + along[1] * (DOOR_WIDTH / 2 + 2.2) - dz * 0.53)
    y = lay.floor(a) + 1.9
    letters = []
    for j, letter in enumerate(code):
        # Read facing the wall: the first letter on the reader's left.
        lx = (j - 1.5) * 0.85
        strokes = [obj(f"Stroke{s}", (lx + STROKES[s][0], STROKES[s][1], -0.02),
                       components=[paint("box", (STROKES[s][2], STROKES[s][3], 0.02), "paint")]) for s in LETTERS[letter]]
        letters.append(obj(f"Letter {letter}", children=strokes))
    yaw = math.degrees(math.atan2(dx, dz))
    return obj("CodeSign", world(lay, q, y), (0, num(yaw), 0), components=[paint("box", (3.8, 1.5, 0.02), "plate")],
               children=letters)


def coded_door(lay, code):
    """A locked door in the doorway of the room the goal stands in: its zone freezes play and shows the panel."""
    m = lay.m
    room = lay.areas[-1]
    cx, cz = room.door_in.centre()
    dx, dz = room.into
    y_door = lay.floor(room) + 1.5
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
            comp("Text", text="The code is painted on a wall you passed on the way", fontSize=36)]),
        *stages,
    ])
    leaf_size = (DOOR_WIDTH, 3.0, WALL_THICKNESS) if dz else (WALL_THICKNESS, 3.0, DOOR_WIDTH)
    # What bars the way goes with the lock; what shows is the wing, which the code's animation sinks into the floor.
    # The wing is a unit box scaled to the leaf, so the animation moves it by its own height.
    at = world(lay, (cx, cz), y_door)
    leaf = obj("Leaf", at, components=[comp("BoxCollider", size=vec(*leaf_size), isStatic=True)])
    side = (DOOR_WIDTH / 2 + 0.4) * (1 if dz else 0), (DOOR_WIDTH / 2 + 0.4) * (1 if dx else 0)
    frame = obj("CodeDoor", at, components=[
        comp("Code", final="./Open", codei=lock, door="./Wing", one=panel + "/One", two=panel + "/Two",
             three=panel + "/Three", four=panel + "/Four"),
    ], children=[
        obj("Wing", scale=leaf_size, components=[comp("Animator", enabled=False, controller="door_open"),
                                                 paint("box", (1, 1, 1), "door", "metal")]),
        obj("Open", (side[0] - dx * 0.7, 0.8, side[1] - dz * 0.7), active=False,
            components=[paint("sphere", (0.4, 0.4, 0.4), "beacon"), comp("Light", color=COLOURS["beacon"], range=6.0)]),
    ])
    back = WALL_THICKNESS / 2 + 1.0 + lay.steps_before(len(lay.areas) - 1)
    zsize = (DOOR_WIDTH, 3.0, 1.6) if dz else (1.6, 3.0, DOOR_WIDTH)
    zone = trigger_box("DoorZone", world(lay, (cx - dx * back, cz - dz * back), y_door), zsize,
                       [comp("FinishDoor", code=panel)])
    return [frame, obj("Lock", children=[leaf, panel_obj]), zone]


def landmark(lay):
    """Something tall of the place's own, far beyond the rooms in the way the player first looks: a water tower
    over the compound, a clock tower over the streets, a chimney over the warehouse, a mast over the trenches, the
    control tower over the base. Looks only."""
    yaw = math.radians(lay.start_yaw())
    reach = max(math.dist((lay.sx, lay.sz), (p[0], p[2])) for p in lay.route()) + 25.0
    x, z = lay.sx + math.sin(yaw) * reach, lay.sz + math.cos(yaw) * reach
    f = lay.base_floor
    kind = lay.place.name
    tall = 22.0 + (lay.m.number % 5) * 2.0
    parts = []
    if kind == "compound":
        parts = [("Legs", "box", (0, tall / 2, 0), (1.2, tall, 1.2), lay.place.wall),
                 ("Tank", "cylinder", (0, tall + 2.5, 0), (7, 5, 7), [0.55, 0.5, 0.45, 1])]
    elif kind == "streets":
        parts = [("Tower", "box", (0, tall / 2, 0), (5, tall, 5), lay.place.wall),
                 ("Clock", "cylinder", (0, tall - 3, -2.6), (3, 0.2, 3), [0.9, 0.88, 0.8, 1])]
    elif kind == "warehouse":
        parts = [("Chimney", "cylinder", (0, tall / 2 + 3, 0), (3, tall + 6, 3), [0.55, 0.3, 0.25, 1])]
    elif kind == "trench":
        parts = [("Mast", "box", (0, tall / 2 + 4, 0), (0.6, tall + 8, 0.6), [0.25, 0.25, 0.25, 1]),
                 ("Beacon", "sphere", (0, tall + 8.5, 0), (1.2, 1.2, 1.2), [1, 0.3, 0.2, 1])]
    else:
        parts = [("Tower", "box", (0, tall / 2, 0), (4, tall, 4), lay.place.wall),
                 ("Cab", "box", (0, tall + 1.5, 0), (7, 3, 7), [0.9, 0.7, 0.4, 1])]
    children = [obj(name, pos, components=[paint(shape, size, colour, "glow" if name in ("Beacon", "Cab") else None)])
                for name, shape, pos, size, colour in parts]
    return obj("Landmark", (x, f, z), children=children)


def countdown_seconds(lay):
    """The mission's own countdown where its row sets one (the bots' pace and a margin that narrows along the
    campaign, see MISSIONS); else the walk at full speed and the fights at a good player's pace, and such a margin."""
    m = lay.m.number
    soldiers = sum(ZONES[zn.name][1] for zn in lay.m.zones)
    t = (m - 1) / 29
    walk = lay.route_length() / WALK_SPEED
    fight = soldiers * (FIGHT_EARLY + (FIGHT_LATE - FIGHT_EARLY) * t)
    seconds = walk * 1.15 + fight + (DOOR_SECONDS if lay.m.door else 0) + MARGIN_EARLY * (1 - t) + MARGIN_LATE * t
    if lay.m.countdown:
        return lay.m.countdown
    return int(5 * math.ceil(seconds / 5))


# A good player's seconds per soldier, and the slack on top, at the first and at the last mission.
FIGHT_EARLY, FIGHT_LATE = 3.0, 1.2
MARGIN_EARLY, MARGIN_LATE = 30.0, 10.0


def mission_group(m):
    """The mission's group, from the first draw of its plan in which every soldier can be fought from the route
    and every squad wakes in the player's sight."""
    for attempt in range(60):
        try:
            group, lay = draw_mission(m, attempt)
        except (NoRoom, RuntimeError):
            continue
        if fights_in_sight(lay, group):
            return group, lay
    sys.exit(f"make_levels: mission {m.number}: no draw of its plan keeps every soldier in sight of the route")


class NoRoom(Exception):
    """A draw of a plan with no room for a squad as its form wants it: the next draw is tried."""


def fights_in_sight(lay, group):
    """Whether each soldier sees enough of the route to be fought from it, and each squad that the player's body
    wakes has a soldier in sight of the player's eyes at the tripwire."""
    samples = lay.route_samples()
    for area_obj in (c for c in group["children"] if c["name"].startswith("Area")):
        squads = {c["name"]: [tuple(s["transform"]["position"]) for s in c["children"]]
                  for c in area_obj.get("children", []) if c["name"].startswith("Squad")}
        eyes = {k: [(p[0], p[1] + GUN_HEIGHT, p[2]) for p in v] for k, v in squads.items()}
        for squad in eyes.values():
            for eye in squad:
                # Seen from a good stretch of the route, not past an edge only.
                if sum(1 for p in samples if lay.sees(eye, p)) < 10:
                    return False
        i = int(area_obj["name"][len("Area"):])
        for name, squad in squads.items():
            # A newcomer led by the mark walks from the doorway towards the squad's middle and stops some metres
            # short: from there every soldier of it is in sight, and nothing bars the walk there.
            fx, fy, fz = lay.route()[lay.way_of_room[i]]
            mx, mz = sum(q[0] for q in squad) / len(squad), sum(q[2] for q in squad) / len(squad)
            gap = math.hypot(fx - mx, fz - mz)
            k = 0.0 if gap <= SQUAD_STAND_OFF else (gap - SQUAD_STAND_OFF) / gap
            stop = (fx + (mx - fx) * k, fy, fz + (mz - fz) * k)
            if not lay.sees((fx, fy, fz), stop) or not lay.sees((fx, fy + EYE, fz), (stop[0], fy + EYE, stop[2])):
                return False
            eye = (stop[0], fy + EYE, stop[2])
            if not all(lay.sees(eye, e) for e in eyes[name]):
                return False
        for c in area_obj.get("children", []):
            wake = next((x for x in c.get("components", []) if x["type"] == "SoldierActive"), None)
            if not wake or ZONES[c["name"]][2] == "Projectiles":
                continue
            squad = wake["fields"]["barrel"][0].split("/")[-3]
            at = c["transform"]["position"]
            eye = (at[0], at[1] - 2.0 + 1.02 + EYE, at[2])
            if not any(lay.sees(eye, e) for e in eyes[squad]):
                return False
    return True


def draw_mission(m, attempt):
    lay = Layout(m, attempt)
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
        children[intro_at:intro_at] = intro(lay, children)
    if n == 20:
        # Closes the start area until the mission places the player; the placement takes it away.
        children.append(solid("Door", (lay.sx, lay.base_floor + 1.5, lay.sz - 3 + 0.6), (4.0, 3.0, 0.2),
                              "gate", "metal"))
    if m.door:
        code = code_of(n)
        children.append(code_sign(lay, code))
        children.extend(coded_door(lay, code))
    children.append(landmark(lay))
    goal = lay.goal
    # The way out shows once the area is won: the goal stands inside the beacon the soldiers' score reveals.
    children.append(obj("Beacon", (goal[0], goal[1], goal[2]), active=False, children=[
        obj("Light", (0, 2.5, 0), components=[paint("sphere", (0.8, 0.8, 0.8), "beacon"),
                                               comp("Light", color=COLOURS["beacon"], range=7.0, intensity=0.8)]),
        trigger_box("Goal", (0, 0, 0), (4, 4, 4), [comp(f"Finish{n}")], paint("cylinder", (3, 0.05, 3), "goal")),
    ]))
    return obj(f"Mission{n}", active=False, children=children), lay


def objective(lay):
    """The legs the HUD's objective mark leads along: each doorway's near and far side, then the squads of the room
    behind it, then the corner the way turns at in that room, and at last the way out. The points of the walk are
    the route's, each in straight reach of the one before."""
    route = lay.route()
    ways, legs = [], []
    for i in range(1, len(lay.areas)):
        k = lay.way_of_room[i]
        for j in (k - 1, k):
            ways.append(obj(f"Way{j}", route[j]))
            legs.append(f"./Way{j}")
        legs.extend(f"../Area{i}/Squad{q + 1}" for q in range(len(lay.areas[i].zones)))
        if lay.areas[i].via:
            ways.append(obj(f"Way{k + 1}", route[k + 1]))
            legs.append(f"./Way{k + 1}")
    legs.append("../Beacon/Goal")
    return obj("Objective", components=[comp("Objective", player="/Player", view="/Player/Head", hud="/Canvas/Hud", legs=legs)],
               children=ways)


def intro(lay, children):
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
    fight = lay.areas[1]
    squad_obj = next(c for c in children if c["name"] == "Area1")
    soldiers = [s["transform"]["position"] for c in squad_obj["children"] if c["name"] == "Squad1" for s in c["children"]]
    sq = [sum(p[k] for p in soldiers) / len(soldiers) for k in range(3)]
    door = world(lay, fight.door_in.centre())
    f = lay.floor(fight)
    squad = (sq[0], f + 1.4, sq[2])
    path = [(lay.sx, lay.base_floor + 16, lay.sz - 11), (lay.sx, lay.base_floor + 7, lay.sz + 1),
            (door[0], f + 4.5, door[2] - 3), (door[0] + (squad[0] - door[0]) * 0.4, f + 5, door[2] + (squad[2] - door[2]) * 0.4)]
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
            # Below the lowest floor of the trenches (a metre under the start), which it would cover.
            obj("Terrain", (540, -282.84, 510), components=[look("box", (480, 1, 460), "terrain")])])
    return obj("Map", children=[
        obj("Yard", (20, -31.1, -20), components=[look("box", (260, 1, 260), "compound")])])


# ---- the campaign's description: content/missions.md ---------------------------------------------------------------

MISSIONS_MD = ROOT / "content" / "missions.md"
STARS = ROOT / "content" / "stars.json"
SHAPE_WORDS = {"yard": "yard", "hall": "hall", "pillars": "pillared hall", "court": "court", "corridor": "corridor",
               "L": "L", "vault": "vault", "alcove": "alcove"}
FORM_WORDS = {"cover": "behind cover", "flank": "on the flank", "rear": "behind", "line": "in a slanting line"}


def stars_by_mission():
    """The star thresholds of content/stars.json, by mission, when that file is there."""
    if not STARS.exists():
        return {}
    try:
        rows = json.loads(STARS.read_text())["missions"]
        return {int(r["mission"]): r for r in rows}
    except (ValueError, KeyError, TypeError) as e:
        sys.exit(f"make_levels: {STARS.relative_to(ROOT)}: not a list of missions' star thresholds ({e})")


def plan_words(lay):
    rooms = []
    for r in lay.areas:
        word = SHAPE_WORDS[r.shape] + (" (quiet)" if r.quiet and r.shape not in ("yard", "vault") else "")
        alcoves = sum(1 for a in lay.plan.rooms if a.alcove_of == lay.plan.rooms.index(r))
        rooms.append(word + (f" with {alcoves} alcove{'s' if alcoves > 1 else ''}" if alcoves else ""))
    return " → ".join(rooms)


def squad_words(lay, group):
    out = []
    for i, a in enumerate(lay.areas):
        for k, zn in enumerate(a.zones):
            area_obj = next(c for c in group["children"] if c["name"] == f"Area{i}")
            catwalk = any(c["name"].startswith("Catwalk") and (c["name"] == "Catwalk" if k == 0 else
                                                                c["name"].endswith(f"_{k + 1}"))
                          for c in area_obj.get("children", []))
            n = ZONES[zn.name][1]
            out.append(f"{n} {FORM_WORDS[lay.forms[(i, k)]]}{' up on a catwalk' if catwalk else ''}")
    return "; ".join(out)


def campaign_markdown(layouts, groups):
    stars = stars_by_mission()
    lines = [
        "# The campaign",
        "",
        "Written by `python3 tools/make_levels.py` from its mission table (`MISSIONS`); do not edit by hand. Thirty",
        "missions in five places, six each: the desert compound (1–6), the streets (7–12), the warehouse (13–18), the",
        "trench line (19–24) and the base at dusk (25–30). A place gives its missions their materials, props, sky and",
        "landmark; each mission has a plan of its own. The danger climbs within a place and falls back a little at the",
        "start of the next, and each place ends on a set piece.",
        "",
        "| mission | place | plan | squads | set piece | countdown | stars (time, health, accuracy) |",
        "|---|---|---|---|---|---|---|",
    ]
    for m in MISSIONS:
        lay = layouts[m.number]
        s = stars.get(m.number)
        star = f"{s['time']} s, {s['health']}, {s['accuracy']} %" if s else "—"
        lines.append(f"| {m.number} | {lay.place.title} | {plan_words(lay)} | {squad_words(lay, groups[m.number])} | "
                     f"{m.piece or '—'} | {countdown_seconds(lay)} s | {star} |")
    lines += [
        "",
        "## Where the missions live",
        "",
        "Each mission is one group of the mission array of one gameplay scene. A mission button on the level-selection",
        "screen calls `Level.level_start(index)` for a mission in \"GamePlay\" (1 to 7 as index 0 to 6, 21 to 30 as 7 to",
        "16) and `Level.level_start2(index)` for one in \"GamePlay2\" (8 to 20 as 0 to 12); the index is stored in",
        "\"Levelnumber\" and picks the group. The zone table and the start points are read from",
        "`missions/soldier_active.h` and `missions/position.h`, so they have one source.",
        "",
        "    python3 tools/make_levels.py                      # rewrites both scenes, the garage's pages and this file",
        "    python3 tools/make_levels.py --check              # exit 1 if any of them is not what the tables give",
        "    python3 tools/make_levels.py --summary --markdown # this table",
        "",
        "## A plan",
        "",
        "A mission's row names its rooms in play order, each with the way the player goes into it and its shape: a",
        "hall; a pillared hall; a court round a building that can be gone round either side (a flank); a corridor with",
        "alcoves off its sides; an L, whose wings meet at a right angle; a vault behind a coded door. The rooms are laid",
        "out on a grid of metres from the start (`tools/mission_plans.py`), sizes drawn from each shape's ranges, and the",
        "walls worked out from the grid, a metre thick, with 3 m doorways between rooms; floors stand at the heights the",
        "place allows, with steps at the doorways. A quiet room has no squad. Far beyond the rooms, the way the player",
        "first looks, stands the place's landmark (a water tower, a clock tower, a chimney, a radio mast, a control",
        "tower), seen over the walls from the start.",
        "",
        "A draw of a plan is kept only when every soldier can be fought from the route and every squad that the",
        "player's body wakes has a soldier in sight at its tripwire; else the next draw of the same plan is tried.",
        "",
        "## A mission group",
        "",
        "For mission N the group holds `Start` (the placement `PositionN`, none for 11 and 15, and `StartFacing`, the",
        "yaw to the first doorway), `Rig` (`allevel`, or for mission 1 `lev1` and its `Intro` flight), `Countdown`,",
        "`Route` (the waypoints the bots and the level tests walk: each doorway's near side, its far side past the",
        "squads' tripwire, an L's corner, the goal), `Objective` (the mark's legs: the route's points, after each",
        "doorway the squads of the room behind it, the way out last), `Ground` (floors, walls, lintels, steps, a court's",
        "building, a hall's pillars), `Area0` … (cover, and each squad: its soldiers as its form places them, a net",
        "before each, what they stand on, and its zone: a tripwire two steps through the doorway, or for a zone that",
        "wakes on projectiles only a volume across the line of fire), for a coded door `CodeSign` (the code, painted on",
        "a wall of a room half-way along), `CodeDoor`, `Lock` and `DoorZone`, the `Landmark`, and the `Beacon` over",
        "the `Goal`, shown once the soldiers' score reaches their threshold. Soldiers turn towards `/Player/AimPoint`,",
        "1.35 below the body's middle, as a soldier's gun sits 1.35 above the feet it turns about.",
        "",
    ]
    return "\n".join(lines)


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
    layouts, made = {}, {}
    for m in MISSIONS:
        group, lay = mission_group(m)
        per_scene[scene_of(m.number)].append(group)
        layouts[m.number] = lay
        made[m.number] = group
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
    out[MISSIONS_MD] = campaign_markdown(layouts, made)
    return out, layouts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 if a scene is not what the tables give")
    parser.add_argument("--summary", action="store_true", help="print the missions' sizes and countdowns")
    parser.add_argument("--markdown", action="store_true", help="with --summary: the campaign's table, as missions.md has it")
    args = parser.parse_args()
    files, layouts = build()
    if args.summary and args.markdown:
        print(files[MISSIONS_MD])
    elif args.summary:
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
        if path.suffix == ".json":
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
