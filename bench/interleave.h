#pragma once

// Two or more pieces of work timed side by side in one process, so that a
// ratio between them is fair on a busy machine: the sides take turns within
// every repetition (each one first in turn), each side's time is the median
// of its repetitions, and the whole alternation runs several times to show
// how far the ratio moves from run to run.
//
//   const interleave_result r = interleave({{"ours", [&] { ours(); }},
//                                           {"theirs", [&] { theirs(); }}});
//   r.ratio("ours", "theirs").value   // theirs' median time / ours'
//
// Wall-clock time on a steady clock; nothing is pinned.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv1::bench {

struct interleave_options {
    int repetitions = 11;  // turns of every side in one run
    int runs = 3;          // runs of the whole alternation
    // Untimed calls of each side before the first run: at least this many,
    // and for at least this long.
    int warmup_calls = 2;
    double warmup_seconds = 0.05;
    // A side's turn makes as many calls as fill this (at least one), so that
    // short work is not timed one clock tick at a time.
    double min_turn_seconds = 0.005;
};

struct interleave_side {
    std::string name;
    std::function<void()> call;
    // Untimed, before every call (may be empty): what must change between
    // calls so that each call does the whole work, say.
    std::function<void()> prepare = {};
    // Pixels one call processes, for a rate; 0 for none.
    double pixels = 0;
};

struct side_timing {
    std::string name;
    double pixels = 0;
    int calls_per_turn = 1;
    std::vector<double> run_medians; // seconds per call, the median of each run's turns
    double median = 0;               // seconds per call, the median of run_medians

    // Pixels per second at the median time; 0 without pixels.
    double rate() const { return pixels > 0 && median > 0 ? pixels / median : 0; }
};

// How many times as fast one side is as another (the other's time over its
// own): at the two sides' medians, and the lowest and highest that the runs
// gave on their own.
struct speed_ratio {
    double value = 0;
    double lowest = 0;
    double highest = 0;
};

struct interleave_result {
    std::vector<side_timing> sides;
    interleave_options options;

    // std::out_of_range for a name that is not a side.
    const side_timing& side(std::string_view name) const;
    speed_ratio ratio(std::string_view of, std::string_view against) const;
};

// Warms every side up, sizes its turns, then times the runs. A side that
// throws ends the measurement with its exception.
interleave_result interleave(const std::vector<interleave_side>& sides, const interleave_options& options = {});

// "median of 3 runs × 11 alternating turns" and the like.
std::string describe(const interleave_options& options);

// One line per side: median time per call, the spread of its run medians,
// calls per turn and the rate when it has pixels.
void print_sides(const interleave_result& result);

} // namespace hv1::bench
