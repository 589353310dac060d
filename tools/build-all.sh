#!/usr/bin/env bash
# Builds everything (optimised), renders the look sheet of every grading
# direction and tells where the products are.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cmake --build --preset release --target look_sheets

echo
echo "Build products (build/release):"
echo "  framework library: $(find build/release -name 'libhv_framework.a' | head -n 1)"
echo "  colour engine:     $(find build/release -name 'libhv_engine.a' | head -n 1)"
echo "  resource lattices: build/release/resources/luts/"
echo "  look-sheet tool:   $(find build/release -name 'look_sheet' -type f | head -n 1)"
echo "  engine benchmark:  $(find build/release -name 'engine_bench' -type f | head -n 1) (run on demand)"
echo
echo "Look sheet of every direction: build/release/look_sheets/all_directions.png"
