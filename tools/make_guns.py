"""The five gun models (content/templates/gun_pistol.json, gun_rifle.json, gun_shotgun.json, gun_sniper.json and
gun_beam_smg.json), which the weapon templates hold as their "Model" and the garage's pages turn.

A gun's fire handler kicks four pieces of it with the clip "Take 001": "Body", "Slide", "Magazine" and "Sight"
(the weapon's Shooting names them), so every gun has those four, each with its Animation; what a piece carries
under it kicks with it. The multi-shooter's gun also sways and changes form as a whole (its root's Animation).
Everything else is the gun's shape: a receiver, a stock, a grip and its trigger guard, a magazine, sights, the
barrel to a muzzle where its "Flash" burns, made of bevelled boxes and cylinders in metres (+z toward the muzzle).

    python3 tools/make_guns.py           write the five templates
    python3 tools/make_guns.py --check   exit 1 if a shipped template differs from what this writes
"""

import sys

from model_parts import TEMPLATES, euler, limb, part, sub, write_or_check

BLACK = [0.09, 0.09, 0.1, 1]
DARK = [0.16, 0.16, 0.18, 1]
STEEL = [0.32, 0.33, 0.36, 1]
TAN = [0.45, 0.38, 0.27, 1]
WOOD = [0.42, 0.26, 0.13, 1]
GREEN = [0.24, 0.28, 0.2, 1]
GLOW = [0.35, 0.85, 1.0, 1]
KICKED = ("Body", "Slide", "Magazine", "Sight")  # the pieces a shot kicks, in the order Shooting names them


def along_z(name, shape, start_z, end_z, y, across, colour, x=0.0):
    """A round part lying along the barrel's line, from start_z to end_z."""
    return limb(name, (x, y, start_z), (x, y, end_z), (across, across), colour, shape=shape)


def piece(name, main, parts=(), flash=None):
    """One kicked piece: its own shape `main` (unturned; its centre is the piece's place) and the parts under it,
    all given in the gun's frame."""
    # In whole millimetres, so that a gun held in a turned hand measures as the one on the garage's stand.
    def mm(v):
        return [round(x, 3) + 0.0 for x in v]
    at = mm(main["transform"]["position"])
    assert "rotation" not in main["transform"], f"{name}: its own shape stands unturned"
    children = []
    for p in parts:
        p["transform"]["position"] = mm(sub(mm(p["transform"]["position"]), at))
        children.append(p)
    if flash:
        muzzle, scale, colour = flash
        children.append({"name": "Flash", "transform": {"position": mm(sub(muzzle, at)),
                                                        "scale": [scale] * 3},
                         "components": [{"type": "SpriteRenderer", "fields": {"shader": "muzzle", "color": colour}}]})
    node = {"name": name, "transform": {"position": at},
            "components": [{"type": "Animation", "fields": {"clips": ["Take 001"]}}] + main["components"]}
    if children:
        node["children"] = children
    return node


def trigger_guard(z, y, colour):
    return [part("TriggerGuard", "box", (0, y - 0.045, z), (0.012, 0.01, 0.07), colour),
            part("GuardFront", "box", (0, y - 0.025, z + 0.033), (0.012, 0.04, 0.01), colour)]


