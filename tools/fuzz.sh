#!/usr/bin/env bash
# Builds every fuzz target with libFuzzer (preset fuzz: clang 14,
# AddressSanitizer + UndefinedBehaviorSanitizer, the bundles that the host
# targets load instrumented too) and runs each for the given number of seconds
# (default 60), one after the other. Name targets after the seconds to run
# only those: `bash tools/fuzz.sh 600 fuzz_load_preset`.
#
# Each target grows its corpus in build/fuzz/corpus/<target> (kept between
# runs), logs to build/fuzz/logs/<target>.log and writes an input that fails
# to build/fuzz/crashes/<target>-*. Exits 1 when a target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
[ $# -gt 0 ] && shift
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bash tools/fuzz.sh [seconds per target] [target...]" >&2
  exit 2
fi

bash tools/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

out=build/fuzz
mapfile -t programs < "$out/fuzz_targets.txt"
if [ $# -gt 0 ]; then
  chosen=()
  for name in "$@"; do
    match=""
    for program in "${programs[@]}"; do
      [ "$(basename "$program")" = "$name" ] && match="$program"
    done
    [ -n "$match" ] || { echo "no fuzz target '$name'" >&2; exit 2; }
    chosen+=("$match")
  done
  programs=("${chosen[@]}")
fi

mkdir -p "$out/logs" "$out/crashes"
# The host targets play a host without a desktop.
export DISPLAY=
export ASAN_OPTIONS="${ASAN_OPTIONS:-strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-14/bin/llvm-symbolizer}"

failed=0
printf '\n%-20s %8s %10s %8s %8s  %s\n' target seconds runs "runs/s" coverage result
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  corpus="$out/corpus/$name"
  log="$out/logs/$name.log"
  mkdir -p "$corpus"
  result=clean
  "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/crashes/$name-" \
    "$corpus" >"$log" 2>&1 || { result="FAILED (see $log)"; failed=1; }
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  coverage="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
  printf '%-20s %8s %10s %8s %8s  %s\n' "$name" "$seconds" "${runs:--}" "${rate:--}" "${coverage:--}" "$result"
done
exit "$failed"
