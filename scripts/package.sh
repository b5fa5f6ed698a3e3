#!/usr/bin/env bash
# Builds the Debian package of the desktop game from the release build (no tests, no benchmarks) and prints its
# path and size. Install it with `apt-get install ./beamstrike_<version>_<architecture>.deb`.
#   scripts/package.sh [-j JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=()
if [ "${1:-}" = "-j" ]; then jobs=(-j "$2"); fi
# dpkg-shlibdeps and file find the libraries the program links; desktop-file-validate checks the menu entry.
scripts/setup.sh dpkg-dev file desktop-file-utils
desktop-file-validate app/desktop/beamstrike.desktop
cmake --preset package >/dev/null
log=$PWD/build/package/package.log  # shown only when a step fails
quiet() { "$@" >"$log" 2>&1 || { cat "$log" >&2; return 1; }; }
quiet cmake --build --preset package "${jobs[@]}"
rm -f build/package/beamstrike_*.deb
(cd build/package && quiet cpack -G DEB)
deb=$(ls build/package/beamstrike_*.deb)
echo "$(realpath "$deb") $(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
