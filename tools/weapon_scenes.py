"""The scenes' weapon entries, from the weapon table (combat/weapons.h) and each weapon's template.

Slot k is row k. The gameplay scenes carry the weapon as /Player/Head/Weapons/Weapon<k> and its fire controls as
/Canvas/FireControls/Set<k>, both listed by the set-up's "Ingamegarage"; the garage shows it on /Canvas/Page<k> with
the arrows /Canvas/Left<k> and /Canvas/Right<k>, all listed by the "Garage" component. A weapon whose muzzle carries
a MultiShooter with an ultra beam gets the beam's controls (its fire button also shoots the beam, a second button the
ultra beam); the garage's turning model is the weapon template's own "Model".
"""

import json
import re
import sys
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "content" / "templates"
WEAPON_TABLE = ROOT / "combat" / "weapons.h"


@dataclass
class Weapon:
    slot: int
    label: str
    template: str
    fire: str  # the Shooting handler its fire button calls
    select: str | None  # the Garage field naming its select button
    purchase: str | None  # the Garage handler its buy button calls
    model: str  # the template of the model its garage page turns
    beam: bool  # whether it shoots the beam and has an ultra beam


ROW = re.compile(r'\{"([^"]*)",\s*"(\w+)",\s*(\d+),\s*([\d.]+)f,\s*(\d+),\s*"(\w+)",\s*"[^"]*",\s*(\d+),\s*'
                 r'"(\w+)",\s*(nullptr|"\w+"),\s*(nullptr|"\w+")\}')


def _template(name):
    path = TEMPLATES / f"{name}.json"
    if not path.exists():
        sys.exit(f"make_levels: {WEAPON_TABLE.relative_to(ROOT)} names the template \"{name}\", "
                 f"but {path.relative_to(ROOT)} does not exist")
    return json.loads(path.read_text()), path


def _child(node, name):
    return next((c for c in node.get("children", []) if c.get("name") == name), None)


def _handler(written):
    """A handler name as the table writes it: a string, or nullptr for none."""
    return None if written == "nullptr" else written.strip('"')


def _weapon(slot, row):
    label, _tag, _damage, _cadence, _price, template, _preference, fire, select, purchase = row
    body, path = _template(template)
    model = _child(body, "Model")
    if model is None or "template" not in model:
        sys.exit(f"make_levels: {path.relative_to(ROOT)}: no child \"Model\" naming a template (the garage shows it)")
    muzzle = _child(body, "Muzzle") or {}
    beam = any(c.get("type") == "MultiShooter" and "ultra_fire_btn" in c.get("fields", {})
               for c in muzzle.get("components", []))
    return Weapon(slot, label, template, fire, _handler(select), _handler(purchase), model["template"], beam)


def read_weapons():
    """The weapon rows of combat/weapons.h in slot order."""
    text = WEAPON_TABLE.read_text()
    table = re.search(r"kWeapons = std::to_array<WeaponRow>\(\{(.*?)\n\}\);", text, re.S)
    if table is None:
        sys.exit(f"make_levels: no kWeapons table in {WEAPON_TABLE.relative_to(ROOT)}")
    rows = ROW.findall(table.group(1))
    begun = re.findall(r'^\s*\{"', table.group(1), re.M)  # each row begins a line with {"
    if len(rows) != len(begun):
        sys.exit(f"make_levels: {len(begun)} weapon rows begin in {WEAPON_TABLE.relative_to(ROOT)}, but {len(rows)} "
                 f"read as rows (a field of a row the generator cannot read?)")
    return [_weapon(k, row) for k, row in enumerate(rows)]


# ---- the gameplay scenes ---------------------------------------------------------------------------------------------


def _weapon_path(w):
    return f"/Player/Head/Weapons/Weapon{w.slot}"


