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
# mend (then its entry goes): they run in the one-test-a-process pass but
# are left out of this one until then.
#   test_shell: the debug status pages print their templates once a run and
#     other tests' debug screens write over them; a frame on a screen without
#     a map after another test's map draws that map's leftovers (the frame
#     capture, the expired message).
#   test_display: the sidebar keeps the strip shapes of an archive a
#     terrain test has freed.
#   test_ui: the in-window box cannot read its page after some tests, and
#     the headless page cannot be read after it.
#   test_platform: with the other programs' windows on the same X server,
#     the search for a window by its title to close it from outside has
#     come back empty.
#   test_shell: a damaged recording's playback waits in the skirmish
#     dialog after some other tests; the start-up entry test waits after
#     some others.
#   test_display: the tab row's credit counter starts from what an earlier
#     test's counter left.
#   test_model: a vehicle blocked on its first cell turns otherwise after
#     some other tests.
#   test_net: the host's answer to a game query is not heard after some
#     other set-up tests.
declare -A open_faults=(
  [test_shell]="DebugPages.*:DebugStatus.*:FrameCapture.*:GameFrame.AnExpiredMessage*:Recording.ACutOrDamagedRecordingEndsItsPlaybackCleanly:StartUp.TheEntryRunsInOrderAndFreesWhatItMade"
  [test_display]="HelpScreen.*:TabRow.TheCounterRunsUpEachFrameAndDownEveryThirdWithinItsLimits"
  [test_ui]="GameBoxes.InAWindow*"
  [test_platform]="RealWindow.AWindowDestroyedFromOutside*"
  [test_model]="Driving.ABlockedFirstCell"
  [test_net]="SetupTest.TheHostAnswersAGameQueryUnlessStealthy"
)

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
  ( timeout 900 "$program" --gtest_shuffle --gtest_random_seed="$seed" "${filter[@]}" > "$logs/$name.log" 2>&1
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
