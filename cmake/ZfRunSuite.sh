#!/usr/bin/env bash
# ZfRunSuite.sh [--display] [--shard I/N] PROGRAM SUITE[:SUITE...] — what CTest runs for one GoogleTest suite, or
# a few short ones together (see ZfTestSuites.cmake): every case of them in one process, and the test fails when
# that process fails. Then each case that did not pass in it runs again alone (all of them when the failure came
# after the last case, e.g. a leak found at exit), to tell a case that fails on its own from one that fails only
# after its neighbours (state they share).
#   --display  the suite needs an X display: it gets an Xvfb server of its own, so that suites running side by
#              side do not share pointer, keyboard focus, grabs or clipboard, and none sees what another left,
#              and GTK draws with the tests' own theme.
#              The screen is 1280x1024, or the size a suite's name ends in (MainWindowPanelsReachAt1366x768), for
#              suites that show what a user of that screen sees.
#   --shard    runs only every N-th case of the suite, starting with case I (0-based): a long suite runs as N
#              tests side by side.
set -uo pipefail
display=false
shard=
while [ $# -gt 2 ]; do
  case $1 in
    --display) display=true; shift ;;
    --shard) shard=$2; shift 2 ;;
    *) break ;;
  esac
done
program=$1 suite=$2
log=$(mktemp)
xlog=$log.xvfb
xvfb=
trap 'rm -f "$log" "$xlog"; [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null' EXIT

if $display; then
  # The server picks a free display number itself (-displayfd), so servers started side by side never race for
  # one; it writes the number once it accepts clients. The screen is the one xvfb-run gives. Without -noreset
  # the server resets whenever its last client leaves and refuses the next one meanwhile ("Cannot open
  # display"), which hits suites whose only clients are the programs they start one after another.
  screen=1280x1024
  if [[ $suite =~ At([0-9]+x[0-9]+)($|:) ]]; then screen=${BASH_REMATCH[1]}; fi
  exec {numbers}< <(exec Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp -noreset 2>"$xlog")
  xvfb=$!
  if ! read -r -t 120 -u "$numbers" number; then
    echo "== Xvfb did not start:"
    cat "$xlog"
    exit 1
  fi
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
  # GTK's stock theme is thousands of rules parsed anew at each program start, and the address sanitizer's
  # string checks make that parse quadratic: about 1.5 CPU-s a program, more than many suites' cases. The
  # suites get a small theme of the tree's own with the stock one's look (testkit/display/themes); the system's
  # data folders stay on the list for icons and schemas.
  export GTK_THEME=ZfTestPlain
  export XDG_DATA_DIRS="$(cd "$(dirname "$0")/.." && pwd)/testkit/display:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
fi

# Only --shard splits the suite: a runner started from a sharded test (the runner's own tests) must not pass its
# parent's part on.
if [ -n "$shard" ]; then
  export GTEST_SHARD_INDEX=${shard%/*} GTEST_TOTAL_SHARDS=${shard#*/}
else
  unset GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS
fi
filter=${suite//:/.*:}.*
"$program" --gtest_filter="$filter" > "$log" 2>&1
status=$?
cat "$log"
# Each suite's own time, as GoogleTest measured it inside the process, for the cost table (ZfSuiteCosts.sh):
# the time of the whole test would add the start of the program and its display once per part, so a suite split
# in many parts would look longer each time and be split further.
# ZF_SUITE_TIMES names another file (the runner's own test).
sed -n 's/^\[----------\] [0-9]* tests\? from \([^ ]*\) (\([0-9]*\) ms total)$/\1 \2/p' "$log" \
  >> "${ZF_SUITE_TIMES:-$program.suite-times}"
if [ $status -eq 0 ]; then
  # Every case skipped itself: CTest shows the suite as skipped (SKIP_RETURN_CODE). Told here rather than by a
  # pattern on the output, which the failing cases' runs alone below print too.
  if grep -q '^\[  PASSED  \] 0 tests' "$log"; then exit 77; fi
  exit 0
fi
unset GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS

# The cases this run covered, by their full names: GoogleTest gives a shard every N-th enabled case in listing
# order.
mapfile -t cases < <("$program" --gtest_list_tests --gtest_filter="$filter" |
                     awk '/^[^ ]/ { suite = $1; next } /^  / && $1 !~ /^DISABLED_/ { print suite $1 }' |
                     awk -v shard="$shard" 'shard == "" { print; next }
                                            { split(shard, s, "/"); if ((NR - 1) % s[2] == s[1]) print }')
# Looked up in a table, not through a pipe into grep -q: grep leaving at the first match can end printf with
# SIGPIPE, and pipefail then counts a case that passed as one that did not.
declare -A passed=()
while IFS= read -r c; do passed[$c]=1; done < <(sed -n 's/^\[       OK \] \([^ ]*\) (.*/\1/p' "$log")
again=()
for c in "${cases[@]}"; do
  if [ -z "${passed[$c]:-}" ]; then again+=("$c"); fi
done
if [ ${#again[@]} -eq 0 ]; then
  again=("${cases[@]}")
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
