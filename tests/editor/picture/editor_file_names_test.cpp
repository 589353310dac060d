// The editor opened as a host opens it, headless, with a preset folder
// holding a file whose name is not UTF-8 (file names are bytes): opening the
// preset menu shows it and leaves the whole editor drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "editor/toolbar/chv_plugin_toolbar.h"
#include "editor/velmora_ui_maker.h"
#include "editor_picture/editor_frames.h"
#include "editor_picture/host_session.h"
#include "gui/cgenericoptionmenu.h"
#include "gui/controls/coptionmenu.h"
#include "gui/render.h"
#include "shared/linux/test_support.h"
#include "support/temp_dir.h"
#include "tests/editor/picture/view_tree.h"

namespace hv1 {
namespace {

namespace fs = std::filesystem;
using namespace editor_picture;

// The preset folder is found once per process: HOME points into a private
// folder before any test opens an editor.
class private_home : public ::testing::Environment {
public:
    void SetUp() override { home.emplace("HOME", folder.path()); }
    void TearDown() override { home.reset(); }

    static fs::path preset_folder() { return fs::path(folder.path()) / "Halvorn" / "Plugin Presets" / "Velmora"; }

private:
    static inline test::temp_dir folder;
    std::optional<test::scoped_env> home;
};

[[maybe_unused]] ::testing::Environment* const home_environment =
    ::testing::AddGlobalTestEnvironment(new private_home);

// A drawing as 0xAARRGGBB words, rows top to bottom.
struct picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t{y} * width + x]; }
};

picture copy_of(VSTGUI::CBitmap* bitmap)
{
    picture copy;
    const auto access = VSTGUI::CBitmapPixelAccess::create(bitmap, false);
    if (!access)
        return copy;
    copy.width = access->getBitmapWidth();
    copy.height = access->getBitmapHeight();
    for (std::uint32_t y = 0; y < copy.height; ++y)
        for (std::uint32_t x = 0; x < copy.width; ++x) {
            access->setPosition(x, y);
            VSTGUI::CColor c;
            access->getColor(c);
            copy.pixels.push_back(std::uint32_t{c.alpha} << 24 | std::uint32_t{c.red} << 16 |
                                  std::uint32_t{c.green} << 8 | c.blue);
        }
    return copy;
}

// How often the list of the open menu was drawn, and the editor after it
// closed without a choice.
struct menu_session {
    picture open;
    picture closed;
    std::vector<std::string> entries;
    std::vector<VSTGUI::CRect> entry_rects; // in the frame, while open
};

// Drawings are written to PNG files of those names (none for null).
menu_session open_and_close_the_preset_menu(const char* open_png, const char* closed_png)
{
    menu_session result;
    host_session session;
    const auto write = [](VSTGUI::CBitmap* drawn, const char* name) {
        if (name != nullptr) {
            EXPECT_TRUE(gui::write_png(drawn, (fs::path(HV_PICTURE_TEST_OUTPUT) / name).string()));
        }
    };
    std::string error;
    EXPECT_TRUE(session.apply(chart_look(), error)) << error;
    EXPECT_TRUE(session.open(make_headless_window()));
    session.pass();
    VSTGUI::CFrame* frame = session.frame();
    auto* toolbar = frame != nullptr ? test::find_view<CHVPluginToolbar>(*frame) : nullptr;
    if (toolbar == nullptr) {
        ADD_FAILURE() << "the editor shows no toolbar";
        return result;
    }
    for (std::int32_t i = 0; i < toolbar->preset_menu->getNbEntries(); ++i)
        result.entries.push_back(toolbar->preset_menu->getEntry(i)->getTitle().getString());

    // The arrow at the menu's right end opens the list.
    const VSTGUI::CRect menu = test::rect_in_frame(*toolbar->preset_menu);
    VSTGUI::CPoint arrow(menu.right - 8, menu.getCenter().y);
    frame->platformOnMouseDown(arrow, VSTGUI::CButtonState(VSTGUI::kLButton));
    frame->platformOnMouseUp(arrow, VSTGUI::CButtonState(VSTGUI::kLButton));
    const auto* list = dynamic_cast<VSTGUI::CGenericOptionMenu*>(frame->getModalView());
    if (list == nullptr) {
        ADD_FAILURE() << "the preset list did not open";
        return result;
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(result.entries.size()); ++i)
        result.entry_rects.push_back(list->getEntryRect(i));
    const auto open = render_headless(*frame);
    write(open, open_png);
    result.open = copy_of(open);

    // A click beside the list closes it without a choice.
    VSTGUI::CPoint beside(100, 500);
    frame->platformOnMouseDown(beside, VSTGUI::CButtonState(VSTGUI::kLButton));
    frame->platformOnMouseUp(beside, VSTGUI::CButtonState(VSTGUI::kLButton));
    EXPECT_EQ(frame->getModalView(), nullptr);
    session.pass();
    const auto closed = render_headless(*frame);
    write(closed, closed_png);
    result.closed = copy_of(closed);
    return result;
}

// Pixels of the rectangle that differ from the colour of its top left corner.
int ink_in(const picture& p, const VSTGUI::CRect& r)
{
    int ink = 0;
    const std::uint32_t ground = p.at(static_cast<std::uint32_t>(r.left), static_cast<std::uint32_t>(r.top));
    for (auto y = static_cast<std::uint32_t>(r.top); y < static_cast<std::uint32_t>(r.bottom); ++y)
        for (auto x = static_cast<std::uint32_t>(r.left); x < static_cast<std::uint32_t>(r.right); ++x)
            ink += p.at(x, y) != ground ? 1 : 0;
    return ink;
}

TEST(EditorFileNames, APresetNamedInBadUtf8IsListedAndTheEditorStaysDrawn)
{
    const test::scoped_env no_display{"DISPLAY", std::nullopt};
    register_velmora_ui();
    use_editor_frames_factory();
    const fs::path folder = private_home::preset_folder();
    fs::create_directories(folder);
    std::ofstream(folder / "Warm.json") << "{}";

    const menu_session without = open_and_close_the_preset_menu(nullptr, nullptr);
    const std::string bad_name = "bad\xff\xfe";
    std::ofstream(folder / (bad_name + ".json")) << "{}";
    const menu_session with =
        open_and_close_the_preset_menu("editor_bad_file_name_menu.png", "editor_bad_file_name.png");

    // The menu keeps the file's own name: choosing it opens that file.
    ASSERT_EQ(with.entries, (std::vector<std::string>{"Preset:", "", "Warm", bad_name}));
    ASSERT_EQ(with.entry_rects.size(), 4u);
    EXPECT_GT(ink_in(with.open, with.entry_rects[3]), 20) << "the bad name's entry shows nothing";
    EXPECT_EQ(ink_in(with.open, with.entry_rects[2]), ink_in(without.open, without.entry_rects[2]));

    // After the list closed, the toolbar and the panel (the window's right
    // 494 points) are drawn as they are without that file.
    ASSERT_EQ(with.closed.width, 1024u);
    ASSERT_EQ(without.closed.width, 1024u);
    ASSERT_EQ(with.closed.height, without.closed.height);
    int differing = 0;
    for (std::uint32_t y = 0; y < with.closed.height; ++y)
        for (std::uint32_t x = 1024 - 494; x < 1024; ++x)
            differing += with.closed.at(x, y) != without.closed.at(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace hv1
