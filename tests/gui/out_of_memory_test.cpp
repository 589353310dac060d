// Drawing where memory runs out: what cannot be made is not drawn through,
// and nothing drawn in part is taken for a whole picture.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/gui_test_support.h"
#include "gui/linux/cairo_context.h"
#include "gui/linux/cairo_font.h"
#include "support/address_space_limit.h"
#include "support/child_process.h"
#include "support/descriptor_limit.h"

namespace hv1::gui::test {
namespace {

// The draw contexts made while contextsFail is set, and the one made when
// contextCalls reaches failingCall, come out of memory.
bool contextsFail = false;
int contextCalls = 0;
int failingCall = 0;

cairo_t* rationedContext(cairo_surface_t* target)
{
    ++contextCalls;
    cairo_t* cr = cairo_create(target);
    if (contextsFail || contextCalls == failingCall) {
        // cairo's answer to an allocation that failed: a nil object, which
        // puts the context it is handed to out of memory.
        cairo_font_options_t* none = cairo_font_options_copy(nullptr);
        cairo_set_font_options(cr, none);
        cairo_font_options_destroy(none);
    }
    return cr;
}

// Fills its rectangle; its draw runs out of memory while failing is set.
class Patch : public CView {
public:
    using CView::CView;
    void draw(CDrawContext* context) override
    {
        if (failing)
            throw std::bad_alloc();
        context->setFillColor(CColor(200, 40, 40, 255));
        context->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
    bool failing = false;
};

// A frame with a background, a button with its text and a patch.
struct SmallEditor {
    SmallEditor()
    {
        frame->setBackgroundColor(CColor(47, 47, 47, 255));
        frame->addView(new CTextButton(CRect(10, 10, 90, 40), nullptr, 1, "Press"));
        patch = new Patch(CRect(120, 30, 180, 90));
        frame->addView(patch);
    }

    std::vector<CColor> pixels(CBitmap* image) const
    {
        std::vector<CColor> all;
        const PixelReader read(image);
        for (std::uint32_t y = 0; y < 100; ++y)
            for (std::uint32_t x = 0; x < 200; ++x)
                all.push_back(read(x, y));
        return all;
    }

