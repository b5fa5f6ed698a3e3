#!/usr/bin/env bash
# Counts the instructions of the heaviest frame that is played (bench_heaviest_frame's BM_HeaviestFrame_Played: the
# mission with the most soldiers, every squad firing, the ultra beam and the held fire button) under valgrind's
# callgrind: the instructions of every frame the benchmark times, divided by their number. A count, unlike a time,
# does not move with the machine's load, so it is the figure to keep and compare: the count kept in
# bench/heaviest_frame_instructions.txt is printed beside it, with the change (update that file when a change of the
# frame's cost is meant). The file keeps one figure per build: the release build's and the CI build's. The profile
# stays in <build>/callgrind/ for callgrind_annotate.
#   scripts/callgrind_heaviest.sh             the release build (BENCH_BUILD_DIR picks another folder for it)
#   scripts/callgrind_heaviest.sh --ci        the CI build as scripts/test.sh left it (build/ci)
#   ... --check                               fails when the count is more than 10% over the kept figure (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=release check=0
for arg in "$@"; do
  case $arg in
    --ci) kind=ci ;;
    --check) check=1 ;;
    *) echo "callgrind_heaviest.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
scripts/setup.sh
if [ "$kind" = ci ]; then
  build=build/ci
  cmake --preset ci >/dev/null
else
  build=${BENCH_BUILD_DIR:-build/release}
  cmake --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target bench_heaviest_frame >/dev/null
mkdir -p "$build/callgrind"
profile=$build/callgrind/heaviest_frame.out
valgrind --tool=callgrind --callgrind-out-file="$profile" \
  "$build/bench_heaviest_frame" --benchmark_filter=BM_HeaviestFrame_Played >"$build/callgrind/bench.txt" \
  2>"$build/callgrind/valgrind.txt"

# The frames the benchmark times are the engine's frames called from its loop; the warm-up frames are called from
# the scene's set-up and are left out.
python3 - "$profile" bench/heaviest_frame_instructions.txt "$kind" "$check" <<'PY'
import re, sys

kind, check = sys.argv[3], sys.argv[4] == "1"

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
        if callee.startswith("bs::Engine::frame(") and "BM_HeaviestFrame_Played" in caller:
            frames += int(line[6:].split()[0])
            instructions += int(lines[i + 1].split()[1])
        callee = None

if frames == 0:
    sys.exit("no timed frame found in the profile")
count = instructions / frames
kept = None
try:
    for row in open(sys.argv[2]):
        figure, _, rest = row.partition(" ")
        if rest.split() and rest.split()[0] == kind:
            kept = float(figure.replace(",", ""))
except (OSError, ValueError):
    pass
against = f"; kept figure {kept:,.0f}, {100 * (count - kept) / kept:+.1f}%" if kept else ""
print(f"heaviest frame, {kind} build: {count:,.0f} instructions a frame (mean of {frames} timed frames{against})")
if check:
    if kept is None:
        sys.exit(f"no kept figure for the {kind} build in {sys.argv[2]}")
    if count > 1.10 * kept:
        sys.exit(f"the heaviest frame grew more than 10% over the kept figure ({kept:,.0f}): find what the frame now "
                 f"walks or allocates (callgrind_annotate {sys.argv[1]}), or keep the new figure if it is meant")
PY
