#pragma once

// Helpers of the gui tests: a fake clock for timers, a listener that records
// what controls report, headless frames, mouse events and pixel reads.

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gui/platform/headless_frame.h"
#include "gui/platform/iplatformfactory.h"
#include "gui/platform/irunloop.h"
#include "gui/render.h"
#include "gui/vstgui.h"
#include "shared/run_loop.h"

namespace VSTGUI {

// Readable values in failure messages.
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CColor& c, std::ostream* os)
{
    *os << "rgba(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha) << ")";
}

} // namespace VSTGUI

namespace hv1::gui::test {

using namespace VSTGUI;

// Timers of the test run on a loop whose clock only moves when told to.
class FakeClock {
public:
    FakeClock() : loop([this] { return now; }) { setRunLoop(&loop); }
    ~FakeClock() { setRunLoop(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves the clock in steps of one millisecond, running due timers.
    void advance(std::chrono::milliseconds duration)
    {
        for (auto step = std::chrono::milliseconds(0); step < duration; ++step) {
            now += std::chrono::milliseconds(1);
            loop.run_once();
        }
    }

    hv1::run_loop::clock::time_point now{};
    hv1::run_loop loop;
};

// Records what a control reports: values, and gesture begins and ends.
class Recorder : public IControlListener {
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }
    std::vector<float> values;
    int begins = 0;
    int ends = 0;
};

// A frame opened headless; owns one reference and closes it at the end.
class HeadlessFrame {
public:
    explicit HeadlessFrame(const CRect& size = CRect(0, 0, 200, 100)) : frame(new CFrame(size, nullptr))
    {
        frame->open(nullptr, PlatformType::kHeadless);
    }
    ~HeadlessFrame()
    {
        if (frame)
            frame->close();
    }
    HeadlessFrame(const HeadlessFrame&) = delete;
    HeadlessFrame& operator=(const HeadlessFrame&) = delete;

    CFrame* operator->() const { return frame; }
    CFrame* get() const { return frame; }
    HeadlessPlatformFrame* platform() const { return static_cast<HeadlessPlatformFrame*>(frame->getPlatformFrame()); }
    // Hands the reference over (for tests that close the frame themselves).
    CFrame* release() { return std::exchange(frame, nullptr); }

    CMouseEventResult down(CPoint where, std::int32_t buttons = kLButton)
    {
        return frame->platformOnMouseDown(where, CButtonState(buttons));
    }
    CMouseEventResult moved(CPoint where, std::int32_t buttons = kLButton)
    {
        return frame->platformOnMouseMoved(where, CButtonState(buttons));
    }
    CMouseEventResult up(CPoint where, std::int32_t buttons = kLButton)
    {
        return frame->platformOnMouseUp(where, CButtonState(buttons));
    }
    void click(CPoint where, std::int32_t buttons = kLButton)
    {
        down(where, buttons);
        up(where, buttons);
    }
    bool key(unsigned char virt, std::int32_t character = 0, unsigned char modifier = 0)
    {
        VstKeyCode code;
        code.virt = virt;
        code.character = character;
        code.modifier = modifier;
        return frame->platformOnKeyDown(code);
    }

private:
    CFrame* frame;
};

// Reads pixels of a bitmap, straight alpha; transparent outside it. Every
// read goes through one pixel access: making one converts the whole bitmap,
// so a test that reads many pixels keeps a reader.
class PixelReader {
public:
    explicit PixelReader(CBitmap* bitmap) : access(CBitmapPixelAccess::create(bitmap, false)) {}

    CColor operator()(std::uint32_t x, std::uint32_t y) const
    {
        CColor color(0, 0, 0, 0);
        if (access && access->setPosition(x, y))
            access->getColor(color);
        return color;
    }

private:
    SharedPointer<CBitmapPixelAccess> access;
};

// The colour of pixel (x, y), straight alpha.
inline CColor pixel(CBitmap* bitmap, std::uint32_t x, std::uint32_t y)
{
    return PixelReader(bitmap)(x, y);
}

inline bool near(const CColor& a, const CColor& b, int tolerance = 2)
{
    const auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

// Writes bytes as a resource of the test bundle.
void writeResource(const std::string& name, const std::vector<std::uint8_t>& bytes);

// A PNG image of width × height pixels filled by fill(x, y).
template <typename Fill>
std::vector<std::uint8_t> makePng(std::uint32_t width, std::uint32_t height, Fill fill)
{
    auto bitmap = makeOwned<CBitmap>(static_cast<CCoord>(width), static_cast<CCoord>(height));
    {
        auto access = CBitmapPixelAccess::create(bitmap, false);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                access->setPosition(x, y);
                access->setColor(fill(x, y));
            }
    }
    return getPlatformFactory().createBitmapMemoryPNGRepresentation(bitmap->getPlatformBitmap());
}

} // namespace hv1::gui::test
