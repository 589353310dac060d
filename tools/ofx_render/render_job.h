#pragma once

// One render through the OpenFX bundle: the bundle loaded and described by
// the test host, one instance with the chosen parameter values, and a
// picture's samples rendered at their own depth.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/png_io.h"
#include "engine/lut_exporter.h"
#include "setting_text/setting_text.h"
#include "shared/image.h"
#include "testing/hosts/ofx/test_host.h"

namespace hv1::tools {

// A host parameter's name and its value as given: a number, or for a
// switch on, off, true or false.
using parameter_setting = setting_text;

// A frame of any pixel format as 8-bit RGBA samples (the chart, for one).
chart::png_samples chart_samples(const image& picture);

// The first line an editor session logged that says its preview was not
// made (the worker could not make it, or the editor could not show it); a
// drag set that could not be made is no missing preview.
std::optional<std::string> missing_preview_line(std::span<const std::string> session);

// The plug-in's memory error (when it creates the instance or renders) is
// thrown as std::bad_alloc: the memory of the run ran out.
class render_job {
public:
    // Loads and describes the bundle's module (empty: the bundle of this
    // build; a name without a folder: a file in the current folder) and
    // creates one instance. Throws std::runtime_error on failure, naming a
    // file that is not there or is no module of this program as such, and
    // std::bad_alloc where there was not room to load it.
    explicit render_job(const std::string& module);

    // Sets host parameters by name. A number beyond a parameter's range is
    // limited to it, as a host limits it, and said so in `notes`. False with
    // the reason for a name the effect does not have, or a value of the
    // wrong kind: a word for a number, a fraction for a whole number, NaN.
    bool apply(const std::vector<parameter_setting>& settings, std::vector<std::string>& notes, std::string& error);

    // Renders 8- or 16-bit samples into samples of the same depth.
    bool render(const chart::png_samples& input, chart::png_samples& output, std::string& error);

    // The same render after "Open GUI" was pressed: the editor opens on the
    // picture, and the picture is rendered with the edits made in it once
    // its window has been closed. When the editor did not open, the plug-in
    // renders without it as inside a host, and the result says so. An
    // editor that could not make its preview at some point is done all the
    // same (the picture holds its edits), and error says what was logged.
    enum class editor_render { done, done_without_preview, render_failed, editor_not_opened };
    editor_render render_in_editor(const chart::png_samples& input, chart::png_samples& output,
                                   std::string& error);

    // The look's 17^3 lattice as the plug-in applies it: the grid colours
    // (i / 16 per channel, exact in float) rendered as one float frame. A
    // float frame is read in unchanged (grid values lie in 0..1) and written
    // out unclamped, and at a grid colour the lookup's fractions are 0, so
    // each output is the lattice point itself.
    bool lattice(lut_argb_variable& lut, std::string& error);

private:
    test::ofx::test_host host_;
    std::unique_ptr<test::ofx::test_instance> instance_;
};

} // namespace hv1::tools
