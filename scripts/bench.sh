#!/usr/bin/env bash
# Builds the release preset and runs every benchmark of the game (and the bot's whole game, timed), then prints a
# table of medians with each goal beside it. The JSON of each program stays in <build>/bench/ for a closer look.
# The phone build's rows (its first visit's transfer, the navigation to its first frame, the heaviest fight as played
# in headless Chromium at the scale the page picks and at one held at 0.5, the bot's game in the browser against the
# native program's) come from tests/web/bench.mjs.
# The instruction count of the heaviest frame, which does not move with the machine's load, is
# scripts/callgrind_heaviest.sh.
#   scripts/bench.sh [--repetitions N] [--web-only | --no-web] [--cores A,B]
#   (default 10 repetitions, at most 5 for the whole-game and phone rows; --cores the two cores to pin to, default
#   0,1: the one-core programs take the first; BENCH_BUILD_DIR picks another folder for the build)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=10
native=yes
web=yes
two=0,1
while [ $# -gt 0 ]; do
  case "$1" in
    --repetitions) repetitions=$2; shift 2 ;;
    --web-only) native=no; shift ;;
    --no-web) web=no; shift ;;
    --cores) two=$2; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
few=$(( repetitions < 5 ? repetitions : 5 ))
one=${two%%,*}

scripts/setup.sh
build=${BENCH_BUILD_DIR:-build/release}
cmake --preset release -B "$build" >/dev/null
if [ $native = yes ]; then cmake --build "$build" >/dev/null; else cmake --build "$build" --target beamstrike >/dev/null; fi
out=$build/bench
mkdir -p "$out"

# The goals are for one core (the renderer's for two, as a phone gives it), so each program runs pinned.
pin() { if command -v taskset >/dev/null; then taskset -c "$1" "${@:2}"; else "${@:2}"; fi; }
[ $native = yes ] && for name in engine store physics effects scene_load render heaviest_frame replay; do
  program=$build/bench_$name
  [ -x "$program" ] || continue
  echo "running bench_$name" >&2
  cores=$one
  [ "$name" = render ] && cores=$two
  LP_NUM_THREADS=2 pin "$cores" "$program" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null
done

# The bot's whole game headless, as fast as the frames go: wall seconds for all thirty missions.
rm -f "$out/autoplay.txt"
if [ $native = yes ] && "$build/beamstrike" --help 2>/dev/null | grep -q -- --autoplay; then
  echo "running the bot's whole game" >&2
  for run in $(seq 1 "$few"); do
    store=$(mktemp -d)
    pin "$one" "$build/beamstrike" --autoplay --headless --store "$store/settings.db" 2>/dev/null |
      grep -o '[0-9.]* s of wall time' | grep -o '^[0-9.]*' >>"$out/autoplay.txt" || true
    rm -rf "$store"
  done
fi

# The heaviest fight as played, in the real window under an X server without a screen (Xvfb), the program on the
# two cores: the frame rate with the game's frame and the present, which the offscreen renderer row leaves out.
# As the player's window draws it (in software without multisampling, which a hardware driver gets), and with four
# samples a pixel asked for all the same.
rm -f "$out"/window*.txt
if [ $native = yes ] && command -v xvfb-run >/dev/null && "$build/beamstrike" --help 2>/dev/null | grep -q -- --measure-window; then
  echo "running the heaviest fight in the window" >&2
  for run in $(seq 1 "$few"); do
    for samples in "" --multisample; do
      xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" env LP_NUM_THREADS=2 taskset -c "$two" \
        "$build/beamstrike" --measure-window 10 $samples 2>/dev/null | grep 'median of' >>"$out/window$samples.txt" || true
    done
  done
fi

# The phone build, in headless Chromium pinned to two cores as the renderer row is; its bot against the native
# program's on one core, in the same run.
rm -f "$out/web.json"
if [ $web = yes ]; then
  scripts/web_build.sh >/dev/null
  echo "running the phone build's benchmarks" >&2
  program=$(realpath "$build/beamstrike") json=$(realpath "$out")/web.json
  (cd tests/web && node bench.mjs --repetitions "$few" --cores "$two" --native-core "$one" --native "$program" --out "$json" \
     >/dev/null)
fi

python3 - "$out" "$native" "$web" <<'PY'
import json, os, re, statistics, sys

out = sys.argv[1]
shown_parts = {p for p, wanted in (("native", sys.argv[2]), ("web", sys.argv[3])) if wanted == "yes"}
part = "native"
medians = {}

