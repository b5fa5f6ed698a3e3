#!/usr/bin/env bash
# Kills a process that writes the settings store at random moments, KILLS times over (default 1000), and checks
# after every kill that the store opens whole with every write whose call had returned; then kills the program as
# often while the bot plays and it keeps its bests and runs, and checks after every kill that each file it had kept
# reads, no best or progress is lost, and the next start leaves no part file. Prints the counts.
#   scripts/store_crash_test.sh [KILLS]      (BUILD_DIR picks the build folder, default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
build=${BUILD_DIR:-build/dev}
scripts/setup.sh
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target test_store beamstrike
BS_STORE_CRASH_KILLS=$kills "$build/test_store" --gtest_filter='StoreCrash.*' --gtest_brief=1
