"""The seven soldier templates (content/templates/soldier.json, soldier3.json ... soldier8.json), one per shooter
class, from the table of classes below.

Every soldier is the same fighting body: the clips the game plays on him ("Standing_Fire_One_Shot", "Hit_Reaction",
"Dead_2"), the turning toward the player (LookAt), his hit zone and the walkers' body, and the gun whose shooter
class names his class. What differs is his look, the "Model" child: each class has its own headgear, kit and
uniform, so that a player tells the classes apart by their outline at 30 m as well as by colour. All of them stand
the same way, bladed toward the player with the rifle shouldered in both hands along the gun's line of fire.

The body is built about the hips and the right shoulder that app/render/motion.cpp turns the upper body about
(kHips, kShoulder): the model's "Upper" (everything above the belt, the rifle included) and the "Gun" move together.

    python3 tools/make_soldiers.py           write the seven templates
    python3 tools/make_soldiers.py --check   exit 1 if a shipped template differs from what this writes
"""

import sys
from dataclasses import dataclass, field

from model_parts import (TEMPLATES, add, bend, euler, group, limb, mul, part, qmul, rotate, shade, sub,
                         write_or_check)

SKIN = [0.82, 0.64, 0.5, 1]
DARK_SKIN = [0.55, 0.38, 0.27, 1]
BOOTS = [0.12, 0.1, 0.08, 1]
STEEL = [0.13, 0.13, 0.14, 1]
GOLD = [0.85, 0.68, 0.2, 1]


@dataclass
class SoldierClass:
    template: str
    shooter: str      # the shooter class of his gun
    shot: str         # the sound of his shot (each class fires a shot of its own)
    what: str         # who he is, for the reader
    uniform: list     # the colour of his clothes
    head: str         # helmet, visor, headset, bush_hat, peaked_cap, beret, hood
    chest: str        # vest, heavy_vest, chest_rig, coat, plate, parka
    back: str = ""    # pack, radio, rucksack, butt_pack, slung_launcher, or none
    skin: list = field(default_factory=lambda: SKIN)
    masked: bool = False   # a balaclava over his face, eyes showing
    knee_pads: bool = False


# The family: one row a shooter class.
CLASSES = [
    SoldierClass("soldier", "EnemyMultiShooter", "enemyshot", "rifleman", [0.33, 0.38, 0.22, 1],
                 "helmet", "vest", "pack", knee_pads=True),
    SoldierClass("soldier3", "EnemyMultiShooter3", "enemyshot3", "desert scout", [0.6, 0.52, 0.36, 1],
                 "bush_hat", "chest_rig", "butt_pack", skin=DARK_SKIN),
    SoldierClass("soldier4", "EnemyMultiShooter4", "enemyshot4", "heavy trooper", [0.2, 0.26, 0.42, 1],
                 "visor", "heavy_vest", knee_pads=True),
    SoldierClass("soldier5", "EnemyMultiShooter5", "enemyshot5", "radio operator", [0.42, 0.43, 0.45, 1],
                 "headset", "vest", "radio"),
    SoldierClass("soldier6", "EnemyMultiShooter6", "enemyshot6", "officer", [0.5, 0.2, 0.17, 1],
                 "peaked_cap", "coat"),
    SoldierClass("soldier7", "EnemyMultiShooter7", "enemyshot7", "commando", [0.14, 0.14, 0.16, 1],
                 "beret", "plate", "slung_launcher", masked=True, knee_pads=True),
    SoldierClass("soldier8", "EnemyMultiShooter8", "enemyshot8", "arctic trooper", [0.74, 0.75, 0.77, 1],
                 "hood", "parka", "rucksack", skin=DARK_SKIN),
]

# ---- the stance (metres, in the soldier's frame: feet at y = 0, facing +z) ------------------------------------

GUN = (0.25, 1.35, 0.5)          # his "Gun": the shooter fires from here along +z (content the rules rely on)
MUZZLE_Z = 0.92                  # where its flash burns
HIPS = (0.1, 0.95, 0.0)          # app/render/motion.cpp kHips
TORSO_TURN = euler(x=5, y=35)    # bladed: the left shoulder toward the player, leaning into the rifle
THIGH, SHIN = 0.45, 0.44
UPPER_ARM, FOREARM = 0.31, 0.31
RIGHT_HAND = (0.25, 1.27, 0.41)  # on the grip
LEFT_HAND = (0.24, 1.3, 0.6)     # under the front of the receiver


