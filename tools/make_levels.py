#!/usr/bin/env python3
"""Writes the thirty missions into the two gameplay scenes.

Each mission is a row of MISSIONS below: its encounter zones in play order, which side its first corridor turns
to, and whether a coded door stands before its goal. From a row the generator builds the mission group: a maze of
lanes joined by gaps at alternating ends (so the goal is never straight ahead of the start), the encounter zones at
the lane entries with their soldiers along the far wall, camouflage nets that the waking zone takes away, a beacon
that the score threshold reveals, the goal in the far corner of the last lane, the route of waypoints the autoplay
bot and the level tests walk, and a countdown sized to the route.

Only the root objects "Missions" and "Map" of each scene are written; everything else in the files (weapons, fire
controls, the interface, the player) is kept byte for byte, so other edits to the scenes survive a run.

    python3 tools/make_levels.py           write both scenes
    python3 tools/make_levels.py --check   exit 1 if a scene differs from what the table gives
    python3 tools/make_levels.py --summary print each mission's lanes, soldiers, route length and countdown
"""

import argparse
import json
import math
import re
import sys
from dataclasses import dataclass
from pathlib import Path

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
    side: int = 1  # +1: the first corridor runs towards +x
    door: bool = False  # a coded door before the goal
    lanes: int = 0  # filled in: one start lane, then one lane per zone (rear zones share)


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

# The code every coded door asks for, one letter per stage of the panel.
DOOR_CODE = "WARS"

# ---- dimensions (units are metres; the body is 2 high with a radius of 0.5 and walks 6 a second) ---------------

LANE_DEPTH = 10.0  # along z, wall to wall
GAP = 5.0  # the opening at one end of each lane wall
WALL_HEIGHT = 4.0
WALL_THICKNESS = 1.0
SOLDIER_SPACING = 2.4
ROW_INSET = 1.2  # soldiers stand this far from their wall
ENTRY_STEP = 2.0  # how far into a lane the player walks before its zone wakes
TRIPWIRE_DEPTH = 0.2  # thin, so that a gun held up by a player who stops on it is already past it
WALK_SPEED = 6.0
FIGHT_SECONDS_PER_SOLDIER = 1.5
DOOR_SECONDS = 6.0

COLOURS = {
    "floor": [0.55, 0.52, 0.45, 1],
    "floor2": [0.45, 0.47, 0.5, 1],
    "wall": [0.62, 0.6, 0.56, 1],
    "wall2": [0.5, 0.53, 0.58, 1],
    "crate": [0.5, 0.36, 0.2, 1],
    "net": [0.22, 0.33, 0.18, 0.85],
    "goal": [0.2, 0.85, 0.3, 0.5],
    "beacon": [0.3, 1, 0.4, 1],
    "door": [0.35, 0.38, 0.45, 1],
    "gate": [0.6, 0.25, 0.15, 1],
    "terrain": [0.42, 0.5, 0.32, 1],
    "compound": [0.4, 0.4, 0.42, 1],
}


def num(v):
    """Short, stable numbers: integers as integers, the rest to four decimals (as the start points are given)."""
    r = round(float(v), 4)
    return int(r) if r == int(r) else r


def vec(*v):
    return [num(x) for x in v]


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
SURFACES = {"floor": "floor", "floor2": "floor", "wall": "wall", "wall2": "wall", "crate": "crate", "net": "net",
            "door": "metal", "gate": "metal", "terrain": "ground", "compound": "floor"}


def look(shape, size, colour):
    surface = {"surface": SURFACES[colour]} if colour in SURFACES else {}
    if shape == "box":  # the renderer's default shape
        return comp("PrimitiveRenderer", size=vec(*size), color=COLOURS[colour], **surface)
    return comp("PrimitiveRenderer", shape=shape, size=vec(*size), color=COLOURS[colour], **surface)


def solid_box(name, centre, size, colour):
    """Map geometry: a static box collider and its look."""
    return obj(name, centre, components=[comp("BoxCollider", size=vec(*size), isStatic=True), look("box", size, colour)])


def trigger_box(name, centre, size, behaviours, visual=None):
    comps = [comp("BoxCollider", size=vec(*size), isTrigger=True, isStatic=True)] + behaviours
    if visual:
        comps.append(visual)
    # Triggers sit on "Ignore Raycast" so beams and aiming rays pass through them.
    return obj(name, centre, components=comps, layer="Ignore Raycast")


