/*
 * Implements the host adapter for After Effects and Premiere Pro instances. Host identity comes
 * from static fields shared by every adapter, with the name taken from the running program's file
 * name when it can be read. The colour methods work through the scoped_globals linked by
 * set_globals and report failure while no globals are linked. Working-profile conversion snaps a
 * colour to the nearest entry of the lattice from getMonitorRGBPtr32 and returns that entry's
 * working-space value. Monitor conversion copies the image into a scratch world, has the host
 * transform that world in place and copies it back. notify keeps the enabled flags and the dirty
 * queue in step with the component before passing each event on to chost_v1.
 */
#include "hosts/ae/aex_host_interface.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "hosts/ae/color_lattice.h"
#include "hosts/ae/instance_registry.h"
#include "hosts/ae/scoped_globals.h"
#include "shared/dispatch.h"
#include "shared/icomponent.h"
#include "shared/image.h"
#include "shared/iparameter.h"
#include "shared/language.h"

namespace hv1 {

std::uint32_t aex_host_interface::host_type = 0xFFFFFFFFu;
// The first adapter constructed where the program name can be read replaces this with that name.
std::string aex_host_interface::host_name = "Host";
version_info aex_host_interface::host_version = {1, 0, 0, 0};

namespace {

constexpr AEGP_PluginID plugin_id = 0;

// The host application's name: the file name of the running program. Linux
// programs carry no version resource, so the version stays 1.0.0.0.
const std::string& application_name()
{
    // Computed once, on first use; a failed read_symlink gives an empty name, which the
    // constructor ignores, so host_name keeps its previous value.
    static const std::string name = [] {
        std::error_code error;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string() : program.filename().string();
    }();
    return name;
}

// A world the size of an image, disposed of when it goes out of scope.
class scratch_world {
public:
    // A failed AEGP_New leaves world_ null, so callers must check get() before using the world.
    scratch_world(const AEGP_WorldSuite3& suite, AEGP_WorldType type, A_long width, A_long height)
        : suite_(suite)
    {
        if (suite_.AEGP_New(plugin_id, type, width, height, &world_) != 0)
            world_ = nullptr;
    }
    // Only a world that was actually made is disposed of.
    ~scratch_world()
    {
        if (world_ != nullptr)
            suite_.AEGP_Dispose(world_);
    }
    // Copying is deleted so that two objects never dispose of the same world.
    scratch_world(const scratch_world&) = delete;
    scratch_world& operator=(const scratch_world&) = delete;

