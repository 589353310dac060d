// Runs the benchmarks with the console reporter and then sets our lookup's
// throughput against OpenColorIO's from the same run.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_report.h"
#include "bench_summary.h"

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    hv1::bench::summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double ours = reporter.items_per_second(hv1::bench::transform_benchmark_name);
    const double theirs = reporter.items_per_second(hv1::bench::ocio_benchmark_name);
    if (ours > 0 && theirs > 0)
        std::printf("\ntransform_pixel vs OpenColorIO, one thread: %.1f vs %.1f Mpixel/s = %.2fx (target 2.5x)\n",
                    ours / 1e6, theirs / 1e6, ours / theirs);
    return 0;
}