# ---- one mission -----------------------------------------------------------------------------------------------------


class Layout:
    """The maze of one mission in world coordinates.

    Lane i runs along x at z_i = start.z + i * LANE_DEPTH. The start stands at the entry end of lane 0; each lane is
    left at its exit end through a gap into the next lane, whose entry end it is. Entry and exit swap sides from
    lane to lane.
    """

    def __init__(self, m):
        self.m = m
        self.sx, self.sy, self.sz = STARTS[m.number]
        lanes = 1 + sum(1 for zn in m.zones if not zn.rear)
        m.lanes = lanes
        self.lanes = lanes
        biggest = max(ZONES[zn.name][1] for zn in m.zones)
        self.width = max(22.0, 2 * GAP + SOLDIER_SPACING * (biggest - 1) + 4.0 + (4.0 if m.door else 0.0))
        self.half_run = self.width / 2 - GAP / 2  # from the centre line to the middle of an end region
        self.xc = self.sx + m.side * self.half_run
        self.floor_top = self.sy - 1.02  # the body's centre is 1 above its feet, with the controller's skin below
        self.z0 = self.sz - LANE_DEPTH / 2  # near wall of lane 0

    def lane_z(self, i):
        return self.sz + i * LANE_DEPTH

    def entry_sign(self, i):
        """+1 when lane i is entered at its +x end."""
        first = -self.m.side
        return first if i % 2 == 0 else -first

    def entry_x(self, i):
        return self.xc + self.entry_sign(i) * self.half_run

    def exit_x(self, i):
        return self.xc - self.entry_sign(i) * self.half_run

    def y(self, above_floor):
        return self.floor_top + above_floor

    def route(self):
        pts = [(self.sx, self.sy, self.sz)]
        for i in range(self.lanes):
            pts.append((self.exit_x(i), self.sy, self.lane_z(i)))
            if i + 1 < self.lanes:
                pts.append((self.exit_x(i), self.sy, self.lane_z(i + 1)))
        return pts

    def route_length(self):
        pts = self.route()
        return sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))


def group_path(m, *parts):
    return "/".join([f"/Missions/Mission{m.number}", *parts])


def walls(lay):
    m = lay.m
    depth = lay.lanes * LANE_DEPTH
    zc = lay.z0 + depth / 2
    wy = lay.y(WALL_HEIGHT / 2)
    colour = "wall2" if scene_of(m.number) == "GamePlay2" else "wall"
    t = WALL_THICKNESS
    out = [
        solid_box("West", (lay.xc - lay.width / 2 - t / 2, wy, zc), (t, WALL_HEIGHT, depth + 2 * t), colour),
        solid_box("East", (lay.xc + lay.width / 2 + t / 2, wy, zc), (t, WALL_HEIGHT, depth + 2 * t), colour),
        solid_box("South", (lay.xc, wy, lay.z0 - t / 2), (lay.width, WALL_HEIGHT, t), colour),
        solid_box("North", (lay.xc, wy, lay.z0 + depth + t / 2), (lay.width, WALL_HEIGHT, t), colour),
    ]
    for i in range(lay.lanes - 1):
        # The wall between lane i and i+1 runs from lane i's entry end and leaves the gap at its exit end.
        e = lay.entry_sign(i)
        length = lay.width - GAP
        x = lay.xc + e * GAP / 2
        out.append(solid_box(f"Between{i}{i + 1}", (x, wy, lay.z0 + (i + 1) * LANE_DEPTH), (length, WALL_HEIGHT, t),
                             colour))
    return obj("Walls", children=out)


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


