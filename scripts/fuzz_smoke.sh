#!/usr/bin/env bash
# The short fuzz run for CI: every fuzz target for about a minute (FUZZ_SECONDS), side by side, one process each,
# from its seed corpus. Fails on any crash, sanitizer report, leak, hang or running out of memory. The long run is
# scripts/fuzz.sh with more workers (its header has the command).
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/fuzz.sh --time "${FUZZ_SECONDS:-60}" --jobs 5 content command store controls replay
