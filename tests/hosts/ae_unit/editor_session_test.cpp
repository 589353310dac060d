// The editor session's loop with a scripted editor: it opens the view, makes
// the previews once, renders only after a change, hands every render to the
// view and closes the view when its window is gone.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/ae/editor_session.h"
#include "hosts/ae/preview_image.h"
#include "scripted_view.h"
#include "shared/fixtures.h"
#include "shared/log.h"
#include "shared/preview_receiver.h"

namespace hv1 {
namespace {

// Scales the colour lanes by the gain, taken at each rebuild (event 5) the
// way the effect takes its lattice: a render shows the look of the last
// rebuild.
class gain_component : public test::test_component {
public:
    std::shared_ptr<iview_v1> create_view() override
    {
        auto view = make_registered_view(weak_from_this());
        keep_view(view);
        return view;
    }
    // The effect's own hand-over: the rendered preview to the open view.
    void notify(event e) override
    {
        if (e.type == event_render_setup && failing_rebuilds > 0) {
            --failing_rebuilds;
            throw std::bad_alloc();
        }
        if (e.type == event_render_setup)
            factor_ = gain();
        if (e.type == event_render)
            if (const auto picture = e.result_image.lock())
                if (const auto view = get_view(); view && view->is_open())
                    if (preview_receiver* receiver = find_preview_receiver(*view))
                        receiver->set_preview_image(*picture);
        test_component::notify(std::move(e));
    }
    void transform_pixel(std::int64_t, std::int64_t, const argb_float* in, argb_float* out) override
    {
        *out = argb_float{in->a, in->r * factor_, in->g * factor_, in->b * factor_};
    }

    int failing_rebuilds = 0; // the next ones run out of memory

private:
    float factor_ = 1.0f;
};

// An 8-bit frame whose pixel (x, y) holds red 20 x + 10, green 50 y + 5.
struct frame8 {
    frame8(int width, int height) : bytes(static_cast<std::size_t>(width * height * 4))
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const PF_Pixel8 p{255, static_cast<A_u_char>(20 * x + 10), static_cast<A_u_char>(50 * y + 5), 0};
                std::memcpy(&bytes[static_cast<std::size_t>((y * width + x) * 4)], &p, 4);
            }
        layer.width = width;
        layer.height = height;
        layer.rowbytes = width * 4;
        layer.data = bytes.empty() ? nullptr : bytes.data();
    }
    std::vector<std::uint8_t> bytes;
    PF_LayerDef layer{};
};

argb_float pixel_of(const image& picture, std::uint64_t x, std::uint64_t y)
{
    argb_float p;
    std::memcpy(&p, picture.row(y) + x * 16, sizeof p);
    return p;
}

class AeEditorSession : public ::testing::Test {
protected:
    AeEditorSession()
        : component(std::make_shared<gain_component>()), host(std::make_shared<test::recording_host>(component))
    {
        component->initialize(host);
        set_log_sink([this](std::string_view line) { logged.emplace_back(line); });
    }
    ~AeEditorSession() override { set_log_sink({}); }

    void run(const frame8& input, const frame8& output)
    {
        image in;
        image out;
        describe_layer(in, input.layer);
        describe_layer(out, output.layer);
        run_editor_session(*component, *host, in, out, nullptr);
    }

    std::shared_ptr<gain_component> component;
    std::shared_ptr<test::recording_host> host;
    std::vector<std::string> logged;
};

// A pass that runs out of memory shows the notice in place of a preview and
// takes the change up: the passes after it try nothing until the next
// change, which renders and shows the picture.
TEST_F(AeEditorSession, APreviewThatRunsOutOfMemoryIsNoticedAndMadeAtTheNextChange)
{
    component->failing_rebuilds = 1;
    std::size_t shown_after_failure = 99;
    int notices_after_failure = 0;
    std::size_t setups_while_idle = 0;
    test::scripted_views views([&](test::scripted_view& view) {
        view.script = {
            [&] {
                shown_after_failure = view.shown.size();
                notices_after_failure = view.notices;
            },
            [] {},
            [&] { setups_while_idle = host->of_type(event_render_setup).size(); },
            [&] { component->set_gain(0.5f); },
            [] {},
        };
    });
    run(frame8(4, 2), frame8(4, 2));

    ASSERT_EQ(views.made.size(), 1u);
    const test::scripted_view& view = *views.made.front();
    EXPECT_EQ(shown_after_failure, 0u);
    EXPECT_EQ(notices_after_failure, 1);
    // The rebuild that ran out and the one that took the change up; none
    // while nothing changed.
    EXPECT_EQ(setups_while_idle, 2u);
    EXPECT_EQ(view.notices, 1);
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_FLOAT_EQ(pixel_of(view.shown.front(), 1, 0).r, 30.0f / 255.0f * 0.5f);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Preview cannot be made: out of memory."), logged.end());
}

