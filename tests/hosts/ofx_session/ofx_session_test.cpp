// "Open GUI" and a render run the editor session of the OpenFX shell: the
// window, the preview worker, the close box, and what reaches the host
// afterwards.

#include "ofx_session_fixture.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "ofx_editor_session.h"
#include "ofx_host_interface.h"
#include "shared/cparameter_typed.h"
#include "shared/iparameter.h"
#include "shared/image.h"
#include "support/float_frame.h"

namespace hv1::test::ofx {
namespace {

using namespace std::chrono_literals;

void set_inside(icomponent_v1& component, const std::string& name, float value)
{
    const auto parameter = std::dynamic_pointer_cast<cparameter_continuous_v1>(component.get_parameter(name));
    ASSERT_NE(parameter, nullptr) << name;
    parameter->set_value(value, false);
}

float value_inside(icomponent_v1& component, const std::string& name)
{
    const auto parameter = std::dynamic_pointer_cast<cparameter_continuous_v1>(component.get_parameter(name));
    return parameter ? parameter->get_value() : -1.0f;
}

void fill_ramp(frame& picture)
{
    for (int y = picture.bounds().y1; y < picture.bounds().y2; ++y)
        for (int x = picture.bounds().x1; x < picture.bounds().x2; ++x) {
            const double u = static_cast<double>(x - picture.bounds().x1) / picture.width();
            const double v = static_cast<double>(y - picture.bounds().y1) / picture.height();
            const double scale = picture.depth() == bit_depth::u8 ? 255 : picture.depth() == bit_depth::u16 ? 65535 : 1;
            picture.set(x, y, {u * scale, v * scale, (1 - u) * scale, scale});
        }
}

TEST_F(OfxSessionTest, OpenGuiShowsTheEditorWithPreviewsAndTheCloseBoxEndsIt)
{
    frame source(bit_depth::u16, {0, 0, 40, 30});
    frame output(bit_depth::u16, {0, 0, 40, 30});
    fill_ramp(source);
    EXPECT_EQ(run_session(*instance, source, output, 0, {}), kOfxStatOK);
    EXPECT_TRUE(window_seen);

    const auto lines = syslog_capture::lines();
    const char* in_order[] = {"Open GUI requested!", "GUI window: before open.", "GUI window: open.",
                              "GUI window: begin modal.", "even render.", "Notify event_render_setup"};
    auto at = lines.begin();
    for (const char* line : in_order) {
        at = std::find(at, lines.end(), line);
        EXPECT_NE(at, lines.end()) << line;
    }
    EXPECT_EQ(syslog_capture::starting_with("Obtained size: ").size(), 1u);
    EXPECT_EQ(instance->outstanding_images(), 0u);
    // The frame was rendered after the session.
    EXPECT_NE(output.get(10, 10), (std::array<double, 4>{0, 0, 0, 0}));
}

TEST_F(OfxSessionTest, EditsReachTheHostAsKeysWhereAnimatedAndTheStateRestoresTheLook)
{
    instance->set_key("Sky Strength", 0, 0);
    instance->set_key("Sky Strength", 10, 100);
    instance->set_value("Master Hue", 30);
    // An edit on the session's thread, as a control would make it.
    at_next_turn(50ms, [this] {
        set_inside(*component, "Sky Strength", 42);
        set_inside(*component, "Master Hue", 77);
    });
    frame source(bit_depth::u8, {0, 0, 64, 48});
    frame output(bit_depth::u8, {0, 0, 64, 48});
    fill_ramp(source);
    // The first preview, then the one of the edit.
    EXPECT_EQ(run_session(*instance, source, output, 7.0, {}, 2), kOfxStatOK);
    EXPECT_TRUE(window_seen);

    EXPECT_EQ(instance->key_count("Sky Strength"), 3u);
    EXPECT_EQ(instance->value("Sky Strength", 7.0), 42.0);
    EXPECT_EQ(instance->value("Sky Strength", 10.0), 100.0);
    EXPECT_EQ(instance->key_count("Master Hue"), 0u);
    EXPECT_EQ(instance->value("Master Hue"), 77.0);
    EXPECT_TRUE(syslog_capture::contains("Setting keypoint, because parameter has keypoints activated!"));

    // A fresh instance from the stored state alone (the host has none of the
    // effect's parameters to overwrite it with) renders the same picture.
    const std::string stored = instance->stored_state();
    ASSERT_FALSE(stored.empty());
    instance_options options{stored, {}};
    for (int i = 0; i < component->get_parameter_count(); ++i)
        options.missing_params.push_back(component->get_parameter(i)->get_name());
    auto fresh = host.create_instance(options);
    ASSERT_EQ(fresh->create_status(), kOfxStatOK);
    const auto restored = component_of(*fresh);
    EXPECT_EQ(value_inside(*restored, "Sky Strength"), 42.0f);
    EXPECT_EQ(value_inside(*restored, "Master Hue"), 77.0f);
    frame again(bit_depth::u8, {0, 0, 64, 48});
    ASSERT_EQ(fresh->render(source, again, 7.0), kOfxStatOK);
    EXPECT_TRUE(std::equal(output.storage().begin(), output.storage().end(), again.storage().begin()));
}

TEST_F(OfxSessionTest, StartedTwiceAndDestroyedRightAfter)
{
    frame source(bit_depth::u16, {0, 0, 40, 30});
    frame output(bit_depth::u16, {0, 0, 40, 30});
    fill_ramp(source);
    EXPECT_EQ(run_session(*instance, source, output, 0, {}), kOfxStatOK);
    syslog_capture::clear();
    EXPECT_EQ(run_session(*instance, source, output, 1, {}), kOfxStatOK);
    EXPECT_TRUE(window_seen);
    EXPECT_EQ(instance->destroy(), kOfxStatOK);
    component.reset();
}

// Frames of no, one and a column of pixels, each depth, rows packed, padded
// or bottom-up: the session opens, shows what there is and closes.
TEST_F(OfxSessionTest, OddSourcesOfEveryDepthAndLayout)
{
    const OfxRectI sizes[] = {{0, 0, 1, 1}, {0, 0, 1, 10000}, {5, 5, 5, 5}};
    const bit_depth depths[] = {bit_depth::u8, bit_depth::u16, bit_depth::f32};
    const row_layout layouts[] = {{}, {12, false, 0x5a}, {0, true, 0}, {8, true, 0x33}};
    for (const OfxRectI& bounds : sizes)
        for (const bit_depth depth : depths)
            for (const row_layout& layout : layouts) {
                SCOPED_TRACE(testing::Message() << bounds.x2 - bounds.x1 << " x " << bounds.y2 - bounds.y1 << " depth "
                                                << static_cast<int>(depth) << " pad " << layout.padding << " bottom-up "
                                                << layout.bottom_up);
                syslog_capture::clear();
                frame source(depth, bounds, layout);
                frame output(depth, bounds, layout);
                fill_ramp(source);
                const bool empty = bounds.x2 == bounds.x1;
                const OfxStatus status = run_session(*instance, source, output, 0, {});
                EXPECT_TRUE(window_seen);
                // An empty render window fails the render after the session.
                EXPECT_EQ(status, empty ? kOfxStatFailed : kOfxStatOK);
                EXPECT_TRUE(output.padding_untouched());
            }
}

TEST_F(OfxSessionTest, AWindowDestroyedByAnotherClientEndsTheSession)
{
    frame source(bit_depth::f32, {0, 0, 64, 64});
    frame output(bit_depth::f32, {0, 0, 64, 64});
    EXPECT_EQ(run_session(*instance, source, output, 0,
                          [](Display* display, Window window) {
                              XDestroyWindow(display, window);
                              XSync(display, False);
                              return false;
                          }),
              kOfxStatOK);
    EXPECT_TRUE(window_seen);
}

// xkill on the editor's window (or a server that goes away) breaks the
// plug-in's X connection: the editor closes as its close box would close it,
// the render goes on with the write-back, the state and the frame, and the
// host's process lives on to open the next editor on a new connection.
TEST_F(OfxSessionTest, AConnectionKilledByAnotherClientClosesTheEditorAndKeepsItsEdits)
{
    instance->set_value("Master Hue", 30);
    at_next_turn(50ms, [this] { set_inside(*component, "Sky Strength", 42); });
    frame source(bit_depth::u8, {0, 0, 64, 48});
    frame output(bit_depth::u8, {0, 0, 64, 48});
    fill_ramp(source);
    // The first preview, then the one of the edit; then the kill.
    EXPECT_EQ(run_session(*instance, source, output, 0,
                          [](Display* display, Window window) {
                              XKillClient(display, window);
                              XSync(display, False);
                              return false;
                          },
                          2),
              kOfxStatOK);
    EXPECT_TRUE(window_seen);
    EXPECT_EQ(syslog_capture::count("The connection to the X server was lost: the plug-in's windows on it are closed."),
              1u);
    EXPECT_EQ(instance->value("Sky Strength"), 42.0);
    EXPECT_EQ(instance->value("Master Hue"), 30.0);
    EXPECT_FALSE(instance->stored_state().empty());
    EXPECT_NE(output.get(10, 10), (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(instance->outstanding_images(), 0u);

    syslog_capture::clear();
    EXPECT_EQ(run_session(*instance, source, output, 1, {}), kOfxStatOK);
    EXPECT_TRUE(window_seen);
    EXPECT_TRUE(syslog_capture::contains("GUI window: begin modal."));
    EXPECT_FALSE(syslog_capture::contains("The connection to the X server was lost: the plug-in's windows on it are closed."));
}

// The host refuses parameter writes during renders: the editor's changes and
// the state wait, still in effect, and reach the host at its next change.
TEST_F(OfxSessionTest, ChangesTheHostRefusesDuringRenderGoAtItsNextChange)
{
    instance->set_key("Sky Strength", 0, 0);
    instance->set_key("Sky Strength", 10, 100);
    instance->refuse_writes_during_render(true);
    at_next_turn(50ms, [this] { set_inside(*component, "Sky Strength", 42); });
    frame source(bit_depth::u8, {0, 0, 32, 32});
    frame output(bit_depth::u8, {0, 0, 32, 32});
    EXPECT_EQ(run_session(*instance, source, output, 7.0, {}, 2), kOfxStatOK);
    EXPECT_TRUE(syslog_capture::contains("The host refused the editor's changes; they are written at its next change."));
    EXPECT_EQ(instance->stored_state(), "");
    EXPECT_EQ(instance->key_count("Sky Strength"), 2u);

    // Another render: the host's old value does not undo the edit.
    frame later(bit_depth::u8, {0, 0, 32, 32});
    ASSERT_EQ(instance->render(source, later, 3.0), kOfxStatOK);
    EXPECT_EQ(value_inside(*component, "Sky Strength"), 42.0f);
    EXPECT_EQ(instance->stored_state(), "");

    // Any change of the host's lets them through, keyed at the session's frame.
    ASSERT_EQ(instance->changed("Master Hue"), kOfxStatOK);
    EXPECT_EQ(instance->key_count("Sky Strength"), 3u);
    EXPECT_EQ(instance->value("Sky Strength", 7.0), 42.0);
    EXPECT_FALSE(instance->stored_state().empty());
    const auto writes = instance->param("Sky Strength").writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_TRUE(writes[0].at_time);
    EXPECT_EQ(writes[0].time, 7.0);
}

// ---- the session called directly ----

TEST_F(OfxSessionTest, AWorkerThatCannotStartClosesTheWindowAndReturns)
{
    const test::float_frame source(16, 16, 0.5f);
    run_editor_session(component, component->get_host(), source.picture, [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    EXPECT_TRUE(syslog_capture::contains("Preview worker cannot start."));
    EXPECT_FALSE(syslog_capture::contains("GUI window: open."));
    EXPECT_EQ(wait_for_window(user.get(), title(), 300ms), 0u);
}

// A host that says it has a window but hands out none.
class vanished_parent_host : public ofx_host_interface {
public:
    using ofx_host_interface::ofx_host_interface;
    bool get_host_window(void** window) override
    {
        *window = nullptr;
        return true;
    }
};

TEST_F(OfxSessionTest, AParentWindowThatIsGoneEndsTheSessionAtOnce)
{
    const test::float_frame source(16, 16, 0.5f);
    const auto host_adapter = std::make_shared<vanished_parent_host>(component);
    run_editor_session(component, host_adapter, source.picture);
    EXPECT_TRUE(syslog_capture::contains("No parent window handle."));
    EXPECT_FALSE(syslog_capture::contains("Obtained size: "));
}

} // namespace
} // namespace hv1::test::ofx
