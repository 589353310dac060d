#pragma once

// Helpers of the LUT tests: a private scratch folder, files read back as
// lines, and lattice records made from a function of the grid position.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/lut_exporter.h"
#include "support/temp_dir.h"

namespace hv1::lut_test {

// A folder of its own for each test, removed with everything in it.
using scratch_folder = test::temp_dir;

inline std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a text, each without its line feed; a text ending in a line
// feed has no empty last line.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t stop = text.find('\n', at);
        if (stop == std::string::npos)
            stop = text.size();
        lines.push_back(text.substr(at, stop - at));
        at = stop + 1;
    }
    return lines;
}

// A record of `edge` points per axis; point (r, g, b) gets fn(x, y, z) with
// x = r / (edge - 1) and so on. Alpha 1.
inline lut_argb_variable make_record(std::uint64_t edge,
                                     const std::function<argb_float(float, float, float)>& fn)
{
    lut_argb_variable lut;
    lut.edge = edge;
    lut.points.clear();
    const auto scale = static_cast<float>(edge - 1);
    for (std::uint64_t r = 0; r < edge; ++r)
        for (std::uint64_t g = 0; g < edge; ++g)
            for (std::uint64_t b = 0; b < edge; ++b)
                lut.points.push_back(fn(static_cast<float>(r) / scale, static_cast<float>(g) / scale,
                                        static_cast<float>(b) / scale));
    return lut;
}

inline lut_argb_variable identity_record()
{
    return make_record(17, [](float x, float y, float z) { return argb_float{1.0f, x, y, z}; });
}

} // namespace hv1::lut_test
