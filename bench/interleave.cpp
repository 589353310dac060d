/*
 * Implements the timing behind interleave: each side is warmed up first, which also sets how many
 * calls fill one of its turns, then in every run each side takes one turn per repetition with the
 * starting side rotating. Per-call times are reduced by medians twice, first over a run's turns
 * and then over the runs. The result's side lookup and ratio only read these medians afterwards,
 * while describe and print_sides format the options and results. All timing is wall-clock on the
 * steady clock, and each side's prepare call stays outside the timed span.
 */
#include "interleave.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace hv1::bench {

namespace {

using clock_type = std::chrono::steady_clock;

// Takes the vector by value so nth_element may reorder it. An odd count returns the middle
// element; for an even count such as {4, 1, 3, 2}, middle lands on 3 after partitioning, the
// largest value before it is 2, and the result is 2.5. An empty set gives 0, which ratio and rate
// treat as no measurement.
double median_of(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const double upper = *middle;
    return (*std::max_element(values.begin(), middle) + upper) / 2;
}

// Seconds that `calls` calls of a side take, its preparation left out.
double time_calls(const interleave_side& side, int calls)
{
    double seconds = 0;
    for (int i = 0; i < calls; ++i) {
        if (side.prepare)
            side.prepare();
        const auto start = clock_type::now();
        side.call();
        seconds += std::chrono::duration<double>(clock_type::now() - start).count();
    }
    return seconds;
}

// "12.3 ms", "456 µs": three significant digits in a unit that suits.
std::string duration_text(double seconds)
{
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.3g s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.3g µs", seconds * 1e6);
    return text;
}

} // namespace

// A linear search by name; with duplicate names the first matching side is returned.
const side_timing& interleave_result::side(std::string_view name) const
{
    for (const side_timing& s : sides)
        if (s.name == name)
            return s;
    throw std::out_of_range("no side named " + std::string(name));
}

// A non-positive median for `of` leaves all three fields at 0. Otherwise value is against's median
// over of's, so 20 ms against 5 ms gives 4. Lowest and highest are compared run by run over as
// many runs as both sides have, skipping runs where `of` measured 0. If no run qualifies, both
// fall back to value.
speed_ratio interleave_result::ratio(std::string_view of, std::string_view against) const
{
    const side_timing& a = side(of);
    const side_timing& b = side(against);
    speed_ratio r;
    if (a.median <= 0)
        return r;
    r.value = b.median / a.median;
    bool any = false;
    for (std::size_t run = 0; run < a.run_medians.size() && run < b.run_medians.size(); ++run) {
        if (a.run_medians[run] <= 0)
            continue;
        const double one = b.run_medians[run] / a.run_medians[run];
        r.lowest = any ? std::min(r.lowest, one) : one;
        r.highest = any ? std::max(r.highest, one) : one;
        any = true;
    }
    if (!any)
        r.lowest = r.highest = r.value;
    return r;
}

interleave_result interleave(const std::vector<interleave_side>& sides, const interleave_options& options)
{
    interleave_result result;
    result.options = options;
    const int repetitions = std::max(1, options.repetitions);
    const int runs = std::max(1, options.runs);

    // Warm-up, which also sizes each side's turn from its calls' median.
    for (const interleave_side& side : sides) {
        std::vector<double> calls;
        double spent = 0;
        // Warm-up stops only once the minimum call count and the warm-up time are both reached.
        // The 100000-call cap can end it before warmup_seconds when calls are very short.
        while (static_cast<int>(calls.size()) < std::max(1, options.warmup_calls) ||
               (spent < options.warmup_seconds && calls.size() < 100000)) {
            calls.push_back(time_calls(side, 1));
            spent += calls.back();
        }
        const double typical = median_of(std::move(calls));
        side_timing timing;
        timing.name = side.name;
        timing.pixels = side.pixels;
        // A 0.4 ms median with a 5 ms minimum turn gives ceil(12.5) = 13 calls a turn, capped at
        // one million. A median of 0, or one already at least min_turn_seconds, keeps the default
        // of 1.
        if (typical > 0 && typical < options.min_turn_seconds)
            timing.calls_per_turn = static_cast<int>(std::min(1e6, std::ceil(options.min_turn_seconds / typical)));
        result.sides.push_back(std::move(timing));
    }

    const std::size_t n = sides.size();
    std::vector<std::vector<double>> turns(n);
    for (int run = 0; run < runs; ++run) {
        // Cleared per run, so each run's median uses only that run's repetitions.
        for (auto& t : turns)
            t.clear();
        for (int rep = 0; rep < repetitions; ++rep) {
            // Each side goes first in turn, so none always follows the same one.
            for (std::size_t k = 0; k < n; ++k) {
                // With three sides, repetition 0 runs sides 0, 1, 2, repetition 1 runs 1, 2, 0,
                // and repetition 2 runs 2, 0, 1.
                const std::size_t i = (static_cast<std::size_t>(rep) + k) % n;
                const int calls = result.sides[i].calls_per_turn;
                // Dividing by the call count makes every turn record seconds per call, whatever
                // calls_per_turn is.
                turns[i].push_back(time_calls(sides[i], calls) / calls);
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            result.sides[i].run_medians.push_back(median_of(turns[i]));
    }
    for (side_timing& s : result.sides)
        s.median = median_of(s.run_medians);
    return result;
}

// Counts are clamped to at least 1 as interleave clamps them, so the text matches what is actually
// run.
std::string describe(const interleave_options& options)
{
    char text[200];
    std::snprintf(text, sizeof text,
                  "median of %d runs × %d alternating turns (each side first in turn), after at least %d warm-up "
                  "calls and %.3g ms; a turn is ≥ %.3g ms of calls",
                  std::max(1, options.runs), std::max(1, options.repetitions), std::max(1, options.warmup_calls),
                  options.warmup_seconds * 1e3, options.min_turn_seconds * 1e3);
    return text;
}

void print_sides(const interleave_result& result)
{
    for (const side_timing& s : result.sides) {
        // On an empty run_medians both iterators are end, and the spread prints as "-".
        const auto [low, high] = std::minmax_element(s.run_medians.begin(), s.run_medians.end());
        std::printf("  %-40s %10s/call (runs %s .. %s)", s.name.c_str(), duration_text(s.median).c_str(),
                    low != s.run_medians.end() ? duration_text(*low).c_str() : "-",
                    high != s.run_medians.end() ? duration_text(*high).c_str() : "-");
        if (s.rate() > 0)
            std::printf("  %8.1f Mpixel/s", s.rate() / 1e6);
        if (s.calls_per_turn > 1)
            std::printf("  [%d calls a turn]", s.calls_per_turn);
        std::printf("\n");
    }
}

} // namespace hv1::bench
