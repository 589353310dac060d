#pragma once

// The console reporter of the benchmark binaries, keeping each benchmark's
// items per second so that a summary after the run can set two of them
// against each other.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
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

} // namespace hv1::bench
