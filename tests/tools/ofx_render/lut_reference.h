#pragma once

// What the LUT tests share: a graded look, and the ofx_render command run as
// a separate process. The engine's own lattice comes from reference_effect.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ofx_fixtures.h"

namespace hv1::lut_test {

using look = test::ofx::look;
using test::ofx::reference_effect;

// Several stages of the engine at work: wheels, zones, sky, greenery, film
// contrast and skin tones.
look graded_look();

// "--set" arguments for a look.
std::vector<std::string> set_arguments(const look& settings);

struct command_result {
    int exit_code = -1;
    std::string error_output;
};

// A folder of this process under the test's output folder, removed with
// everything in it.
class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    std::string file(const std::string& name) const;

private:
    std::string path_;
};

// Runs ofx_render with the arguments; its error output is kept (in a file of
// `folder`).
command_result run_ofx_render(const std::vector<std::string>& arguments, const scratch_folder& folder);

std::string read_text(const std::string& path);

} // namespace hv1::lut_test
