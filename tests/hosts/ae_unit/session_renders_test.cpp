// Threaded renders of an instance while its editor session edits it: host
// threads run frame set-up, render and frame set-down of the same instance
// the whole time the dialog command's session changes its parameters. Meant
// to be clean under ThreadSanitizer; the edits must also survive the
// renders' parameter copies and reach the host's records at the end.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fake_host_memory.h"
#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/commands.h"
#include "hosts/ae/instance_registry.h"
#include "hosts/ae/param_mapping.h"
#include "scripted_view.h"
#include "shared/cparameter_typed.h"
#include "shared/iparameter.h"

namespace hv1 {
namespace {

constexpr instance_id id = 0xd1a1;
constexpr int width = 32;
constexpr int height = 16;

// The host's frames: an 8-bit gradient, and worlds it makes on request.
struct frames {
    static PF_Err iterate(PF_InData*, A_long, A_long, PF_EffectWorld* src, const PF_Rect*, void* refcon,
                          PF_IteratePixel8Func pix_fn, PF_EffectWorld* dst)
    {
        for (A_long y = 0; y < dst->height; ++y)
            for (A_long x = 0; x < dst->width; ++x)
                if (const PF_Err e = pix_fn(refcon, x, y, pixel(*src, x, y), pixel(*dst, x, y)); e != PF_Err_NONE)
                    return e;
        return PF_Err_NONE;
    }
    static PF_Pixel8* pixel(PF_EffectWorld& world, A_long x, A_long y)
    {
        return reinterpret_cast<PF_Pixel8*>(static_cast<std::uint8_t*>(world.data) + y * world.rowbytes) + x;
    }
    static PF_Err new_world(PF_ProgPtr, A_long w, A_long h, PF_NewWorldFlags flags, PF_EffectWorld* world)
    {
        *world = PF_EffectWorld{};
        world->width = w;
        world->height = h;
        world->world_flags = flags;
        world->rowbytes = w * 4;
        world->data = new std::uint8_t[static_cast<std::size_t>(w * h * 4)]();
        return PF_Err_NONE;
    }
    static PF_Err dispose_world(PF_ProgPtr, PF_EffectWorld* world)
    {
        delete[] static_cast<std::uint8_t*>(world->data);
        world->data = nullptr;
        return PF_Err_NONE;
    }
    static PF_Err checkout_input(PF_ProgPtr, PF_ParamIndex, A_long, A_long, A_u_long, PF_ParamDef* param)
    {
        *param = PF_ParamDef{};
        param->u.ld = gradient().layer;
        return PF_Err_NONE;
    }
    static PF_Err checkin(PF_ProgPtr, PF_ParamDef*) { return PF_Err_NONE; }