def torso(local):
    """A point of the upper body given about the hips, as the bladed, leaning body holds it."""
    return add(HIPS, rotate(TORSO_TURN, local))


def torso_part(name, shape, local, size, colour, turn=(0, 0, 0, 1)):
    return part(name, shape, torso(local), size, colour, qmul(TORSO_TURN, turn))


SHOULDER_L, SHOULDER_R = torso((-0.19, 0.47, 0)), torso((0.19, 0.47, 0))
NECK = torso((0, 0.56, 0.01))
HEAD = add(NECK, (0.04, 0.12, 0.03))
HEAD_TURN = euler(x=4, y=12, z=-8)  # toward the sights, cheek on the stock


def head_point(local):
    return add(HEAD, rotate(HEAD_TURN, local))


def head_part(name, shape, local, size, colour, turn=(0, 0, 0, 1)):
    return part(name, shape, head_point(local), size, colour, qmul(HEAD_TURN, turn))


# ---- the parts everyone has ---------------------------------------------------------------------------------------

def legs(c):
    trousers = c.uniform
    parts = []
    for side, hip, ankle, toward, foot_turn in (
            ("L", torso((-0.1, 0, 0)), (-0.12, 0.1, 0.2), (0, 0, 1), 10),
            ("R", torso((0.1, 0, 0)), (0.26, 0.1, -0.2), (0.4, 0, 1), 40)):
        hip = (hip[0], 0.95, hip[2])
        knee = bend(hip, ankle, THIGH, SHIN, toward)
        parts.append(limb(f"Thigh{side}", hip, knee, (0.16, 0.17), trousers, overlap=0.03))
        parts.append(limb(f"Shin{side}", knee, ankle, (0.13, 0.14), trousers, overlap=0.03))
        parts.append(part(f"Boot{side}", "bevel", add(ankle, rotate(euler(y=foot_turn), (0, -0.05, 0.05))),
                          (0.12, 0.11, 0.28), BOOTS, euler(y=foot_turn)))
        if c.chest == "heavy_vest":  # armour plates over the thighs
            parts.append(limb(f"ThighPlate{side}", add(hip, (0, -0.08, 0.02)), add(knee, (0, 0.1, 0.04)), (0.22, 0.22),
                              shade(c.uniform, 0.7)))
        if c.knee_pads:
            parts.append(part(f"KneePad{side}", "bevel", add(knee, rotate(euler(y=foot_turn), (0, 0, 0.07))),
                              (0.12, 0.12, 0.05), shade(c.uniform, 0.55), euler(y=foot_turn)))
    return parts


def body(c):
    shirt = c.uniform
    parts = [
        torso_part("Belt", "bevel", (0, 0.02, 0), (0.38, 0.1, 0.25), shade(BOOTS, 1.2)),
        torso_part("Torso", "bevel", (0, 0.27, 0), (0.4, 0.5, 0.23), shirt),
        part("Neck", "cylinder", NECK, (0.11, 0.12, 0.11), c.skin),
        head_part("Head", "sphere", (0, 0, 0), (0.2, 0.24, 0.22), STEEL if c.masked else c.skin),
        # The face: the shade of the brows and eyes, and the nose, turned toward the player.
        head_part("Eyes", "box", (0, 0.02, 0.1), (0.14, 0.035, 0.03), c.skin if c.masked else [0.2, 0.15, 0.12, 1]),
        head_part("Nose", "bevel", (0, -0.02, 0.11), (0.035, 0.06, 0.04), STEEL if c.masked else shade(c.skin, 0.92)),
    ]
    sleeves = 0.12 if c.chest == "parka" else 0.1
    for side, shoulder, hand, toward in (("L", SHOULDER_L, LEFT_HAND, (-0.4, -1, -0.2)),
                                         ("R", SHOULDER_R, RIGHT_HAND, (1, -0.8, -0.3))):
        grip = sub(hand, (0, 0, 0.04))
        elbow = bend(shoulder, grip, UPPER_ARM, FOREARM, toward)
        parts.append(limb(f"UpperArm{side}", shoulder, elbow, (sleeves + 0.01, sleeves + 0.01), shirt, overlap=0.03))
        parts.append(limb(f"Forearm{side}", elbow, grip, (sleeves, sleeves), shirt, overlap=0.02))
        parts.append(part(f"Hand{side}", "sphere", hand, (0.085, 0.09, 0.1), c.skin))
    return parts


