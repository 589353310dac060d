// The toolbar in a bundle without any image, and on components without a
// bypass parameter or an exporter: its rules still run, nothing crashes and
// the controls still work.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/controls/chv_bitmap.h"
#include "editor/presets/preset_fixtures.h"
#include "engine/lut_exporter.h"
#include "toolbar_test_support.h"

namespace hv1::toolbar_test {
namespace {

// No bypass parameter, no exporter.
class plain_component : public ccomponent_v1 {
public:
    // Adds only a "Gain" parameter, ranging from -1 to 1 with default 0. The component has no
    // bypass parameter and answers no exporter interface, so the toolbar built on it has neither a
    // bypass button nor a LUT button.
    void init_component() override
    {
        add_parameter(std::make_shared<cparameter_continuous_v1>(weak_from_this(), "Gain", -1.0f, 1.0f, 0.0f));
    }
    std::shared_ptr<iview_v1> create_view() override
    {
        auto view = std::make_shared<listening_view>();
        keep_view(view);
        return view;
    }
};

// A bypass parameter ("Bypass") and an exporter of the identity lattice.
class exporting_component : public test::test_component, public lut_exporter {
public:
    // Hashes the requested name with fnv1a and compares it to lut_exporter::ifc_id. On a match it
    // hands out its lut_exporter base; any other name goes to the test component, which supplies
    // the bypass parameter.
    bool query_interface(const std::string& name, iobject** out) override
    {
        if (fnv1a(name) == lut_exporter::ifc_id) {
            *out = static_cast<lut_exporter*>(this);
            return true;
        }
        return test::test_component::query_interface(name, out);
    }
    // Succeeds for any non-null lattice without writing to it, so a LUT press can run the export
    // dialog without real colour data.
    bool get_lut(lut_argb_variable* lut) override { return lut != nullptr; }
    std::shared_ptr<iview_v1> create_view() override
    {
        auto view = std::make_shared<listening_view>();
        keep_view(view);
        return view;
    }
};

// Creates the component and initialises it with a recording host built around it. A
// toolbar_harness needs a component that has already been initialised this way.
template <class Component>
std::shared_ptr<Component> initialised()
{
    auto component = std::make_shared<Component>();
    component->initialize(std::make_shared<test::recording_host>(component));
    return component;
}

class ToolbarWithoutImages : public test::preset_test {};

TEST_F(ToolbarWithoutImages, HasEmptyImagesAndStillDrawsAndWorks)
{
    // The exporting component has both a bypass parameter and an exporter, so both optional
    // buttons must exist even though no image loaded.
    const auto component = initialised<exporting_component>();
    toolbar_harness harness(component);
    CHVPluginToolbar* bar = harness.toolbar;
    // A missing image gives a zero-width logo, preset menu and delete icon instead of a failure.
    EXPECT_EQ(bar->logo->getWidth(), 0);
    EXPECT_EQ(bar->preset_menu->getWidth(), 0);
    EXPECT_EQ(bar->delete_icon->getWidth(), 0);
    ASSERT_NE(bar->lut_button, nullptr);
    ASSERT_NE(bar->bypass_button, nullptr);
    // The buttons keep their sizes; the left group starts after the empty menu.
    EXPECT_EQ(bar->save_button->getViewSize(), CRect(24, 5, 47, 27));
    EXPECT_EQ(bar->bypass_button->getViewSize(), CRect(451, 5, 474, 27));

    // Drawing with zero-sized images must still produce a picture at both 100 % and 200 %.
    for (const double scale : {1., 2.})
        ASSERT_NE(harness.platform()->render(true, scale), nullptr);

    // Buttons without images still take clicks.
    harness.tick();
    // The first click turns bypass on, because the tick before it left the button showing the
    // active effect.
    harness.click(bar->bypass_button);
    EXPECT_TRUE(component->get_bypass());
    // Gain is moved off its default of 0 so the reset press has something to undo.
    component->set_gain(0.5f);
    harness.click(bar->reset_button);
    EXPECT_EQ(component->gain(), 0.f);
    // Typing through setText is enough for save to take "Plain" as the name and write
    // "Plain.json".
    bar->preset_name_field->setText("Plain");
    harness.click(bar->save_button);
    EXPECT_TRUE(std::filesystem::exists(test::preset_folder() / "Plain.json"));
    // A LUT press only queues the export; the dialog runs at the following tick, so exactly one
    // run is counted.
    harness.click(bar->lut_button);
    harness.tick();
    EXPECT_EQ(harness.dialog.runs, 1);
}

// Without a bypass parameter or an exporter, the two optional buttons are null rather than hidden
// views.
TEST_F(ToolbarWithoutImages, AHostWithoutBypassOrExporterGetsNeitherButton)
{
    const auto component = initialised<plain_component>();
    toolbar_harness harness(component);
    CHVPluginToolbar* bar = harness.toolbar;
    EXPECT_EQ(bar->lut_button, nullptr);
    EXPECT_EQ(bar->bypass_button, nullptr);
    // The right group starts with reset.
    EXPECT_EQ(bar->reset_button->getViewSize(), CRect(451, 5, 474, 27));
    // Each button is 23 units wide with a 4-unit gap, so the right group steps left by 27 from
    // reset: 451, 424, 397, 370.
    EXPECT_EQ(bar->close_button->getViewSize(), CRect(424, 5, 447, 27));
    EXPECT_EQ(bar->redo_button->getViewSize(), CRect(397, 5, 420, 27));
    EXPECT_EQ(bar->undo_button->getViewSize(), CRect(370, 5, 393, 27));
    harness.tick();
    // A reset press on a component without bypass must not touch the missing button.
    harness.click(bar->reset_button);
}

TEST_F(ToolbarWithoutImages, TextsFollowTheHostsLanguage)
{
    // The host is the only part changed: it reports German, and every other call stays with the
    // recording host.
    class german_host : public test::recording_host {
    public:
        using recording_host::recording_host;
        language_id get_language() const override { return language_german; }
    };
    // Built by hand rather than with initialised, because that helper always uses a plain
    // recording_host.
    const auto component = std::make_shared<exporting_component>();
    component->initialize(std::make_shared<german_host>(component));
    toolbar_harness harness(component);
    char text[256] = {};
    std::uint32_t size = 0;
    // The tooltip is copied into the 256-byte buffer. The call must report success, or the
    // comparison below would read an empty string.
    ASSERT_TRUE(harness.toolbar->close_button->getAttribute(kCViewTooltipAttribute, sizeof text, text, size));
    EXPECT_STREQ(text, "Zurücksetzen und GUI-Fenster schließen");
}

} // namespace
} // namespace hv1::toolbar_test