def pistol():
    return [
        piece("Body", part("Frame", "bevel", (0, 0.025, 0.34), (0.045, 0.045, 0.19), BLACK), [
            part("Grip", "bevel", (0, -0.06, 0.27), (0.042, 0.13, 0.065), [0.12, 0.1, 0.08, 1], euler(x=15)),
            *trigger_guard(0.32, 0.01, BLACK),
            part("Rail", "box", (0, 0.0, 0.41), (0.03, 0.012, 0.06), BLACK),
        ], flash=((0, 0.055, 0.47), 0.16, [1, 0.7, 0.3, 1])),
        piece("Slide", part("Slide", "bevel", (0, 0.058, 0.35), (0.048, 0.042, 0.2), [0.22, 0.22, 0.24, 1]), [
            part("Serrations", "box", (0, 0.058, 0.275), (0.05, 0.03, 0.03), BLACK),
            along_z("MuzzleRing", "cylinder", 0.448, 0.454, 0.055, 0.02, BLACK),
        ]),
        piece("Magazine", part("BasePlate", "bevel", (0, -0.127, 0.254), (0.046, 0.02, 0.07), BLACK)),
        piece("Sight", part("FrontSight", "bevel", (0, 0.086, 0.44), (0.01, 0.014, 0.014), BLACK), [
            part("RearSight", "bevel", (0, 0.086, 0.265), (0.044, 0.014, 0.014), BLACK),
        ]),
    ]


def rifle():
    return [
        piece("Body", part("Receiver", "bevel", (0, 0.0, 0.17), (0.055, 0.085, 0.3), DARK), [
            part("Stock", "bevel", (0, -0.015, -0.09), (0.05, 0.1, 0.22), TAN),
            part("ButtPad", "bevel", (0, -0.025, -0.205), (0.054, 0.13, 0.03), BLACK),
            along_z("StockTube", "cylinder", -0.03, 0.03, 0.01, 0.035, BLACK),
            part("Grip", "bevel", (0, -0.085, 0.08), (0.04, 0.11, 0.05), TAN, euler(x=18)),
            *trigger_guard(0.14, -0.005, BLACK),
            part("Handguard", "bevel", (0, 0.0, 0.44), (0.065, 0.07, 0.24), TAN),
            part("TopRail", "box", (0, 0.04, 0.44), (0.026, 0.012, 0.24), BLACK),
            along_z("Barrel", "cylinder", 0.56, 0.7, 0.01, 0.022, BLACK),
            along_z("FlashHider", "cylinder", 0.69, 0.74, 0.01, 0.032, BLACK),
            part("FrontPost", "bevel", (0, 0.06, 0.55), (0.01, 0.05, 0.016), BLACK),
        ], flash=((0, 0.01, 0.76), 0.3, [1, 0.7, 0.3, 1])),
        piece("Slide", part("ChargingRail", "bevel", (0, 0.05, 0.17), (0.028, 0.016, 0.3), BLACK)),
        piece("Magazine", part("Magazine", "bevel", (0, -0.12, 0.23), (0.035, 0.15, 0.07), DARK), [
            part("MagazineTip", "bevel", (0, -0.205, 0.255), (0.035, 0.07, 0.07), DARK, euler(x=-22)),
        ]),
        piece("Sight", part("OpticBase", "bevel", (0, 0.066, 0.15), (0.03, 0.02, 0.08), BLACK), [
            along_z("Optic", "cylinder", 0.115, 0.185, 0.095, 0.045, BLACK),
            along_z("Lens", "cylinder", 0.185, 0.19, 0.095, 0.036, [0.55, 0.15, 0.1, 1]),
        ]),
    ]


