#!/usr/bin/env bash
# Builds everything (optimised) and tells where the products are.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

echo
echo "Build products (build/release):"
echo "  framework library: $(find build/release -name 'libhv_framework.a' | head -n 1)"
echo "  framework tests:   $(find build/release -name 'framework_tests' -type f | head -n 1)"
