#pragma once

// The console reporter of the benchmark binaries, keeping each benchmark's
// items per second so that a summary after the run can set two of them
// against each other.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hv1::bench {

// The console output as usual, keeping each benchmark's items per second:
// its median over repetitions when it has one, else its last run.
class summary_reporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a reporter of our own does not see the
    // --benchmark_color flag.
    summary_reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (run.error_occurred || rate == run.counters.end())
                continue;
            if (run.run_type == Run::RT_Iteration)
                last[run.run_name.function_name] = rate->second.value;
            else if (run.aggregate_name == "median")
                median[run.run_name.function_name] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Zero when the benchmark did not run.
    double items_per_second(const std::string& name) const
    {
        if (const auto m = median.find(name); m != median.end())
            return m->second;
        const auto l = last.find(name);
        return l != last.end() ? l->second : 0.0;
    }

private:
    std::map<std::string, double> last;
    std::map<std::string, double> median;
};

// Runs the benchmarks selected on the command line with a summary reporter;
// nothing when an argument is not understood.
inline std::optional<summary_reporter> run_benchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return std::nullopt;
    std::optional<summary_reporter> reporter(std::in_place);
    benchmark::RunSpecifiedBenchmarks(&*reporter);
    benchmark::Shutdown();
    return reporter;
}

// One line setting two benchmarks' rates against each other, when both ran;
// note (a target, say) is appended in parentheses when given.
inline void print_ratio(const summary_reporter& reporter, const char* what, const std::string& ours,
                        const std::string& theirs, const char* note = nullptr)
{
    const double a = reporter.items_per_second(ours);
    const double b = reporter.items_per_second(theirs);
    if (a > 0 && b > 0) {
        std::printf("%s: %.1f vs %.1f Mpixel/s = %.2fx", what, a / 1e6, b / 1e6, a / b);
        if (note != nullptr)
            std::printf(" (%s)", note);
        std::printf("\n");
    }
}

} // namespace hv1::bench
