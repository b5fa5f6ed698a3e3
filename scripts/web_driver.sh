#!/usr/bin/env bash
# The headless driver on the phone build: the same commands on standard input and the same answers on standard
# output as `beamstrike --headless`, from the game running in headless Chromium on a phone's profile (landscape
# 844×390 at a pixel ratio of 3, touch). Builds the phone build only if it is missing (or give --site DIR, or
# BEAMSTRIKE_SITE, for a prebuilt one). Options: --store NAME (a browser profile kept between runs; absent or
# :memory: a throw-away one), --seed N, --dt S, --strict, --script FILE, --ads none|local, --autoplay. The page's
# log goes to standard error.
#   echo -e "scene\nrun 4\nscene" | scripts/web_driver.sh
#   scripts/web_driver.sh --autoplay
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
built="$root/build/web/site"
site="${BEAMSTRIKE_SITE:-$built}"
for ((i = 1; i <= $#; ++i)); do
  case "${!i}" in
    --site) j=$((i + 1)); site="${!j:-}" ;;
    --site=*) site="${!i#--site=}" ;;
  esac
done
# The build makes the site here and fetches the browser tools' package; a prebuilt site elsewhere is taken as it is.
if { [ "$site" = "$built" ] && [ ! -f "$site/index.html" ]; } || [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  "$root/scripts/web_build.sh" >&2
fi
exec node "$root/tests/web/web_driver.mjs" "$@"
