// The toolbar on the effect component, with the bundle's images: where its
// views go, what every control does, the tick, and presses made from inside
// the tick's modal dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/controls/chv_bitmap.h"
#include "editor/presets/preset_fixtures.h"
#include "engine/velmora.h"
#include "gui/cgenericoptionmenu.h"
#include "gui/render.h"
#include "shared/cparameter_typed.h"
#include "shared/ihost.h"
#include "support/temp_dir.h"
#include "tests/editor/controls_test_support.h"
#include "toolbar_test_support.h"

namespace hv1::toolbar_test {
namespace {

namespace fs = std::filesystem;
using test::preset_folder;

// The effect, with the stand-in view and a record of what the toolbar asked
// of it that leaves no trace in its parameters.
class toolbar_effect : public velmora {
public:
    // Hands out a listening_view and passes it to keep_view before returning it.
    std::shared_ptr<iview_v1> create_view() override
    {
        auto view = std::make_shared<listening_view>();
        keep_view(view);
        return view;
    }
    // Counts the press instead of calling velmora's open_manual, so tests can check the help
    // button without opening anything.
    void open_manual() override
    {
        fail_if("open_manual");
        ++manuals;
    }
    // Each override below calls fail_if before it forwards to velmora. A failure chosen for that
    // operation therefore throws before the effect changes any state.
    void undo() override
    {
        fail_if("undo");
        ++undos;
        velmora::undo();
    }
    void redo() override
    {
        fail_if("redo");
        ++redos;
        velmora::redo();
    }
    bool reset_to_default() override
    {
        fail_if("reset_to_default");
        return velmora::reset_to_default();
    }
    bool cancel_effect() override
    {
        fail_if("cancel_effect");
        return velmora::cancel_effect();
    }
    void set_bypass(bool on) override
    {
        fail_if("set_bypass");
        velmora::set_bypass(on);
    }
    bool set_state(const std::vector<std::uint8_t>& state, bool from_host) override
    {
        fail_if("set_state");
        return velmora::set_state(state, from_host);
    }
    bool get_lut(lut_argb_variable* lut) override
    {
        fail_if("get_lut");
        return velmora::get_lut(lut);
    }

    // Press counters that the tests read directly; none of them is reflected in a parameter.
    int manuals = 0;
    int undos = 0;
    int redos = 0;
    // The operation named here runs out of memory, once.
    std::string failing;

private:
    // Throws std::bad_alloc only when the operation name matches failing. It clears failing first,
    // so the next call of the same operation runs normally; an empty failing never matches a real
    // operation name.
    void fail_if(const char* operation)
    {
        if (failing != operation)
            return;
        failing.clear();
        throw std::bad_alloc();
    }
};

// Each test gets the effect initialised with the recording host and one toolbar, built after the
// preset fixture's own setup.
class ToolbarTest : public test::preset_test {
protected:
    void SetUp() override
    {
        preset_test::SetUp();
        effect->initialize(host);
        build();
    }
    // The harness, and with it the toolbar, is destroyed before the preset fixture tears down.
    void TearDown() override
    {
        harness.reset();
        preset_test::TearDown();
    }

    // A new toolbar; the preset menu is read from the folder as it is now.
    void build()
    {
        // Destroys the old toolbar before making the new one, so bar never points at a toolbar
        // that another harness still owns.
        harness.reset();
        harness = std::make_unique<toolbar_harness>(effect);
        bar = harness->toolbar;
        // The panel shows them.
        bar->undo_button->setVisible(true);
        bar->redo_button->setVisible(true);
    }

    // Reads the float inside the parameter's value record; this works only for parameters whose
    // value is held in value.f.
    float value(const char* name) { return effect->get_parameter(std::string(name))->get_param_value().value.f; }
    // Copies the whole record, changes its float and writes it back, so the record's other fields
    // keep their values.
    void set(const char* name, float v)
    {
        auto record = effect->get_parameter(std::string(name))->get_param_value();
        record.value.f = v;
        effect->get_parameter(std::string(name))->set_param_value(record, false);
    }
    std::string current_entry() const { return bar->preset_menu->getCurrent()->getTitle().getString(); }
    // An inactive delete button stays visible, so its state is read from whether it takes mouse
    // clicks.
    bool delete_active() const { return bar->delete_button->getMouseEnabled(); }

    // Picks the entry from the opened drop-down, as a user does.
    void choose(const std::string& title)
    {
        // Clicks 8 units in from the menu's right edge, which falls inside the arrow area (183 to
        // 200 in the half). The y of 48 is the middle of the row, which spans 32 to 64.
        harness->click(CPoint(in_frame(bar->preset_menu).right - 8, 48));
        auto* list = dynamic_cast<CGenericOptionMenu*>(harness->frame->getModalView());
        ASSERT_NE(list, nullptr) << "the list did not open";
        // Clicks the entry whose title matches. If no title matches, nothing is clicked, the list
        // stays modal, and the assertion below fails.
        for (std::int32_t i = 0; i < bar->preset_menu->getNbEntries(); ++i)
            if (bar->preset_menu->getEntry(i)->getTitle().getString() == title)
                harness->click(list->getEntryRect(i).getCenter());
        ASSERT_EQ(harness->frame->getModalView(), nullptr);
    }