def plain(run_name):  # "BM_Frame_HeavyScene/min_time:2.000/real_time" -> "BM_Frame_HeavyScene"; also iterations:N
    parts = [p for p in run_name.split("/")
             if p not in ("real_time", "manual_time") and not p.startswith(("min_time:", "iterations:"))]
    return "/".join(parts)

for file in os.listdir(out):
    if file.endswith(".json") and file != "web.json":  # the phone build's, read below
        for b in json.load(open(os.path.join(out, file)))["benchmarks"]:
            if b.get("aggregate_name") == "median":
                medians[plain(b["run_name"])] = b
            elif b.get("run_type") == "iteration":  # a single repetition has no aggregates
                medians.setdefault(plain(b["run_name"]), b)

SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def seconds(name):
    b = medians.get(name)
    return b["real_time"] * SCALE[b["time_unit"]] if b else None

def counter(name, key):
    b = medians.get(name)
    return b.get(key) if b else None

def shown(s):
    if s is None:
        return "not run"
    for unit, f in (("s", 1), ("ms", 1e-3), ("µs", 1e-6), ("ns", 1e-9)):
        if s >= f:
            return f"{s / f:.3g} {unit}"
    return f"{s / 1e-9:.3g} ns"

def ratio(a, b):
    return f"{a / b:.2f}×" if a and b else ""

rows = []  # what, value, baseline, goal, met

def row(what, value, baseline, goal, met):
    if part in shown_parts:
        rows.append((what, value, baseline, goal, "—" if met is None else ("yes" if met else "NO")))

e, b = seconds("BM_DispatchUpdate_Engine/1000"), seconds("BM_DispatchUpdate_HandLoop/1000")
row("dispatch to 1,000 components", e and f"{shown(e / 1000)} each ({shown(e)})", shown(b) + " hand loop",
    "≤ 3× the hand loop, ≤ 10 ns each", e and b and e <= 3 * b and e / 1000 <= 10e-9)
e, b = seconds("BM_SpawnAndDestroy_Engine"), seconds("BM_SpawnAndDestroy_HandWritten")
row("spawn + destroy, start included", shown(e), shown(b) + " new/delete", "≤ 1 µs a pair", e and e <= 1e-6)
e, b = seconds("BM_FrameWithPendingCalls/1000"), seconds("BM_FrameWithPendingCalls/0")
row("a frame with 1,000 pending calls", shown(e), shown(b) + " none pending", "no cost until due (≤ 1.5×)",
    e and b and e <= 1.5 * b)
for what, name, base, goal, limit in (
        ("store: read", "SqliteStoreRead", "MemoryStoreReadBaseline", "about the bare map (≤ 2×)", 2),
        ("store: unchanged write", "SqliteStoreUnchangedWrite", "MemoryStoreWriteBaseline",
         "touches no disk: about the bare map (≤ 2×)", 2),
        ("store: changed write, committed and synced", "SqliteStoreChangedWrite", "SyncedAppendBaseline",
         "durable on return: about one synced append (≤ 3×)", 3)):
    e, b = seconds(name), seconds(base)
    row(what, shown(e), shown(b) + (" synced append" if "Synced" in base else " bare map"), goal,
        e and b and e <= limit * b)
e, b = seconds("HeavySceneFrame"), seconds("HeavySceneFrameBruteForceBaseline")
row("collision, heavy scene frame", shown(e), shown(b) + " brute force", "≤ 250 µs, ≤ ⅓ of brute force",
    e and b and e <= 250e-6 and e <= b / 3)
e, b = seconds("BM_EffectsFrame_Engine"), seconds("BM_EffectsFrame_HandLoop")
row("effects of a busy fight, a frame", shown(e), shown(b) + " hand loop " + ratio(e, b), "none stated", None)
e, b = seconds("BM_SceneLoad_ReadAndParse"), seconds("BM_Baseline_ReadFileBytes")
row("scene load: read and parse", shown(e), shown(b) + " reading the bytes", "", None)
e, b = seconds("BM_SceneLoad_Build"), seconds("BM_Baseline_BuildInCode")
row("scene load: build", shown(e), shown(b) + " built in code", "", None)
e = seconds("BM_SceneLoad_FileToFirstFrame")
row("scene load: file to first frame", shown(e), "", "≤ 250 ms", e and e <= 0.25)
for scene in ("GamePlay", "GamePlay2"):
    first, later = seconds(f"BM_SceneLoad_{scene}/first_visit:1"), seconds(f"BM_SceneLoad_{scene}/first_visit:0")
    row(f"loading \"{scene}\" from its mission button to its first frame, the work (first visit / later)",
        first and later and f"{shown(first)} / {shown(later)}", "", "≤ 100 ms", first and first <= 0.1)