    HeadlessFrame frame;
    Patch* patch = nullptr;
};

class MemoryRunningOut : public ::testing::Test {
protected:
    void SetUp() override { Cairo::detail::setContextMaker(&rationedContext); }
    void TearDown() override
    {
        contextsFail = false;
        failingCall = 0;
        Cairo::detail::setContextMaker(nullptr);
    }
};

TEST_F(MemoryRunningOut, FrameThatCannotDrawDrawsWholeOnceItCan)
{
    SmallEditor reference;
    CBitmap* referenceImage = reference.frame.platform()->render(true);
    ASSERT_NE(referenceImage, nullptr);
    const std::vector<CColor> whole = reference.pixels(referenceImage);

    struct FailureCase {
        const char* what;
        std::function<void(SmallEditor&, bool)> fail;
    };
    const FailureCase cases[] = {
        {"no draw context", [](SmallEditor&, bool on) { contextsFail = on; }},
        {"draw out of memory", [](SmallEditor& e, bool on) { e.patch->failing = on; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallEditor editor;
        c.fail(editor, true);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                EXPECT_EQ(editor.frame.platform()->render(), nullptr);
            } catch (const std::bad_alloc&) {
                // what a draw that ran out reports
            }
        }
        c.fail(editor, false);
        // Asked for the region only, as after any other draw.
        CBitmap* image = editor.frame.platform()->render();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(editor.pixels(image), whole);
    }
}

TEST_F(MemoryRunningOut, OffscreenThatCannotBeMadeIsNone)
{
    contextsFail = true;
    EXPECT_EQ(COffscreenContext::create(CPoint(20, 10)), nullptr);
    SmallEditor editor;
    EXPECT_EQ(render_view(editor.frame.get()), nullptr);
    contextsFail = false;
    EXPECT_NE(render_view(editor.frame.get()), nullptr);
}

// cairo running out in the middle of drawing is not hidden: here the
// context made again after a call cairo refused (a transform that flattens
// everything) comes out of memory.
TEST_F(MemoryRunningOut, OffscreenThatRanOutWhileDrawingEndsInBadAlloc)
{
    const auto offscreen = COffscreenContext::create(CPoint(30, 10));
    ASSERT_NE(offscreen, nullptr);
    const auto drawThreeSquares = [&] {
        offscreen->beginDraw();
        offscreen->setFillColor(kRedCColor);
        {
            CDrawContext::Transform flat(*offscreen, CGraphicsTransform().scale(0., 0.));
            offscreen->drawRect(CRect(0, 0, 10, 10), kDrawFilled);
        }
        offscreen->drawRect(CRect(10, 0, 20, 10), kDrawFilled);
        offscreen->drawRect(CRect(20, 0, 30, 10), kDrawFilled);
        offscreen->endDraw();
    };
    failingCall = contextCalls + 1;
    EXPECT_THROW(drawThreeSquares(), std::bad_alloc);
    EXPECT_EQ(pixel(offscreen->getBitmap(), 15, 5), CColor(0, 0, 0, 0)); // not through the context that failed
    EXPECT_EQ(pixel(offscreen->getBitmap(), 25, 5), kRedCColor);          // the next one draws
    // The next run starts afresh.
    EXPECT_NO_THROW(drawThreeSquares());
    EXPECT_EQ(pixel(offscreen->getBitmap(), 15, 5), kRedCColor);
}

// Rooms of address space (beyond what the process has mapped) in which a
// child process tries the work: from none to more than the work needs.
const unsigned long long rooms[] = {0, 64 << 10, 256 << 10, 1 << 20, 4 << 20, 64 << 20};

TEST_F(MemoryRunningOut, PngIsWholeOrOutOfMemory)
{
    if (!hv1::test::address_space_limit_works)
        GTEST_SKIP() << "the sanitizers' shadow memory leaves no room for an address-space limit";
    // Noise: the PNG is about as large as the pixels, so its bytes outgrow
    // what the small rooms hold.
    std::uint32_t seed = 1;
    const auto png = makePng(1000, 1000, [&](auto, auto) {
        seed = seed * 1664525u + 1013904223u;
        return CColor(seed >> 24, seed >> 16, seed >> 8, 255);
    });
    ASSERT_GT(png.size(), 1000u * 1000u * 3u);
    auto bitmap = getPlatformFactory().createBitmapFromMemory(png.data(), static_cast<std::uint32_t>(png.size()));
    ASSERT_NE(bitmap, nullptr);

    int outOfMemory = 0;
    for (const auto room : rooms) {
        SCOPED_TRACE(room);
        const auto run = hv1::test::run_with_address_space_limit(room, [&] {
            try {
                // Read: a whole bitmap, never none (the editor would go
                // without the image as if it were damaged).
                const auto read =
                    getPlatformFactory().createBitmapFromMemory(png.data(), static_cast<std::uint32_t>(png.size()));
                if (!read)
                    std::_Exit(4);
                EXPECT_EQ(getPlatformFactory().createBitmapMemoryPNGRepresentation(bitmap), png);
            } catch (const std::bad_alloc&) {
                std::_Exit(3);
            }
        });
        ASSERT_TRUE(run.exited) << "signal " << run.signal;
        EXPECT_NE(run.exit_code, 4) << "a picture there was no room for came back as none";
        if (run.exit_code == 3)
            ++outOfMemory;
        else
            EXPECT_EQ(run.exit_code, 0);
    }
    EXPECT_GT(outOfMemory, 0) << "no room was small enough";
    EXPECT_LT(outOfMemory, static_cast<int>(std::size(rooms))) << "no room was large enough";

    // A damaged file with room to spare is none, not out of memory.
    const std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    EXPECT_EQ(getPlatformFactory().createBitmapFromMemory(cut.data(), static_cast<std::uint32_t>(cut.size())), nullptr);
}

TEST_F(MemoryRunningOut, FontsOfPreparedFamiliesNeedNoLookup)
{
    if (!hv1::test::address_space_limit_works)
        GTEST_SKIP() << "the sanitizers' shadow memory leaves no room for an address-space limit";
    Cairo::prepareFontFaces();
    // Less room than a lookup asks for, enough for a font of a face at hand.
    const auto run = hv1::test::run_with_address_space_limit(1 << 20, [] {
        EXPECT_NO_THROW(Cairo::Font("Arial", 13.5, kBoldFace | kItalicFace));
        EXPECT_THROW(Cairo::Font("No Such Family Anywhere", 12, 0), std::bad_alloc);
    });
    ASSERT_TRUE(run.exited) << "signal " << run.signal;
    EXPECT_EQ(run.exit_code, 0);
}

// What a font shows of a face, sent back from the child that made it.
struct FaceOutcome {
    double firstWidth = 0.; // when the font was made
    double width = 0.;      // at the end
    double ascent = 0.;
    double otherWidth = 0.; // of a font of the face at another size, made at the end
    std::vector<std::uint8_t> ink; // both drawn: the coverage of each pixel; none when drawing ran out
    bool reported = false;         // the child sent it

