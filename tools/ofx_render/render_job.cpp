#include "ofx_render/render_job.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "chart/png_io.h"
#include "ofx_render/module_file.h"
#include "setting_text/setting_text.h"
#include "setting_text/switch_value.h"
#include "shared/linux/address_room.h"
#include "testing/hosts/common/syslog_capture.h"

namespace hv1::tools {

using test::ofx::bit_depth;
using test::ofx::frame;
using test::ofx::param_kind;
using test::ofx::param_object;

namespace {

std::filesystem::path module_path(const std::string& module)
{
    if (module.empty())
        return test::ofx::test_host::default_bundle();
    // A module is a file, as a host takes one: a name without a folder is in
    // the current folder, not a library for the loader to search for.
    const std::filesystem::path path(module);
    return path.has_parent_path() ? path : std::filesystem::path(".") / path;
}

// The effect's own parameters: every host parameter but the button and the stored state.
bool is_effect_parameter(const param_object& p)
{
    return p.kind() == param_kind::real || p.kind() == param_kind::integer || p.kind() == param_kind::boolean;
}

// What loading takes beyond the module's mapped segments before it can fail
// without naming memory (the loader's records, the plug-in's first
// component), with room to spare: where the bundle could not be mapped, or
// its plug-in gave no record, less than 200 kB more than its segments was
// left.
constexpr std::size_t room_to_load_beyond_segments = std::size_t{2} << 20;

// The plug-in's memory error is the run's: the memory ran out.
void throw_if_out_of_memory(OfxStatus status)
{
    if (status == kOfxStatErrMemory)
        throw std::bad_alloc();
}

// PNG rows run top to bottom, OpenFX rows bottom to top.
void copy_rows(const std::uint8_t* from, std::size_t row_bytes, std::uint32_t height, frame& to)
{
    for (std::uint32_t r = 0; r < height; ++r)
        std::memcpy(to.pixel(0, static_cast<int>(height - 1 - r)), from + r * row_bytes, row_bytes);
}

} // namespace

chart::png_samples chart_samples(const image& picture)
{
    chart::png_samples samples;
    samples.width = static_cast<std::uint32_t>(picture.width);
    samples.height = static_cast<std::uint32_t>(picture.height);
    samples.bit_depth = 8;
    samples.bytes.resize(picture.width * picture.height * 4);
    const std::size_t pixel_bytes = bytes_per_pixel(picture.format);
    std::uint8_t* out = samples.bytes.data();
    for (std::uint64_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.row(y);
        for (std::uint64_t x = 0; x < picture.width; ++x, in += pixel_bytes, out += 4) {
            const argb_float pixel = read_pixel(picture.format, in);
            out[0] = chart::to_8bit(pixel.r);
            out[1] = chart::to_8bit(pixel.g);
            out[2] = chart::to_8bit(pixel.b);
            out[3] = chart::to_8bit(pixel.a);
        }
    }
    return samples;
}

render_job::render_job(const std::string& module)
try : host_(module_path(module)) {
    host_.start();
    instance_ = host_.create_instance();
    throw_if_out_of_memory(instance_->create_status());
    if (instance_->create_status() != kOfxStatOK)
        throw std::runtime_error("the plug-in could not create an instance (status " +
                                 std::to_string(instance_->create_status()) + ")");
} catch (const std::bad_alloc&) {
    throw;
} catch (...) {
    // A bundle that cannot be mapped ("failed to map segment"), or whose
    // plug-in gives no record because it could not make its first component,
    // says nothing of memory. A file that is no module of this program is
    // said to be none; one that is, where there is no room left to load it,
    // ran out of memory.
    const std::filesystem::path path = module_path(module);
    if (path.empty())
        throw;
    const module_file file = read_module_file(path);
    if (!file.fault.empty())
        throw std::runtime_error(file.fault);
    ensure_room(file.mapped_bytes + room_to_load_beyond_segments);
    throw;
}

bool render_job::apply(const std::vector<parameter_setting>& settings, std::vector<std::string>& notes,
                       std::string& error)
{
    for (const auto& setting : settings) {
        const param_object* p = instance_->has_param(setting.name) ? &instance_->param(setting.name) : nullptr;
        if (p == nullptr || !is_effect_parameter(*p)) {
            error = "the effect has no parameter \"" + setting.name + "\"; its parameters are:";
            for (const param_object* definition : host_.param_definitions())
                if (is_effect_parameter(*definition))
                    error += "\n  " + definition->name();
            return false;
        }
        const std::string quoted = "\"" + setting.name + "\"";
        if (p->kind() == param_kind::boolean) {
            const std::optional<bool> on = switch_value(setting.value);
            if (!on) {
                error = quoted + " takes on or off, not \"" + setting.value + "\"";
                return false;
            }
            instance_->set_value(setting.name, *on ? 1.0 : 0.0);
            continue;
        }

        const bool whole = p->kind() == param_kind::integer;
        const std::optional<double> value = number_value(setting.value);
        if (!value || (whole && std::isfinite(*value) && std::trunc(*value) != *value)) {
            error = quoted + " takes " + (whole ? "a whole number" : "a number") + ", not \"" + setting.value + "\"";
            return false;
        }
        const double min = whole ? p->properties().get_int(kOfxParamPropMin) : p->properties().get_double(kOfxParamPropMin);
        const double max = whole ? p->properties().get_int(kOfxParamPropMax) : p->properties().get_double(kOfxParamPropMax);
        const limited_number limited = limit_to_range(setting, *value, min, max);
        if (!limited.note.empty())
            notes.push_back(limited.note);
        instance_->set_value(setting.name, limited.value);
    }
    return true;
}

std::optional<std::string> missing_preview_line(std::span<const std::string> session)
{
    // The preview worker says so each time a preview cannot be made, and
    // the editor each time it cannot show one that was.
    constexpr std::string_view not_made = "Preview worker error";
    constexpr std::string_view not_shown = "Preview cannot be shown";
    const auto missing = std::ranges::find_if(session, [&](const std::string& line) {
        return line.starts_with(not_made) || line.starts_with(not_shown);
    });
    if (missing == session.end())
        return std::nullopt;
    return *missing;
}

render_job::editor_render render_job::render_in_editor(const chart::png_samples& input, chart::png_samples& output,
                                                       std::string& error)
{
    // The plug-in's session says in the log when its window is open, and
    // why not when it cannot open it.
    constexpr std::string_view opened = "GUI window: open.";
    constexpr std::string_view failures[] = {"No parent window handle.", "No view window handle.",
                                             "No window created.", "Preview worker cannot start.",
                                             "Cannot open GUI window."};
    const std::size_t earlier = test::syslog_capture::lines().size();

    instance_->press_open_gui();
    if (!render(input, output, error))
        return editor_render::render_failed;
    const std::vector<std::string> logged = test::syslog_capture::lines();
    const auto session = std::span(logged).subspan(std::min(earlier, logged.size()));
    // The session says its window is open even where the editor's view then
    // could not show itself in it.
    const bool failed = std::ranges::find_first_of(session, failures) != session.end();
    if (!failed && std::ranges::find(session, opened) != session.end()) {
        const std::optional<std::string> missing = missing_preview_line(session);
        if (!missing)
            return editor_render::done;
        error = "the editor could not make its preview: the plug-in logged \"" + *missing + "\"";
        return editor_render::done_without_preview;
    }
    error = "the editor could not open";
    for (const std::string& line : session)
        if (std::ranges::find(failures, line) != std::end(failures)) {
            error += ": the plug-in logged \"" + line + "\"";
            break;
        }
    return editor_render::editor_not_opened;
}

bool render_job::render(const chart::png_samples& input, chart::png_samples& output, std::string& error)
{
    if (input.bit_depth != 8 && input.bit_depth != 16) {
        error = "only 8- and 16-bit pictures can be rendered";
        return false;
    }
    const bit_depth depth = input.bit_depth == 16 ? bit_depth::u16 : bit_depth::u8;
    const OfxRectI bounds{0, 0, static_cast<int>(input.width), static_cast<int>(input.height)};
    frame source(depth, bounds);
    frame result(depth, bounds);
    const std::size_t row_bytes = static_cast<std::size_t>(input.width) * source.pixel_bytes();
    copy_rows(input.bytes.data(), row_bytes, input.height, source);

    const OfxStatus status = instance_->render(source, result);
    throw_if_out_of_memory(status);
    if (status != kOfxStatOK) {
        error = "the plug-in's render action failed (status " + std::to_string(status) + ")";
        return false;
    }

    output.width = input.width;
    output.height = input.height;
    output.bit_depth = input.bit_depth;
    output.bytes.resize(input.bytes.size());
    for (std::uint32_t r = 0; r < input.height; ++r)
        std::memcpy(output.bytes.data() + r * row_bytes, result.pixel(0, static_cast<int>(input.height - 1 - r)),
                    row_bytes);
    return true;
}

bool render_job::lattice(lut_argb_variable& lut, std::string& error)
{
    constexpr int edge = 17;
    constexpr int points = edge * edge * edge;
    // One row, pixel x = the lattice index r * 289 + g * 17 + b.
    const OfxRectI bounds{0, 0, points, 1};
    frame source(bit_depth::f32, bounds);
    frame result(bit_depth::f32, bounds);
    for (int r = 0; r < edge; ++r)
        for (int g = 0; g < edge; ++g)
            for (int b = 0; b < edge; ++b)
                source.set((r * edge + g) * edge + b, 0, {r / 16.0, g / 16.0, b / 16.0, 1.0});

    const OfxStatus status = instance_->render(source, result);
    throw_if_out_of_memory(status);
    if (status != kOfxStatOK) {
        error = "the plug-in's render action failed (status " + std::to_string(status) + ")";
        return false;
    }

    lut.edge = edge;
    lut.title.clear();
    lut.points.resize(points);
    for (int x = 0; x < points; ++x) {
        float rgba[4];
        std::memcpy(rgba, result.pixel(x, 0), sizeof rgba);
        lut.points[static_cast<std::size_t>(x)] = argb_float{rgba[3], rgba[0], rgba[1], rgba[2]};
    }
    return true;
}

} // namespace hv1::tools
