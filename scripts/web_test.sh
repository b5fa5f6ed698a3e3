#!/usr/bin/env bash
# Builds the phone build and runs its tests in headless Chromium on a phone's profile (tests/web/*.test.mjs).
# Arguments go to node's test runner (a file to run only that one, --test-name-pattern ...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web_build.sh
cd tests/web
if [ $# -gt 0 ]; then exec node --test --test-concurrency=1 "$@"; fi
exec node --test --test-concurrency=1 ./*.test.mjs
