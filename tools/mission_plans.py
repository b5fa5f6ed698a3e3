"""The ground plan of one mission: rooms of their own shapes on a grid of metres, joined by doorways, and the walls
that part them.

A plan is drawn from a line of the mission table: the rooms in play order, each with the direction the way goes
into it (N is +z, E is +x, S is -z, W is -x) and its shape:

    hall      a plain room
    pillars   a hall with a grid of tall pillars to move between
    court     a yard round a building in its middle, passable on both sides (a flank)
    corridor  long and narrow, with alcoves off its sides
    L         two wings at a right angle; the way turns in its corner
    vault     the small room behind a coded door

A room is one or more rectangles of whole metres, measured from the mission's start. The walls are worked out
from the grid: wherever two cells of different rooms (or a room and the outside) meet there is a wall a metre
thick on the line between them, save where a doorway stands; the runs of wall along a line are single boxes.
"""

import math
import random
from dataclasses import dataclass, field

DIRS = {"N": (0, 1), "E": (1, 0), "S": (0, -1), "W": (-1, 0)}

# (along the way, across it) of each shape, in metres: the ranges a room's size is drawn from.
SIZES = {
    "yard": ((9, 12), (11, 15)),
    "hall": ((13, 17), (14, 20)),
    "pillars": ((17, 21), (17, 22)),
    "court": ((21, 26), (21, 26)),
    "corridor": ((20, 26), (8, 9)),
    "L": ((13, 16), (9, 11)),
    "vault": ((8, 9), (9, 11)),
}
DOOR = 3  # a doorway's width
JAMB = 2  # metres of wall at least between a doorway and a corner


@dataclass
class Rect:
    x0: int
    z0: int
    x1: int
    z1: int

    def cells(self):
        return ((i, k) for i in range(self.x0, self.x1) for k in range(self.z0, self.z1))

    def inner(self, margin=0.5):
        """The floor inside the walls (which stand half on each side of the grid line), less `margin` more."""
        return (self.x0 + margin, self.z0 + margin, self.x1 - margin, self.z1 - margin)

    def contains(self, x, z, margin=0.0):
        return self.x0 + margin <= x <= self.x1 - margin and self.z0 + margin <= z <= self.z1 - margin


@dataclass
class Door:
    """A doorway in a grid line: `horizontal` lines run along x at z = `line`; the open units are `start` to
    `start + width`. `into` is the way through it, from the room before to the room after."""
    horizontal: bool
    line: int
    start: int
    width: int
    into: tuple

    def centre(self):
        mid = self.start + self.width / 2
        return (mid, self.line) if self.horizontal else (self.line, mid)

    def units(self):
        return {(self.horizontal, self.line, u) for u in range(self.start, self.start + self.width)}


@dataclass
class Room:
    shape: str
    rects: list
    into: tuple = (0, 1)  # the way the player comes in
    door_in: Door = None
    quiet: bool = False
    floor: float = 0.0  # metres above the start's floor
    via: tuple = None  # a corner the way turns at inside the room (an L's)
    alcove_of: int = -1  # an alcove: the room it opens off
    zones: list = field(default_factory=list)
    block: tuple = None  # a court's building: (x, z) of its middle, its width and depth

    def main(self):
        return self.rects[0]

    def contains(self, x, z, margin=0.0):
        return any(r.contains(x, z, margin) for r in self.rects)

    def bounds(self):
        return Rect(min(r.x0 for r in self.rects), min(r.z0 for r in self.rects), max(r.x1 for r in self.rects),
                    max(r.z1 for r in self.rects))


def _rect_ahead(edge_rect, d, along, across, rng):
    """A rectangle beyond the side of `edge_rect` that faces `d`, `along` deep and `across` wide, placed so that
    it shares at least a doorway and its jambs with that side."""
    dx, dz = d
    r = edge_rect
    need = DOOR + 2 * JAMB
    if dz:  # north or south: shares a horizontal line
        lo, hi = r.x0 - across + need, r.x1 - need
        x0 = rng.randint(min(lo, hi), max(lo, hi))
        if dz > 0:
            return Rect(x0, r.z1, x0 + across, r.z1 + along)
        return Rect(x0, r.z0 - along, x0 + across, r.z0)
    lo, hi = r.z0 - across + need, r.z1 - need
    z0 = rng.randint(min(lo, hi), max(lo, hi))
    if dx > 0:
        return Rect(r.x1, z0, r.x1 + along, z0 + across)
    return Rect(r.x0 - along, z0, r.x0, z0 + across)


