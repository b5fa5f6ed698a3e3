#!/usr/bin/env bash
# Builds the phone build (build/web/site: the page, the game in WebAssembly, its data, the manifest, the icons and
# the service worker) and the browser tools' one package (playwright-core, pinned by tests/web/package-lock.json).
# Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's Node.js modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web
# npm ci again only when the lock file changed since the last install.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock.json 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.installed-lock.json)
fi