def lane(lay, i, zones, beacon):
    """Lane i: its crates, and for each zone in it the trigger, the squad and the net that hides the squad."""
    m = lay.m
    path = group_path(m, f"Lane{i}")
    zl = lay.lane_z(i)
    e = lay.entry_sign(i)
    children = []
    rear_used = any(zn.rear for zn in zones)
    # Cover: crates along the near wall at the ends of the middle section, clear of the route and of the gaps.
    if not rear_used:
        for k, sgn in enumerate((-1, 1)):
            x = lay.xc + sgn * (lay.width / 2 - GAP - 1.2)
            children.append(solid_box(f"Crate{k + 1}", (x, lay.y(0.6), lay.z0 + i * LANE_DEPTH + 0.9), (1.2, 1.2, 1.2),
                                      "crate"))
    for k, zn in enumerate(zones):
        shooter, n, wakes = ZONES[zn.name]
        squad_name = f"Squad{k + 1}"
        net_name = f"Net{k + 1}"
        if zn.rear:
            row_z, facing, net_z = zl - LANE_DEPTH / 2 + ROW_INSET, 0, zl - LANE_DEPTH / 2 + ROW_INSET + 1.0
        else:
            row_z, facing, net_z = zl + LANE_DEPTH / 2 - ROW_INSET, 180, zl + LANE_DEPTH / 2 - ROW_INSET - 1.0
        # The row stands in the middle of the lane, pushed towards the entry when a door needs the exit end; a
        # row along the near wall keeps away from the gap the player comes in by.
        row_centre = lay.xc + (e * 2.0 if m.door and i == lay.lanes - 1 else 0.0)
        if zn.rear:
            row_centre = lay.xc - e * (lay.width / 2 - GAP - 0.5 - SOLDIER_SPACING * (n - 1) / 2 - 0.6)
        span = SOLDIER_SPACING * (n - 1)
        xs = [row_centre - span / 2 + SOLDIER_SPACING * j for j in range(n)]
        assert max(abs(x - lay.xc) for x in xs) < lay.width / 2 - GAP - 0.5, (m.number, zn.name)
        squad = [soldier(f"Soldier{j + 1}", shooter, (x, lay.floor_top, row_z), facing, beacon)
                 for j, x in enumerate(xs)]
        children.append(obj(squad_name, children=squad))
        net_size = (span + 2.0, 2.4, 0.1)
        children.append(obj(net_name, (row_centre, lay.y(1.2), net_z), components=[look("box", net_size, "net")]))
        barrel = [f"{path}/{squad_name}/Soldier{j + 1}/Gun" for j in range(n)]
        enemy = [f"{path}/{squad_name}/Soldier{j + 1}" for j in range(n)]
        wake = comp("SoldierActive", barrel=barrel, enemy=enemy, hide=f"{path}/{net_name}")
        if wakes == "Projectiles":
            # Across the line of fire between the route and the lane's far squad; walking through does nothing.
            zmin, zmax = zl + 0.8, zl + LANE_DEPTH / 2 - ROW_INSET - 1.2
            size = (lay.width, 3.0, zmax - zmin)
            centre = (lay.xc, lay.y(1.6), (zmin + zmax) / 2)
        else:
            # A tripwire across the lane's entry end, two steps past the gap the player comes in by: the fight
            # starts with the player in the lane, not in the doorway, and the player's shots fly away from it.
            near_wall = zl - LANE_DEPTH / 2
            size = (GAP, WALL_HEIGHT, TRIPWIRE_DEPTH)
            centre = (lay.entry_x(i), lay.y(WALL_HEIGHT / 2), near_wall + ENTRY_STEP - TRIPWIRE_DEPTH / 2)
        children.append(trigger_box(zn.name, centre, size, [wake]))
    return obj(f"Lane{i}", children=children)