def _shared_door(a, b, d, rng, avoid=None):
    """A doorway on the line where rectangle a meets rectangle b beyond it (in direction d), clear of corners, and
    away from `avoid` (another doorway's centre) where it can be."""
    dx, dz = d
    if dz:
        line = a.z1 if dz > 0 else a.z0
        lo, hi = max(a.x0, b.x0) + JAMB, min(a.x1, b.x1) - JAMB - DOOR
        horizontal = True
    else:
        line = a.x1 if dx > 0 else a.x0
        lo, hi = max(a.z0, b.z0) + JAMB, min(a.z1, b.z1) - JAMB - DOOR
        horizontal = False
    if hi < lo:
        return None
    options = list(range(lo, hi + 1))
    if avoid is not None:
        far = [s for s in options if math.dist(avoid, (s + DOOR / 2, line) if horizontal else (line, s + DOOR / 2)) > 5]
        options = far or options
    start = rng.choice(options)
    return Door(horizontal, line, start, DOOR, d)


class Plan:
    """The rooms and doorways of one mission, drawn from its line of the table with its own random numbers."""

    def __init__(self, tokens, rng, levels):
        self.rng = rng
        for attempt in range(400):
            if self._draw(tokens, levels):
                return
        raise RuntimeError(f"no plan fits: {tokens}")

    def _free(self, rect, taken):
        return all(c not in taken for c in rect.cells())

    def _draw(self, tokens, levels):
        rng = self.rng
        along, across = SIZES["yard"]
        a, w = rng.randint(*along), rng.randint(*across)
        west = rng.randint(3, w - 3)
        yard = Rect(-west, -3, w - west, a - 3)
        self.rooms = [Room("yard", [yard])]
        taken = {c: 0 for c in yard.cells()}
        self.doors = []
        self.alcove_doors = []
        prev_exit = yard  # the rectangle the next room's doorway leaves from
        for n, token in enumerate(tokens):
            d_name, shape = token.split()
            quiet = shape.endswith("~")
            shape = shape.rstrip("~")
            d = DIRS[d_name]
            (al, ac) = SIZES[shape]
            depth, wide = rng.randint(*al), rng.randint(*ac)
            rect = _rect_ahead(prev_exit, d, depth, wide, rng)
            if not self._free(rect, taken):
                return False
            prev_room = self.rooms[-1]
            avoid = prev_room.door_in.centre() if prev_room.door_in else (0, 0)
            door = _shared_door(prev_exit, rect, d, rng, avoid)
            if door is None:
                return False
            room = Room(shape, [rect], d, door, quiet)
            if n > 0 or len(tokens) == 1:
                room.floor = rng.choice(levels)
            if shape == "vault":
                room.floor = prev_room.floor
            exit_rect = rect
            if shape == "L":
                # The second wing leaves the first's far end sideways, towards the next room (or either side).
                nxt = DIRS[tokens[n + 1].split()[0]] if n + 1 < len(tokens) else None
                sides = [s for s in ((d[1], -d[0]), (-d[1], d[0])) if nxt is None or s == nxt]
                if not sides:
                    return False
                s = rng.choice(sides)
                wing_len, wing_w = rng.randint(11, 15), wide
                # The wing's rectangle: beside the first's far end.
                if d[1]:  # the first wing runs along z
                    zf = rect.z1 - wing_w if d[1] > 0 else rect.z0
                    wing = Rect(rect.x1, zf, rect.x1 + wing_len, zf + wing_w) if s[0] > 0 else \
                        Rect(rect.x0 - wing_len, zf, rect.x0, zf + wing_w)
                else:
                    xf = rect.x1 - wing_w if d[0] > 0 else rect.x0
                    wing = Rect(xf, rect.z1, xf + wing_w, rect.z1 + wing_len) if s[1] > 0 else \
                        Rect(xf, rect.z0 - wing_len, xf + wing_w, rect.z0)
                if not self._free(wing, taken):
                    return False
                room.rects.append(wing)
                # The corner the way turns at: the middle of the first wing's far end.
                room.via = ((wing.x0 + wing.x1) / 2 if d[0] else (rect.x0 + rect.x1) / 2,
                            (wing.z0 + wing.z1) / 2 if d[1] else (rect.z0 + rect.z1) / 2)
                exit_rect = wing
                if n + 1 < len(tokens) and DIRS[tokens[n + 1].split()[0]] != s:
                    return False
            idx = len(self.rooms)
            for r in room.rects:
                for c in r.cells():
                    taken[c] = idx
            self.rooms.append(room)
            self.doors.append(door)
            prev_exit = exit_rect
        # Alcoves off the corridors' sides: small rooms with wide openings.
        for idx, room in enumerate(list(self.rooms)):
            if room.shape != "corridor":
                continue
            r = room.main()
            d = room.into
            for s in ((d[1], -d[0]), (-d[1], d[0])):
                if rng.random() < 0.3:
                    continue
                deep, long_ = rng.randint(4, 6), rng.randint(6, 8)
                if d[1]:  # along z: alcoves east and west
                    z0 = rng.randint(r.z0 + 4, r.z1 - long_ - 4)
                    alc = Rect(r.x1, z0, r.x1 + deep, z0 + long_) if s[0] > 0 else Rect(r.x0 - deep, z0, r.x0, z0 + long_)
                    opening = Door(False, r.x1 if s[0] > 0 else r.x0, z0 + 1, long_ - 2, s)
                else:
                    x0 = rng.randint(r.x0 + 4, r.x1 - long_ - 4)
                    alc = Rect(x0, r.z1, x0 + long_, r.z1 + deep) if s[1] > 0 else Rect(x0, r.z0 - deep, x0 + long_, r.z0)
                    opening = Door(True, r.z1 if s[1] > 0 else r.z0, x0 + 1, long_ - 2, s)
                if not self._free(alc, taken) or any(self._near_door(opening, dd) for dd in self.doors):
                    continue
                a_idx = len(self.rooms)
                for c in alc.cells():
                    taken[c] = a_idx
                self.rooms.append(Room("alcove", [alc], s, opening, True, room.floor, alcove_of=idx))
                self.alcove_doors.append(opening)
        self.taken = taken
        return True

    @staticmethod
    def _near_door(a, b):
        if a.horizontal != b.horizontal or a.line != b.line:
            return False
        return a.start < b.start + b.width + JAMB and b.start < a.start + a.width + JAMB

    def chain(self):
        """The rooms the way goes through, in order (the alcoves left out)."""
        return [r for r in self.rooms if r.shape != "alcove"]

    def wall_runs(self):
        """The walls as runs along grid lines: (horizontal, line, from, to) in metres, each run a box a metre
        thick centred on its line, reaching half a metre past its ends where it meets no doorway."""
        open_units = set()
        for d in self.doors + self.alcove_doors:
            open_units |= d.units()
        units = set()
        for (i, k), here in self.taken.items():
            for di, dk, horizontal, line, u in ((0, -1, True, k, i), (0, 1, True, k + 1, i),
                                                (-1, 0, False, i, k), (1, 0, False, i + 1, k)):
                there = self.taken.get((i + di, k + dk), -1)
                if there != here and (horizontal, line, u) not in open_units:
                    units.add((horizontal, line, u))
        runs = []
        for horizontal, line, u in sorted(units):
            if runs and runs[-1][0] == horizontal and runs[-1][1] == line and runs[-1][3] == u:
                runs[-1][3] = u + 1
            else:
                runs.append([horizontal, line, u, u + 1])
        out = []
        for horizontal, line, u0, u1 in runs:
            a = u0 - (0 if (horizontal, line, u0 - 1) in open_units else 0.5)
            b = u1 + (0 if (horizontal, line, u1) in open_units else 0.5)
            out.append((horizontal, line, a, b))
        return out
