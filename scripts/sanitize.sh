#!/usr/bin/env bash
# Builds the tests with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer and runs those that the
# sanitizers can find something in; the few groups below run in the plain build alone (scripts/test.sh runs them all).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan >/dev/null
# What runs here: the unit tests of the parsers (content, the driver's commands, the controls file, replays, the
# store), the store, replays, physics, scenes and the engine, the game's components, the fault containment (every
# reference of every shipped scene removed in turn: what a use after free would show first), the fuzz findings
# sent through their targets, the renderer's own pictures of small scenes (every pass of it, its meshes and its
# read-back) and the program's runs from the tests. Built: those test programs and the program; not the end-to-end
# window test (test_e2e, below), whose program would be its only use.
targets=()
for dir in tests/*/; do
  name=$(basename "$dir")
  if [ "$name" != e2e ] && find "$dir" -name '*.cpp' | grep -q .; then targets+=("test_$name"); fi
done
cmake --build --preset asan --target beamstrike "${targets[@]}"
# Run once, in the plain build only, what the sanitizers have nothing to add to (the time is two cores' under them):
# - the package test builds and installs an unsanitized release package;
# - the bot's long playthroughs: the campaigns by pace (each style's thirty missions, some lost three times over:
#   20 minutes), the whole game won, soaked and lost on time (FullGame), pass after pass of it (LongRun), and each
#   of the thirty missions recorded and played back (Thirty/EachRecordedMission, 4 minutes): the sanitized soak
#   (scripts/soak.sh) plays the whole game five times over through the same code, and the replay reader and writer
#   run here in their unit tests and their fuzz findings;
# - the store killed at random moments (StoreCrash): what it checks is what a killed process left on disk, which no
#   sanitizer sees, and under them its kills fall elsewhere in the program;
# - the windows in real time: the menus clicked through into mission one (WindowPlay, 70 s either way, its program
#   not built here), the windowed program's runs and a replay watched in its window (RunWindowedTest,
#   WatchInTheWindow), whose programs' exits under ctest now and then crashed the leak checker's own tracer after
#   passing ("Tracer caught signal 11"); the controls file, the input router and the pads run here in their unit
#   tests;
# - the shipped screens drawn and compared with their reference pictures, or judged for contrast and wash-out
#   (Screens/ShippedScreens, ShippedScreens.AnUnrelatedTemplate..., HudContrast, EffectsInView, 3 minutes): the
#   pixels are the software renderer's, the same with or without the sanitizers, drawn through the passes that the
#   renderer's pictures of small scenes take here.
# The phone build's browser tests never run under the sanitizers: its WebAssembly has none.
once='^(package|test_e2e_NOT_BUILT|Styles/CampaignByStyle\..*|FullGame\..*|LongRun\..*|Thirty/EachRecordedMission\..*'
once+='|StoreCrash\..*|WindowPlay\..*|RunWindowedTest\..*|WatchInTheWindow\..*'
once+='|Screens/ShippedScreens\..*|ShippedScreens\.AnUnrelatedTemplateMovesNoPixelOfTheUltraBeam'
once+='|FivePlaces/HudContrast\..*|Moments/EffectsInView\..*)$'
# Mesa's software renderer draws on worker threads of its own and writes its shader cache on another, the only
# threads in the program: without them the leak checker, which stops every thread at exit to look at its stack,
# has one thread to stop (with them it now and then crashed in the act: "Tracer caught signal 11").
LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -E "$once"
