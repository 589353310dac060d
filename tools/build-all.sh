#!/usr/bin/env bash
# Builds everything (optimised), renders the look sheet of every grading
# direction and the colour chart through the OpenFX bundle, draws the whole
# editor on the chart (headless: no display needed), and tells where the
# products are.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cmake --build --preset release --target look_sheets
cmake --build --preset release --target ofx_render_chart
cmake --build --preset release --target editor_png

echo
echo "Build products (build/release):"
echo "  framework library: $(find build/release -name 'libhv_framework.a' | head -n 1)"
echo "  Linux platform:    $(find build/release -name 'libhv_platform_linux.a' | head -n 1), $(find build/release -name 'libhv_platform_linux_x11.a' | head -n 1)"
echo "  colour engine:     $(find build/release -name 'libhv_engine.a' | head -n 1)"
echo "  resource lattices: build/release/resources/luts/"
echo "  look-sheet tool:   $(find build/release -name 'look_sheet' -type f | head -n 1)"
echo "  speed table:       $(find build/release -name 'bench_table' -type f | head -n 1) (run on demand, bench/README.md)"
echo "  engine benchmark:  $(find build/release -name 'engine_bench' -type f | head -n 1) (run on demand)"
echo "  render benchmarks: build/release/bench/ofx_render_bench, build/release/bench/ae_render_bench (run on demand)"
echo "  OpenFX render:     build/release/tools/ofx_render/ofx_render (--help)"
echo "  editor benchmark:  build/release/bench/editor_bench.plugin/Contents/Linux-x86-64/editor_bench (run on demand)"
echo
echo "Plug-in bundles:"
echo "  OpenFX:                        build/release/bundles/velmoraofx.ofx.bundle"
echo "  After Effects / Premiere Pro:  build/release/bundles/velmorapremiereae.plugin"
echo "  (cmake --install build/release: VELMORA_OFX_INSTALL_DIR, VELMORA_AE_INSTALL_DIR)"
echo
echo "Look sheet of every direction: build/release/look_sheets/all_directions.png"
echo "Colour chart through the OpenFX bundle:"
echo "  before: build/release/ofx_render/chart_before.png"
echo "  after:  build/release/ofx_render/chart_after.png"
echo "The editor on the chart with the same look (1024 x 528 points, drawn headless):"
echo "  build/release/editor/editor.png (and editor@2x.png at two pixels per point)"
