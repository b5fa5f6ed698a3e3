#!/usr/bin/env bash
# The soak run: the bot plays all thirty missions, PASSES times over (default 5), each pass a run of the real
# program headless under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, on one settings store that
# carries the progress from pass to pass. Fails when a pass loses a mission, a callback meets a missing reference,
# or a sanitizer reports anything (a leak included). Prints each pass's summary, wall time and peak memory.
#   scripts/soak.sh [PASSES]          (SOAK_PRESET picks another build, e.g. SOAK_PRESET=ci for a quick loop)
set -euo pipefail
cd "$(dirname "$0")/.."
passes=${1:-5}
preset=${SOAK_PRESET:-asan}
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target beamstrike >/dev/null
binary=build/$preset/beamstrike

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for pass in $(seq 1 "$passes"); do
  status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    /usr/bin/time -f '%M' -o "$work/rss" \
    "$binary" --autoplay --headless --store "$work/settings.db" >"$work/out" 2>"$work/err" || status=$?
  summary=$(grep '^autoplay: [0-9]* of' "$work/out" || echo "autoplay: no summary")
  wall=$(grep -o '[0-9.]* s of wall time' "$work/out" || echo "? s of wall time")
  errors=$(grep -c '^error' "$work/err" || true)
  echo "pass $pass: ${summary#autoplay: }; $wall, peak $(( $(tail -n 1 "$work/rss") / 1024 )) MiB, $errors error lines, exit $status"
  if [ "$status" -ne 0 ] || [ "$errors" -ne 0 ] || grep -qE 'Sanitizer|runtime error' "$work/err"; then
    failed=1
    grep -E '^error|Sanitizer|runtime error|SUMMARY' "$work/err" | head -20 >&2 || true
  fi
done
exit $failed
