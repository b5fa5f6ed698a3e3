#!/usr/bin/env bash
# Fuzzes the content loader, the driver's command parser and the settings store with libFuzzer (clang, ASan and
# UBSan), the targets side by side, and prints each target's executions, crashes and hangs. The corpus each target
# grows is kept in build/fuzz/corpus/<target> for the next run; crashing and hanging inputs go to
# build/fuzz/artifacts/<target>/ (replay one with `build/fuzz/fuzz_<target> FILE`).
#   scripts/fuzz.sh [--time SECONDS] [--runs N] [--jobs J] [TARGET...]
# Defaults: an hour per target, no limit on runs, 3 targets at once; targets: content command store. Exits 1 when
# any target crashed or hung.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
runs=-1
jobs=3
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(content command store)

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

# Per target: the largest input worth trying (the content seeds are shipped scenes cut to one mission each).
max_len() {
  case "$1" in
    content) echo 32768 ;;
    command) echo 4096 ;;
    store) echo 65536 ;;
  esac
}

run_one() {
  local t=$1 work=build/fuzz/corpus/$1 art=build/fuzz/artifacts/$1
  mkdir -p "$work" "$art"
  # -timeout: an input that takes 10 s is a hang; -rss_limit_mb: growth past 2 GB is a leak or a runaway.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz_$t" "$work" "fuzz/corpus/$t" -max_len="$(max_len "$t")" -max_total_time="$seconds" \
    -runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$art/" \
    >"build/fuzz/$t.log" 2>&1 && echo 0 >"build/fuzz/$t.status" || echo $? >"build/fuzz/$t.status"
}

active=0
for t in "${targets[@]}"; do
  run_one "$t" &
  active=$((active + 1))
  if [ "$active" -ge "$jobs" ]; then
    wait -n
    active=$((active - 1))
  fi
done
wait

failed=0
printf '%-8s %14s %8s %6s %5s %7s\n' target executions exec/s crash hang corpus
for t in "${targets[@]}"; do
  log=build/fuzz/$t.log
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  crash=0 hang=0
  if [ "$(cat "build/fuzz/$t.status")" != 0 ]; then
    if grep -q 'ERROR: libFuzzer: timeout' "$log"; then hang=1; else crash=1; fi
    failed=1
  fi
  corpus=$(find "build/fuzz/corpus/$t" -type f | wc -l)
  printf '%-8s %14s %8s %6s %5s %7s\n' "$t" "${execs:-?}" "${speed:-?}" "$crash" "$hang" "$corpus"
  [ "$crash$hang" = 00 ] || echo "  $t stopped on a finding: see $log and build/fuzz/artifacts/$t/" >&2
done
exit $failed