    void type_name(const std::string& name) { bar->preset_name_field->setText(UTF8String(name)); }

    // The effect is declared before the host because the host is constructed from it; member order
    // decides which one is initialised first.
    std::shared_ptr<toolbar_effect> effect = std::make_shared<toolbar_effect>();
    std::shared_ptr<test::recording_host> host = std::make_shared<test::recording_host>(effect);
    std::unique_ptr<toolbar_harness> harness;
    // Owned by the harness; build replaces it whenever it replaces the harness.
    CHVPluginToolbar* bar = nullptr;
};

// ---- layout ---------------------------------------------------------------------

TEST_F(ToolbarTest, A494UnitToolbarPlacesItsViews)
{
    // One expected rectangle per view. Header views and row views each use their own half's
    // coordinates, so help and bypass share the same rectangle.
    struct placed {
        const char* what;
        const CView* view;
        CRect rect; // in its half's coordinates
    };
    const placed cases[] = {
        {"logo", bar->logo, CRect(20, 8, 116, 24)},
        {"help", bar->help_button, CRect(451, 5, 474, 27)},
        {"menu", bar->preset_menu, CRect(20, 5, 200, 27)},
        {"name field", bar->preset_name_field, CRect(22, 7, 180, 25)},
        {"save", bar->save_button, CRect(204, 5, 227, 27)},
        {"delete", bar->delete_button, CRect(231, 5, 254, 27)},
        {"LUT", bar->lut_button, CRect(258, 5, 304, 27)},
        {"undo", bar->undo_button, CRect(343, 5, 366, 27)},
        {"redo", bar->redo_button, CRect(370, 5, 393, 27)},
        {"close", bar->close_button, CRect(397, 5, 420, 27)},
        {"reset", bar->reset_button, CRect(424, 5, 447, 27)},
        {"bypass", bar->bypass_button, CRect(451, 5, 474, 27)},
    };
    // The header is the top 32 units and the row the bottom 32 of the 494-by-64 toolbar.
    EXPECT_EQ(bar->header->getViewSize(), CRect(0, 0, 494, 32));
    EXPECT_EQ(bar->row->getViewSize(), CRect(0, 32, 494, 64));
    for (const auto& c : cases) {
        ASSERT_NE(c.view, nullptr) << c.what;
        EXPECT_EQ(c.view->getViewSize(), c.rect) << c.what;
        // The logo and the menu are left out here: the menu takes clicks only on its arrow, which
        // is checked below.
        if (c.view != bar->logo && c.view != bar->preset_menu) {
            EXPECT_EQ(c.view->getMouseableArea(), c.rect) << c.what;
        }
    }
    // The menu's last 17 units, 183 to 200, are the only part that opens the list.
    EXPECT_EQ(bar->preset_menu->getMouseableArea(), CRect(183, 5, 200, 27)) << "the arrow area";
}

TEST_F(ToolbarTest, ResizingMovesTheRightGroupAndTheHalvesFollow)
{
    // Widening by 106 units, from 494 to 600, moves the right-aligned views by the same amount
    // (451 to 557) in both halves. Save, in the left group, stays at 204.
    bar->setViewSize(CRect(0, 0, 600, 64));
    EXPECT_EQ(bar->row->getViewSize(), CRect(0, 32, 600, 64));
    EXPECT_EQ(bar->bypass_button->getViewSize(), CRect(557, 5, 580, 27));
    EXPECT_EQ(bar->help_button->getViewSize(), CRect(557, 5, 580, 27));
    EXPECT_EQ(bar->save_button->getViewSize(), CRect(204, 5, 227, 27));
}

TEST_F(ToolbarTest, TheListOpensOnlyFromTheArrowArea)
{
    const CRect menu = in_frame(bar->preset_menu);
    // A point 40 units into the menu lies over the name field (22 to 180), so the field takes
    // focus and the list stays shut.
    harness->click(CPoint(menu.left + 40, menu.getCenter().y));
    EXPECT_EQ(harness->frame->getModalView(), nullptr);
    EXPECT_EQ(harness->frame->getFocusView(), bar->preset_name_field) << "the name field takes the click";

    harness->click(CPoint(menu.right - 8, menu.getCenter().y));
    EXPECT_NE(dynamic_cast<CGenericOptionMenu*>(harness->frame->getModalView()), nullptr);
}

TEST_F(ToolbarTest, ControlsCarryTheirTooltipsAndStartAsTheTableSays)
{
    // The result of getAttribute is ignored here, so a control without a tooltip yields an empty
    // string and fails its comparison.
    const auto tooltip = [](const CView* view) {
        char text[256] = {};
        std::uint32_t size = 0;
        view->getAttribute(kCViewTooltipAttribute, sizeof text, text, size);
        return std::string(text);
    };
    EXPECT_EQ(tooltip(bar->help_button), "Open Manual");
    EXPECT_EQ(tooltip(bar->preset_menu), "Select preset");
    EXPECT_EQ(tooltip(bar->save_button), "Save preset");
    EXPECT_EQ(tooltip(bar->delete_button), "Delete current preset");
    EXPECT_EQ(tooltip(bar->lut_button), "Export LUT");
    EXPECT_EQ(tooltip(bar->undo_button), "Undo of last change");
    EXPECT_EQ(tooltip(bar->redo_button), "Redo of last change");
    EXPECT_EQ(tooltip(bar->close_button), "Reset and close GUI");
    EXPECT_EQ(tooltip(bar->reset_button), "Reset");
    EXPECT_EQ(tooltip(bar->bypass_button), "Bypass effect");

    // Bypass stays on or off after a click, while save only fires while pressed.
    EXPECT_EQ(bar->bypass_button->getStyle(), CTextButton::kOnOffStyle);
    EXPECT_EQ(bar->save_button->getStyle(), CTextButton::kKickStyle);
    // Save does not take focus, so a click on it leaves the keyboard with the name field.
    EXPECT_FALSE(bar->save_button->wantsFocus());
    EXPECT_FALSE(delete_active());
    // An inactive delete button shows the disabled icon; the icons are compared by pointer.
    EXPECT_EQ(bar->delete_button->getIcon(), static_cast<CBitmap*>(bar->delete_icon_disabled));
    EXPECT_EQ(text_of(bar->preset_name_field), "Preset:");
    // A zero font alpha hides the menu's own title text, so only the name field's text shows in
    // that area.
    EXPECT_EQ(bar->preset_menu->getFontColor().alpha, 0) << "the menu draws no text";

    // A fresh toolbar hides undo and redo until its owner shows them.
    harness.reset();
    harness = std::make_unique<toolbar_harness>(effect);
    EXPECT_FALSE(harness->toolbar->undo_button->isVisible());
    EXPECT_FALSE(harness->toolbar->redo_button->isVisible());
}

TEST_F(ToolbarTest, TheFrameGetsTheDropDownTheme)
{
    // The drop-down theme is read back from the frame the harness built, and checked field by
    // field.
    const GenericOptionMenuTheme* theme = harness->platform()->getGenericOptionMenuTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->font->getName(), "Arial");
    EXPECT_EQ(theme->font->getSize(), 12);
    EXPECT_EQ(theme->font->getStyle(), kBoldFace);
    EXPECT_EQ(theme->backgroundColor, CColor(47, 47, 47, 252));
    EXPECT_EQ(theme->frameColor, CColor(200, 200, 200, 235));
    EXPECT_EQ(theme->textColor, CColor(100, 100, 100, 255));
    EXPECT_EQ(theme->selectedTextColor, CColor(0, 0, 0, 255));
    EXPECT_EQ(theme->selectedBackgroundColor, CColor(150, 150, 150, 255));
    EXPECT_EQ(theme->disabledTextColor, CColor(100, 100, 100, 255));
    EXPECT_EQ(theme->separatorColor, CColor(100, 100, 100, 255));
    EXPECT_EQ(theme->inset, CPoint(6, 6));
    EXPECT_EQ(theme->menuAnimationTime, 240u);
}

// The toolbar as a person sees it, at 100 % and 200 %: written next to the
// tests for looking at. Both halves show their prepared backgrounds, never
// the placeholder of an unprepared size.
TEST_F(ToolbarTest, RendersWithItsImages)
{
    // The undo button is shown again before drawing so that it appears in the rendered picture.
    bar->undo_button->setVisible(true);
    harness->tick(); // the bypass button lit: the effect is active
    for (const double scale : {1., 2.}) {
        // Each scale's picture is written to HV_EDITOR_TEST_OUTPUT so it can be looked at, not
        // only checked.
        const auto picture = hv1::gui::render_view(bar, scale);
        ASSERT_NE(picture, nullptr);
        const std::string name = scale == 1. ? "toolbar.png" : "toolbar@2x.png";
        EXPECT_TRUE(hv1::gui::write_png(picture, (fs::path(HV_EDITOR_TEST_OUTPUT) / name).string()));
        const controls_test::pixel_reader pixel(picture);
        // The expected pixel size is the toolbar's 494 by 64 units times the scale, so 988 by 128
        // at 200 %.
        const auto width = static_cast<std::uint32_t>(494 * scale);
        const auto height = static_cast<std::uint32_t>(64 * scale);
        // Samples every third pixel in both directions; pure magenta at any sampled pixel counts
        // as the placeholder.
        for (std::uint32_t y = 0; y < height; y += 3)
            for (std::uint32_t x = 0; x < width; x += 3) {
                const CColor c = pixel(x, y);
                ASSERT_FALSE(c.red == 255 && c.green == 0 && c.blue == 255) << "placeholder at " << x << ", " << y;
            }
    }

    // The open list over a few presets.
    for (const char* name : {"Warm", "Cold", "Teal and Orange"}) {
        // Three presets are saved so that the opened list has entries to show.
        type_name(name);
        harness->click(bar->save_button);
    }
    harness->click(CPoint(in_frame(bar->preset_menu).right - 8, 48));
    // The pointer is moved over the open list before the whole frame is rendered.
    harness->moved(CPoint(60, 110));
    const auto open = hv1::gui::render_view(harness->frame, 1.);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(hv1::gui::write_png(open, (fs::path(HV_EDITOR_TEST_OUTPUT) / "toolbar_menu.png").string()));
}

// ---- the controls ---------------------------------------------------------------

TEST_F(ToolbarTest, HelpOpensTheManual)
{
    harness->click(bar->help_button);
    // One click gives exactly one call of open_manual.
    EXPECT_EQ(effect->manuals, 1);
}

TEST_F(ToolbarTest, SavingStoresListsAndSelectsThePreset)
{
    set("Sky Strength", 30.f);
    type_name("Sky");
    harness->click(bar->save_button);
    // The file takes the typed name plus ".json".
    EXPECT_TRUE(fs::exists(preset_folder() / "Sky.json"));
    EXPECT_EQ(current_entry(), "Sky");
    // After a save the field shows its placeholder, "Preset:", while the menu shows the new title.
    EXPECT_EQ(text_of(bar->preset_name_field), "Preset:");
    // The saved preset is now current and unchanged, so delete becomes active and shows its normal
    // icon.
    EXPECT_TRUE(delete_active());
    EXPECT_EQ(bar->delete_button->getIcon(), static_cast<CBitmap*>(bar->delete_icon));

    // Without a typed name nothing is stored: the current title comes back.
    type_name("Preset:");
    // Text set to exactly the placeholder counts as no name. The save writes nothing, raises no
    // alert, and the field shows the current title, "Sky".
    harness->click(bar->save_button);
    EXPECT_EQ(text_of(bar->preset_name_field), "Sky");
    // The folder still holds one file, "Sky.json".
    EXPECT_EQ(std::distance(fs::directory_iterator(preset_folder()), fs::directory_iterator()), 1);
    EXPECT_TRUE(presenter->alerts.empty());
}

TEST_F(ToolbarTest, ReturnInTheNameFieldStoresNothing)
{
    // The click focuses the field; one key is typed and then Return is pressed.
    harness->click(in_frame(bar->preset_name_field).getCenter());
    ASSERT_EQ(harness->frame->getFocusView(), bar->preset_name_field);
    VstKeyCode key{};
    key.character = 'x';
    harness->frame->platformOnKeyDown(key);
    key = VstKeyCode{};
    key.virt = VKEY_RETURN;
    harness->frame->platformOnKeyDown(key);
    // Return in the name field does not save, so the folder stays empty.
    EXPECT_EQ(fs::directory_iterator(preset_folder()), fs::directory_iterator());
    EXPECT_TRUE(presenter->alerts.empty());
}

// "Preset:" is what the field shows while nothing was typed, never part of
// a name: a name typed into the field is saved as typed, also when the
// field keeps the keyboard through a save (the save button takes none).
TEST_F(ToolbarTest, ANameTypedIntoTheFieldIsSavedAsTyped)
{
    // Sends one key-down per character to the frame, which passes it to the focused view.
    const auto type = [this](const std::string& keys) {
        for (const char ch : keys) {
            VstKeyCode key{};
            key.character = ch;
            harness->frame->platformOnKeyDown(key);
        }
    };
    harness->click(in_frame(bar->preset_name_field).getCenter());
    ASSERT_EQ(harness->frame->getFocusView(), bar->preset_name_field);
    // The field's text is empty while it is focused; "Preset:" is only its placeholder.
    EXPECT_EQ(text_of(bar->preset_name_field), "");
    type("Warm");
    EXPECT_EQ(text_of(bar->preset_name_field), "Warm");
    harness->click(bar->save_button);
    EXPECT_EQ(current_entry(), "Warm");
    EXPECT_EQ(text_of(bar->preset_name_field), "Preset:");

    // Save takes no focus, so the field still holds the keyboard and the next keys go straight
    // into it.
    ASSERT_EQ(harness->frame->getFocusView(), bar->preset_name_field);
    type("Cool");
    harness->click(bar->save_button);
    EXPECT_EQ(current_entry(), "Cool");

    // Keys that spell the placeholder first are typed like any others.
    type("Preset:Cool");
    EXPECT_EQ(text_of(bar->preset_name_field), "Preset:Cool");
    harness->click(bar->save_button);
    EXPECT_EQ(current_entry(), "Preset:Cool");

    std::vector<std::string> files;
    for (const auto& file : fs::directory_iterator(preset_folder()))
        files.push_back(file.path().filename().string());
    std::sort(files.begin(), files.end());
    // The names are sorted before comparing because directory order is not fixed.
    EXPECT_EQ(files, (std::vector<std::string>{"Cool.json", "Preset:Cool.json", "Warm.json"}));
    EXPECT_TRUE(presenter->alerts.empty());
}

TEST_F(ToolbarTest, LoadingFromTheMenuIsOneUndoStepAndActivatesDelete)
{
    set("Sky Strength", 30.f);
    type_name("Sky");
    harness->click(bar->save_button);
    set("Sky Strength", 0.f); // a change: delete goes inactive
    EXPECT_FALSE(delete_active());
    // The toolbar is rebuilt after the change, so the menu is read from a folder that holds "Sky"
    // while the effect's value differs from it.
    build();
    type_name("typed");

    // Loading through the open list also replaces the typed text with the placeholder.
    choose("Sky");
    EXPECT_EQ(value("Sky Strength"), 30.f);
    EXPECT_EQ(current_entry(), "Sky");
    EXPECT_EQ(text_of(bar->preset_name_field), "Preset:");
    EXPECT_TRUE(delete_active()) << "the load's own changes come before the activation";

    bar->undo_button->setVisible(true);
    // A single undo returns the value from 30 to 0, so the whole load counts as one undo step.
    harness->click(bar->undo_button);
    EXPECT_EQ(value("Sky Strength"), 0.f);
    EXPECT_FALSE(delete_active()) << "undo changed parameters";
}

TEST_F(ToolbarTest, DeleteAsksFirstAndOnlyWorksWhileActive)
{
    type_name("Warm");
    harness->click(bar->save_button);
    set("Sky Strength", 10.f);
    // Any parameter change after the save turns delete inactive.
    ASSERT_FALSE(delete_active());
    harness->click(bar->delete_button);
    EXPECT_TRUE(presenter->alerts.empty()) << "an inactive button takes no clicks";

    // Selecting the saved preset again makes it current and unchanged, so delete becomes active
    // again.
    bar->select_preset("Warm");
    ASSERT_TRUE(delete_active());
    // The presenter's first answer declines the confirmation, so the file must survive.
    presenter->answers = {false};
    harness->click(bar->delete_button);
    ASSERT_EQ(presenter->alerts.size(), 1u);
    EXPECT_EQ(presenter->alerts[0].message, "Are you sure you want to delete the selected preset (Warm)?");
    EXPECT_TRUE(fs::exists(preset_folder() / "Warm.json"));

    // No answer is queued for this second click, and the file is deleted.
    harness->click(bar->delete_button);
    EXPECT_FALSE(fs::exists(preset_folder() / "Warm.json"));
    // Two entries that are not presets remain; in the thousand-preset test, 1000 files likewise
    // give 1002 entries.
    EXPECT_EQ(bar->preset_menu->getNbEntries(), 2);
    EXPECT_EQ(text_of(bar->preset_name_field), "Preset:");
}

TEST_F(ToolbarTest, ResetRestoresTheDefaultsAndTheMenuTitle)
{
    type_name("Warm");
    harness->click(bar->save_button);
    set("Master Hue", 120.f);
    type_name("typed");
    // Reset brings back the parameter defaults, clears the typed name and selects the menu's first
    // entry.
    harness->click(bar->reset_button);
    EXPECT_EQ(value("Master Hue"), 0.f);
    // Index 0 and value 0 both show that the menu is back on its first entry.
    EXPECT_EQ(bar->preset_menu->getCurrentIndex(true), 0);
    EXPECT_EQ(bar->preset_menu->getValue(), 0.f);
    EXPECT_EQ(text_of(bar->preset_name_field), "Preset:");
    EXPECT_FALSE(delete_active());
}

TEST_F(ToolbarTest, CloseCancelsTheEditorsChangesAndClosesTheWindow)
{
    set("Master Hue", 120.f);
    // Close cancels the change, hides the editor, closes the native window and sends the host
    // exactly one cancel event.
    harness->click(bar->close_button);
    EXPECT_EQ(value("Master Hue"), 0.f);
    EXPECT_FALSE(*harness->visible);
    EXPECT_FALSE(harness->native->is_open());
    EXPECT_EQ(host->of_type(event_cancel).size(), 1u);

    // With the window gone the button still cancels.
    set("Master Hue", 60.f);
    // Dropping the native window checks that close still cancels when there is no window left to
    // close.
    harness->native.reset();
    harness->click(bar->close_button);
    EXPECT_EQ(value("Master Hue"), 0.f);
}

TEST_F(ToolbarTest, UndoAndRedoStepThroughTheRingAndAskForARender)
{
    // The state is saved before and after the change, so there is a step for undo to go back to.
    effect->save_state(true);
    set("Master Hue", 120.f);
    effect->save_state(false);
    // Events are cleared so that the render requests counted below come only from these presses.
    host->events.clear();

    harness->click(bar->undo_button);
    EXPECT_EQ(value("Master Hue"), 0.f);
    EXPECT_EQ(effect->undos, 1);
    EXPECT_EQ(host->of_type(event_render_requested).size(), 1u);

    harness->click(bar->redo_button);
    EXPECT_EQ(value("Master Hue"), 120.f);
    EXPECT_EQ(effect->redos, 1);
    EXPECT_EQ(host->of_type(event_render_requested).size(), 2u);

    // Handlers replace the component's operations; the render is still asked for.
    int handled = 0;
    // The handlers add different amounts, so a total of 11 shows that each ran exactly once. The
    // effect's counters stay at 1 because the handlers replace its undo and redo.
    bar->undo_handler = [&] { ++handled; };
    bar->redo_handler = [&] { handled += 10; };
    harness->click(bar->undo_button);
    harness->click(bar->redo_button);
    EXPECT_EQ(handled, 11);
    EXPECT_EQ(effect->undos, 1);
    EXPECT_EQ(effect->redos, 1);
    // Two render requests from the first pair of presses plus two from the handler presses make 4.
    EXPECT_EQ(host->of_type(event_render_requested).size(), 4u);
}

TEST_F(ToolbarTest, AnActionThatThrowsIsReportedAndTheEditorGoesOn)
{
    // A saved "Warm" gives the set_state case an entry to choose.
    type_name("Warm");
    harness->click(bar->save_button);
    const test::temp_dir out;
    harness->dialog.path = (fs::path(out.path()) / "look").string();
    struct failing_case {
        const char* operation;
        std::function<void()> act;
        const char* message;
    };
    // Each case makes one effect operation throw once, then triggers that operation from the
    // control that uses it. The export case needs a tick as well, since the dialog runs there.
    const failing_case cases[] = {
        {"open_manual", [&] { harness->click(bar->help_button); }, "Error opening the manual"},
        {"undo", [&] { harness->click(bar->undo_button); }, "Error undoing the last change"},
        {"redo", [&] { harness->click(bar->redo_button); }, "Error redoing the last change"},
        {"reset_to_default", [&] { harness->click(bar->reset_button); }, "Error resetting the look"},
        {"cancel_effect", [&] { harness->click(bar->close_button); }, "Error restoring the look of the editor's opening"},
        {"set_bypass", [&] { harness->click(bar->bypass_button); }, "Error switching the effect on or off"},
        {"set_state", [&] { choose("Warm"); }, "Error loading preset"},
        {"get_lut",
         [&] {
             harness->click(bar->lut_button);
             harness->tick();
         },
         "Error exporting LUT"},
    };
    for (const auto& c : cases) {
        presenter->alerts.clear();
        effect->failing = c.operation;
        // The exception must not escape the click or the tick; it is turned into an alert.
        EXPECT_NO_THROW(c.act()) << c.operation;
        ASSERT_EQ(presenter->alerts.size(), 1u) << c.operation;
        EXPECT_EQ(presenter->alerts[0].message, c.message);
        EXPECT_EQ(presenter->alerts[0].title, "Velmora");
        EXPECT_TRUE(*harness->visible) << c.operation << ": the editor stays open";
        // A 33 ms wait until the next tick shows the timer was rescheduled after the failure.
        EXPECT_EQ(harness->loop.time_to_next(), std::chrono::milliseconds(33)) << c.operation << ": the tick runs";
    }
    // And everything works again.
    presenter->alerts.clear();
    harness->click(bar->help_button);
    EXPECT_EQ(effect->manuals, 1);
    // The dialog path "look" yields "look.cube", so the export adds the extension.
    harness->click(bar->lut_button);
    harness->tick();
    EXPECT_TRUE(fs::exists(fs::path(out.path()) / "look.cube"));
    EXPECT_TRUE(presenter->alerts.empty());
}

// ---- the tick -------------------------------------------------------------------

TEST_F(ToolbarTest, TheTickRunsEvery33Milliseconds)
{
    EXPECT_EQ(harness->loop.time_to_next(), std::chrono::milliseconds(33));
    // advance returns how many ticks fired: 32 ms fires none, and the next 1 ms fires the first.
    EXPECT_EQ(harness->advance(std::chrono::milliseconds(32)), 0u);
    EXPECT_EQ(harness->advance(std::chrono::milliseconds(1)), 1u);
}

TEST_F(ToolbarTest, TheTickKeepsTheBypassButtonInStep)
{
    harness->tick();
    // The button shows the effect being active, so a value of 1 means bypass is off.
    EXPECT_EQ(bar->bypass_button->getValue(), 1.f) << "on while the effect is active";

    // The bypass is changed on the effect directly, without the button, and the tick brings the
    // button into line.
    effect->set_bypass(true); // from the host, say
    harness->tick();
    EXPECT_EQ(bar->bypass_button->getValue(), 0.f);

    // Not while the user holds the button.
    const CPoint centre = in_frame(bar->bypass_button).getCenter();
    // While the mouse is down on the button, the tick leaves its value alone.
    harness->down(centre);
    effect->set_bypass(false);
    const float held = bar->bypass_button->getValue();
    harness->tick();
    EXPECT_EQ(bar->bypass_button->getValue(), held);
    // Releasing outside the button does not toggle it. The next tick sets it to 1, because bypass
    // is now off.
    harness->up(CPoint(0, 300)); // released outside: no change
    harness->tick();
    EXPECT_EQ(bar->bypass_button->getValue(), 1.f);
}

TEST_F(ToolbarTest, ClickingBypassSetsItAndTheTickKeepsIt)
{
    harness->tick();
    harness->click(bar->bypass_button);
    EXPECT_TRUE(effect->get_bypass());
    EXPECT_EQ(bar->bypass_button->getValue(), 0.f);
    // The click pauses nothing: the timer is again 33 ms from firing.
    EXPECT_EQ(harness->loop.time_to_next(), std::chrono::milliseconds(33)) << "the timer runs again";
    harness->tick();
    EXPECT_EQ(bar->bypass_button->getValue(), 0.f);
    EXPECT_TRUE(effect->get_bypass());

    harness->click(bar->bypass_button);
    EXPECT_FALSE(effect->get_bypass());
    harness->tick();
    EXPECT_EQ(bar->bypass_button->getValue(), 1.f);
}

TEST_F(ToolbarTest, OnePressIsOneExportRunAtTheNextTick)
{
    const test::temp_dir out;
    harness->dialog.path = (fs::path(out.path()) / "look").string();
    harness->click(bar->lut_button);
    // The click only queues the export; the dialog never runs inside the control callback.
    EXPECT_EQ(harness->dialog.runs, 0) << "never inside the control callback";
    harness->tick();
    EXPECT_EQ(harness->dialog.runs, 1);
    EXPECT_TRUE(fs::exists(fs::path(out.path()) / "look.cube"));
    // Later ticks run nothing more, so one press gives exactly one export.
    harness->tick();
    harness->tick();
    EXPECT_EQ(harness->dialog.runs, 1);

    // A cancelled selector writes nothing and says nothing.
    harness->dialog.path.clear();
    harness->click(bar->lut_button);
    harness->tick();
    EXPECT_EQ(harness->dialog.runs, 2);
    EXPECT_TRUE(presenter->alerts.empty());
}

// Presses made from inside the export's modal dialog, while its tick runs:
// neither waits, neither is lost, and the tick undoes neither.
TEST_F(ToolbarTest, PressesFromInsideTheTicksDialogAreKept)
{
    const test::temp_dir out;
    harness->dialog.path = (fs::path(out.path()) / "look.cube").string();
    // The first tick sets the bypass button to 1 before the presses inside the dialog.
    harness->tick();
    ASSERT_EQ(bar->bypass_button->getValue(), 1.f);

    std::size_t nested_ticks = 0;
    bool bypass_inside = false;
    // Called while the dialog runs. Only the first run makes presses, so the export queued from
    // inside does not queue yet another one.
    harness->dialog.during = [&](int run) {
        if (run != 1)
            return;
        harness->click(bar->lut_button);
        harness->click(bar->bypass_button);
        bypass_inside = effect->get_bypass();
        // A nested event loop that fires the timer does not start a tick
        // inside the running one.
        nested_ticks = harness->advance(std::chrono::milliseconds(100));
    };
    harness->click(bar->lut_button);
    harness->tick();
    EXPECT_EQ(harness->dialog.runs, 1);
    EXPECT_TRUE(bypass_inside) << "applied at once, not after the tick";
    // The timer fired once during the 100 ms, without running a tick inside the running one.
    EXPECT_EQ(nested_ticks, 1u) << "the timer fired";
    EXPECT_TRUE(effect->get_bypass());
    // The outer tick ends without resetting the button to the bypass state it read before the
    // dialog.
    EXPECT_EQ(bar->bypass_button->getValue(), 0.f);

    harness->tick();
    // The LUT press made inside the dialog is kept and runs at the next tick; the tick after that
    // runs nothing.
    EXPECT_EQ(harness->dialog.runs, 2) << "the press inside the dialog runs one more export";
    EXPECT_TRUE(effect->get_bypass());
    EXPECT_EQ(bar->bypass_button->getValue(), 0.f);
    harness->tick();
    EXPECT_EQ(harness->dialog.runs, 2);
    EXPECT_EQ(harness->loop.time_to_next(), std::chrono::milliseconds(33));
}

// Every view under container, at any depth.
std::set<const CView*> views_under(const CViewContainer& container)
{
    // Each container is added to the set itself and then searched recursively, so the set holds
    // views at every depth.
    std::set<const CView*> views;
    for (std::uint32_t i = 0; i < container.getNbViews(); ++i) {
        const CView* view = container.getView(i);
        views.insert(view);
        if (const auto* inner = dynamic_cast<const CViewContainer*>(view))
            views.merge(views_under(*inner));
    }
    return views;
}

// A copy is a toolbar of its own: its views stand where the original's
// stand and are shared with none of the original's; its controls, preset
// flows and tick serve the copy.
TEST_F(ToolbarTest, ACopyHasEveryFieldAndViewsOfItsOwn)
{
    int undos_handled = 0;
    // The undo handler is set on the original; the copy's undo press below shows that the copy
    // carries it as well.
    bar->undo_handler = [&undos_handled] { ++undos_handled; };
    type_name("Warm");
    harness->click(bar->save_button);

    auto* copy = static_cast<CHVPluginToolbar*>(bar->newCopy());
    ASSERT_NE(copy, nullptr);
    // The copy is placed 100 units down so that its views do not overlap the original's.
    copy->setViewSize(CRect(0, 100, 494, 164));
    harness->frame->addView(copy); // the frame takes the reference

    const std::set<const CView*> originals = views_under(*bar);
    const std::set<const CView*> copies = views_under(*copy);
    const std::pair<const CView*, const CView*> fields[] = {
        {bar->header, copy->header},
        {bar->row, copy->row},
        {bar->logo, copy->logo},
        {bar->help_button, copy->help_button},
        {bar->preset_menu, copy->preset_menu},
        {bar->preset_name_field, copy->preset_name_field},
        {bar->save_button, copy->save_button},
        {bar->delete_button, copy->delete_button},
        {bar->lut_button, copy->lut_button},
        {bar->undo_button, copy->undo_button},
        {bar->redo_button, copy->redo_button},
        {bar->close_button, copy->close_button},
        {bar->reset_button, copy->reset_button},
        {bar->bypass_button, copy->bypass_button},
    };
    for (const auto& [original, copied] : fields) {
        ASSERT_NE(original, nullptr);
        ASSERT_NE(copied, nullptr);
        // Every field of the copy must point into the copy's own view tree, and each control must
        // report to the copy.
        EXPECT_TRUE(copies.contains(copied));
        EXPECT_EQ(copied->getViewSize(), original->getViewSize());
        if (const auto* control = dynamic_cast<const CControl*>(copied)) {
            EXPECT_EQ(control->getListener(), copy);
        }
    }
    // Equal sizes together with no shared views mean that every view was duplicated, not reused.
    EXPECT_EQ(copies.size(), originals.size());
    for (const CView* view : copies)
        EXPECT_FALSE(originals.contains(view));
    // The two delete icons are the same bitmap objects in both toolbars.
    EXPECT_EQ(copy->delete_icon, bar->delete_icon);
    EXPECT_EQ(copy->delete_icon_disabled, bar->delete_icon_disabled);
    EXPECT_EQ(copy->preset_menu->getCurrent()->getTitle(), "Warm");
    EXPECT_EQ(copy->preset_name_field->getPlaceholderString(), "Preset:");
    EXPECT_TRUE(copy->delete_button->getMouseEnabled());
    EXPECT_TRUE(copy->undo_button->isVisible());

    // The copy's controls work on their own.
    harness->click(copy->undo_button);
    EXPECT_EQ(undos_handled, 1);
    copy->preset_name_field->setText("Cool");
    harness->click(copy->save_button);
    EXPECT_EQ(copy->preset_menu->getCurrent()->getTitle(), "Cool");
    // A save from the copy changes only the copy's menu; the original still shows "Warm".
    EXPECT_EQ(current_entry(), "Warm");
    EXPECT_TRUE(fs::exists(preset_folder() / "Cool.json"));

    // So does its tick.
    effect->set_bypass(true);
    harness->tick();
    EXPECT_EQ(copy->bypass_button->getValue(), 0.f);
    // Once the copy is removed from the frame, ticks serve only the original.
    harness->frame->removeView(copy);
    harness->tick(); // the original goes on alone
    EXPECT_EQ(bar->bypass_button->getValue(), 0.f);
}

TEST_F(ToolbarTest, AGoneComponentStopsEverything)
{
    // A LUT press is queued before the component goes away.
    harness->click(bar->lut_button);
    effect->terminate();
    std::weak_ptr<toolbar_effect> gone = effect;
    // Keeps the harness's view alive while every other reference to the effect is dropped.
    auto keep_view = harness->view;
    harness->component.reset();
    host.reset();
    effect.reset();
    // The toolbar holds no strong reference, so the effect is destroyed.
    ASSERT_TRUE(gone.expired());
    // The queued export does not run, and the later clicks must do nothing without failing.
    harness->tick();
    EXPECT_EQ(harness->dialog.runs, 0);
    harness->click(bar->reset_button);
    harness->click(bar->bypass_button);
    harness->click(bar->help_button);
}

// ---- many presets ---------------------------------------------------------------

TEST_F(ToolbarTest, AMenuOfAThousandPresetsOpensAndScrolls)
{
    for (int i = 0; i < 1000; ++i) {
        char name[32];
        // The files are named "look 0000.json" to "look 0999.json". Each holds only "{}", which
        // the load at the end rejects.
        std::snprintf(name, sizeof name, "look %04d.json", i);
        std::ofstream(preset_folder() / name) << "{}";
    }
    build();
    // The 1000 files plus two entries that are not presets give 1002 entries.
    ASSERT_EQ(bar->preset_menu->getNbEntries(), 1002);

    harness->click(CPoint(in_frame(bar->preset_menu).right - 8, 48));
    auto* list = dynamic_cast<CGenericOptionMenu*>(harness->frame->getModalView());
    ASSERT_NE(list, nullptr);
    const CRect shown = list->getListRect();
    // The shown list must fit inside the frame, so the rest can only be reached by scrolling.
    EXPECT_LE(shown.bottom, toolbar_harness::frame_height);
    EXPECT_GE(shown.top, 0);
    EXPECT_GT(list->getMaxScrollOffset(), 0.);

    // The wheel scrolls to the end, where the last entry can be chosen.
    for (int turn = 0; turn < 400 && list->getScrollOffset() < list->getMaxScrollOffset(); ++turn)
        harness->frame->platformOnMouseWheel(shown.getCenter(), kMouseWheelAxisY, -1.f, CButtonState());
    EXPECT_EQ(list->getScrollOffset(), list->getMaxScrollOffset());
    // Index 1001 is the last entry, titled "look 0999" without the file extension.
    const CRect last = list->getEntryRect(1001);
    EXPECT_GE(last.top, shown.top);
    EXPECT_LE(last.bottom, shown.bottom);
    harness->platform()->render(true); // draws only what shows

    harness->click(last.getCenter());
    EXPECT_EQ(current_entry(), "look 0999");
    // Choosing the entry selects it but fails to load its "{}", so exactly one alert is raised.
    ASSERT_EQ(presenter->alerts.size(), 1u) << "an empty preset cannot be loaded";
    EXPECT_EQ(presenter->alerts[0].message, "Error loading preset");
}

} // namespace
} // namespace hv1::toolbar_test