    AEGP_WorldH get() const { return world_; }

private:
    const AEGP_WorldSuite3& suite_;
    AEGP_WorldH world_ = nullptr;
};

// The world type that holds an image's pixels as they are, with the base
// address of a world of that type; nothing for images a world cannot hold.
struct world_layout {
    AEGP_WorldType type = AEGP_WorldType_NONE;
    std::size_t pixel_bytes = 0;
};

// For example, argb8 gives an 8-bit world and sizeof(PF_Pixel8) bytes per pixel; any other format
// gives type NONE, which convert_to_monitor_color_profile refuses.
world_layout world_layout_for(image_format format)
{
    switch (format) {
    case image_format_argb8:
        return {AEGP_WorldType_8, sizeof(PF_Pixel8)};
    case image_format_argb16_alt:
        return {AEGP_WorldType_16, sizeof(PF_Pixel16)};
    case image_format_argb_float:
        return {AEGP_WorldType_32, sizeof(PF_PixelFloat)};
    default:
        return {};
    }
}

// Uses the getter that matches the world's type; a failing getter or an unknown type gives null.
void* world_base(const AEGP_WorldSuite3& suite, AEGP_WorldH world, AEGP_WorldType type)
{
    switch (type) {
    case AEGP_WorldType_8: {
        PF_Pixel8* base = nullptr;
        return suite.AEGP_GetBaseAddr8(world, &base) == 0 ? base : nullptr;
    }
    case AEGP_WorldType_16: {
        PF_Pixel16* base = nullptr;
        return suite.AEGP_GetBaseAddr16(world, &base) == 0 ? base : nullptr;
    }
    case AEGP_WorldType_32: {
        PF_PixelFloat* base = nullptr;
        return suite.AEGP_GetBaseAddr32(world, &base) == 0 ? base : nullptr;
    }
    default:
        return nullptr;
    }
}

} // namespace

aex_host_interface::aex_host_interface(std::weak_ptr<icomponent_v1> component) : chost_v1(std::move(component))
{
    const std::string& name = application_name();
    // host_name is overwritten only by a non-empty name that differs from it, so later
    // constructions leave it unchanged.
    if (!name.empty() && host_name != name)
        host_name = name;
}

aex_host_interface::~aex_host_interface() = default;

std::uint32_t aex_host_interface::get_type() const { return host_type; }
std::string aex_host_interface::get_vendor() const { return "Adobe"; }
std::string aex_host_interface::get_name() const { return host_name; }
version_info aex_host_interface::get_version() const { return host_version; }
language_id aex_host_interface::get_language() const { return system_language(); }

// Succeeds only when the registry holds a window and the caller passed somewhere to write it;
// otherwise *window is left untouched.
bool aex_host_interface::get_host_window(void** window)
{
    void* const cached = registry().host_window();
    if (cached == nullptr || window == nullptr)
        return false;
    *window = cached;
    return true;
}

bool aex_host_interface::has_working_color_profile() const
{
    return globals_ != nullptr && globals_->getHasProfile();
}

// Rewrites r, g and b with the values of the nearest lattice coordinates; for example, an entry at
// (17, 0, 0) gives r = 17 × 15 × 0.003921569 ≈ 1.0 and g = b = 0. Alpha is left unchanged.
bool aex_host_interface::convert_to_working_color_profile(param_argb& colour)
{
    if (globals_ == nullptr || globals_->getMonitorRGBPtr32() == nullptr)
        return false;
    const auto nearest = nearest_color_lattice_entry(globals_->getMonitorRGBPtr32(), colour.r, colour.g, colour.b);
    colour.r = color_lattice_value(nearest.red);
    colour.g = color_lattice_value(nearest.green);
    colour.b = color_lattice_value(nearest.blue);
    return true;
}

bool aex_host_interface::convert_to_monitor_color_profile(image& picture)
{
    if (globals_ == nullptr)
        return false;
    // 8-bit, 16-bit and float ARGB images go through a world of their own
    // pixel type; other layouts would not fit one, so they stay as they are.
    const world_layout layout = world_layout_for(picture.format);
    if (layout.type == AEGP_WorldType_NONE || picture.data == nullptr)
        return false;

    suite_handler& suites = globals_->getSuiteHandler();
    const auto& worlds = suites.get<AEGP_WorldSuite3>();
    const scratch_world world(worlds, layout.type, static_cast<A_long>(picture.width),
                              static_cast<A_long>(picture.height));
    if (world.get() == nullptr)
        return false;
    // The world's rows may be padded, so row offsets use the world's row bytes, while each copy
    // moves only width × pixel_bytes.
    A_u_long world_row_bytes = 0;
    if (worlds.AEGP_GetRowBytes(world.get(), &world_row_bytes) != 0)
        return false;
    auto* const base = static_cast<std::uint8_t*>(world_base(worlds, world.get(), layout.type));
    const std::size_t copy_bytes = static_cast<std::size_t>(picture.width) * layout.pixel_bytes;
    // If a world row is shorter than one image row, the copy would overrun it, so the conversion
    // is refused.
    if (base == nullptr || world_row_bytes < copy_bytes)
        return false;

    // World row y holds the image's logical row y (image::row undoes a
    // bottom-up layout).
    dispatch_apply(static_cast<std::size_t>(picture.height), [&](std::size_t y) {
        std::memcpy(base + y * world_row_bytes, picture.row(y), copy_bytes);
    });
    // The same world is both source and destination, so the host transforms it in place. The copy
    // back runs whatever the result; the return value only reports whether the transform
    // succeeded.
    const bool converted = suites.get<PF_ColorSettingsSuite3>().PF_DoWorkingToViewColorTransform(
                               globals_->in_data()->effect_ref, globals_->getMRUView(), world.get(), world.get()) == 0;
    dispatch_apply(static_cast<std::size_t>(picture.height), [&](std::size_t y) {
        std::memcpy(picture.row(y), base + y * world_row_bytes, copy_bytes);
    });
    return converted;
}

// event_initialized rebuilds every flag in enabled_; a negative count gives an empty vector, and a
// missing parameter counts as disabled. param_changed queues the parameter's index for
// pop_dirty_param. The event is forwarded to chost_v1 even when the component has expired.
void aex_host_interface::notify(event e)
{
    if (const auto component = lock_component()) {
        switch (e.type) {
        case event_initialized: {
            const int count = component->get_parameter_count();
            enabled_.resize(static_cast<std::size_t>(count > 0 ? count : 0), false);
            for (int i = 0; i < count; ++i) {
                const auto parameter = component->get_parameter(i);
                enabled_[static_cast<std::size_t>(i)] = parameter && parameter->get_enabled();
            }
            break;
        }
        case event_param_changed:
            dirty_.insert(parameter_index_of(*component, e.uid));
            break;
        case event_param_enabled_changed: {
            const int i = parameter_index_of(*component, e.uid);
            const auto parameter = component->get_parameter(i);
            // An index outside the size captured at initialization is ignored; a negative index
            // converts to a huge size_t and fails this check too.
            if (parameter && static_cast<std::size_t>(i) < enabled_.size())
                enabled_[static_cast<std::size_t>(i)] = parameter->get_enabled();
            break;
        }
        default:
            break;
        }
    }
    chost_v1::notify(std::move(e));
}

int aex_host_interface::pop_dirty_param() { return dirty_.pop(); }

// The adapter only stores this pointer and never frees it; the caller must keep the globals alive
// while they are linked.
void aex_host_interface::set_globals(scoped_globals* globals) { globals_ = globals; }

} // namespace hv1
