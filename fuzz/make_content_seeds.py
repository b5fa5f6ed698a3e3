#!/usr/bin/env python3
"""Writes the content fuzzer's seeds from the shipped content: every scene and template, minified, with the
gameplay scenes cut down to one mission group each so that a seed stays small enough to mutate quickly.
References into the groups cut away become null, so every seed still loads.
    fuzz/make_content_seeds.py            (from the repository root; rewrites fuzz/corpus/content/shipped_*)"""
import copy
import glob
import json
import os

OUT = "fuzz/corpus/content"
LIMIT = 24 * 1024  # bytes; larger scenes are cut into one seed per mission group


def minified(doc):
    return json.dumps(doc, separators=(",", ":"), ensure_ascii=False)


def paths(objects, prefix=""):
    for o in objects:
        if "name" in o:
            p = f"{prefix}/{o['name']}"
            yield p
            yield from paths(o.get("children", []), p)


def cut_dangling(value, known):
    """Absolute references whose object is gone become null; bindings to it go."""
    if isinstance(value, str) and value.startswith("/"):
        return value if value.split("#")[0] in known else None
    if isinstance(value, list):
        out = [cut_dangling(v, known) for v in value]
        return [v for v, old in zip(out, value) if not (isinstance(old, dict) and v is None)]
    if isinstance(value, dict):
        if "target" in value and "method" in value:
            return value if value["target"].startswith(".") or value["target"] in known else None
        return {k: cut_dangling(v, known) for k, v in value.items()}
    return value


def fields_cut(objects, known):
    for o in objects:
        for c in o.get("components", []):
            if "fields" in c:
                c["fields"] = cut_dangling(c["fields"], known)
        fields_cut(o.get("children", []), known)


def scene_seeds(name, doc):
    if len(minified(doc)) <= LIMIT:
        yield name, doc
        return
    roots = doc["objects"]
    big = max(roots, key=lambda o: len(minified(o)))
    for i, group in enumerate(big.get("children", [])):
        part = copy.deepcopy(doc)
        for o in part["objects"]:
            if o.get("name") == big["name"]:
                o["children"] = [copy.deepcopy(group)]
        fields_cut(part["objects"], set(paths(part["objects"])))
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
        open(f"{OUT}/shipped_template_{name}.json", "w").write(minified(json.load(open(file))))


if __name__ == "__main__":
    main()
