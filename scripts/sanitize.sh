#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer and runs the tests (all
# but the few below that the plain build runs alone).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
# Mesa's software renderer draws on worker threads of its own and writes its shader cache on another, the only
# threads in the program: without them the leak checker, which stops every thread at exit to look at its stack,
# has one thread to stop (with them it now and then crashed in the act: "Tracer caught signal 11").
# Run once, in the plain build only, what the sanitizers have nothing to add to: the package test builds and
# installs an unsanitized release package, and the campaigns by pace (each style's thirty missions, some lost three
# times over: 20 minutes of two cores under the sanitizers) count what each pace wins, while the sanitized soak
# (scripts/soak.sh) plays the whole game five times over through the same code.
# And one window test whose program, under ctest, crashes the leak checker's own tracer at its exit after the test
# has passed ("Tracer caught signal 11"; run by hand it passes clean): that is no finding of ours, and the test's
# behaviour is checked in the plain build.
once='^(package|Styles/CampaignByStyle\..*|RunWindowedTest\.TheMusicSwitchIsKeptInTheControlsFile)$'
LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -E "$once"