def shotgun():
    return [
        piece("Body", part("Receiver", "bevel", (0, 0.0, 0.1), (0.06, 0.08, 0.24), BLACK), [
            part("Stock", "bevel", (0, -0.04, -0.16), (0.05, 0.11, 0.3), WOOD, euler(x=-8)),
            part("ButtPad", "bevel", (0, -0.065, -0.31), (0.054, 0.14, 0.03), BLACK, euler(x=-8)),
            part("Grip", "bevel", (0, -0.08, -0.02), (0.045, 0.1, 0.055), WOOD, euler(x=20)),
            *trigger_guard(0.05, -0.01, BLACK),
            along_z("Barrel", "cylinder", 0.22, 0.72, 0.03, 0.032, STEEL),
            along_z("Tube", "cylinder", 0.22, 0.64, -0.015, 0.028, DARK),
            part("Rib", "box", (0, 0.048, 0.47), (0.012, 0.006, 0.48), DARK),
            part("Bead", "sphere", (0, 0.054, 0.705), (0.012, 0.012, 0.012), [0.8, 0.75, 0.6, 1]),
        ], flash=((0, 0.03, 0.74), 0.42, [1, 0.7, 0.3, 1])),
        piece("Slide", part("Forend", "bevel", (0, -0.012, 0.42), (0.062, 0.058, 0.17), WOOD), [
            part("Groove1", "box", (0, -0.012, 0.38), (0.064, 0.05, 0.008), [0.25, 0.15, 0.08, 1]),
            part("Groove2", "box", (0, -0.012, 0.46), (0.064, 0.05, 0.008), [0.25, 0.15, 0.08, 1]),
        ]),
        piece("Magazine", part("ShellHolder", "bevel", (-0.036, 0.0, 0.09), (0.012, 0.05, 0.11), BLACK), [
            part(f"Shell{k + 1}", "cylinder", (-0.046, 0.0, z), (0.019, 0.046, 0.019), [0.7, 0.14, 0.1, 1])
            for k, z in enumerate((0.055, 0.09, 0.125))
        ]),
        piece("Sight", part("RearRing", "bevel", (0, 0.056, 0.18), (0.03, 0.026, 0.02), BLACK)),
    ]


def sniper():
    return [
        piece("Body", part("Chassis", "bevel", (0, -0.01, 0.08), (0.06, 0.09, 0.46), GREEN), [
            part("Butt", "bevel", (0, -0.035, -0.25), (0.055, 0.16, 0.22), GREEN),
            part("CheekRest", "bevel", (0, 0.058, -0.22), (0.05, 0.03, 0.14), GREEN),
            part("ButtPad", "bevel", (0, -0.035, -0.37), (0.058, 0.17, 0.03), BLACK),
            part("Grip", "bevel", (0, -0.1, -0.07), (0.045, 0.11, 0.05), GREEN, euler(x=20)),
            *trigger_guard(-0.01, -0.02, BLACK),
            along_z("Barrel", "cylinder", 0.3, 0.84, 0.02, 0.026, BLACK),
            along_z("Brake", "cylinder", 0.83, 0.9, 0.02, 0.042, BLACK),
            part("BipodMount", "bevel", (0, -0.06, 0.32), (0.04, 0.03, 0.04), BLACK),
            limb("BipodLegL", (-0.015, -0.065, 0.32), (-0.08, -0.25, 0.4), (0.014, 0.014), BLACK, shape="cylinder"),
            limb("BipodLegR", (0.015, -0.065, 0.32), (0.08, -0.25, 0.4), (0.014, 0.014), BLACK, shape="cylinder"),
        ], flash=((0, 0.02, 0.92), 0.36, [1, 0.7, 0.3, 1])),
        piece("Slide", part("Bolt", "bevel", (0.045, 0.03, 0.0), (0.07, 0.018, 0.018), STEEL), [
            part("BoltKnob", "sphere", (0.082, 0.02, 0.0), (0.03, 0.03, 0.03), BLACK),
        ]),
        piece("Magazine", part("Magazine", "bevel", (0, -0.085, 0.06), (0.04, 0.07, 0.08), BLACK)),
        piece("Sight", part("ScopeRail", "bevel", (0, 0.042, 0.06), (0.03, 0.014, 0.22), BLACK), [
            along_z("ScopeTube", "cylinder", -0.09, 0.21, 0.1, 0.032, BLACK),
            along_z("Objective", "cylinder", 0.19, 0.265, 0.1, 0.052, BLACK),
            along_z("ObjectiveGlass", "cylinder", 0.265, 0.27, 0.1, 0.044, [0.1, 0.2, 0.35, 1]),
            along_z("Eyepiece", "cylinder", -0.14, -0.08, 0.1, 0.046, BLACK),
            part("Turret", "cylinder", (0, 0.128, 0.06), (0.024, 0.03, 0.024), BLACK),
            part("WindageTurret", "cylinder", (0.026, 0.1, 0.06), (0.022, 0.025, 0.022), BLACK, euler(z=90)),
            part("MountRear", "bevel", (0, 0.062, -0.01), (0.022, 0.05, 0.022), BLACK),
            part("MountFront", "bevel", (0, 0.062, 0.13), (0.022, 0.05, 0.022), BLACK),
        ]),
    ]


