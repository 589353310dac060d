#!/usr/bin/env bash
# Builds and runs every test: optimised with warnings as errors, under
# AddressSanitizer + UndefinedBehaviorSanitizer, and under ThreadSanitizer;
# then the whole tree without the SSE kernels (novec), whose test preset runs
# the engine and OpenFX tests: the scalar kernels must give the same bits.
# Name presets to run only those: `bash tools/test-all.sh asan`.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(ci asan tsan novec)
for preset in "${presets[@]}"; do
  case "$preset" in
    release | ci | debug | asan | tsan | novec) ;;
    *) echo "unknown preset '$preset' (release, ci, debug, asan, tsan, novec)" >&2; exit 2 ;;
  esac
done

bash tools/install-deps.sh
jobs="$(nproc)"

for preset in "${presets[@]}"; do
  echo "=== ${preset} ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