fps = counter("BM_Frame_MissionHeaviestMoment", "items_per_second")
floor = counter("BM_Frame_SkyAndHudOnly", "items_per_second")
row("render 1280×720, a mission's heaviest moment (software GL, 2 cores)", fps and f"{fps:.0f} frames/s",
    floor and f"{floor:.0f} frames/s sky and HUD only", "≥ 60 frames/s", fps and fps >= 60)
fps = counter("BM_Frame_MissionHeaviestMoment_NoShadows", "items_per_second")
row("the same without the sun's shadows", fps and f"{fps:.0f} frames/s", "", "≥ 60 frames/s", fps and fps >= 60)
for shadows, what in ((1, "render 1280×720, the heaviest fight as played (software GL, 2 cores)"),
                     (0, "the same without the sun's shadows")):
    ms = counter(f"BM_Frame_PlayedHeaviestMoment/shadows:{shadows}", "median_ms")
    row(what, ms and f"{1e3 / ms:.0f} frames/s ({ms:.1f} ms)", "", "≥ 60 frames/s", ms and 1e3 / ms >= 60)
def window_median(file, key):  # "...: 71.0 (a frame: game 1.20 ms, draw 11.00 ms, present 1.90 ms)"
    path = os.path.join(out, file)
    found = [float(m.group(1)) for l in (open(path).read().splitlines() if os.path.exists(path) else [])
             if (m := re.search(key, l))]
    return statistics.median(found) if found else None
for file, what in (("window.txt", "the heaviest fight as played in the window, 1280×720, high quality, Xvfb "
                                  "(software GL, 2 cores; so no multisampling, as the window chooses there)"),
                   ("window--multisample.txt", "the same with four samples a pixel asked for (--multisample)")):
    fps = window_median(file, r": ([0-9.]+) \(")
    parts = [window_median(file, rf"{p} ([0-9.]+) ms") for p in ("game", "draw", "present")]
    row(what, fps and f"{fps:.0f} frames/s",
        "" if not all(parts) else "a frame: game {:.1f} ms, draw {:.1f} ms, present {:.1f} ms".format(*parts),
        "≥ 60 frames/s", fps and fps >= 60)
fps = counter("BM_Frame_HeavyScene", "items_per_second")
row("render 1280×720, a denser made-up battle (software GL, 2 cores)", fps and f"{fps:.0f} frames/s", "",
    "≥ 60 frames/s", fps and fps >= 60)
e = seconds("BM_Screenshot_HeavyScene")
row("screenshot, heavy battle", shown(e), "", "none stated", None)
m, p = counter("BM_HeaviestFrame_Engine", "median_us"), counter("BM_HeaviestFrame_Engine", "p99_us")
w = counter("BM_HeaviestFrame_Engine", "p99_over_median_in_window")
physics = counter("BM_HeaviestFrame_PhysicsOnly", "median_us")
within = f"; {w:.2f}× within a window" if w else ""
row("heaviest frame of a mission", m and p and f"median {m:.0f} µs, p99 {p:.0f} µs ({p / m:.2f}×{within})",
    physics and f"{physics:.0f} µs physics alone", "median ≤ 500 µs, p99 ≤ 1.5× median",
    m and p and m <= 500 and p <= 1.5 * m)
m, p = counter("BM_HeaviestFrame_Played", "median_us"), counter("BM_HeaviestFrame_Played", "p99_us")
row("heaviest frame as played (the mission with the most soldiers, every squad firing, ultra beam, fire held)",
    m and p and f"median {m:.0f} µs, p99 {p:.0f} µs ({p / m:.2f}×)", "", "median ≤ 500 µs, p99 ≤ 1.5× median",
    m and p and m <= 500 and p <= 1.5 * m)
walls = [float(x) for x in open(os.path.join(out, "autoplay.txt")).read().split()] \
    if os.path.exists(os.path.join(out, "autoplay.txt")) else []
wall = statistics.median(walls) if walls else None
row("the bot's whole game, 30 missions, headless", wall and f"{wall:.2f} s wall", "", "≤ 30 s", wall and wall <= 30)