    struct frame {
        frame() : bytes(width * height * 4)
        {
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<std::uint8_t>(i * 7);
            layer.width = width;
            layer.height = height;
            layer.rowbytes = width * 4;
            layer.data = bytes.data();
        }
        std::vector<std::uint8_t> bytes;
        PF_LayerDef layer{};
    };
    static frame& gradient()
    {
        static frame f;
        return f;
    }
};

// The records Premiere Pro hands over: the input layer, one per component
// parameter at its default, and the state hash.
std::vector<PF_ParamDef> host_params(icomponent_v1& component)
{
    std::vector<PF_ParamDef> params(1);
    params[0].u.ld = frames::gradient().layer;
    for (int i = 0; i < component.get_parameter_count(); ++i) {
        iparameter_v1& parameter = *component.get_parameter(i);
        PF_ParamDef def{};
        std::string popup;
        describe_host_value(parameter, parameter.get_param_value(), def, popup);
        std::strncpy(def.name, parameter.get_name().c_str(), sizeof def.name - 1);
        params.push_back(def);
    }
    PF_ParamDef hash{};
    hash.param_type = PF_Param_SLIDER;
    std::strncpy(hash.name, "ComponentStateHash", sizeof hash.name - 1);
    params.push_back(hash);
    return params;
}

struct command_records {
    explicit command_records(std::vector<PF_ParamDef> values) : params(std::move(values))
    {
        for (auto& p : params)
            pointers.push_back(&p);
    }
    std::vector<PF_ParamDef> params;
    std::vector<PF_ParamDef*> pointers;
};

TEST(AeSessionRenders, ThreadedRendersDuringTheSessionNeitherRaceNorUndoTheEdits)
{
    test::fake_host_memory host;
    const std::shared_ptr<icomponent_v1> component = make_instance();
    registry().assign(id, component);
    const std::int32_t state_size = static_cast<std::int32_t>(component->get_state_size());
    host.sequence(test::fake_host_memory::header(sequence_magic, state_size, id, static_cast<std::size_t>(state_size)));

    PF_UtilCallbacks utils{};
    utils.iterate = &frames::iterate;
    utils.new_world = &frames::new_world;
    utils.dispose_world = &frames::dispose_world;
    host.in_data.utils = &utils;
    host.in_data.inter.checkout_param = &frames::checkout_input;
    host.in_data.inter.checkin_param = &frames::checkin;
    host.in_data.appl_id = PF_APPL_ID_PREMIERE;
    const std::vector<PF_ParamDef> defaults = host_params(*component);
    host.in_data.num_params = static_cast<A_long>(defaults.size());

    // The editor: a change on every turn, on the session's thread, while the
    // renders run.
    constexpr int turns = 60;
    const float last_chroma = static_cast<float>((turns - 1) % 50);
    const float last_hue = static_cast<float>((turns - 1) * 5 % 360);
    std::atomic<bool> session_running{false};
    std::atomic<bool> stop{false};
    float chroma_at_close = -1.0f;
    float hue_at_close = -1.0f;
    const auto chroma = std::dynamic_pointer_cast<cparameter_continuous_v1>(component->get_parameter("Master Chroma"));
    const auto hue = std::dynamic_pointer_cast<cparameter_continuous_v1>(component->get_parameter("Master Hue"));
    ASSERT_TRUE(chroma && hue);
    test::scripted_views views([&](test::scripted_view& view) {
        for (int t = 0; t < turns; ++t)
            view.script.push_back([&, t] {
                session_running = true;
                chroma->set_value(static_cast<float>(t % 50), false);
                hue->set_value(static_cast<float>(t * 5 % 360), false);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        // Renders of the session's own time have run meanwhile; the edits
        // must still be the editor's.
        view.script.push_back([&] {
            chroma_at_close = chroma->get_value();
            hue_at_close = hue->get_value();
            stop = true;
        });
    });

    std::atomic<int> frames_during_session{0};
    std::atomic<bool> failed{false};
    std::vector<std::jthread> renderers;
    for (int t = 0; t < 3; ++t)
        renderers.emplace_back([&] {
            PF_InData in_data = host.in_data;
            command_records records(defaults);
            std::vector<std::uint8_t> out_bytes(width * height * 4);
            PF_LayerDef output = frames::gradient().layer;
            output.data = out_bytes.data();
            while (!stop) {
                if (FrameSetup(&in_data, records.pointers.data()) != PF_Err_NONE ||
                    Render(&in_data, records.pointers.data(), &output) != PF_Err_NONE ||
                    FrameSetdown(&in_data) != PF_Err_NONE)
                    failed = true;
                if (session_running)
                    ++frames_during_session;
            }
        });

    command_records dialog(defaults);
    EXPECT_EQ(DoDialog(&host.in_data, &host.out_data, dialog.pointers.data()), PF_Err_NONE);
    stop = true;
    renderers.clear();

    EXPECT_FALSE(failed);
    EXPECT_GT(frames_during_session, 0);
    ASSERT_EQ(views.made.size(), 1u);
    EXPECT_EQ(views.made.front()->turn, static_cast<std::size_t>(turns + 1));
    // The last edits stayed in the component and went to the host's records
    // (the renderers' own records stay stale: they are no host's).
    EXPECT_EQ(chroma_at_close, last_chroma);
    EXPECT_EQ(hue_at_close, last_hue);
    const int chroma_index = [&] {
        for (int i = 0; i < component->get_parameter_count(); ++i)
            if (component->get_parameter(i) == chroma)
                return i;
        return -1;
    }();
    ASSERT_GE(chroma_index, 0);
    EXPECT_EQ(dialog.params[static_cast<std::size_t>(chroma_index + 1)].u.fs_d.value, last_chroma);
    EXPECT_EQ(dialog.params[static_cast<std::size_t>(chroma_index + 1)].uu.change_flags, PF_ChangeFlag_CHANGED_VALUE);

    // Renders after the session copy the host's values again.
    const auto adapter = std::dynamic_pointer_cast<aex_host_interface>(component->get_host());
    ASSERT_NE(adapter, nullptr);
    EXPECT_FALSE(adapter->in_editor_session());

    while (const auto left = registry().take_first())
        left->terminate();
}

} // namespace
} // namespace hv1
