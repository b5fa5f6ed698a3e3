#!/usr/bin/env bash
# Fuzzes the content loader, the driver's command parser, the settings store, the controls file's parser and the
# replay reader with libFuzzer (clang, ASan, UBSan and LeakSanitizer), and prints per target its executions (summed
# over its workers), crashes, hangs (inputs that ran past the target's timeout), out-of-memory stops, wall seconds
# and workers.
#   scripts/fuzz.sh [--time SECONDS] [--runs N] [--jobs J] [--workers W] [TARGET...]
#   --time     seconds per target, 0 for no limit (default 3600)
#   --runs     executions per target over all its workers (default: no limit); the first of the two limits ends it
#   --jobs     targets at once (default 3)
#   --workers  fuzzing processes per target (default 1); with more, libFuzzer's fork mode shares one corpus among
#              them and keeps fuzzing past a finding, counting each one
# Targets: content command store controls replay (default all). FUZZ_BUILD names the build folder (default build/fuzz),
# configured from the fuzz preset. Each target's corpus grows in FUZZ_BUILD/corpus/<target> from run to run;
# findings go to FUZZ_BUILD/artifacts/<target>/ (replay one with `FUZZ_BUILD/fuzz_<target> FILE`), logs to
# FUZZ_BUILD/<target>.log. A finding, once mended, goes into fuzz/regressions/<target>/: the test run sends every
# file there through its target again (tests/fuzz), and the fuzzer starts from them too.
# Pin it to cores with taskset, e.g. 10M executions of each target on five cores, one target at a time:
#   taskset -c 10-14 scripts/fuzz.sh --time 0 --runs 10000000 --jobs 1 --workers 5
# Exits 1 when any target crashed, hung or ran out of memory.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
runs=-1
jobs=3
workers=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(content command store controls replay)
build=${FUZZ_BUILD:-build/fuzz}

scripts/setup.sh
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# Per target: the largest input worth trying (the content seeds are shipped scenes thinned to about 10 KB, the
# store's are files of a few pages, the replays' whole runs of 3 to 10 KB), and how long one input may take before
# it counts as a hang: parsing a command takes microseconds, reading a scene or a replay or opening the store twice
# a few milliseconds, and the store may wait up to a second on a lock.
max_len() {
  case "$1" in
    content) echo 16384 ;;
    command) echo 4096 ;;
    store) echo 65536 ;;
    controls) echo 4096 ;;
    replay) echo 16384 ;;
  esac
}
timeout_of() {
  case "$1" in
    content) echo 5 ;;
    command) echo 2 ;;
    store) echo 10 ;;
    controls) echo 2 ;;
    replay) echo 5 ;;
  esac
}

run_one() {
  local t=$1 work=$build/corpus/$1 art=$build/artifacts/$1 log=$build/$1.log
  mkdir -p "$work" "$art"
  local mode=() seeds=("fuzz/corpus/$t")
  [ -d "fuzz/regressions/$t" ] && seeds+=("fuzz/regressions/$t")
  # Fork mode goes on past crashes, hangs and running out of memory, and counts them.
  [ "$workers" -gt 1 ] && mode=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  local start=$SECONDS status=0
  touch "$build/$t.start"  # findings are the files written after it
  # -rss_limit_mb: growth past 2 GB is a leak or a runaway.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz_$t" "$work" "${seeds[@]}" "${mode[@]}" -max_len="$(max_len "$t")" -max_total_time="$seconds" \
    -runs="$runs" -timeout="$(timeout_of "$t")" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$art/" \
    >"$log" 2>&1 || status=$?
  echo "$status $((SECONDS - start))" >"$build/$t.result"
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

# Findings of this run: the files libFuzzer wrote for them since the run began (one per distinct input), or the
# fork mode's own counts (one per failing job) when those are higher.
found() {
  find "$build/artifacts/$1" -maxdepth 1 -type f -newer "$build/$1.start" \( -name "$2" -o -name "$3" \) | wc -l
}
max() { echo $(($1 > $2 ? $1 : $2)); }

failed=0
printf '%-8s %14s %6s %5s %4s %8s %7s %8s %7s\n' target executions crash hang oom seconds workers exec/s corpus
for t in "${targets[@]}"; do
  log=$build/$t.log
  read -r status secs <"$build/$t.result"
  crash=$(found "$t" 'crash-*' 'leak-*') hang=$(found "$t" 'timeout-*' 'timeout-*') oom=$(found "$t" 'oom-*' 'oom-*')
  if [ "$workers" -gt 1 ]; then
    # The fork mode's last progress line: "#EXECS: cov: .. oom/timeout/crash: O/T/C time: ..".
    last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1 || true)
    execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
    if [[ $last =~ oom/timeout/crash:\ ([0-9]+)/([0-9]+)/([0-9]+) ]]; then
      oom=$(max "$oom" "${BASH_REMATCH[1]}") hang=$(max "$hang" "${BASH_REMATCH[2]}")
      crash=$(max "$crash" "${BASH_REMATCH[3]}")
    fi
  else
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  fi
  # A failure that left no file (the fuzzer could not start, or was killed) counts by its log.
  if [ "$status" != 0 ] && [ $((crash + hang + oom)) = 0 ]; then
    if grep -q 'ERROR: libFuzzer: timeout' "$log"; then hang=1
    elif grep -q 'ERROR: libFuzzer: out-of-memory' "$log"; then oom=1
    else crash=1; fi
  fi
  speed=?
  [ -n "$execs" ] && [ "$secs" -gt 0 ] && speed=$((execs / secs))
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  printf '%-8s %14s %6s %5s %4s %8s %7s %8s %7s\n' "$t" "${execs:-?}" "$crash" "$hang" "$oom" "$secs" "$workers" \
    "$speed" "$corpus"
  if [ $((crash + hang + oom)) -gt 0 ]; then
    failed=1
    echo "  $t: findings in $build/artifacts/$t/, see $log" >&2
  fi
done
exit $failed