def rifle():
    """The rifle's parts about the gun's own shape (its receiver, on the "Gun" object): stock in the shoulder,
    grip and magazine under it, handguard and barrel to the muzzle, the sight on top."""
    x, y, _ = GUN
    dark = [0.1, 0.1, 0.11, 1]
    return [
        part("Stock", "bevel", (x, y - 0.025, 0.14), (0.05, 0.12, 0.4), dark),
        part("Grip", "bevel", (x, y - 0.09, 0.42), (0.04, 0.12, 0.05), dark, euler(x=-18)),
        part("RifleMagazine", "bevel", (x, y - 0.11, 0.57), (0.045, 0.17, 0.075), dark, euler(x=14)),
        part("Handguard", "bevel", (x, y, 0.76), (0.065, 0.075, 0.2), [0.2, 0.19, 0.16, 1]),
        part("Barrel", "cylinder", (x, y + 0.01, 0.8), (0.025, 0.24, 0.025), dark, euler(x=90)),
        part("RifleSight", "bevel", (x, y + 0.075, 0.56), (0.03, 0.05, 0.1), dark),
    ]


# The receiver: the gun's own shape (its PrimitiveRenderer, on the shooter's object at GUN).
RECEIVER = {"shape": "bevel", "size": [0.06, 0.1, 0.32], "color": [0.15, 0.15, 0.15, 1]}


# ---- the kit of each class ----------------------------------------------------------------------------------------

def headgear(c):
    u = c.uniform
    kind = c.head
    if kind in ("helmet", "visor", "headset"):
        big = 1.2 if kind == "visor" else 1.0
        shell = shade(u, 0.75)
        parts = [head_part("Helmet", "sphere", (0, 0.065, -0.005), (0.27 * big, 0.2 * big, 0.29 * big), shell),
                 head_part("HelmetRim", "cylinder", (0, 0.03, -0.005), (0.28 * big, 0.03, 0.3 * big),
                           shade(shell, 0.8))]
        if kind == "helmet":
            parts.append(head_part("Goggles", "bevel", (0, 0.1, 0.12), (0.17, 0.04, 0.04), [0.15, 0.14, 0.12, 1]))
        if kind == "visor":
            parts.append(head_part("Visor", "bevel", (0, 0.01, 0.125), (0.22, 0.08, 0.04), [0.08, 0.1, 0.14, 1],
                                   euler(x=-12)))
        if kind == "headset":
            for side in (-1, 1):
                parts.append(head_part(f"EarCup{'L' if side < 0 else 'R'}", "cylinder", (0.12 * side, 0, 0),
                                       (0.08, 0.04, 0.08), STEEL, euler(z=90)))
            parts.append(limb("Mic", head_point((-0.12, -0.02, 0.02)), head_point((-0.05, -0.08, 0.12)),
                              (0.015, 0.015), STEEL, shape="cylinder"))
        return parts
    if kind == "bush_hat":  # a soft hat with a wide brim against the sun, a scarf round the neck
        return [head_part("HatCrown", "cylinder", (0, 0.1, 0), (0.22, 0.11, 0.24), shade(u, 0.95)),
                head_part("HatBrim", "cylinder", (0, 0.06, 0), (0.46, 0.025, 0.48), shade(u, 0.85), euler(x=-6)),
                part("Scarf", "cylinder", add(NECK, (0, -0.02, 0)), (0.2, 0.08, 0.2), shade(u, 1.2))]
    if kind == "peaked_cap":  # an officer's: a broad flat crown over a band, a peak and a badge
        return [head_part("CapBand", "cylinder", (0, 0.08, 0), (0.21, 0.06, 0.23), [0.12, 0.1, 0.1, 1]),
                head_part("CapCrown", "cylinder", (0, 0.13, -0.01), (0.3, 0.06, 0.32), shade(u, 0.9), euler(x=-8)),
                head_part("CapPeak", "bevel", (0, 0.06, 0.13), (0.19, 0.02, 0.09), [0.08, 0.07, 0.07, 1],
                          euler(x=-15)),
                head_part("Badge", "bevel", (0, 0.12, 0.15), (0.05, 0.04, 0.02), GOLD)]
    if kind == "beret":  # pulled down to the right
        return [head_part("Beret", "sphere", (0.03, 0.1, -0.01), (0.27, 0.08, 0.27), [0.45, 0.08, 0.1, 1],
                          euler(z=-16))]
    if kind == "hood":  # a fur-lined hood up over a helmet
        return [head_part("Hood", "sphere", (0, 0.03, -0.085), (0.33, 0.36, 0.34), shade(u, 0.95)),
                head_part("Fur", "cylinder", (0, 0.0, 0.06), (0.3, 0.05, 0.32), [0.36, 0.29, 0.21, 1], euler(x=80))]
    raise ValueError(f"{c.template}: no headgear \"{kind}\"")


