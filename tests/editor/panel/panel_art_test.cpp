// The editor with the images the build draws and ships: the panel's groups,
// placed from those images by the panel's rules, keep clear of each other,
// of the dice button and of the container's edges; and the whole editor is
// rendered to PNG files for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "editor/controls/chv_bitmap.h"
#include "editor/controls/chv_button.h"
#include "gui/render.h"
#include "shared/image.h"
#include "tests/editor/controls_test_support.h"
#include "tests/editor/panel/panel_test_support.h"

namespace hv1 {
namespace {

using namespace VSTGUI;
using panel_test::opened_editor;

std::string describe(const CRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

CRect unite(const CRect& a, const CRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Sharing an edge is not overlapping.
bool overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The sizes init_view sees: the shipped images loaded as it loads them.
panel::image_sizes shipped_sizes()
{
    panel::image_sizes sizes{};
    for (std::size_t i = 0; i < panel::image_count; ++i) {
        const auto bitmap = makeOwned<CHVBitmap>(CResourceDescription(panel::image_names[i]), 2.);
        sizes[i] = {bitmap->getWidth(), bitmap->getHeight()};
    }
    return sizes;
}

// Everything of a group: pad, caption, arcs, callout sliders and captions.
CRect group_bounds(const panel::group_row& group, const panel::image_sizes& sizes)
{
    const panel::group_places places = panel::place_group(group, sizes);
    CRect bounds = unite(places.pad, places.caption);
    for (std::size_t i = 0; i < group.arcs.size(); ++i)
        bounds = unite(bounds, places.arcs[i].rect);
    if (group.smoothness.parameter != nullptr)
        for (const panel::callout_place& callout : places.callouts)
            bounds = unite(unite(bounds, callout.slider), callout.caption);
    return bounds;
}

TEST(PanelArt, GroupsKeepClearOfEachOtherTheDiceAndTheEdges)
{
    const panel::image_sizes sizes = shipped_sizes();
    for (std::size_t i = 0; i < panel::image_count; ++i)
        ASSERT_GT(sizes[i].width * sizes[i].height, 0.) << panel::image_names[i] << " did not load";

    const CRect container(0., 0., panel::container_width, panel::container_height);
    std::vector<CRect> bounds;
    for (const panel::group_row& group : panel::groups) {
        bounds.push_back(group_bounds(group, sizes));
        SCOPED_TRACE(std::string(group.caption) + " " + describe(bounds.back()));
        EXPECT_TRUE(inside(bounds.back(), container));
        EXPECT_FALSE(overlap(bounds.back(), panel::dice_rect));
    }
    for (std::size_t a = 0; a < bounds.size(); ++a)
        for (std::size_t b = a + 1; b < bounds.size(); ++b)
            EXPECT_FALSE(overlap(bounds[a], bounds[b]))
                << panel::groups[a].caption << " " << describe(bounds[a]) << " and " << panel::groups[b].caption
                << " " << describe(bounds[b]);
}

// The same on the panel init_view built: every view in the container lies
// inside it, and only the dice button covers the dice's place.
TEST(PanelArt, BuiltPanelKeepsItsViewsInsideAndOffTheDice)
{
    opened_editor editor;
    ASSERT_TRUE(editor.opened);
    const CViewContainer* container = editor.view->container();
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->getNbViews(), 8u + 8u + 10u + 6u + 6u + 1u); // pads, captions, arcs, sliders, captions, dice
    for (std::uint32_t i = 0; i < container->getNbViews(); ++i) {
        const CView* v = container->getView(i);
        SCOPED_TRACE(describe(v->getViewSize()));
        EXPECT_TRUE(inside(v->getViewSize(), container->getViewSize()));
        if (v != editor.view->get_inspire_button()) {
            EXPECT_FALSE(overlap(v->getViewSize(), panel::dice_rect));
        }
    }
}

// A picture for the preview: hue across, brightness down.
std::vector<std::uint8_t> chart_pixels(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const double h = 6. * x / width;
            const double v = 1. - 0.8 * y / height;
            const auto channel = [&](double offset) {
                double d = std::fmod(h + offset, 6.);
                const double c = d < 1. ? d : d < 3. ? 1. : d < 4. ? 4. - d : 0.;
                return static_cast<std::uint8_t>(255. * v * (0.25 + 0.75 * c));
            };
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = channel(2.);
            p[1] = channel(0.);
            p[2] = channel(4.);
            p[3] = 255;
        }
    }
    return pixels;
}

TEST(PanelArt, WholeEditorRendersForALook)
{
    opened_editor editor;
    ASSERT_TRUE(editor.opened);
    constexpr std::uint32_t width = 960;
    constexpr std::uint32_t height = 540;
    std::vector<std::uint8_t> pixels = chart_pixels(width, height);
    image picture;
    picture.data = pixels.data();
    picture.width = width;
    picture.height = height;
    picture.row_bytes = width * 4;
    picture.format = image_format_rgba8;
    editor.view->set_preview_image(picture);
    editor.view->idle();

    const struct {
        const char* name;
        double scale;
        float scrolled; // the panel's scroll bar
    } shots[] = {
        {"editor_panel.png", 1., 0.f},
        {"editor_panel@2x.png", 2., 0.f},
        {"editor_panel_scrolled.png", 1., 1.f},
        {"editor_panel_scrolled@2x.png", 2., 1.f},
    };
    CScrollbar* bar = editor.view->get_panel_scroll_view()->getVerticalScrollbar();
    ASSERT_NE(bar, nullptr);
    for (const auto& shot : shots) {
        bar->setValue(shot.scrolled);
        bar->valueChanged();
        const double scale = shot.scale;
        CBitmap* rendered = editor.view->platform()->render(true, scale);
        ASSERT_NE(rendered, nullptr);
        const std::string path = (controls_test::output_dir() / shot.name).string();
        ASSERT_TRUE(gui::write_png(rendered, path)) << path;
        std::cout << "editor written to " << path << "\n";
        // The panel's own background between the groups, not the
        // placeholder of an unprepared size.
        const auto at = [scale](double x, double y) {
            return CPoint(x * scale, y * scale);
        };
        const CPoint gap = at(530 + 20, 64 + 20);
        EXPECT_PIXEL(rendered, static_cast<std::uint32_t>(gap.x), static_cast<std::uint32_t>(gap.y),
                     CColor(47, 47, 47, 255));
    }
}

} // namespace
} // namespace hv1
