#!/usr/bin/env bash
# Builds and runs every test: optimised with warnings as errors, under
# AddressSanitizer + UndefinedBehaviorSanitizer, and under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
jobs="$(nproc)"

for preset in ci asan tsan; do
  echo "=== ${preset} ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

# The scalar kernels must give the vector kernels' bits: the whole tree is
# built without them, and the engine and OpenFX tests (the preset's label
# filter) run unchanged.
echo "=== novec ==="
cmake --preset novec >/dev/null
cmake --build --preset novec -j "$jobs"
ctest --preset novec -j "$jobs"
