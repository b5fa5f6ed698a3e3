#!/usr/bin/env bash
# Counts the instructions of the heaviest frame of a mission (bench_heaviest_frame's scene: the ultra beam's
# stream and eight soldiers firing at once) under valgrind's callgrind: the instructions of every frame the
# benchmark times, divided by their number. A count, unlike a time, does not move with the machine's load, so it
# is the figure to keep and compare: the count kept in bench/heaviest_frame_instructions.txt is printed beside it,
# with the change (update that file when a change of the frame's cost is meant). The profile stays in
# <build>/callgrind/ for callgrind_annotate.
#   scripts/callgrind_heaviest.sh            (BENCH_BUILD_DIR picks another folder for the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BENCH_BUILD_DIR:-build/release}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target bench_heaviest_frame >/dev/null
mkdir -p "$build/callgrind"
profile=$build/callgrind/heaviest_frame.out
valgrind --tool=callgrind --callgrind-out-file="$profile" \
  "$build/bench_heaviest_frame" --benchmark_filter=BM_HeaviestFrame_Engine >"$build/callgrind/bench.txt" 2>"$build/callgrind/valgrind.txt"

# The frames the benchmark times are the engine's frames called from its loop; the warm-up frames are called from
# the scene's set-up and are left out.
python3 - "$profile" bench/heaviest_frame_instructions.txt <<'PY'
import re, sys

names, frames, instructions = {}, 0, 0
caller = callee = None
lines = open(sys.argv[1]).read().split("\n")

def name(token):
    m = re.match(r"\((\d+)\)(?: (.*))?", token)
    if not m:
        return token
    if m.group(2):
        names[m.group(1)] = m.group(2)
    return names.get(m.group(1), "")

for i, line in enumerate(lines):
    if line.startswith("fn="):
        caller = name(line[3:])
    elif line.startswith("cfn="):
        callee = name(line[4:])
    elif line.startswith("calls=") and callee is not None:
        if callee.startswith("bs::Engine::frame(") and "BM_HeaviestFrame_Engine" in caller:
            frames += int(line[6:].split()[0])
            instructions += int(lines[i + 1].split()[1])
        callee = None

if frames == 0:
    sys.exit("no timed frame found in the profile")
count = instructions / frames
kept = None
try:
    kept = float(open(sys.argv[2]).read().split()[0].replace(",", ""))
except (OSError, ValueError, IndexError):
    pass
against = f"; kept figure {kept:,.0f}, {100 * (count - kept) / kept:+.1f}%" if kept else ""
print(f"heaviest frame: {count:,.0f} instructions a frame (mean of {frames} timed frames{against})")
PY