def coded_door(lay):
    """A locked door across the last lane before the exit end: its zone freezes play and shows the code panel."""
    m = lay.m
    last = lay.lanes - 1
    zl = lay.lane_z(last)
    e = lay.entry_sign(last)
    x_door = lay.xc - e * (lay.width / 2 - GAP)
    door_obj = group_path(m, "CodeDoor")
    lock = group_path(m, "Lock")
    panel = lock + "/Panel"
    stage_names = ["One", "Two", "Three", "Four"]
    handlers = ["w", "a", "r", "s"]
    stages = []
    for k, (stage, right) in enumerate(zip(stage_names, handlers)):
        # Each stage shows the four letters in its own order; only the stage's letter goes on.
        order = DOOR_CODE[k:] + DOOR_CODE[:k]
        order = order[::-1] if k % 2 else order
        buttons = []
        for j, letter in enumerate(order):
            method = right if letter == DOOR_CODE[k] else "over"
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
            comp("RectTransform", anchoredPosition=vec(0, 130), sizeDelta=vec(900, 60)),
            comp("Text", text="CODE: " + " ".join(DOOR_CODE), fontSize=40)]),
        *stages,
    ])
    leaf_size = (WALL_THICKNESS, WALL_HEIGHT, LANE_DEPTH)
    # What bars the way goes with the lock; what shows is the wing, which the code's animation sinks into the floor.
    # The wing is a unit box scaled to the leaf, so the animation moves it by its own height.
    leaf = obj("Leaf", (x_door, lay.y(WALL_HEIGHT / 2), zl),
               components=[comp("BoxCollider", size=vec(*leaf_size), isStatic=True)])
    frame = obj("CodeDoor", (x_door, lay.y(WALL_HEIGHT / 2), zl), components=[
        comp("Code", final="./Open", codei=lock, door="./Wing", one=panel + "/One", two=panel + "/Two",
             three=panel + "/Three", four=panel + "/Four"),
    ], children=[
        obj("Wing", scale=leaf_size, components=[comp("Animator", enabled=False, controller="door_open"),
                                                 look("box", (1, 1, 1), "door")]),
        obj("Lintel", (0, WALL_HEIGHT / 2 + 0.25, 0), components=[look("box", (1.4, 0.5, LANE_DEPTH), "wall")]),
        obj("Open", (e * 0.8, 1.2, -LANE_DEPTH / 2 + 0.6), active=False,
            components=[look("sphere", (0.4, 0.4, 0.4), "beacon"), comp("Light", color=COLOURS["beacon"], range=6.0)]),
    ])
    zone = trigger_box("DoorZone", (x_door + e * 1.5, lay.y(WALL_HEIGHT / 2), zl), (2.0, WALL_HEIGHT, LANE_DEPTH),
                       [comp("FinishDoor", code=panel)])
    return [frame, obj("Lock", children=[leaf, panel_obj]), zone]


def countdown_seconds(lay):
    """A steady pace is walking the route at full speed and a second and a half per soldier; the countdown gives a
    quarter more and ten seconds, so a mission is not lost by one miss but is by dawdling."""
    soldiers = sum(ZONES[zn.name][1] for zn in lay.m.zones)
    steady = lay.route_length() / WALK_SPEED + FIGHT_SECONDS_PER_SOLDIER * soldiers + (DOOR_SECONDS if lay.m.door else 0)
    seconds = 1.25 * steady + 10.0
    return int(5 * math.ceil(seconds / 5))


def mission_group(m):
    lay = Layout(m)
    n = m.number
    children = []
    start_fields = {"Fps": "/Player"}
    if n == 20:
        start_fields = {"door": "../Door", "Fps": "/Player"}
    if n not in (11, 15):
        children.append(obj("Start", components=[comp(f"Position{n}", **start_fields)]))
    if n == 1:
        # The countdown starts with the player's control, when the intro ends.
        children.append(obj("Rig", components=[comp("lev1", canv="/Canvas", control="/Canvas/Controls", fps="/Player",
                                                    anim="../Intro", countdown="../Countdown")]))
        children.append(intro(lay))
    else:
        children.append(obj("Rig", components=[comp("allevel", canv="/Canvas", control="/Canvas/Controls",
                                                     fps="/Player")]))
    children.append(obj("Countdown", active=(False if n == 1 else None),
                        components=[comp("timescript", timeLeft=countdown_seconds(lay), text="/Canvas/TimeLabel")]))
    children.append(obj("Route", children=[obj(f"WP{k}", p) for k, p in enumerate(lay.route())]))
    depth = lay.lanes * LANE_DEPTH
    floor_colour = "floor2" if scene_of(n) == "GamePlay2" else "floor"
    children.append(solid_box("Ground", (lay.xc, lay.floor_top - 0.5, lay.z0 + depth / 2),
                              (lay.width + 2 * WALL_THICKNESS, 1.0, depth + 2 * WALL_THICKNESS), floor_colour))
    children.append(walls(lay))
    beacon = group_path(m, "Beacon")
    zones_by_lane = {}
    lane_index = 0
    for zn in m.zones:
        if not zn.rear:
            lane_index += 1
        zones_by_lane.setdefault(lane_index, []).append(zn)
    for i in range(lay.lanes):
        children.append(lane(lay, i, zones_by_lane.get(i, []), beacon))
    if n == 20:
        # Closes the start lane until the mission places the player; the placement takes it away.
        children.append(solid_box("Door", (lay.sx + m.side * 2.5, lay.y(WALL_HEIGHT / 2), lay.sz),
                                  (WALL_THICKNESS, WALL_HEIGHT, LANE_DEPTH), "gate"))
    if m.door:
        children.extend(coded_door(lay))
    goal = (lay.exit_x(lay.lanes - 1), lay.sy, lay.lane_z(lay.lanes - 1))
    children.append(trigger_box("Goal", goal, (4, 4, 4), [comp(f"Finish{n}")], look("cylinder", (3, 0.05, 3), "goal")))
    children.append(obj("Beacon", (goal[0], lay.y(3.5), goal[2]), active=False, components=[
        look("sphere", (0.8, 0.8, 0.8), "beacon"), comp("Light", color=COLOURS["beacon"], range=12.0, intensity=2.0)]))
    return obj(f"Mission{n}", active=False, children=children), lay


