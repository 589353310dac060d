#pragma once

// Shared set-up of the preview tests: a component whose host may convert to
// a monitor profile, owning test pictures, and a headless frame holding the
// scroll view and the preview as the editor lays them out.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <functional>
#include <memory>

#include "editor/preview/chv_image_preview.h"
#include "editor/preview/chv_scroll_view.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/platform/headless_frame.h"
#include "gui/render.h"
#include "shared/ccomponent.h"
#include "shared/chost.h"
#include "shared/image.h"

namespace hv1::preview_test {

// Any editor type will do: the preview's type argument changes nothing.
struct editor_stub {};
using preview_view = CHVImagePreview<editor_stub>;

// A host that can offer a monitor profile. Its conversion zeroes the green
// lane of every float pixel, so that a converted picture is recognisable.
class profile_host : public chost_v1 {
public:
    using chost_v1::chost_v1;

    bool has_working_color_profile() const override { return offers_profile; }
    bool convert_to_monitor_color_profile(image& picture) override
    {
        ++conversions;
        converted = &picture;
        if (picture.format != image_format_argb_float)
            return false;
        for (std::uint64_t y = 0; y < picture.height; ++y) {
            std::uint8_t* row = picture.row(y);
            for (std::uint64_t x = 0; x < picture.width; ++x) {
                const float zero = 0.f;
                std::memcpy(row + x * 16 + 8, &zero, sizeof zero);
            }
        }
        return true;
    }

    bool offers_profile = false;
    int conversions = 0;
    const image* converted = nullptr;
};

struct component_with_host {
    std::shared_ptr<ccomponent_v1> component = std::make_shared<ccomponent_v1>();
    std::shared_ptr<profile_host> host = std::make_shared<profile_host>(component);

    component_with_host() { component->initialize(host); }
};

// An owning picture of the given format, every lane zero.
inline std::unique_ptr<image> make_image(image_format format, std::uint64_t width, std::uint64_t height,
                                         bool flipped = false, std::uint64_t padding = 0)
{
    auto picture = std::make_unique<image>();
    picture->width = width;
    picture->height = height;
    picture->format = format;
    picture->flipped = flipped ? 1u : 0u;
    picture->row_bytes = width * bytes_per_pixel(format) + padding;
    // Zeroed with memset rather than value-initialised: a sanitizer build
    // zeroes a large picture byte by byte otherwise.
    const std::uint64_t bytes = picture->row_bytes * height;
    picture->data = new std::uint8_t[bytes];
    std::memset(picture->data, 0, bytes);
    picture->owns_data = true;
    return picture;
}

// Writes four lanes (in memory order) into logical pixel (x, y).
template <typename Lane>
void put_pixel(image& picture, std::uint64_t x, std::uint64_t y, Lane l0, Lane l1, Lane l2, Lane l3)
{
    const Lane lanes[4] = {l0, l1, l2, l3};
    std::memcpy(picture.row(y) + x * sizeof lanes, lanes, sizeof lanes);
}

// A float ARGB picture of one colour.
inline std::unique_ptr<image> make_float_image(std::uint64_t width, std::uint64_t height, float r, float g, float b)
{
    auto picture = make_image(image_format_argb_float, width, height);
    for (std::uint64_t y = 0; y < height; ++y)
        for (std::uint64_t x = 0; x < width; ++x)
            put_pixel<float>(*picture, x, y, 1.f, r, g, b);
    return picture;
}

// The colour of pixel (x, y) of a bitmap, straight alpha.
inline VSTGUI::CColor pixel_at(VSTGUI::CBitmap* bitmap, std::uint32_t x, std::uint32_t y)
{
    VSTGUI::CColor colour{1, 2, 3, 4};
    if (auto access = VSTGUI::CBitmapPixelAccess::create(bitmap, false)) {
        if (access->setPosition(x, y))
            access->getColor(colour);
    }
    return colour;
}

// Writes bitmap as name into the folder named by HV_TEST_PNG_DIR, so that a
// person can look at it; true when no folder is asked for.
inline bool write_png_if_asked(VSTGUI::CBitmap* bitmap, const std::string& name)
{
    const char* folder = std::getenv("HV_TEST_PNG_DIR");
    if (folder == nullptr || *folder == 0)
        return true;
    return gui::write_png(bitmap, std::string(folder) + "/" + name);
}

// The editor's preview area: a headless frame with the scroll view (style
// 0x43, black, 12-unit bars) straight in it and the preview inside that.
class preview_frame {
public:
    explicit preview_frame(const VSTGUI::CRect& area = VSTGUI::CRect(0, 0, 530, 528), bool open = true)
        : frame(new VSTGUI::CFrame(area, nullptr))
    {
        preview = new preview_view(area, owner.component);
        scroll = new CHVScrollView(area, area, 0x43, 16);
        scroll->setBackgroundColor(VSTGUI::kBlackCColor);
        scroll->setScrollbarWidth(12);
        scroll->addView(preview);
        frame->addView(scroll);
        if (open)
            frame->open(nullptr, VSTGUI::PlatformType::kHeadless);
    }
    ~preview_frame()
    {
        if (frame->isOpen())
            frame->close();
        else
            frame->forget();
    }
    preview_frame(const preview_frame&) = delete;
    preview_frame& operator=(const preview_frame&) = delete;

    VSTGUI::HeadlessPlatformFrame* platform() const
    {
        return static_cast<VSTGUI::HeadlessPlatformFrame*>(frame->getPlatformFrame());
    }

    // The whole frame drawn anew.
    VSTGUI::CBitmap* render() const { return platform()->render(true); }

    // Hands a picture to the preview and shows it, as the editor's idle
    // turn does.
    void show(image& picture)
    {
        preview->set_image(picture);
        preview->update_bitmap();
    }

    component_with_host owner;
    VSTGUI::CFrame* frame;
    preview_view* preview = nullptr;
    CHVScrollView* scroll = nullptr;
};

} // namespace hv1::preview_test
