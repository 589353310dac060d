/*
 * Tests the toolbar's preset flows: listing, selecting, saving, overwriting, loading and deleting
 * presets, using a real option menu and text field around one effect. Each test gets a fresh
 * preset_manager and preset_flows from the PresetFlows fixture and drives them as the toolbar
 * would. It then checks the menu entries, the field text, how often delete was enabled, the alerts
 * the recording presenter saw, and the files left in the preset folder. PresetLoadFlow adds two
 * known looks, so a load can be checked against both states and against undo and redo. Effect
 * subclasses inject failures such as a throwing set_state, a rejected state and a file rewritten
 * mid-check, while support helpers cap file size, address space or the user's rights.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "editor/presets/preset_flows.h"
#include "editor/presets/preset_writer.h"
#include "gui/controls/coptionmenu.h"
#include "gui/controls/ctextedit.h"
#include "editor/presets/preset_reader.h"
#include "preset_fixtures.h"
#include "support/address_space_limit.h"
#include "support/file_size_limit.h"
#include "support/unprivileged_files.h"

namespace hv1 {
namespace {

using test::preset_folder;
using test::read_text;
namespace fs = std::filesystem;

// The name field is created with the same text. Tests expect it both as the menu's first entry and
// as the field's text after a select or a load clears what was typed.
const std::string placeholder = "Preset:";

// Reads the parameter's whole record first, so every other member is kept and only the float value
// changes before it is written back.
void set(icomponent_v1& component, const char* name, float value)
{
    const auto parameter = component.get_parameter(std::string(name));
    auto record = parameter->get_param_value();
    record.value.f = value;
    parameter->set_param_value(record, false);
}

// The toolbar's preset controls around one effect, its flows and what they
// showed.
class PresetFlows : public test::preset_test {
protected:
    // The base SetUp runs first, so the folder is empty and the presenter is installed before the
    // effect and the flows exist.
    void SetUp() override
    {
        preset_test::SetUp();
        effect = make_effect();
        build(language_english);
    }

    // Replaces only the manager and the flows. The menu and field are fixture members, so a
    // rebuild in another language reuses the same controls. The lambda counts each request to
    // enable the delete button in delete_enabled.
    void build(language_id language)
    {
        presets = std::make_unique<preset_manager>(effect);
        flows = std::make_unique<preset_flows>(
            *presets, preset_controls{menu.get(), name_field.get(), [this] { ++delete_enabled; }, this, language});
    }

    // Separators are shown as "--", so an expected layout reads like {"Preset:", "--", "A"}.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> titles;
        for (std::int32_t i = 0; i < menu->getNbEntries(); ++i) {
            const auto* entry = menu->getEntry(i);
            titles.push_back(entry->isSeparator() ? "--" : entry->getTitle().getString());
        }
        return titles;
    }

    // Returns "(none)" when nothing is current, so a mismatch fails readably instead of
    // dereferencing null.
    std::string current() const { return menu->getCurrent() ? menu->getCurrent()->getTitle().getString() : "(none)"; }
    std::string field() const { return name_field->getText().getString(); }

    // Chooses the entry as the drop-down does and runs the load flow.
    void choose(const std::string& title)
    {
        // There is no break, so the last matching non-separator entry wins.
        for (std::int32_t i = 0; i < menu->getNbEntries(); ++i)
            if (menu->getEntry(i)->getTitle().getString() == title && !menu->getEntry(i)->isSeparator())
                menu->setCurrent(i);
        // If the title was not found, this ends the helper and fails the test before load_selected
        // can load whatever entry was already current.
        ASSERT_EQ(current(), title);
        flows->load_selected();
    }

    void save_as(const std::string& name)
    {
        // The save flow takes the name from the field, so the field is filled first.
        name_field->setText(VSTGUI::UTF8String(name));
        flows->save();
    }

    // Returns only message texts; titles and buttons are checked directly where they matter.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& alert : presenter->alerts)
            texts.push_back(alert.message);
        return texts;
    }

    // Names are relative to the preset folder.
    void write_file(const std::string& name, const std::string& text) { test::write_text(preset_folder() / name, text); }

    std::shared_ptr<test::effect_with_view> effect;
    VSTGUI::SharedPointer<VSTGUI::COptionMenu> menu = VSTGUI::makeOwned<VSTGUI::COptionMenu>();
    VSTGUI::SharedPointer<VSTGUI::CTextEdit> name_field =
        VSTGUI::makeOwned<VSTGUI::CTextEdit>(VSTGUI::CRect(0, 0, 100, 20), nullptr, -1, "Preset:");
    std::unique_ptr<preset_manager> presets;
    std::unique_ptr<preset_flows> flows;
    int delete_enabled = 0;
};

// The expected order follows byte values: "-" (0x2D) < "A" (0x41) < "a" (0x61) < "b" < "x".
// "x.json.bak" is listed as "x", while notes.txt and the folder c.json are left out.
TEST_F(PresetFlows, TheMenuListsPresetFilesInByteOrder)
{
    for (const char* name : {"b.json", "A.json", "a.json", "notes.txt", "x.json.bak", "-.json"})
        write_file(name, "{}");
    fs::create_directory(preset_folder() / "c.json");

    flows->refresh_preset_menu();
    EXPECT_EQ(entries(), (std::vector<std::string>{placeholder, "--", "-", "A", "a", "b", "x"}));
    // Index 0, the title, stays current after a rebuild.
    EXPECT_EQ(menu->getCurrentIndex(true), 0);
    EXPECT_TRUE(presenter->alerts.empty());

    // Rebuilding does not add to the old entries.
    flows->refresh_preset_menu();
    // Seven entries: the title, the separator and five names.
    EXPECT_EQ(menu->getNbEntries(), 7);
}

TEST_F(PresetFlows, AFolderThatCannotBeListedLeavesTheTitleAndAnAlert)
{
    struct language_case {
        language_id language;
        std::string message;
    };
    const language_case cases[] = {{language_english, "Error loading presets"},
                                   {language_german, "Fehler beim Laden der Presets."}};
    // The folder is known (and made) before it goes away.
    ASSERT_EQ(presets->get_preset_folder(), preset_folder().string());
    for (const auto& c : cases) {
        presenter->alerts.clear();
        // The folder is removed before the manager is rebuilt, and the listing still fails, so
        // building the manager does not bring the folder back.
        fs::remove_all(preset_folder());
        build(c.language);
        flows->refresh_preset_menu();
        EXPECT_EQ(entries(), (std::vector<std::string>{placeholder, "--"}));
        // There is exactly one alert per language, titled with the effect's name and with no
        // second button.
        ASSERT_EQ(presenter->alerts.size(), 1u);
        EXPECT_EQ(presenter->alerts[0].title, "Velmora");
        EXPECT_EQ(presenter->alerts[0].message, c.message);
        EXPECT_EQ(presenter->alerts[0].alternate_button, "");
    }
}

TEST_F(PresetFlows, SelectMakesTheNamedEntryCurrent)
{
    write_file("Warm.json", "{}");
    flows->refresh_preset_menu();
    name_field->setText("typed");

    // Neither an unknown name nor an empty one changes the current entry, clears the field or
    // enables delete.
    flows->select_preset("Cold");
    flows->select_preset("");
    EXPECT_EQ(current(), placeholder);
    EXPECT_EQ(field(), "typed");
    EXPECT_EQ(delete_enabled, 0);

    flows->select_preset("Warm");
    EXPECT_EQ(current(), "Warm");
    // Index 2 because the title and the separator come first.
    EXPECT_EQ(menu->getCurrentIndex(true), 2);
    EXPECT_EQ(field(), placeholder);
    EXPECT_EQ(delete_enabled, 1);
}

TEST_F(PresetFlows, SavingWithoutANamePutsTheCurrentTitleBack)
{
    write_file("Warm.json", "{}");
    flows->refresh_preset_menu();
    flows->select_preset("Warm");
    // Both the placeholder and an empty string count as no name: the current title goes back into
    // the field and nothing is written.
    for (const std::string& name : {placeholder, std::string()}) {
        save_as(name);
        EXPECT_EQ(field(), "Warm");
    }
    // The folder still holds Warm.json and nothing else.
    EXPECT_EQ(fs::directory_iterator(preset_folder())->path().filename(), "Warm.json");
    EXPECT_EQ(std::distance(fs::directory_iterator(preset_folder()), fs::directory_iterator()), 1);
    EXPECT_TRUE(presenter->alerts.empty());
}

TEST_F(PresetFlows, SavingANewNameWritesListsAndSelectsIt)
{
    flows->refresh_preset_menu();
    set(*effect, "Sky Strength", 30.0f);
    save_as("Sky");
    // The file holds exactly what compose_preset makes from the effect's current values.
    EXPECT_EQ(read_text(preset_folder() / "Sky.json"), compose_preset(*effect));
    EXPECT_EQ(entries(), (std::vector<std::string>{placeholder, "--", "Sky"}));
    EXPECT_EQ(current(), "Sky");
    EXPECT_EQ(field(), placeholder);
    // After the save the menu is rebuilt with the new name selected, the field is reset and delete
    // is enabled once.
    EXPECT_EQ(delete_enabled, 1);
    EXPECT_TRUE(presenter->alerts.empty());
}

TEST_F(PresetFlows, OverwritingAsksFirst)
{
    // The first save finds no file, so no question is asked.
    save_as("Sky");
    const std::string first = read_text(preset_folder() / "Sky.json");
    set(*effect, "Sky Strength", 30.0f);

    // false stands for the alternate "Cancel" button. The file keeps its first contents and the
    // typed name stays in the field.
    presenter->answers = {false}; // Cancel
    save_as("Sky");
    ASSERT_EQ(presenter->alerts.size(), 1u);
    EXPECT_EQ(presenter->alerts[0].message, "Preset exists already. Overwrite file?");
    EXPECT_EQ(presenter->alerts[0].alternate_button, "Cancel");
    EXPECT_EQ(read_text(preset_folder() / "Sky.json"), first);
    EXPECT_EQ(field(), "Sky"); // kept for another try

    presenter->answers = {true};
    save_as("Sky");
    EXPECT_EQ(read_text(preset_folder() / "Sky.json"), compose_preset(*effect));
    EXPECT_EQ(current(), "Sky");
}

TEST_F(PresetFlows, NamesThatAreNoFileNamesAreRefusedWithAnAlert)
{
    struct language_case {
        language_id language;
        const char* start;
    };
    for (const auto& c : {language_case{language_english, "Invalid preset name."},
                          language_case{language_german, "Ungültiger Preset-Name."}}) {
        build(c.language);
        // The cases are a slash, a parent reference, the two dot names, a name that already
        // carries the extension, and an embedded NUL. The explicit length of 3 keeps the NUL
        // inside the string.
        for (const std::string& name : {std::string("a/b"), std::string("../x"), std::string("."),
                                        std::string(".."), std::string("x.json"), std::string("a\0b", 3)}) {
            presenter->alerts.clear();
            save_as(name);
            ASSERT_EQ(presenter->alerts.size(), 1u) << name;
            // Only the localized start of the message is checked, since the rest may vary by name.
            EXPECT_TRUE(presenter->alerts[0].message.starts_with(c.start)) << presenter->alerts[0].message;
            EXPECT_EQ(presenter->alerts[0].title, "Velmora");
        }
    }
    // No refused name left any file behind.
    EXPECT_EQ(fs::directory_iterator(preset_folder()), fs::directory_iterator());
}

TEST_F(PresetFlows, AFailedSaveIsReported)
{
    for (const auto& [language, message] : {std::pair{language_english, "The preset could not be saved."},
                                            std::pair{language_german, "Das Preset konnte nicht gespeichert werden."}}) {
        presenter->alerts.clear();
        build(language);
        {
            // The limit holds only inside this block, so the later checks of the folder run
            // without it.
            const test::file_size_limit full_disk(4096); // a preset holds about 100 kB
            save_as("Sky");
        }
        // The failed save leaves one alert, keeps the typed name and leaves no partial file, as
        // the empty folder after both languages shows.
        EXPECT_EQ(messages(), std::vector<std::string>{message});
        EXPECT_EQ(field(), "Sky");
    }
    EXPECT_EQ(fs::directory_iterator(preset_folder()), fs::directory_iterator());
}

// What the user may not read or write in the preset folder, saved over as a
// user without root's rights: the question comes whenever the name is taken,
// and a file the user may not write stays as it was.
TEST_F(PresetFlows, OverwritingAskedForEveryTakenNameAndNeverReplacesWhatTheUserMayNotWrite)
{
    struct taken_case {
        const char* name;
        mode_t mode;
        bool replaced;
    };
    // 0200 is write-only, 0444 read-only and 0000 closed. Only the write-only file is expected to
    // be replaced.
    const taken_case cases[] = {
        {"Unreadable", 0200, true},
        {"ReadOnly", 0444, false},
        {"Closed", 0000, false},
    };
    // mkdtemp makes the home folder 0700. Adding execute for group and others lets a user other
    // than root reach the preset folder inside it.
    fs::permissions(test::temporary_home::path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    test::unprivileged_files::hand_over(preset_folder().string());
    for (const auto& c : cases) {
        const fs::path file = preset_folder() / (std::string(c.name) + ".json");
        write_file(file.filename().string(), "old");
        test::unprivileged_files::hand_over(file.string());
        ::chmod(file.c_str(), c.mode);
    }
    set(*effect, "Sky Strength", 30.0f);
    // The expected text is composed before rights are given up, so it does not depend on the
    // restricted run.
    const std::string text = compose_preset(*effect);

    {
        const test::unprivileged_files user;
        // GTEST_SKIP inside the block still ends the test, and the user object's scope closes on
        // the way out.
        if (!user.active())
            GTEST_SKIP() << "root cannot give up its rights here";
        for (const auto& c : cases) {
            presenter->alerts.clear();
            presenter->answers = {true}; // overwrite
            save_as(c.name);
            // The question comes for every case, including the unreadable file, so finding a taken
            // name does not depend on reading it.
            std::vector<std::string> expected{"Preset exists already. Overwrite file?"};
            // A file the user may not write gets the save error after the accepted question.
            if (!c.replaced)
                expected.push_back("The preset could not be saved.");
            EXPECT_EQ(messages(), expected) << c.name;
        }
    }
    // Contents are checked after the user block has closed.
    for (const auto& c : cases)
        EXPECT_EQ(read_text(preset_folder() / (std::string(c.name) + ".json")), c.replaced ? text : "old") << c.name;
}

// Look A on screen, look B in "B.json".
class PresetLoadFlow : public PresetFlows {
protected:
    // Look B is Sky Strength 70 and Master Hue 120; look A is the defaults with Global Luminance
    // 10. "typed" in the field shows whether a flow reset it.
    void SetUp() override
    {
        PresetFlows::SetUp();
        set(*effect, "Sky Strength", 70.0f);
        set(*effect, "Master Hue", 120.0f);
        look_b = effect->get_state();
        preset_b = compose_preset(*effect);
        write_file("B.json", preset_b);
        effect->reset_to_default();
        set(*effect, "Global Luminance", 10.0f);
        look_a = effect->get_state();
        flows->refresh_preset_menu();
        name_field->setText("typed");
    }

    std::vector<std::uint8_t> look_a;
    std::vector<std::uint8_t> look_b;
    std::string preset_b;
};

// One undo returns to A and one redo returns to B, so the whole load is recorded as one step.
TEST_F(PresetLoadFlow, LoadingIsOneUndoStep)
{
    choose("B");
    EXPECT_EQ(effect->get_state(), look_b);
    EXPECT_EQ(field(), placeholder);
    EXPECT_EQ(delete_enabled, 1);
    EXPECT_TRUE(presenter->alerts.empty());

    effect->undo();
    EXPECT_EQ(effect->get_state(), look_a);
    effect->redo();
    EXPECT_EQ(effect->get_state(), look_b);
}

// File names are bytes: a name that is not UTF-8 is listed as it is (the
// drawing shows its bad bytes as U+FFFD) and loads its own file.
TEST_F(PresetLoadFlow, ANameThatIsNotUtf8LoadsItsFile)
{
    // 0xFF and 0xFE are not valid UTF-8. choose compares raw bytes, so the entry is still found.
    const std::string name = "B\xff\xfe";
    fs::rename(preset_folder() / "B.json", preset_folder() / (name + ".json"));
    flows->refresh_preset_menu();
    choose(name);
    EXPECT_EQ(effect->get_state(), look_b);
    EXPECT_TRUE(presenter->alerts.empty());
}

TEST_F(PresetLoadFlow, TheTitleAndSeparatorLoadNothing)
{
    // Index 0 is the title and value 1.0 is the separator. Neither loads anything or resets the
    // field.
    menu->setCurrent(0);
    flows->load_selected();
    menu->setValue(1.0f); // the separator, as a host might set it
    flows->load_selected();
    EXPECT_EQ(effect->get_state(), look_a);
    EXPECT_EQ(field(), "typed");
    EXPECT_TRUE(presenter->alerts.empty());
}

TEST_F(PresetLoadFlow, AListedNameWithoutItsFileFails)
{
    // This makes "x" appear in the menu while x.json does not exist, so loading it fails with the
    // load error.
    write_file("x.json.bak", preset_b);
    flows->refresh_preset_menu();
    choose("x");
    EXPECT_EQ(messages(), std::vector<std::string>{"Error loading preset"});
    EXPECT_EQ(effect->get_state(), look_a);
    EXPECT_EQ(field(), "typed");
    EXPECT_EQ(delete_enabled, 0);

    // Once x.json exists, the same entry loads look B.
    write_file("x.json", preset_b);
    choose("x");
    EXPECT_EQ(effect->get_state(), look_b);
}

TEST_F(PresetLoadFlow, AShortParameterListChangesNothing)
{
    // The code cuts the text from the last "\t},\n" to the end of the following "\t}\n" and closes
    // the object there, dropping the final entry of the list.
    const auto last = preset_b.rfind("\t},\n");
    const auto end = preset_b.find("\t}\n", last) + 3;
    write_file("B.json", preset_b.substr(0, last) + "\t}\n" + preset_b.substr(end));
    build(language_german);
    choose("B");
    EXPECT_EQ(messages(), std::vector<std::string>{"Fehler beim Laden des Presets"});
    EXPECT_EQ(effect->get_state(), look_a);
    // Undo still shows A, so a refused file adds no step.
    effect->undo();
    EXPECT_EQ(effect->get_state(), look_a);
}

TEST_F(PresetLoadFlow, AStateByteAbove255FailsAfterTheParameters)
{
    const auto at = preset_b.find("\"plugin_state\":[115,");
    // Both strings are 20 characters, so only the number changes, and 256 does not fit a byte.
    write_file("B.json", std::string(preset_b).replace(at, 20, "\"plugin_state\":[256,"));
    choose("B");
    EXPECT_EQ(messages(), std::vector<std::string>{"Error loading preset"});
    // Reset, then set from "parameters": look B, Global Luminance back to 0.
    EXPECT_EQ(effect->get_state(), look_b);
    EXPECT_EQ(field(), "typed");

    // The step still ends in the undo ring: undo and redo move between the
    // two looks.
    effect->undo();
    // Even though it failed, the load left one step behind.
    EXPECT_EQ(effect->get_state(), look_a);
    effect->redo();
    EXPECT_EQ(effect->get_state(), look_b);
}

TEST_F(PresetLoadFlow, ACommentLineIsRefused)
{
    // substr(2) drops the leading "{\n" so the comment line sits right after the opening brace.
    write_file("B.json", "{\n// saved by hand\n" + preset_b.substr(2));
    choose("B");
    EXPECT_EQ(messages(), std::vector<std::string>{"Error loading preset"});
    EXPECT_EQ(effect->get_state(), look_a);
}

TEST_F(PresetLoadFlow, AHugeFileIsRefusedWithoutBeingRead)
{
    // 64 GB that take no room on the disk: reading it would take minutes and
    // more memory than the machine has.
    const fs::path huge = preset_folder() / "Huge.json";
    test::write_text(huge, "");
    std::error_code sparse_error;
    // 64 << 30 is 68,719,476,736 bytes. resize_file extends the file without writing data.
    fs::resize_file(huge, std::uintmax_t{64} << 30, sparse_error);
    if (sparse_error)
        GTEST_SKIP() << "this file system keeps no sparse 64 GB file: " << sparse_error.message();
    flows->refresh_preset_menu();
    choose("Huge");
    EXPECT_EQ(messages(), std::vector<std::string>{"Error loading preset"});
    EXPECT_EQ(effect->get_state(), look_a);
    EXPECT_EQ(field(), "typed");
    // The refused file neither resets the field nor enables delete.
    EXPECT_EQ(delete_enabled, 0);
}

// Runs out of memory the next time a state is handed over.
class exhausted_effect : public test::effect_with_view {
public:
    // Throws once, then clears the flag, so later calls such as undo can restore a state.
    bool set_state(const std::vector<std::uint8_t>& state, bool from_host) override
    {
        if (exhausted) {
            exhausted = false;
            throw std::bad_alloc();
        }
        return effect_with_view::set_state(state, from_host);
    }
    bool exhausted = false;
};

TEST_F(PresetLoadFlow, ALoadThatThrowsEndsWithTheAlertAndItsUndoStep)
{
    auto exhausted = make_effect<exhausted_effect>();
    // The effect is brought to look A before the flag is armed, so this call does not throw.
    exhausted->set_state(look_a, false);
    exhausted->exhausted = true;
    // The flows are rebuilt so that they work on the throwing effect.
    effect = exhausted;
    build(language_german);
    flows->refresh_preset_menu();
    name_field->setText("typed");

    // The bad_alloc does not escape the load flow.
    EXPECT_NO_THROW(choose("B"));
    EXPECT_EQ(messages(), std::vector<std::string>{"Fehler beim Laden des Presets"});
    EXPECT_EQ(presenter->alerts[0].title, "Velmora");
    EXPECT_EQ(field(), "typed");
    // The parameters were set from the file before the state threw; the step
    // is closed, so undo returns to the look before the load.
    EXPECT_EQ(effect->get_state(), look_b);
    effect->undo();
    EXPECT_EQ(effect->get_state(), look_a);
}

// Two files just under the size limit whose documents need more memory than
// is left: one nested as deep as its length allows, one holding two million
// numbers (32 MB of values, on the parse stack and again in the document).
// Loading either fails as an unusable file does, and the editor goes on.
// The rooms are what the child may map beyond what it has. In each, the
// parse stack of one file or both still fits and the document's pool does
// not (measured: the numbers from 50 to 80 MB, the nesting, read without its
// limit, from 70 to 95 MB): a pool that handed on a null block had the
// values copied through it there.
TEST_F(PresetLoadFlow, FilesTooBigForTheMemoryLeftAreRefused)
{
    if (!test::address_space_limit_works)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than any limit leaves";
    // The wrapper {"parameters":} is 15 bytes, so for a limit of 100 the depth is 42 and the text
    // 84 + 15 = 99 bytes, within the limit.
    const std::size_t depth = (preset_file_limit - 16) / 2;
    std::string numbers = "[0";
    // The loop stops while there is still room for the closing "]", so the final size is at most
    // the limit.
    while (numbers.size() + 3 <= preset_file_limit)
        numbers += ",0";
    numbers += "]";
    const std::pair<const char*, std::string> cases[] = {
        {"nested", "{\"parameters\":" + std::string(depth, '[') + std::string(depth, ']') + "}"},
        {"numbers", numbers},
    };
    for (const auto& [what, text] : cases) {
        ASSERT_LE(text.size(), preset_file_limit);
        write_file("Big.json", text);
        flows->refresh_preset_menu();
        // room_mb << 20 turns megabytes into bytes: 56 gives 58,720,256.
        for (const unsigned long long room_mb : {56, 72, 88}) {
            const test::limited_run run = test::run_with_address_space_limit(room_mb << 20, [&] {
                choose("Big");
                EXPECT_EQ(messages(), std::vector<std::string>{"Error loading preset"});
                EXPECT_EQ(effect->get_state(), look_a);
            });
            // The child must end normally with exit code 0, not be killed by a signal.
            EXPECT_TRUE(run.exited) << what << " with " << room_mb << " MB: killed by signal " << run.signal;
            EXPECT_EQ(run.exit_code, 0) << what << " with " << room_mb << " MB";
        }
    }
}

class refusing_effect : public test::effect_with_view {
public:
    // Rejects every state. The reason is appended after the localized prefix in the alert.
    bool is_state_rejected(const std::vector<std::uint8_t>&, bool, std::string& reason) override
    {
        reason = "it is too new.";
        return true;
    }
};

TEST_F(PresetLoadFlow, ARejectedStateChangesNothingAndSaysWhy)
{
    for (const auto& [language, message] :
         {std::pair{language_english, "Cannot load preset: it is too new."},
          std::pair{language_german, "Preset kann nicht geladen werden: it is too new."}}) {
        presenter->alerts.clear();
        // A fresh effect each round, so before is that effect's own default state.
        effect = make_effect<refusing_effect>();
        const auto before = effect->get_state();
        build(language);
        name_field->setText("typed");
        delete_enabled = 0;
        choose("B");
        EXPECT_EQ(messages(), std::vector<std::string>{message});
        EXPECT_EQ(effect->get_state(), before);
        // The state is untouched, yet the field is reset and delete is enabled, so the entry still
        // counts as chosen.
        EXPECT_EQ(field(), placeholder);
        EXPECT_EQ(delete_enabled, 1);
    }
}

// Accepts every state, and while it checks one puts an unusable file in
// place of "B.json".
class rewriting_effect : public test::effect_with_view {
public:
    // Overwrites B.json while its state is being checked.
    bool is_state_rejected(const std::vector<std::uint8_t>&, bool, std::string&) override
    {
        test::write_text(preset_folder() / "B.json", "{}");
        return false;
    }
};

TEST_F(PresetLoadFlow, TheLoadAppliesTheFileAsItWasChecked)
{
    effect = make_effect<rewriting_effect>();
    build(language_english);
    choose("B");
    EXPECT_TRUE(presenter->alerts.empty());
    // Look B still arrives and the file now holds "{}", so the flow applies the text it read
    // before the check rather than reading the file again.
    EXPECT_EQ(effect->get_state(), look_b);
    EXPECT_EQ(read_text(preset_folder() / "B.json"), "{}");
}

TEST_F(PresetLoadFlow, DeleteAsksAndRemovesTheCurrentEntry)
{
    write_file("{x}.json", preset_b);
    flows->refresh_preset_menu();
    flows->select_preset("{x}");

    // The first answer cancels. The second delete finds the queue empty and gets the default
    // button, which confirms.
    presenter->answers = {false};
    flows->delete_selected();
    ASSERT_EQ(presenter->alerts.size(), 1u);
    // The braces in the name appear unchanged in the question.
    EXPECT_EQ(presenter->alerts[0].message, "Are you sure you want to delete the selected preset ({x})?");
    EXPECT_EQ(presenter->alerts[0].alternate_button, "Cancel");
    EXPECT_TRUE(fs::exists(preset_folder() / "{x}.json"));

    flows->delete_selected();
    EXPECT_FALSE(fs::exists(preset_folder() / "{x}.json"));
    EXPECT_EQ(entries(), (std::vector<std::string>{placeholder, "--", "B"}));
    // After the menu is rebuilt without the entry, the title is current and the field is reset.
    EXPECT_EQ(current(), placeholder);
    EXPECT_EQ(field(), placeholder);
}

TEST_F(PresetLoadFlow, DeleteSpeaksGermanAndLeavesTheTitleAlone)
{
    build(language_german);
    // With the title current there is nothing to delete, so no question is asked.
    flows->delete_selected(); // "Preset:" is current
    EXPECT_TRUE(presenter->alerts.empty());

    flows->select_preset("B");
    presenter->answers = {false};
    flows->delete_selected();
    EXPECT_EQ(messages(), std::vector<std::string>{"Soll das ausgewählte Preset (B) gelöscht werden?"});
    EXPECT_EQ(presenter->alerts[0].alternate_button, "Abbrechen");

    // A file that went behind the editor's back: no message, the menu is rebuilt.
    fs::remove(preset_folder() / "B.json");
    presenter->alerts.clear();
    // The default answer confirms. The missing file brings no error alert, only the question, and
    // the menu is rebuilt without B.
    flows->delete_selected();
    EXPECT_EQ(presenter->alerts.size(), 1u); // the question only
    EXPECT_EQ(entries(), (std::vector<std::string>{placeholder, "--"}));
}

} // namespace
} // namespace hv1