def intro(lay):
    """Mission 1's opening: a camera over the maze and the briefing, shown for 30 s before the player comes in, or
    until a tap skips it."""
    depth = lay.lanes * LANE_DEPTH
    # Above the mission's information panel, which shows for the intro's first seconds.
    briefing = obj("Text", layer="UI", components=[
        comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 0), pivot=vec(0.5, 0), anchoredPosition=vec(0, 130),
             sizeDelta=vec(-160, 100)),
        comp("Text", text=f"Clear the {depth / LANE_DEPTH:.0f} lanes of the depot and reach the green marker.",
             fontSize=36),
    ])
    # A tap anywhere on the intro hands the player control at once.
    skip = obj("Skip", layer="UI", components=[
        comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 1), sizeDelta=vec(0, 0)),
        comp("Image", color=[0, 0, 0, 0]),
        comp("Button", onClick=[{"target": "../../../Rig", "component": "lev1", "method": "skip"}]),
    ], children=[obj("Hint", layer="UI", components=[
        comp("RectTransform", anchorMin=vec(1, 1), anchorMax=vec(1, 1), pivot=vec(1, 1), anchoredPosition=vec(-24, -24),
             sizeDelta=vec(260, 44)),
        comp("Image", color=[0, 0, 0, 0.45], raycastTarget=False),
        comp("Text", text="TAP TO SKIP", fontSize=24),
    ])])
    return obj("Intro", (lay.xc, lay.y(22), lay.z0 - 12), rotation=(48, 0, 0), components=[comp("Camera")], children=[
        obj("Briefing", layer="UI", components=[
            comp("Canvas", referenceResolution=vec(1280, 720)),
            comp("RectTransform", anchorMin=vec(0, 0), anchorMax=vec(1, 1), sizeDelta=vec(0, 0)),
        ], children=[briefing, skip]),
    ])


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


def build():
    per_scene = {"GamePlay": [], "GamePlay2": []}
    layouts = {}
    for m in MISSIONS:
        group, lay = mission_group(m)
        per_scene[scene_of(m.number)].append(group)
        layouts[m.number] = lay
    order = {"GamePlay": list(range(1, 8)) + list(range(21, 31)), "GamePlay2": list(range(8, 21))}
    out = {}
    for scene, groups in per_scene.items():
        by_number = {int(g["name"][len("Mission"):]): g for g in groups}
        missions = obj("Missions", children=[by_number[k] for k in order[scene]])
        path = SCENES / f"{scene}.json"
        text = path.read_text()
        out[path] = splice(text, [("Missions", missions), ("Map", map_root(scene))])
    return out, layouts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 if a scene is not what the table gives")
    parser.add_argument("--summary", action="store_true", help="print the missions' sizes and countdowns")
    args = parser.parse_args()
    files, layouts = build()
    if args.summary:
        total = 0.0
        for m in MISSIONS:
            lay = layouts[m.number]
            soldiers = sum(ZONES[zn.name][1] for zn in m.zones)
            total += lay.route_length() / WALK_SPEED
            print(f"mission {m.number:2}: {lay.lanes} lanes, {soldiers:2} soldiers, route {lay.route_length():6.1f}, "
                  f"countdown {countdown_seconds(lay):3} s{', door' if m.door else ''}")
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
