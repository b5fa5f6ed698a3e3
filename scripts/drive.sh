#!/usr/bin/env bash
# Builds the game and runs it headless on a script of driver commands (or on standard input when no script is
# given), with a throw-away settings store. Extra arguments go to the game, e.g. --content DIR or --strict.
#   scripts/drive.sh my_scenario.txt
#   echo -e "scene\nrun 4\nscene" | scripts/drive.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target beamstrike >/dev/null
store="$(mktemp -d)/settings.db"
if [ $# -gt 0 ] && [ -f "$1" ]; then
  script="$1"
  shift
  exec build/dev/beamstrike --headless --store "$store" --script "$script" "$@"
fi
exec build/dev/beamstrike --headless --store "$store" "$@"
