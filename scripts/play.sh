#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
#   scripts/play.sh --web [--lan] [--port N]   builds the phone build and serves it on 127.0.0.1 (or, with --lan, on
#                                             this machine's network too), printing the address to open
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  shift
  scripts/web_build.sh
  exec node tests/web/serve.mjs "$@" build/web/site
fi
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target beamstrike
exec build/dev/beamstrike "$@"