    std::vector<std::uint8_t> bytes() const
    {
        const double head[] = {firstWidth, width, ascent, otherWidth};
        std::vector<std::uint8_t> all(sizeof head + ink.size());
        std::memcpy(all.data(), head, sizeof head);
        std::copy(ink.begin(), ink.end(), all.begin() + sizeof head);
        return all;
    }
    static FaceOutcome from(const std::vector<std::uint8_t>& bytes)
    {
        FaceOutcome outcome;
        double head[4] = {};
        if (bytes.size() < sizeof head)
            return outcome;
        std::memcpy(head, bytes.data(), sizeof head);
        outcome = {head[0], head[1], head[2], head[3], {}, true};
        outcome.ink.assign(bytes.begin() + sizeof head, bytes.end());
        return outcome;
    }
};

// What keeps FreeType from opening a font file.
enum class Shortage {
    none,
    memory,      // 64 KiB left of the address space and of the heap: less than a font file
    descriptors, // none left
};

// The shortage while it lives.
class ShortageOf {
public:
    explicit ShortageOf(Shortage what)
    {
        bool limited = true;
        if (what == Shortage::memory) {
            room.emplace(64 << 10);
            limited = room->limited();
            taken.emplace(64 << 10);
        } else if (what == Shortage::descriptors) {
            descriptors.emplace();
            limited = descriptors->limited();
        }
        if (!limited)
            throw std::runtime_error("cannot set the limit");
    }

private:
    std::optional<hv1::test::address_space_room> room;
    std::optional<hv1::test::heap_taken> taken; // given back first
    std::optional<hv1::test::descriptor_limit> descriptors;
};

// In a child: makes a font of a prepared face during the shortage when one
// is given; then, after it, measures the font, makes another of that face
// and draws both.
FaceOutcome fontOfFaceInChild(const char* family, std::int32_t style, Shortage shortage)
{
    const hv1::test::child_outcome run = hv1::test::run_in_child([&] {
        constexpr const char* text = "Hamburgefonts";
        FaceOutcome outcome;
        // Text measured before, as in an editor open for a while: cairo's own
        // tables are made, and what fails is opening the face's file.
        std::optional<Cairo::Font> font;
        font.emplace("Arial", 12, kNormalFace);
        if (font->getStringWidth(nullptr, text) <= 0.)
            throw std::runtime_error("nothing measured");
        {
            const ShortageOf during(shortage);
            font.emplace(family, 17, style);
            outcome.firstWidth = font->getStringWidth(nullptr, text);
        }
        outcome.width = font->getStringWidth(nullptr, text);
        outcome.ascent = font->getAscent();
        const Cairo::Font other(family, 30, style);
        outcome.otherWidth = other.getStringWidth(nullptr, text);

        const auto offscreen = COffscreenContext::create(CPoint(240, 60));
        if (!offscreen)
            throw std::bad_alloc();
        offscreen->beginDraw();
        offscreen->setFontColor(kBlackCColor);
        font->drawString(offscreen.get(), text, CPoint(2, 18));
        other.drawString(offscreen.get(), text, CPoint(2, 52));
        try {
            offscreen->endDraw();
        } catch (const std::bad_alloc&) {
            return outcome.bytes(); // what was drawn is not whole
        }
        const PixelReader read(offscreen->getBitmap());
        for (std::uint32_t y = 0; y < 60; ++y)
            for (std::uint32_t x = 0; x < 240; ++x)
                outcome.ink.push_back(read(x, y).alpha);
        return outcome.bytes();
    });
    if (!run.ended_normally)
        ADD_FAILURE() << run.ending;
    return FaceOutcome::from(run.sent);
}

// A face FreeType could not open (no memory for its file, no descriptor
// left) is opened again once it can: the font made then, and any font of
// the face made later, measure and draw as in a process where nothing
// failed. The face is one no other test of this program opens (a face open
// already cannot fail to open).
TEST_F(MemoryRunningOut, FaceThatCouldNotBeOpenedOpensOnceItCan)
{
    // Their own work needs the room and the descriptors taken away.
    if (!hv1::test::address_space_limit_works)
        GTEST_SKIP() << "the sanitizers cannot run without room and descriptors to spare";
    constexpr const char* family = "Symbol";
    constexpr std::int32_t style = kBoldFace | kItalicFace;
    Cairo::prepareFontFaces(); // matched, not opened: the children need no lookup

    const FaceOutcome whole = fontOfFaceInChild(family, style, Shortage::none);
    ASSERT_TRUE(whole.reported);
    ASSERT_GT(whole.width, 0.);
    ASSERT_EQ(whole.firstWidth, whole.width);
    ASSERT_NE(std::count_if(whole.ink.begin(), whole.ink.end(), [](auto a) { return a > 0; }), 0);

    for (const Shortage shortage : {Shortage::memory, Shortage::descriptors}) {
        SCOPED_TRACE(shortage == Shortage::memory ? "no memory for the file" : "no descriptor");
        const FaceOutcome failed = fontOfFaceInChild(family, style, shortage);
        ASSERT_TRUE(failed.reported);
        ASSERT_EQ(failed.firstWidth, 0.) << "the face opened: nothing failed";
        EXPECT_EQ(failed.width, whole.width);
        EXPECT_EQ(failed.ascent, whole.ascent);
        EXPECT_EQ(failed.otherWidth, whole.otherWidth);
        EXPECT_TRUE(failed.ink == whole.ink) << "drawn differently from a process where nothing failed";
    }
}

} // namespace
} // namespace hv1::gui::test