for name, what in (("BM_ReplaySize_BotWholeGame", "replay size, the bot's whole game (its aim turning the view)"),
                   ("BM_ReplaySize_TouchPlayerMinute/0", "replay size, a touch player's minute, steady frame time"),
                   ("BM_ReplaySize_TouchPlayerMinute/100", "replay size, a touch player's minute, a browser's clock"),
                   ("BM_ReplaySize_TouchPlayerMinute/1", "replay size, a touch player's minute, a desktop's clock")):
    kb = counter(name, "bytes_per_minute")
    whole = counter(name, "whole_frames_bytes_per_minute")
    row(what, kb and f"{kb / 1024:.1f} KB a minute", whole and f"{whole / 1024:.1f} KB whole frames",
        "< 2 KB a minute", kb and kb < 2048)
e, b = seconds("BM_ReplayRecord_Frame"), seconds("BM_ReplayRecord_CopyBaseline")
row("recording a frame of a mission", shown(e), shown(b) + " copying the input", "< 1 µs a frame", e and e < 1e-6)
part = "web"
web = json.load(open(os.path.join(out, "web.json"))) if os.path.exists(os.path.join(out, "web.json")) else {}
def web_median(bench, key):
    return web.get(bench, {}).get("median", {}).get(key)
b = web_median("transfer", "bytes")
files = web.get("transfer", {}).get("runs", [{}])[0].get("files", {})
biggest = ", ".join(f"{path.lstrip('/')} {n / 1e3:.0f} kB" for path, n in sorted(files.items(), key=lambda f: -f[1])[:3])
row("phone build: a first visit's transfer, gzip (page, game, data, icons, the service worker's copy)",
    b and f"{b / 1e6:.2f} MB ({b:,.0f} bytes)", biggest, "≤ 1.5 MB", b and b <= 1.5e6)
first, menu = web_median("navigation", "firstFrameMs"), web_median("navigation", "mainMenuMs")
row("phone build: navigation to the first frame drawn (the splash), first visit, local server",
    first and f"{first:.0f} ms", menu and f"main menu's first frame {menu / 1e3:.2f} s (the splash lasts 3.2 s)",
    "≤ 1 s", first and first <= 1000)
for bench, what in (("heaviest", "at the scale it picked"), ("held", "at the scale held")):
    fps, scale = web_median(bench, "fps"), web_median(bench, "scale")
    w, h = web_median(bench, "width"), web_median(bench, "height")
    row(f"phone build: the heaviest fight as played at 844×390 × 3, {what}, Chromium, SwiftShader on 2 cores",
        fps and f"{fps:.1f} frames/s at {scale:.3f} ({w:.0f}×{h:.0f})", "",
        "≥ 60 frames/s: every refresh of the 60 Hz display", fps and fps >= 59.95)  # one missed in 5 s reads 59.8
for scene in ("GamePlay", "GamePlay2"):
    ms, drawn = web_median("load", f"{scene}Ms"), web_median("load", f"{scene}FirstFrameMs")
    row(f"phone build: loading \"{scene}\", the work / to its first frame drawn",
        ms and drawn and f"{ms:.0f} ms / {drawn:.0f} ms", "", "≤ 300 ms", drawn and drawn <= 300)
browser, native, r = (web_median("autoplay", k) for k in ("browser", "native", "ratio"))
won = all(run.get("allWon") for run in web.get("autoplay", {}).get("runs", [])) if "autoplay" in web else None
row("phone build: the bot's 30 missions in the browser (its 2 cores) against the native program (1 core)",
    browser and f"{browser:.2f} s wall{'' if won else ', NOT all won'}", native and f"{native:.2f} s native, same run",
    f"≤ 2× native{f' (here {r:.2f}×)' if r else ''}", r and won and r <= 2)
kb, unpacked = web_median("replays", "bytesPerMinute"), web_median("replays", "unpackedBytesPerMinute")
row("phone build: replay size, the bot's 30 bests as the page keeps them (packed in the browser)",
    kb and f"{kb / 1024:.2f} KB a minute", unpacked and f"{unpacked / 1024:.2f} KB unpacked", "< 2 KB a minute",
    kb and kb < 2048)

widths = [max(len(str(r[i])) for r in rows + [("what", "median", "baseline", "goal", "met")]) for i in range(5)]
for r in [("what", "median", "baseline", "goal", "met")] + rows:
    print("  ".join(str(c if c is not None else "").ljust(w) for c, w in zip(r, widths)))
PY