def beam_smg():
    frame = [0.2, 0.2, 0.22, 1]
    return [
        piece("Body", part("Frame", "bevel", (0, 0.0, 0.17), (0.07, 0.1, 0.36), frame), [
            along_z("Cell", "cylinder", 0.16, 0.36, -0.02, 0.08, [0.2, 0.5, 0.7, 1]),
            part("GlowStrip", "box", (0, 0.022, 0.17), (0.074, 0.012, 0.24), GLOW),
            along_z("Emitter", "cylinder", 0.36, 0.58, 0.045, 0.04, DARK),
            *[along_z(f"Coil{k + 1}", "cylinder", z, z + 0.02, 0.045, 0.085, GLOW) for k, z in
              enumerate((0.41, 0.46, 0.51))],
            part("ProngL", "bevel", (-0.03, 0.045, 0.6), (0.014, 0.014, 0.09), frame),
            part("ProngR", "bevel", (0.03, 0.045, 0.6), (0.014, 0.014, 0.09), frame),
            part("Grip", "bevel", (0, -0.09, 0.06), (0.045, 0.11, 0.05), DARK, euler(x=15)),
            *trigger_guard(0.12, -0.005, DARK),
            part("StockBarL", "bevel", (-0.026, 0.0, -0.1), (0.015, 0.015, 0.2), DARK),
            part("StockBarR", "bevel", (0.026, 0.0, -0.1), (0.015, 0.015, 0.2), DARK),
            part("ButtPlate", "bevel", (0, -0.01, -0.205), (0.072, 0.1, 0.02), DARK),
        ], flash=((0, 0.05, 0.6), 0.3, [0.4, 0.85, 1, 1])),
        piece("Slide", part("Shroud", "bevel", (0, 0.066, 0.28), (0.06, 0.034, 0.42), frame)),
        piece("Magazine", part("EnergyCell", "bevel", (0, -0.12, 0.2), (0.045, 0.15, 0.06), DARK), [
            part("CellWindow", "box", (0, -0.12, 0.2), (0.048, 0.1, 0.02), GLOW),
        ]),
        piece("Sight", part("HoloBase", "bevel", (0, 0.095, 0.12), (0.035, 0.02, 0.06), DARK), [
            part("HoloFrame", "bevel", (0, 0.125, 0.14), (0.04, 0.04, 0.008), DARK),
            part("HoloGlass", "box", (0, 0.127, 0.141), (0.03, 0.028, 0.002), [0.5, 0.9, 1.0, 1]),
        ]),
    ]


# The multi-shooter's gun sways while held and changes form as a whole, over its pieces' kicks.
MULTI_SHOOTER_CLIPS = ["SMG_idle", "SMG_fire1shot", "SMGToSniper", "SniperToSMG"]

GUNS = {"gun_pistol": (pistol, None), "gun_rifle": (rifle, None), "gun_shotgun": (shotgun, None),
        "gun_sniper": (sniper, None), "gun_beam_smg": (beam_smg, MULTI_SHOOTER_CLIPS)}


def template(pieces, clips):
    t = {}
    if clips:
        t["components"] = [{"type": "Animation", "fields": {"clips": clips}}]
    assert [p["name"] for p in pieces] == list(KICKED)
    t["children"] = pieces
    return t


def main(argv):
    check = "--check" in argv[1:]
    write_or_check({TEMPLATES / f"{name}.json": template(make(), clips) for name, (make, clips) in GUNS.items()},
                   check, "make_guns")


if __name__ == "__main__":
    main(sys.argv)
