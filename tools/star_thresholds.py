#!/usr/bin/python3
"""Writes the missions' star thresholds (content/stars.json) from the bots' play, so that they follow the missions
when these change: a player at the human-paced bot's pace earns all three stars of a mission, a newcomer at the
casual bot's pace one (more where the two paces do not differ on a star).

    python3 tools/star_thresholds.py [--program PATH]          write content/stars.json
    python3 tools/star_thresholds.py --check [--program PATH]  exit 1 if it differs from what the bots' play gives

PATH is the game (default build/ci/beamstrike). Each bot plays the thirty missions once a seed (SEEDS: its own
aim without --seed, then three more), headless, with --carry-on, and its report (--report) gives each won mission's
seconds left, health left and accuracy as the completion screen showed them. For each star:
  - a human-paced player reaches its threshold on every seed, with room to spare: REACH of the lowest human figure;
  - where the casual bot's best stays below that, the star asks for the better pace; where it does not, the two
    paces do not differ on that star and the newcomer earns it too;
  - a newcomer earns at least one: when all three shut the casual bot out, the one where it came closest to the
    human pace is set within its reach instead (REACH of its lowest figure).
A mission the human-paced bot never won gets thresholds of 0 and is named on standard error.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TARGET = ROOT / "content" / "stars.json"
STARS = ("time", "health", "accuracy")  # as the report and the thresholds file name them (missions/stars.h)
FIGURE = {"time": "timeLeft", "health": "health", "accuracy": "accuracy"}
SEEDS = (None, 1, 2, 3)
REACH = 0.9  # of a pace's figure: a little room for a run less tidy than the bot's
MISSIONS = 30


def play(program, bot, seed):
    """The bot's report: {mission: {star: figure}} for the missions it won."""
    with tempfile.TemporaryDirectory() as tmp:
        report = os.path.join(tmp, "report.json")
        command = [program, "--headless", "--autoplay", "--store", ":memory:", "--bot", bot, "--carry-on",
                   "--report", report] + (["--seed", str(seed)] if seed is not None else [])
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if not os.path.exists(report):
            sys.exit(f"star_thresholds: {' '.join(command)} wrote no report (status {done.returncode}): {done.stderr}")
        with open(report) as f:
            rows = json.load(f)["missions"]
    return {r["mission"]: {s: r[FIGURE[s]] for s in STARS} for r in rows if r["won"]}


def figures(program, bot):
    """{mission: {star: [figure of each seed that won it]}}; a figure the mission lacked counts as 0."""
    out = {}
    for seed in SEEDS:
        for mission, row in play(program, bot, seed).items():
            for star in STARS:
                out.setdefault(mission, {s: [] for s in STARS})[star].append(row[star] or 0)
    return out


def within(value):
    return int(math.floor(value * REACH))


def thresholds(human, casual):
    rows = []
    for mission in range(1, MISSIONS + 1):
        if mission not in human:
            print(f"star_thresholds: the human-paced bot never won mission {mission}: thresholds 0", file=sys.stderr)
            rows.append({"mission": mission, **{s: 0 for s in STARS}})
            continue
        low = {s: min(human[mission][s]) for s in STARS}
        cas = casual.get(mission, {s: [0] for s in STARS})
        row, shut = {}, []
        for s in STARS:
            row[s] = within(low[s])
            if max(cas[s]) < row[s]:
                shut.append(s)
        if len(shut) == len(STARS):
            # The newcomer's one: where it came closest to the human pace.
            s = max(shut, key=lambda k: (min(cas[k]) / low[k] if low[k] else 1, -STARS.index(k)))
            row[s] = within(min(min(cas[s]), low[s]))
        rows.append({"mission": mission, **row})
    return rows


def text(rows):
    lines = ",\n".join("  " + json.dumps(r) for r in rows)
    return '{"missions": [\n' + lines + "\n]}\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="exit 1 if content/stars.json is out of date")
    parser.add_argument("--program", default=str(ROOT / "build" / "ci" / "beamstrike"))
    args = parser.parse_args()
    wanted = text(thresholds(figures(args.program, "human"), figures(args.program, "casual")))
    if args.check:
        if TARGET.read_text() != wanted:
            print("star_thresholds: content/stars.json is not what the bots' play gives: run tools/star_thresholds.py",
                  file=sys.stderr)
            return 1
        return 0
    TARGET.write_text(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
