// Runs the benchmarks with the console reporter and then sets our lookup's
// throughput against OpenColorIO's from the same run.

#include <cstdio>

#include "bench_report.h"
#include "bench_summary.h"

int main(int argc, char** argv)
{
    const auto reporter = hv1::bench::run_benchmarks(argc, argv);
    if (!reporter)
        return 1;
    std::printf("\n");
    hv1::bench::print_ratio(*reporter, "transform_pixel vs OpenColorIO, one thread",
                            hv1::bench::transform_benchmark_name, hv1::bench::ocio_benchmark_name, "target 2.5x");
    return 0;
}
