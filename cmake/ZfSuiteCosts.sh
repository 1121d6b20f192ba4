#!/usr/bin/env bash
# ZfSuiteCosts.sh [BUILD] — writes cmake/ZfSuiteCosts.txt from the seconds each test suite took in the last
# test run of BUILD (default build/test; CTest keeps them in Testing/Temporary/CTestCostData.txt). The parts of
# a split suite add up to the suite; short suites that ran together ("A+B+C") share their test's time. Suites
# under a second are left out: they start last, after the long ones, and run together; so are the fuzz replays.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
data="${1:-$here/build/test}/Testing/Temporary/CTestCostData.txt"
{
  echo "# Seconds each test suite took under the sanitizers (written by cmake/ZfSuiteCosts.sh after a full run):"
  echo "# CTest starts the costly suites first, and ZfTestSuites.cmake splits the longest into parts."
  awk '$0 == "---" { exit } NF == 3 && $1 !~ /^fuzz_replay_/ { sub(/:[0-9]+\/[0-9]+$/, "", $1); n = split($1, suite, "+")
                             for (i = 1; i <= n; i++) cost[suite[i]] += $3 / n }
       END { for (s in cost) if (cost[s] >= 1) printf "%s %.1f\n", s, cost[s] }' "$data" | sort -k2,2nr -k1,1
} > "$here/cmake/ZfSuiteCosts.txt"
