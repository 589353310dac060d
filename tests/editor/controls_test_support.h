#pragma once

// Helpers for the control tests: images made on the fly (in memory, or as
// PNG resources of the test bundle), a listener that records what controls
// report, and pixel reads of rendered views.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/cbitmap.h"
#include "gui/controls/ccontrol.h"
#include "gui/controls/icontrollistener.h"
#include "gui/render.h"

namespace hv1::controls_test {

using pixel_fn = std::function<VSTGUI::CColor(std::uint32_t x, std::uint32_t y)>;

inline pixel_fn solid(VSTGUI::CColor colour)
{
    return [colour](std::uint32_t, std::uint32_t) { return colour; };
}

// A bitmap of width × height pixels at scale (so width / scale points wide),
// each pixel coloured by fill.
inline VSTGUI::SharedPointer<VSTGUI::CBitmap> make_bitmap(std::uint32_t width, std::uint32_t height,
                                                          const pixel_fn& fill, double scale = 1.)
{
    auto bitmap = VSTGUI::makeOwned<VSTGUI::CBitmap>(VSTGUI::CPoint(width, height), 1.);
    {
        auto access = VSTGUI::CBitmapPixelAccess::create(bitmap, false);
        if (!access) {
            ADD_FAILURE() << "no pixel access to a new bitmap";
            return bitmap;
        }
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                access->setPosition(x, y);
                access->setColor(fill(x, y));
            }
    }
    bitmap->getPlatformBitmap()->setScaleFactor(scale);
    return bitmap;
}

// The resources folder of the bundle the test binary runs in.
inline std::filesystem::path resources_dir()
{
    return HV_EDITOR_TEST_RESOURCES;
}

// Writes a PNG resource of the test bundle. Test processes run in parallel
// and write the same fixtures: each one writes a file of its own and renames
// it into place, so a reader never sees half a file.
inline void write_resource_png(const std::string& name, std::uint32_t width, std::uint32_t height,
                               const pixel_fn& fill)
{
    const auto bitmap = make_bitmap(width, height, fill);
    const auto target = resources_dir() / name;
    const auto temporary = resources_dir() / (name + "." + std::to_string(::getpid()) + ".tmp");
    ASSERT_TRUE(hv1::gui::write_png(bitmap, temporary.string())) << temporary;
    std::filesystem::rename(temporary, target);
}

// Where the tests leave images for a person to look at.
inline std::filesystem::path output_dir()
{
    return HV_EDITOR_TEST_OUTPUT;
}

// Reads pixels of a bitmap, straight (not premultiplied) alpha. Every read
// goes through one pixel access: making one converts the whole bitmap, so a
// test that reads many pixels keeps a reader.
class pixel_reader {
public:
    explicit pixel_reader(VSTGUI::CBitmap* bitmap) : access_(VSTGUI::CBitmapPixelAccess::create(bitmap, false)) {}

    VSTGUI::CColor operator()(std::uint32_t x, std::uint32_t y) const
    {
        VSTGUI::CColor colour(0, 0, 0, 0);
        if (!access_ || !access_->setPosition(x, y)) {
            ADD_FAILURE() << "no pixel (" << x << ", " << y << ")";
            return colour;
        }
        access_->getColor(colour);
        return colour;
    }

private:
    VSTGUI::SharedPointer<VSTGUI::CBitmapPixelAccess> access_;
};

// The colour of pixel (x, y), straight (not premultiplied) alpha.
inline VSTGUI::CColor pixel_at(VSTGUI::CBitmap* bitmap, std::uint32_t x, std::uint32_t y)
{
    return pixel_reader(bitmap)(x, y);
}

// Colours compared channel by channel within tolerance (anti-aliasing and
// scaling blur edges by a step or two).
inline bool near_colour(VSTGUI::CColor a, VSTGUI::CColor b, int tolerance = 3)
{
    const auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

inline std::string describe(VSTGUI::CColor c)
{
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ", " +
           std::to_string(c.alpha) + ")";
}

#define EXPECT_PIXEL(bitmap, x, y, colour)                                                                 \
    do {                                                                                                   \
        const VSTGUI::CColor found_ = hv1::controls_test::pixel_at((bitmap), (x), (y));                             \
        EXPECT_TRUE(hv1::controls_test::near_colour(found_, (colour)))                                              \
            << "pixel (" << (x) << ", " << (y) << ") is " << hv1::controls_test::describe(found_) << ", expected "   \
            << hv1::controls_test::describe(colour);                                                                \
    } while (false)

// What a control told its listener, in order.
struct control_report {
    enum kind_t { begin_edit, value_changed, end_edit } kind;
    float value = 0.f;
    float angle = 0.f;  // filled by a pad listener
    float radius = 0.f; // filled by a pad listener

    bool operator==(const control_report& other) const = default;
};

class recording_listener : public VSTGUI::IControlListener {
public:
    void valueChanged(VSTGUI::CControl* control) override { record(control_report::value_changed, control); }
    void controlBeginEdit(VSTGUI::CControl* control) override { record(control_report::begin_edit, control); }
    void controlEndEdit(VSTGUI::CControl* control) override { record(control_report::end_edit, control); }

    std::vector<float> changed_values() const
    {
        std::vector<float> values;
        for (const auto& r : reports)
            if (r.kind == control_report::value_changed)
                values.push_back(r.value);
        return values;
    }
    std::vector<control_report::kind_t> kinds() const
    {
        std::vector<control_report::kind_t> found;
        for (const auto& r : reports)
            found.push_back(r.kind);
        return found;
    }

    // Lets a test read more of the control at each report.
    std::function<void(VSTGUI::CControl*, control_report&)> inspect;
    std::vector<control_report> reports;

private:
    void record(control_report::kind_t kind, VSTGUI::CControl* control)
    {
        control_report report{kind, control->getValue()};
        if (inspect)
            inspect(control, report);
        reports.push_back(report);
    }
};

using report_kinds = std::vector<control_report::kind_t>;
inline const report_kinds one_change{control_report::begin_edit, control_report::value_changed,
                                   control_report::end_edit};

} // namespace hv1::controls_test