TEST_F(AeEditorSession, RendersFirstThenOnlyAfterAChangeAndShowsEachRender)
{
    component->set_gain(0.5f);
    std::size_t shown_after_first_pass = 0;
    std::size_t renders_while_idle = 0;
    bool rebuild_saw_source = false;
    bool hand_over_had_both = false;
    test::scripted_views views([&](test::scripted_view& view) {
        view.script = {
            [&] {
                shown_after_first_pass = view.shown.size();
                // The rebuild sees the source preview, the hand-over both.
                const event setup = host->of_type(event_render_setup).front();
                const event render = host->of_type(event_render).front();
                rebuild_saw_source = setup.source_image.lock() && !setup.result_image.lock();
                hand_over_had_both = render.source_image.lock() && render.result_image.lock();
            },
            [] {}, // nothing changes: the next passes render nothing
            [&] { renders_while_idle = host->of_type(event_render_setup).size(); },
            [&] { component->set_gain(0.25f); },
            [] {},
        };
    });
    run(frame8(4, 2), frame8(4, 2));

    ASSERT_EQ(views.made.size(), 1u);
    const test::scripted_view& view = *views.made.front();
    EXPECT_EQ(shown_after_first_pass, 1u);
    EXPECT_EQ(renders_while_idle, 1u);
    EXPECT_EQ(host->of_type(event_render_setup).size(), 2u);
    EXPECT_EQ(host->of_type(event_render).size(), 2u);
    EXPECT_EQ(host->of_type(event_render_setdown).size(), 2u);
    EXPECT_EQ(view.closes, 1);

    EXPECT_TRUE(rebuild_saw_source);
    EXPECT_TRUE(hand_over_had_both);
    // The previews live only as long as the session.
    EXPECT_EQ(host->of_type(event_render).front().result_image.lock(), nullptr);

    ASSERT_EQ(view.shown.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const float gain = k == 0 ? 0.5f : 0.25f;
        const image& shown = view.shown[k];
        ASSERT_EQ(shown.width, 4u);
        ASSERT_EQ(shown.height, 2u);
        for (std::uint64_t y = 0; y < 2; ++y)
            for (std::uint64_t x = 0; x < 4; ++x) {
                const argb_float p = pixel_of(shown, x, y);
                EXPECT_EQ(p.a, 1.0f);
                EXPECT_FLOAT_EQ(p.r, static_cast<float>(20 * x + 10) / 255.0f * gain);
                EXPECT_FLOAT_EQ(p.g, static_cast<float>(50 * y + 5) / 255.0f * gain);
            }
    }
}

TEST_F(AeEditorSession, ViewThatCannotOpenEndsTheSessionAtOnce)
{
    test::scripted_views views([](test::scripted_view& view) {
        view.opens_ok = false;
        view.script = {[] {}};
    });
    run(frame8(4, 2), frame8(4, 2));
    ASSERT_EQ(views.made.size(), 1u);
    EXPECT_EQ(views.made.front()->turn, 0u);
    EXPECT_EQ(views.made.front()->closes, 1);
    EXPECT_TRUE(host->of_type(event_render_setup).empty());
}

TEST_F(AeEditorSession, WithoutAnEditorItOnlyLogs)
{
    run(frame8(4, 2), frame8(4, 2));
    EXPECT_EQ(logged, std::vector<std::string>{"No editor available."});
    EXPECT_TRUE(host->of_type(event_render_setup).empty());
}

TEST_F(AeEditorSession, FramesTheHostCouldNotGive)
{
    struct frames_case {
        const char* what;
        int input_width, input_height, output_width, output_height;
        std::uint64_t shown_width, shown_height; // 0: nothing shown
    };
    for (const frames_case& c : {
             frames_case{"no frame at all", 0, 0, 0, 0, 0, 0},
             frames_case{"no output frame", 4, 2, 0, 0, 4, 2},
             frames_case{"an output frame of another size", 4, 2, 7, 7, 4, 2},
             frames_case{"a one-pixel frame", 1, 1, 1, 1, 1, 1},
         }) {
        test::scripted_views views([](test::scripted_view& view) { view.script = {[] {}}; });
        run(frame8(c.input_width, c.input_height), frame8(c.output_width, c.output_height));
        ASSERT_EQ(views.made.size(), 1u) << c.what;
        const test::scripted_view& view = *views.made.front();
        EXPECT_EQ(view.closes, 1) << c.what;
        // The look is rebuilt all the same; an empty preview is not handed over.
        EXPECT_FALSE(host->of_type(event_render_setup).empty()) << c.what;
        if (c.shown_width == 0) {
            EXPECT_TRUE(view.shown.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(view.shown.size(), 1u) << c.what;
        EXPECT_EQ(view.shown.front().width, c.shown_width) << c.what;
        EXPECT_EQ(view.shown.front().height, c.shown_height) << c.what;
    }
}

} // namespace
} // namespace hv1
