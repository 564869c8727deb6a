#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while, a few at a time.
#   scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]
# The seeds come fresh from the data kit's writers (fuzz_seeds). By default
# each target also keeps what it finds in BUILD_DIR/corpus/<target> across
# runs; with FUZZ_FRESH=1 it starts from the seeds alone and keeps nothing,
# so that a short run (the tests' smoke run) with a fixed FUZZ_SEED makes
# the same inputs every time. A crash, leak, hang or undefined behaviour
# leaves its input in BUILD_DIR/crashes and fails the run. FUZZ_TARGETS
# ("ini mix") runs only those targets.
set -uo pipefail
build=${1:?usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]}
seconds=${2:?usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]}
jobs=${3:-4}
seed=${FUZZ_SEED:-0}
fresh=${FUZZ_FRESH:-0}
build=$(cd "$build" && pwd)
fuzz="$build/tests/fuzz"
# Crash reports name source lines when the sanitizers find the symbolizer.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && ! command -v llvm-symbolizer >/dev/null 2>&1 &&
   [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi

seeds="$build/seeds"
rm -rf "$seeds"
"$fuzz/fuzz_seeds" "$seeds" || { echo "FUZZ: the seed writer failed"; exit 1; }
mkdir -p "$build/crashes" "$build/logs"

targets=()
for program in "$fuzz"/fuzz_*; do
  name=${program##*/fuzz_}
  [ "$name" = seeds ] && continue
  [ -x "$program" ] || continue
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  if [ ! -d "$seeds/$name" ]; then echo "FUZZ: no seeds for $name"; exit 1; fi
  targets+=("$name")
done

run_one() {
  local name=$1 corpus
  if [ "$fresh" = 1 ]; then
    corpus=$(mktemp -d "$build/fresh-$name-XXXXXX")
  else
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
  fi
  local log="$build/logs/$name.log"
  # A sound stream reads about 100 KB ahead before it plays: only a longer
  # input is read again while it plays.
  local max_len=65536
  [ "$name" = soundstream ] && max_len=262144
  # The targets that start a game run under an input a second: libFuzzer's
  # slow growth of the length limit would keep them at a few dozen bytes
  # for a whole run, short of every field past a record's head. They take
  # inputs as long as the seeds (a whole saved game, a scenario with its
  # rules) from the start.
  local len_control=()
  case $name in savegame|netsave|scenario|events) len_control=(-len_control=0) ;; esac
  # The target's own files (and those a crash leaves behind) stay in here.
  local scratch
  scratch=$(mktemp -d "$build/tmp-$name-XXXXXX")
  # Seeds and corpus are read; what is new goes into the first folder.
  TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$fuzz/fuzz_$name" "$corpus" "$seeds/$name" -max_total_time="$seconds" -seed="$seed" \
      -timeout=20 -rss_limit_mb=2560 -malloc_limit_mb=512 -max_len=$max_len "${len_control[@]}" -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$name-" >"$log" 2>&1
  local rc=$?
  rm -rf "$scratch"
  [ "$fresh" = 1 ] && rm -rf "$corpus"
  if [ $rc -ne 0 ]; then
    echo "FUZZ: $name FAILED (log $log)"
    grep -aE "ERROR: |runtime error|fatal exit|Test unit written|^SUMMARY" "$log" | head -8
    return 1
  fi
  echo "FUZZ: $name ok, $(grep -aEo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$') runs"
}
export -f run_one
export build fuzz seeds seconds seed fresh

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
status=$?
if [ $status -ne 0 ]; then echo "FUZZ: a target failed; inputs in $build/crashes"; exit 1; fi
echo "FUZZ: ${#targets[@]} targets ran ${seconds}s each"
