#pragma once

// What the LUT tests compare against: the engine's own lattice for a look,
// from get_lut of a component the bundle makes (create_ccomponent), and the
// ofx_render command run as a separate process.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/lut_exporter.h"
#include "shared/ccomponent.h"
#include "testing/hosts/common/loaded_module.h"

namespace hv1::lut_test {

// Host parameter values by name.
using look = std::vector<std::pair<std::string, double>>;

// Several stages of the engine at work: wheels, zones, sky, greenery, film
// contrast and skin tones.
look graded_look();

// The engine's lattice for a look: the named parameters set as from the
// host, the others at their defaults, then the render set-up's rebuild.
class engine_lattice {
public:
    engine_lattice();
    ~engine_lattice();
    engine_lattice(const engine_lattice&) = delete;
    engine_lattice& operator=(const engine_lattice&) = delete;

    lut_argb_variable get(const look& settings);

private:
    test::loaded_module module_;
    std::shared_ptr<ccomponent_v1> component_;
};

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