def _click(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def fire_control_set(w):
    muzzle = _weapon_path(w) + "/Muzzle"
    fire = [_click(muzzle, "Shooting", w.fire)]
    overrides = {"Fire#Button.onClick": fire}
    if w.beam:
        fire += [_click(muzzle, "MultiShooter", "beamshot"), _click(_weapon_path(w), "dualgun", "firing")]
        overrides["Ultra#Button.onClick"] = [_click(muzzle, "MultiShooter", "gerobeamshot")]
    template = "fire_controls_beam" if w.beam else "fire_controls"
    return {"template": template, "name": f"Set{w.slot}", "active": False, "overrides": overrides}


def carried_weapon(w):
    o = {"template": w.template, "name": f"Weapon{w.slot}", "active": False}
    if w.beam:
        o["overrides"] = {"Muzzle#MultiShooter.ultra_fire_btn": f"/Canvas/FireControls/Set{w.slot}/Ultra"}
    return o


def ingame_garage_fields(weapons):
    return {"levels": [_weapon_path(w) for w in weapons],
            "btn": [f"/Canvas/FireControls/Set{w.slot}" for w in weapons]}


# ---- the garage ------------------------------------------------------------------------------------------------------

GARAGE = "/Garage"
ARROW_COLOUR = [0.25, 0.28, 0.32, 1]
BUY_COLOUR = [0.62, 0.5, 0.16, 1]


def _rect(position, size):
    return {"type": "RectTransform", "fields": {"anchoredPosition": position, "sizeDelta": size}}


def _ui(name, components, active=None, children=None):
    o = {"name": name, "layer": "UI"}
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def _button(name, overrides, active=None):
    o = {"template": "ui_button", "name": name}
    if active is not None:
        o["active"] = active
    o["overrides"] = overrides
    return o


def _select_button(w, position, locked):
    overrides = {"#RectTransform.anchoredPosition": position, "#RectTransform.sizeDelta": [260, 88],
                 "#Text.text": "SELECT"}
    if locked:
        overrides["#Button.interactable"] = False
    overrides["#Button.onClick"] = [_click(GARAGE, "Garage", "btn_start", w.slot),
                                    _click(GARAGE, "Garage", "level_start", w.slot)]
    return _button(f"Select{w.slot}", overrides)


def garage_page(w):
    k = w.slot
    children = [
        _ui("Name", [_rect([0, 200], [420, 60]), {"type": "Text", "fields": {"fontSize": 44}}]),
        _ui("Equipped", [_rect([290, 205], [170, 44]),
                         {"type": "Image", "fields": {"color": [0.16, 0.42, 0.5, 1], "raycastTarget": False}},
                         {"type": "Text", "fields": {"text": "EQUIPPED", "fontSize": 24}}], active=False),
        _ui(f"Gun{k}", [_rect([0, 80], [600, 170]),
                        {"type": "Image", "fields": {"color": [0.16, 0.19, 0.23, 1], "raycastTarget": False}},
                        {"type": "ModelView", "fields": {"spin": 20}},
                        {"type": "Animation", "fields": {"clips": ["Take 001"]}},
                        {"type": "garageweapon", "fields": {"weapon": "."}}],
            children=[{"template": w.model, "name": "Model"}]),
        _ui("Stats", [_rect([0, -40], [700, 44]), {"type": "Text", "fields": {"fontSize": 26}},
                      {"type": "WeaponStats", "fields": {"slot": k, "name": "../Name"}}]),
        _ui("Price", [_rect([0, -95], [500, 44]),
                      {"type": "Text", "fields": {"fontSize": 30, "color": [0.95, 0.85, 0.4, 1]}}]),
    ]
    if w.purchase is None:  # the weapon owned from the start: only a select button, in the middle
        children.append(_select_button(w, [0, -180], locked=False))
    else:
        children.append(_button(f"Buy{k}", {
            "#RectTransform.anchoredPosition": [-150, -180], "#RectTransform.sizeDelta": [260, 88],
            "#Image.color": BUY_COLOUR, "#Text.text": "BUY",
            "#Button.onClick": [_click(GARAGE, "Garage", w.purchase)]}))
        children.append(_select_button(w, [150, -180], locked=True))
    return _ui(f"Page{k}", [_rect([0, -40], [780, 500]),
                            {"type": "Image", "fields": {"color": [0.12, 0.15, 0.18, 0.96]}}],
               active=False if k else None, children=children)


def _arrow(name, position, text, method, active):
    """An arrow to the next page, or an empty place where there is none (the Garage component still lists it)."""
    if method is None:
        return _ui(name, [_rect(position, [90, 130])], active=active)
    return _button(name, {"#RectTransform.anchoredPosition": position, "#RectTransform.sizeDelta": [90, 130],
                          "#Image.color": ARROW_COLOUR, "#Text.text": text, "#Text.fontSize": 56,
                          "#Button.onClick": [_click(GARAGE, "Garage", method)]}, active=active)


def garage_entries(weapons):
    """The pages, then the left arrows, then the right ones: page k turns left with "left<k>" and right with
    "right<k+1>"; the first page has no left arrow, the last no right one."""
    last = len(weapons) - 1
    pages = [garage_page(w) for w in weapons]
    lefts = [_arrow(f"Left{w.slot}", [-470, -40], "<", f"left{w.slot}" if w.slot else None,
                    False if w.slot else None) for w in weapons]
    rights = [_arrow(f"Right{w.slot}", [470, -40], ">", f"right{w.slot + 1}" if w.slot < last else None,
                     False if w.slot else None) for w in weapons]
    return pages + lefts + rights


GARAGE_ENTRY = re.compile(r"(Page|Left|Right)\d+")


def garage_fields(old, weapons):
    """The Garage component's fields: its own ones kept as they stand, the per-weapon lists and the select buttons'
    fields from the table, in the order the scene has them."""
    paid = [w for w in weapons if w.purchase is not None]
    lists = {
        "gun": [f"/Canvas/Page{w.slot}/Gun{w.slot}" for w in weapons],
        "spec": [f"/Canvas/Page{w.slot}" for w in weapons],
        "left": [f"/Canvas/Left{w.slot}" for w in weapons],
        "right": [f"/Canvas/Right{w.slot}" for w in weapons],
        "buy": [f"/Canvas/Page{w.slot}/Buy{w.slot}" for w in paid],
        "price": [f"/Canvas/Page{w.slot}/Price" for w in weapons],
        "equipped": [f"/Canvas/Page{w.slot}/Equipped" for w in weapons],
    }
    selects = {w.select: f"/Canvas/Page{w.slot}/Select{w.slot}" for w in weapons if w.select is not None}
    fields = {}
    for key, value in old.items():
        if re.fullmatch(r"select\d+", key):
            fields.update(selects)  # all of them where the first stood
            selects = {}
        else:
            fields[key] = lists.get(key, value)
    fields.update(selects)
    return fields
