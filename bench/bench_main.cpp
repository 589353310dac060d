// Runs engine_bench's benchmarks with the console reporter. Ratios between
// them (our lookup against OpenColorIO's) come from bench_table, which runs
// both sides interleaved.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