def chest(c):
    u = c.uniform
    kit = shade(u, 0.7)
    kind = c.chest
    if kind in ("vest", "heavy_vest", "plate"):
        size = {"vest": (0.44, 0.36, 0.3), "heavy_vest": (0.5, 0.44, 0.34), "plate": (0.42, 0.3, 0.28)}[kind]
        parts = [torso_part("Vest", "bevel", (0, 0.3, 0.005), size, kit)]
        if kind != "plate":
            for k, x in enumerate((-0.12, 0.0, 0.12)):  # magazine pouches across the front
                parts.append(torso_part(f"Pouch{k + 1}", "bevel", (x, 0.2, size[2] / 2 + 0.02), (0.09, 0.11, 0.05),
                                        shade(kit, 0.85)))
        if kind == "heavy_vest":  # shoulder guards, a collar and a plate over the groin
            for side, x in (("L", -1), ("R", 1)):
                parts.append(torso_part(f"ShoulderGuard{side}", "sphere", (0.27 * x, 0.47, 0), (0.3, 0.2, 0.3), kit))
            parts.append(torso_part("Collar", "cylinder", (0, 0.53, 0), (0.26, 0.08, 0.24), kit))
            parts.append(torso_part("GroinPlate", "bevel", (0, -0.12, 0.14), (0.2, 0.2, 0.04), kit))
        if kind == "plate":  # a slim plate carrier; a bag on the left hip on a strap across him, a holster
            parts.append(torso_part("Strap", "box", (0, 0.26, 0.16), (0.05, 0.6, 0.02), [0.1, 0.1, 0.1, 1],
                                    euler(z=40)))
            parts.append(torso_part("HipBag", "bevel", (-0.24, 0.0, 0.02), (0.1, 0.2, 0.22), shade(kit, 1.1)))
            parts.append(part("Holster", "bevel", (0.2, 0.72, -0.02), (0.07, 0.2, 0.12), [0.08, 0.08, 0.08, 1]))
        return parts
    if kind == "chest_rig":  # a light rig of pouches over the shirt
        return [torso_part("Rig", "bevel", (0, 0.22, 0.01), (0.42, 0.2, 0.28), kit),
                torso_part("Canteen", "cylinder", (0.22, 0.02, -0.04), (0.09, 0.16, 0.09), shade(kit, 0.8))]
    if kind == "coat":  # a long coat to the knees, a strap across it, shoulder boards
        parts = [torso_part("CoatSkirt", "bevel", (0, -0.27, -0.01), (0.5, 0.56, 0.32), u, euler(x=-5)),
                 torso_part("CoatChest", "bevel", (0, 0.3, 0.0), (0.43, 0.38, 0.26), shade(u, 1.05)),
                 torso_part("Strap", "box", (0, 0.27, 0.135), (0.04, 0.56, 0.02), [0.12, 0.08, 0.06, 1],
                            euler(z=-38)),
                 torso_part("Collar", "bevel", (0, 0.53, 0.0), (0.26, 0.08, 0.25), shade(u, 0.8))]
        for side, x in (("L", -1), ("R", 1)):
            parts.append(torso_part(f"ShoulderBoard{side}", "bevel", (0.17 * x, 0.5, 0), (0.12, 0.025, 0.1), GOLD))
        return parts
    if kind == "parka":  # a padded parka to mid-thigh
        return [torso_part("Parka", "bevel", (0, 0.28, 0.0), (0.5, 0.56, 0.33), shade(u, 1.05)),
                torso_part("ParkaSkirt", "bevel", (0, -0.1, 0.0), (0.52, 0.3, 0.35), u),
                torso_part("ParkaBelt", "bevel", (0, 0.05, 0.0), (0.53, 0.06, 0.36), shade(u, 0.6))]
    raise ValueError(f"{c.template}: no chest \"{kind}\"")


