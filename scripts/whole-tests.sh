#!/usr/bin/env bash
# Runs every test program of a build whole, in one process each, with its
# tests shuffled: a test that leans on what an earlier one left (or leaves
# what a later one trips on) fails here, where one test a process hides it.
# The programs run side by side; each one's output is kept in
# <build>/whole/<program>.log and shown when it fails.
#   scripts/whole-tests.sh <build> [seed]
# A seed of 0 (the default) takes one from the clock; the one used is
# printed, so a failure can be run again in the same order.
set -uo pipefail
build=$(cd "$1" && pwd)
seed=${2:-0}
[ "$seed" = 0 ] && seed=$(( $(date +%s) % 99999 + 1 ))
logs=$build/whole
rm -rf "$logs"
mkdir -p "$logs"
cd "$build"
export VANTREL_VIDEO=headless VANTREL_AUDIO=headless VANTREL_DATA=$build/data

# Tests that still lean on what others leave behind, each an open fault to
# mend (then its entry goes), as [program]="Suite.Test:Suite.Other*": they
# run in the one-test-a-process pass but are left out of this one until
# then. Leaving one out reshuffles the rest: check the fixed seed again.
# None is left out now.
declare -A open_faults=()

# A program's whole run holds its games of several copies one after another
# (the network program's take minutes each): half an hour before a hang is
# called one.
programs=()
for program in tests/test_*; do
  [ -f "$program" ] && [ -x "$program" ] && programs+=("$program")
done
echo "whole test programs, shuffled with seed $seed: ${#programs[@]} programs side by side"
pids=()
for program in "${programs[@]}"; do
  name=$(basename "$program")
  filter=()
  [ -n "${open_faults[$name]:-}" ] && filter=(--gtest_filter="-${open_faults[$name]}")
  ( timeout 1800 "$program" --gtest_shuffle --gtest_random_seed="$seed" "${filter[@]}" > "$logs/$name.log" 2>&1
    echo $? > "$logs/$name.rc" ) &
  pids+=($!)
done
wait "${pids[@]}"

failed=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  rc=$(cat "$logs/$name.rc")
  if [ "$rc" != 0 ]; then
    failed=1
    echo "---- $name (whole, shuffled with seed $seed) failed: exit $rc"
    # The failures, the sanitizers' reports, and the test that was running
    # when the program stopped (a hang or a crash).
    grep -aE '^\[  FAILED  \].*\(|: Failure$|^SUMMARY|ERROR: ' "$logs/$name.log" | head -n 30
    grep -a '^\[ RUN      \]' "$logs/$name.log" | tail -n 1
  fi
done
if [ "$failed" != 0 ]; then
  echo "whole test programs: failures above (logs in $logs)"
  exit 1
fi
echo "whole test programs: all passed"
