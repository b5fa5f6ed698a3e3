#!/usr/bin/env python3
"""Writes the content fuzzer's seeds from the shipped content: every scene and template, minified and thinned so
that each seed runs and mutates quickly while still reaching every kind of object the game ships. Of siblings of
the same shape (the same template, components, keys and kinds of children, like the crates of a lane, the walls
of a mission or its lanes of soldiers) only the first is kept, and the gameplay scenes are cut into one seed per
mission group. References into the objects cut away become null, so every seed still loads.
    fuzz/make_content_seeds.py            (from the repository root; rewrites fuzz/corpus/content/shipped_*)"""
import copy
import glob
import json
import os

OUT = "fuzz/corpus/content"
LIMIT = 8 * 1024  # bytes; larger scenes are cut into one seed per mission group


def minified(doc):
    return json.dumps(doc, separators=(",", ":"), ensure_ascii=False)


def shape(value):
    """A value's form without names and numbers; lists (but vectors and colours) and children as the set of the
    forms in them."""
    if isinstance(value, dict):
        return {k: (v if k in ("type", "template") else shape(v)) for k, v in value.items() if k != "name"}
    if isinstance(value, list) and all(isinstance(v, (int, float)) for v in value):
        return [shape(v) for v in value]  # a vector or a colour: its length is part of its form
    if isinstance(value, list):
        return sorted({minified(shape(v)) for v in value})
    if isinstance(value, str) and value.startswith(("/", ".")):
        return "path"
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return "number"
    return type(value).__name__


def inside(path, tree):
    return path == tree or path.startswith(tree + "/")


def thinned(objects, prefix, removed):
    """The objects with only the first of the siblings of one shape; the paths of those left out go to `removed`."""
    seen, out = set(), []
    for o in objects:
        here = f"{prefix}/{o.get('name', '')}"
        key = minified(shape(o))
        if key in seen:
            removed.add(here)
            continue
        seen.add(key)
        if "children" in o:
            o = dict(o, children=thinned(o["children"], here, removed))
        out.append(o)
    return out


def resolved(path, here):
    """An object path as an absolute one: relative paths start at the object `here` whose field holds them."""
    path = path.split("#")[0]
    parts = [] if path.startswith("/") else here.strip("/").split("/")
    for part in path.strip("/").split("/"):
        if part == "..":
            parts = parts[:-1]
        elif part not in ("", "."):
            parts.append(part)
    return "/" + "/".join(parts)


def cut_dangling(value, here, removed):
    """References into the removed objects become null; button bindings to them go."""
    def gone(path):
        return any(inside(resolved(path, here), r) for r in removed)

    if isinstance(value, str) and value.startswith(("/", ".")):
        return None if gone(value) else value
    if isinstance(value, list):
        out = [cut_dangling(v, here, removed) for v in value]
        return [v for v, old in zip(out, value) if not (isinstance(old, dict) and v is None)]
    if isinstance(value, dict):
        if "target" in value and "method" in value:
            return None if gone(value["target"]) else value
        return {k: cut_dangling(v, here, removed) for k, v in value.items()}
    return value


def fields_cut(objects, removed, prefix=""):
    for o in objects:
        here = f"{prefix}/{o.get('name', '')}"
        for c in o.get("components", []):
            if "fields" in c:
                c["fields"] = cut_dangling(c["fields"], here, removed)
        if "overrides" in o:
            o["overrides"] = cut_dangling(o["overrides"], here, removed)
        fields_cut(o.get("children", []), removed, here)


def scene_seeds(name, doc):
    removed = set()
    doc = {**doc, "objects": thinned(doc["objects"], "", removed)}
    fields_cut(doc["objects"], removed)
    if len(minified(doc)) <= LIMIT:
        yield name, doc
        return
    roots = doc["objects"]
    big = max(roots, key=lambda o: len(minified(o)))
    groups = big.get("children", [])
    for i, group in enumerate(groups):
        part = copy.deepcopy(doc)
        for o in part["objects"]:
            if o.get("name") == big["name"]:
                o["children"] = [copy.deepcopy(group)]
        others = {f"/{big['name']}/{g.get('name', '')}" for g in groups if g is not group}
        fields_cut(part["objects"], others)
        yield f"{name}_{group.get('name', i)}", part


def main():
    for old in glob.glob(f"{OUT}/shipped_*"):
        os.remove(old)
    for file in sorted(glob.glob("content/scenes/*.json")):
        name = os.path.splitext(os.path.basename(file))[0]
        for seed, doc in scene_seeds(name, json.load(open(file))):
            open(f"{OUT}/shipped_scene_{seed}.json", "w").write(minified(doc))
    for file in sorted(glob.glob("content/templates/*.json")):
        name = os.path.splitext(os.path.basename(file))[0]
        # The fuzzer reads each input as the template "fuzzed": paths to the template's own root follow it.
        text = minified(json.load(open(file))).replace(f'"/{name}/', '"/fuzzed/').replace(f'"/{name}"', '"/fuzzed"')
        open(f"{OUT}/shipped_template_{name}.json", "w").write(text)


if __name__ == "__main__":
    main()
