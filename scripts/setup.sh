#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, if any are missing; other scripts name the
# few more they need after it (scripts/setup.sh PACKAGE...).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev nlohmann-json3-dev libcli11-dev libsqlite3-dev
  zlib1g-dev  # packs replays
  libsdl2-dev libgles-dev libegl-dev libstb-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0  # Mesa's software GLES through EGL: offscreen pictures without a display
  clang libclang-rt-14-dev  # the fuzz targets: libFuzzer and the sanitizers' runtimes for clang
  valgrind                  # instruction counts of the heaviest frame
  xvfb xdotool x11-apps netpbm  # the window test: an X server without a screen, clicks, and reading its pixels
  python3-minimal              # tools/make_levels.py, which writes the missions into the gameplay scenes
  python3                      # the JSON the benchmark table and the fuzzer's content seeds are made from
  emscripten                   # the phone build: WebAssembly and WebGL2
  python3-fonttools            # the phone build's font: only the glyphs the game draws (tools/subset_font.py)
  chromium                     # the phone build's tests and benchmarks, headless
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js and npm run the phone build's tests (playwright-core); any Node.js of 18 or later will do, Debian's or
# one that came with the machine.
command -v npm >/dev/null || missing+=(nodejs npm)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