def back(c):
    kit = shade(c.uniform, 0.65)
    if c.back == "pack":  # a small assault pack
        return [torso_part("Pack", "bevel", (0, 0.24, -0.24), (0.36, 0.44, 0.22), kit),
                torso_part("PackPouch", "bevel", (0, 0.14, -0.38), (0.26, 0.2, 0.08), shade(kit, 0.85))]
    if c.back == "radio":  # a radio set on a frame, its long whip aerial swaying over him
        base = torso((0.12, 0.82, -0.27))
        return [torso_part("Radio", "bevel", (0, 0.45, -0.27), (0.36, 0.74, 0.26), shade(kit, 0.8)),
                torso_part("RadioFace", "bevel", (0, 0.42, -0.405), (0.24, 0.26, 0.02), STEEL),
                limb("Aerial", base, add(base, (0.06, 0.95, -0.14)), (0.03, 0.03), STEEL, shape="cylinder")]
    if c.back == "rucksack":  # a big rucksack with a rolled mat across its top
        return [torso_part("Rucksack", "bevel", (0, 0.22, -0.24), (0.4, 0.5, 0.26), kit),
                torso_part("Bedroll", "cylinder", (0, 0.52, -0.24), (0.15, 0.5, 0.15), [0.35, 0.4, 0.3, 1],
                           euler(z=90))]
    if c.back == "butt_pack":  # a pack on the back of his belt, water bottles either side
        parts = [torso_part("ButtPack", "bevel", (0, -0.02, -0.2), (0.26, 0.16, 0.16), kit),
                 part("MapCase", "bevel", add(torso((-0.18, -0.28, 0.02)), (-0.04, 0, 0)), (0.05, 0.3, 0.24),
                      shade(kit, 1.1))]
        for side, x in (("L", -1), ("R", 1)):
            parts.append(torso_part(f"Bottle{side}", "cylinder", (0.27 * x, -0.02, -0.06), (0.1, 0.2, 0.1),
                                    shade(kit, 0.8)))
        return parts
    if c.back == "slung_launcher":  # a rocket launcher's tube slung across his back, over one shoulder
        return [limb("Launcher", torso((-0.3, -0.1, -0.2)), torso((0.3, 0.95, -0.2)), (0.11, 0.11),
                     [0.22, 0.25, 0.18, 1], shape="cylinder"),
                part("LauncherSight", "bevel", torso((0.05, 0.55, -0.27)), (0.05, 0.08, 0.08), STEEL)]
    return []


def model(c):
    upper = body(c) + headgear(c) + chest(c) + back(c) + rifle()
    return group("Model", [group("Legs", legs(c)), group("Upper", upper)])


# ---- the template: the fighting body every class shares, and the class's look -------------------------------

COLLIDER = {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}


def template(c):
    return {
        "tag": "enemy",
        "components": [
            {"type": "Animation", "fields": {"clips": ["Standing_Fire_One_Shot", "Hit_Reaction", "Dead_2"]}},
            {"type": "LookAt", "enabled": False},
            {"type": "CapsuleCollider", "fields": {"isTrigger": True, **COLLIDER}},
        ],
        "children": [
            {"name": "Body", "components": [{"type": "CapsuleCollider", "fields": {"walkersOnly": True, **COLLIDER}}]},
            model(c),
            {
                "name": "Gun",
                "transform": {"position": list(GUN)},
                "components": [
                    {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1.9, 1.1],
                                                       "center": [-0.25, -0.4, -0.5]}},
                    {"type": "AudioSource", "fields": {"clip": c.shot}},
                    {"type": "PrimitiveRenderer", "fields": RECEIVER},
                    {"type": "BeamParam", "fields": {"BeamColor": [1, 0.35, 0.1, 1], "Scale": 0.4, "MaxLength": 24}},
                    {"type": c.shooter, "enabled": False, "fields": {
                        "Enemy": 100, "enebullet": {"template": "enebullet"}, "enemy": "..",
                        "Shot1": {"template": "beam_shot"}, "Wave": {"template": "beam_wave"}}},
                ],
                "children": [{
                    "name": "Flash",
                    "transform": {"position": [0, 0.01, round(MUZZLE_Z - GUN[2], 4)], "scale": [0.35, 0.35, 0.35]},
                    "components": [{"type": "SpriteRenderer", "fields": {"shader": "muzzle",
                                                                         "color": [1, 0.55, 0.2, 1]}}],
                }],
            },
        ],
    }


def main(argv):
    check = "--check" in argv[1:]
    write_or_check({TEMPLATES / f"{c.template}.json": template(c) for c in CLASSES}, check, "make_soldiers")


if __name__ == "__main__":
    main(sys.argv)
