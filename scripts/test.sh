#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci
