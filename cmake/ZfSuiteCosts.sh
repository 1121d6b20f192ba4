#!/usr/bin/env bash
# ZfSuiteCosts.sh [BUILD] — writes cmake/ZfSuiteCosts.txt from the seconds each test suite took in the last
# test run of BUILD (default build/test): ZfRunSuite.sh leaves the times GoogleTest measured inside each test
# program's process beside the program ("PROGRAM.suite-times", in milliseconds), so the start of a program and
# its display is not counted once per part of a split suite. The parts of a split suite add up to the suite.
# Suites under a second are left out: they start last, after the long ones, and run together. Run it after a
# full run on an otherwise idle machine: times taken beside other builds make suites look longer than they are.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$here/build/test}"
if [ -z "$(find "$build" -name '*.suite-times' -print -quit)" ]; then
  echo "no suite times in $build: run the tests (scripts/test) first" >&2
  exit 1
fi
{
  echo "# Seconds each test suite took under the sanitizers (written by cmake/ZfSuiteCosts.sh after a full run):"
  echo "# CTest starts the costly suites first, and ZfTestSuites.cmake splits the longest into parts."
  find "$build" -name '*.suite-times' -exec cat {} + |
    awk 'NF == 2 { cost[$1] += $2 / 1000 } END { for (s in cost) if (cost[s] >= 1) printf "%s %.1f\n", s, cost[s] }' |
    sort -k2,2nr -k1,1
} > "$here/cmake/ZfSuiteCosts.txt"
