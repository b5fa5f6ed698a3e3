#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the tests, then a short soak: the
# bot plays the whole game twice in one run of the real program, pausing, dying and continuing (the long soak
# under the sanitizers is scripts/soak.sh); then the phone build and its tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci
SOAK_PRESET=ci scripts/soak.sh 2
scripts/web_test.sh
