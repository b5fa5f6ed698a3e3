"""Parts of the models that tools/make_soldiers.py and tools/make_guns.py build: each part one PrimitiveRenderer on
an object of its own, placed in its model's frame (metres; +z forward, +y up, +x to the right), and the writing and
checking of the template files.

Rotations are quaternions [x, y, z, w] (content/README.md), worked out here from the part's axis so that a limb runs
exactly from one joint to the next.
"""

import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "content" / "templates"


# ---- vectors and turns ------------------------------------------------------------------------------------------

def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def mul(a, k):
    return tuple(x * k for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def unit(a):
    n = length(a)
    return mul(a, 1 / n)


def axis_angle(axis, degrees):
    axis = unit(axis)
    h = math.radians(degrees) / 2
    return (*mul(axis, math.sin(h)), math.cos(h))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def rotate(q, v):
    x, y, z, w = q
    u = (x, y, z)
    t = mul(cross(u, v), 2)
    return add(add(v, mul(t, w)), cross(u, t))


IDENTITY = (0.0, 0.0, 0.0, 1.0)


def euler(x=0.0, y=0.0, z=0.0):
    """The engine's Euler turn in degrees: about z, then x, then y."""
    return qmul(axis_angle((0, 1, 0), y), qmul(axis_angle((1, 0, 0), x), axis_angle((0, 0, 1), z)))


def turn_from_to(a, b):
    """The shortest turn that takes direction a onto direction b."""
    a, b = unit(a), unit(b)
    c = dot(a, b)
    if c < -0.999999:
        return axis_angle((1, 0, 0) if abs(a[0]) < 0.9 else (0, 0, 1), 180)
    x, y, z = cross(a, b)
    return tuple(v / math.sqrt(2 * (1 + c)) for v in (x, y, z, 1 + c))


# ---- parts ------------------------------------------------------------------------------------------------------

def shade(colour, k):
    """A colour darkened (k < 1) or lightened (k > 1), its opacity kept."""
    return [min(1.0, c * k) for c in colour[:3]] + [colour[3] if len(colour) > 3 else 1]


def _num(x):
    x = round(float(x), 4)
    return 0 if x == 0 else (int(x) if x == int(x) else x)


def part(name, shape, at, size, colour, turn=IDENTITY):
    """One shape of a model: "box", "bevel", "sphere", "cylinder" or "capsule", centred at `at`, of extents `size`
    (a cylinder's or capsule's height is its y)."""
    transform = {"position": [_num(v) for v in at]}
    if any(abs(v - i) > 1e-6 for v, i in zip(turn, IDENTITY)):
        transform["rotation"] = [_num(v) for v in turn]
    fields = {"size": [_num(v) for v in size], "color": [_num(v) for v in colour]}
    if shape != "box":
        fields = {"shape": shape, **fields}
    return {"name": name, "transform": transform, "components": [{"type": "PrimitiveRenderer", "fields": fields}]}


def limb(name, start, end, thickness, colour, shape="bevel", roll=None, overlap=0.0):
    """A part that runs from `start` to `end` along its own y axis (a cylinder or capsule's height), `thickness`
    (x, z) across, reaching `overlap` past each end so that joints close. `roll`, a direction, says where its own z
    faces, for a flat part."""
    axis = sub(end, start)
    turn = turn_from_to((0, 1, 0), axis)
    if roll is not None:  # spin about the axis until its z faces as near `roll` as it can
        z = rotate(turn, (0, 0, 1))
        want = sub(roll, mul(unit(axis), dot(roll, unit(axis))))
        angle = math.degrees(math.atan2(dot(cross(z, want), unit(axis)), dot(z, want)))
        turn = qmul(axis_angle(axis, angle), turn)
    middle = mul(add(start, end), 0.5)
    return part(name, shape, middle, (thickness[0], length(axis) + 2 * overlap, thickness[1]), colour, turn)


def bend(start, end, first, second, toward):
    """The joint between two bones of lengths `first` and `second` that reach from `start` to `end`, bent toward
    the direction `toward` (an elbow down and out, a knee forward)."""
    d = sub(end, start)
    reach = min(length(d), first + second - 1e-4)
    along = (first * first - second * second + reach * reach) / (2 * reach)
    up = math.sqrt(max(first * first - along * along, 0.0))
    side = unit(sub(toward, mul(unit(d), dot(toward, unit(d)))))
    return add(add(start, mul(unit(d), along)), mul(side, up))


def group(name, children, at=(0, 0, 0)):
    node = {"name": name}
    if any(at):
        node["transform"] = {"position": [_num(v) for v in at]}
    node["children"] = children
    return node


# ---- the files --------------------------------------------------------------------------------------------------

def dumps(template):
    """A template as written: two-space indents, each list of numbers on one line."""
    def write(value, indent):
        pad, inner = "  " * indent, "  " * (indent + 1)
        if isinstance(value, dict):
            if not value:
                return "{}"
            items = [f"{inner}{json.dumps(k)}: {write(v, indent + 1)}" for k, v in value.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(value, list):
            if all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
                return "[" + ", ".join(json.dumps(v) for v in value) + "]"
            return "[\n" + ",\n".join(inner + write(v, indent + 1) for v in value) + "\n" + pad + "]"
        return json.dumps(value)
    return write(template, 0) + "\n"


def write_or_check(files, check, tool):
    """Writes each {path: template}, or with `check` says which shipped files differ from what the tool makes."""
    stale = []
    for path, template in files.items():
        text = dumps(template)
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.relative_to(ROOT))
        else:
            path.write_text(text)
    if check and stale:
        sys.exit(f"{tool}: out of date: {', '.join(map(str, stale))} (run python3 tools/{tool}.py)")
    if not check:
        print(f"{tool}: wrote {len(files)} templates")


def read_template(name):
    path = TEMPLATES / f"{name}.json"
    return json.loads(path.read_text()), path


def child(node, name, path):
    found = next((c for c in node.get("children", []) if c.get("name") == name), None)
    if found is None:
        sys.exit(f"{path.relative_to(ROOT)}: no child \"{name}\"")
    return found
