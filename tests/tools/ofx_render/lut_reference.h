#pragma once

// What the LUT tests share: the ofx_render command run as a separate process. The engine's own lattice comes from reference_effect.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ofx_fixtures.h"
#include "support/temp_dir.h"

namespace hv1::lut_test {

using look = test::ofx::look;
using test::ofx::full_look;
using test::ofx::reference_effect;


// "--set" arguments for a look.
std::vector<std::string> set_arguments(const look& settings);

struct command_result {
    int exit_code = -1; // -1 when it did not exit by itself
    int signal = 0;     // the signal that ended it
    std::string error_output;
};

// A folder of its own, removed with everything in it.
using scratch_folder = test::temp_dir;

// How ofx_render is started besides its arguments.
struct run_setting {
    int standard_output = -1;          // a descriptor of the test's to be its standard output
    std::vector<std::string> unset;    // environment variables it does not get
    std::vector<std::string> set;      // "NAME=value" it gets besides (or instead of) the test's
};

// Runs ofx_render with the arguments, as a shell starts a program: every
// signal at its default disposition, whatever the test ignores. Its error
// output is kept (in a file of `folder`).
command_result run_ofx_render(const std::vector<std::string>& arguments, const scratch_folder& folder,
                              const run_setting& setting = {});

// Runs ofx_render --lut path with the look's --set arguments.
command_result export_lut(const std::string& path, const look& settings, const scratch_folder& folder);

std::string read_text(const std::string& path);

} // namespace hv1::lut_test
