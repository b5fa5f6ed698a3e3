#!/usr/bin/env bash
# The soak run: one run of the real program headless in which the bot plays all thirty missions ROUNDS times in a
# row (default 5) on one settings store, pausing and resuming in every mission and, in every third, standing in the
# soldiers' fire until it dies (then a continue, or a game over and a second try). The build has AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer. Prints each round's line (missions won, retries, continues, pauses,
# resident memory) and fails when a mission is lost, a callback meets a missing reference, a sanitizer reports
# anything (a leak included), or the resident memory after the last round is more than 10% above the first's.
#   scripts/soak.sh [ROUNDS]          (SOAK_PRESET picks another build, e.g. SOAK_PRESET=ci for a quick loop)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
preset=${SOAK_PRESET:-asan}
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target beamstrike >/dev/null
binary=build/$preset/beamstrike

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$binary" --soak "$rounds" --headless --store "$work/settings.db" >"$work/out" 2>"$work/err" || status=$?
grep -E '^(round|autoplay)' "$work/out" || true
errors=$(grep -c '^error' "$work/err" || true)
failed=0
if [ "$status" -ne 0 ] || [ "$errors" -ne 0 ] || grep -qE 'Sanitizer|runtime error' "$work/err"; then
  echo "soak: exit $status, $errors error lines" >&2
  grep -E '^error|Sanitizer|runtime error|SUMMARY' "$work/err" | head -20 >&2 || true
  failed=1
fi
# The resident memory of the first and the last round.
first=$(grep -o 'resident [0-9.]* MiB' "$work/out" | head -n 1 | grep -o '[0-9.]*' || true)
last=$(grep -o 'resident [0-9.]* MiB' "$work/out" | tail -n 1 | grep -o '[0-9.]*' || true)
if [ "$rounds" -gt 1 ]; then
  if [ -z "$first" ] || [ -z "$last" ]; then
    echo "soak: no resident memory reported" >&2
    failed=1
  elif python3 -c "import sys; sys.exit(0 if float('$last') <= 1.10 * float('$first') else 1)"; then
    echo "soak: resident memory after round 1: $first MiB, after round $rounds: $last MiB (within 10%)"
  else
    echo "soak: resident memory grew from $first MiB after round 1 to $last MiB after round $rounds (over 10%)" >&2
    failed=1
  fi
fi
exit $failed
