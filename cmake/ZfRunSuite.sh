#!/usr/bin/env bash
# ZfRunSuite.sh PROGRAM SUITE — what CTest runs for one GoogleTest suite (see ZfTestSuites.cmake): every case of
# SUITE in one process, and the suite fails when that process fails. Then each case that did not pass in it runs
# again alone (all of them when the failure came after the last case, e.g. a leak found at exit), to tell a case
# that fails on its own from one that fails only after its neighbours (state they share).
set -uo pipefail
program=$1 suite=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$program" --gtest_filter="$suite.*" > "$log" 2>&1
status=$?
cat "$log"
if [ $status -eq 0 ]; then
  exit 0
fi
mapfile -t cases < <("$program" --gtest_list_tests --gtest_filter="$suite.*" | sed -n 's/^  \([^ ]*\).*/\1/p')
mapfile -t passed < <(sed -n 's/^\[       OK \] \([^ ]*\) (.*/\1/p' "$log")
again=()
for c in "${cases[@]}"; do
  if ! printf '%s\n' "${passed[@]}" | grep -qxF "$suite.$c"; then again+=("$suite.$c"); fi
done
if [ ${#again[@]} -eq 0 ]; then
  again=("${cases[@]/#/$suite.}")
fi
echo "== the suite's process failed (status $status); running ${#again[@]} case(s) alone to tell which fail alone"
for c in "${again[@]}"; do
  if "$program" --gtest_filter="$c" > "$log" 2>&1; then
    echo "== $c passes alone: it did not pass in the suite's process (a crash before it, or state left by another case)"
  else
    cat "$log"
    echo "== $c FAILS alone"
  fi
done
exit 1
