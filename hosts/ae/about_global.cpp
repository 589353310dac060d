// About, global set-up and global set-down.

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "engine/effect_factory.h"
#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/color_lattice.h"
#include "hosts/ae/commands.h"
#include "hosts/ae/instance_registry.h"
#include "hosts/ae/return_message.h"
#include "hosts/ae/suite_handler.h"
#include "hosts/ae/version_word.h"

namespace hv1 {

namespace {

// Passed as the plug-in id to every AEGP_New call below.
constexpr AEGP_PluginID plugin_id = 0;

constexpr PF_OutFlags global_out_flags =
    PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING | PF_OutFlag_I_DO_DIALOG | PF_OutFlag_PIX_INDEPENDENT |
    PF_OutFlag_CUSTOM_UI | PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_SEND_UPDATE_PARAMS_UI;
// With the bit values from ae_effect.h (4, 5, 10, 15, 25, 26), the sum is
// 0x10+0x20+0x400+0x8000+0x2000000+0x4000000 = 0x06008430. Changing any flag therefore breaks the
// build.
static_assert(global_out_flags == 0x06008430);

constexpr PF_OutFlags2 global_out_flags2 =
    PF_OutFlag2_DOESNT_NEED_EMPTY_PIXELS | PF_OutFlag2_PPRO_DO_NOT_CLONE_SEQUENCE_DATA_FOR_RENDER |
    PF_OutFlag2_SUPPORTS_THREADED_RENDERING | PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER;

// The working-space lattice and the world its view-space copy goes into.
void make_color_lattice(suite_handler& suites)
{
    const auto& worlds = suites.get<AEGP_WorldSuite3>();
    color_lattice_worlds& lattice = color_lattice();
    // A failed AEGP_New leaves the handle null, so disposal skips it. The view world is still
    // attempted when the working world failed.
    if (worlds.AEGP_New(plugin_id, AEGP_WorldType_32, color_lattice_points, 1, &lattice.working) != 0)
        lattice.working = nullptr;
    if (worlds.AEGP_New(plugin_id, AEGP_WorldType_32, color_lattice_points, 1, &lattice.view) != 0)
        lattice.view = nullptr;
    // Only the working world is filled. If it or its pixel address is missing, the lattice stays
    // unfilled, but any worlds that were made remain for dispose_color_lattice.
    if (lattice.working == nullptr)
        return;
    PF_PixelFloat* pixels = nullptr;
    if (worlds.AEGP_GetBaseAddr32(lattice.working, &pixels) != 0 || pixels == nullptr)
        return;
    fill_color_lattice(pixels);
}

void dispose_color_lattice(suite_handler& suites)
{
    color_lattice_worlds& lattice = color_lattice();
    // This returns without asking for the world suite when nothing was made, as in Premiere, where
    // make_color_lattice never runs.
    if (lattice.working == nullptr && lattice.view == nullptr)
        return;
    const auto& worlds = suites.get<AEGP_WorldSuite3>();
    // Each handle is nulled after disposal, so a repeated set-down does nothing.
    for (AEGP_WorldH* world : {&lattice.working, &lattice.view}) {
        if (*world != nullptr)
            worlds.AEGP_Dispose(*world);
        *world = nullptr;
    }
}

} // namespace

void copy_return_message(PF_OutData& out_data, std::string_view text) noexcept
{
    // return_msg has PF_MAX_EFFECT_MSG_LEN + 1 bytes. The NUL at index clipped.size() stays in
    // bounds only while clipped is at most PF_MAX_EFFECT_MSG_LEN bytes long.
    const std::string_view clipped = clip_utf8(text, PF_MAX_EFFECT_MSG_LEN);
    std::memcpy(out_data.return_msg, clipped.data(), clipped.size());
    out_data.return_msg[clipped.size()] = '\0';
}

PF_Err About(PF_InData* in_data, PF_OutData* out_data)
{
    suite_handler suites(in_data->pica_basicP);
    const throwaway_instance instance;
    const version_info v = instance->get_version();
    const auto host = instance->get_host();
    // With no host, the host line shows an empty name and the fields of a value-initialised
    // version_info.
    const version_info hv = host ? host->get_version() : version_info{};

    std::ostringstream text;
    text << instance->get_name() << " v" << v.major << "." << v.minor << "." << v.patch << "." << v.build << "\n"
         << "\n"
         << "Host name: " << (host ? host->get_name() : std::string()) << "\n"
         << "Host version: v" << hv.major << "." << hv.minor << "." << hv.patch << "." << hv.build;

    // Held to the return message's 255 bytes: the host name is not ours.
    const std::string message(clip_utf8(text.str(), PF_MAX_EFFECT_MSG_LEN));
    // Going through "%s" keeps any % in the names from being read as a conversion.
    suites.get<PF_ANSICallbacksSuite1>().sprintf(out_data->return_msg, "%s", message.c_str());
    return PF_Err_NONE;
}

PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data)
{
    suite_handler suites(in_data->pica_basicP);
    {
        // Only the version is needed: no shared handle, no adapter.
        const auto component = make_effect_component();
        // The enclosing braces end component's life as soon as its version has been read.
        out_data->my_version = version_word(component->get_version());
    }
    out_data->out_flags = global_out_flags;
    out_data->out_flags2 = global_out_flags2;

    // Any other appl_id leaves host_type as it was and makes no colour lattice.
    if (in_data->appl_id == PF_APPL_ID_AFTER_EFFECTS) {
        aex_host_interface::host_type = host_type_after_effects;
        make_color_lattice(suites);
    } else if (in_data->appl_id == PF_APPL_ID_PREMIERE) {
        aex_host_interface::host_type = host_type_premiere;
    }
    return PF_Err_NONE;
}

PF_Err GlobalSetdown(PF_InData* in_data, PF_OutData*)
{
    suite_handler suites(in_data->pica_basicP);
    dispose_color_lattice(suites);
    // This loops until take_first yields nothing, terminating each component after it has been
    // taken out of the registry.
    while (const auto component = registry().take_first())
        component->terminate();
    return PF_Err_NONE;
}

} // namespace hv1
