// The LUT export started by the toolbar: the file selector it asks for, the
// file and format a chosen path leads to, and what the user is told.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/lut/lut_export_flow.h"
#include "engine/lut_exporter.h"
#include "gui/cframe.h"
#include "gui/linux/cairo_factory.h"
#include "gui/platform/ifileselector.h"
#include "lut_test_support.h"
#include "shared/ccomponent.h"
#include "shared/iutils.h"

namespace hv1::lut_test {
namespace {

using VSTGUI::CNewFileSelector;
using VSTGUI::FileSelectorAnswer;
using VSTGUI::FileSelectorRequest;

// Each case pairs the dialog's chosen path and selected type with the path and format
// lut_destination_for must give. For example, "/x/look" with no type gains ".cube", and
// "/x/look.txt" under the 3DL type keeps ".txt" and gains ".3dl", because only ".cube" and ".3dl"
// count as endings; "/a.b/look" shows that a dot in a folder name is no ending.
TEST(LutDestination, TheEndingOrElseTheSelectedTypeDecides)
{
    struct destination_case {
        const char* chosen;
        const char* selected_type;
        const char* path;
        lut_format format;
    };
    const destination_case cases[] = {
        {"/x/look.3dl", "", "/x/look.3dl", lut_format::three_dl},
        {"/x/look.cube", "", "/x/look.cube", lut_format::cube},
        {"/x/look", "", "/x/look.cube", lut_format::cube},
        {"/a.b/look", "", "/a.b/look.cube", lut_format::cube},
        {"/x/look.CUBE", "", "/x/look.CUBE.cube", lut_format::cube}, // endings are compared exactly
        {"/x/look.3DL", "", "/x/look.3DL.cube", lut_format::cube},
        {"/x/look", "3DL LUT (*.3dl)", "/x/look.3dl", lut_format::three_dl},
        {"/x/look", "Cube LUT (*.cube)", "/x/look.cube", lut_format::cube},
        {"/x/look.cube", "3DL LUT (*.3dl)", "/x/look.cube", lut_format::cube}, // a known ending wins
        {"/x/look.3dl", "Cube LUT (*.cube)", "/x/look.3dl", lut_format::three_dl},
        {"/x/look.txt", "3DL LUT (*.3dl)", "/x/look.txt.3dl", lut_format::three_dl},
    };
    // Both inputs go into every message, since a looped EXPECT would otherwise not say which case
    // failed.
    for (const auto& c : cases) {
        const lut_destination d = lut_destination_for(c.chosen, c.selected_type);
        EXPECT_EQ(d.path, c.path) << c.chosen << " / " << c.selected_type;
        EXPECT_EQ(d.format, c.format) << c.chosen << " / " << c.selected_type;
    }
}

// ---- the whole flow -------------------------------------------------------------

// The platform's file dialog, answering from a script.
struct scripted_dialog {
    // choose is what runModal returns, so false plays a cancelled dialog; seen keeps the last
    // request and runs counts how many dialogs were opened.
    bool choose = true;
    FileSelectorAnswer answer;
    FileSelectorRequest seen;
    int runs = 0;
};

// Only the file selector of the Cairo factory is replaced. Each selector holds a raw pointer to
// the test's scripted_dialog, so that dialog must outlive every selector; as a fixture member it
// lives for the whole test.
class scripted_factory : public VSTGUI::Cairo::Factory {
public:
    explicit scripted_factory(scripted_dialog* dialog) : dialog_(dialog) {}
    std::unique_ptr<VSTGUI::IPlatformFileSelector> createFileSelector() const override
    {
        struct selector : VSTGUI::IPlatformFileSelector {
            explicit selector(scripted_dialog* d) : dialog(d) {}
            // The request is copied out for later checks, and the scripted answer is handed back
            // even when choose is false.
            bool runModal(const FileSelectorRequest& request, FileSelectorAnswer& answer) override
            {
                ++dialog->runs;
                dialog->seen = request;
                answer = dialog->answer;
                return dialog->choose;
            }
            scripted_dialog* dialog;
        };
        return std::make_unique<selector>(dialog_);
    }

private:
    scripted_dialog* dialog_;
};

struct alert_record {
    void* parent;
    std::string title;
    std::string message;
    std::string default_button;
    std::string alternate_button;
};

// Keeps every alert in order and reports it as shown; the flow's alerts reach it only while
// set_alert_presenter holds it.
class recording_presenter : public alert_presenter {
public:
    bool present(void* parent, const std::string& title, const std::string& message,
                 const std::string& default_button, const std::string& alternate_button) override
    {
        alerts.push_back({parent, title, message, default_button, alternate_button});
        return true;
    }
    std::vector<alert_record> alerts;
};

// A component that exports a fixed lattice, or fails to, or has no exporter.
class exporting_component : public ccomponent_v1, public lut_exporter {
public:
    // The exporter interface is handed out only when offers_exporter is set and the name's fnv1a
    // hash equals the exporter's id; every other name goes to the base. Clearing offers_exporter
    // therefore makes the component look like one without an exporter.
    bool query_interface(const std::string& name, iobject** out) override
    {
        if (offers_exporter && fnv1a(name) == lut_exporter::ifc_id) {
            *out = static_cast<lut_exporter*>(this);
            return true;
        }
        return ccomponent_v1::query_interface(name, out);
    }
    // The count rises before the checks, so exports tells how often the flow asked, failed asks
    // included; on success the lattice is the 17-point identity record.
    bool get_lut(lut_argb_variable* lut) override
    {
        ++exports;
        if (!lattice_available || lut == nullptr)
            return false;
        *lut = identity_record();
        return true;
    }

    bool offers_exporter = true;
    bool lattice_available = true;
    int exports = 0;
};

class LutExportFlow : public ::testing::Test {
protected:
    // The scripted factory must be in place before any export opens a dialog. context takes the
    // address of window, which the failure test compares with each alert's parent.
    LutExportFlow()
    {
        VSTGUI::setPlatformFactory(std::make_unique<scripted_factory>(&dialog));
        set_alert_presenter(presenter);
        context.frame = frame;
        context.window = &window;
    }
    // Undoes the constructor, so a later test reaches neither this presenter nor this dialog; the
    // frame is released with forget.
    ~LutExportFlow() override
    {
        set_alert_presenter(nullptr);
        frame->forget();
        VSTGUI::setPlatformFactory(nullptr);
    }

    // Scripts a single chosen file; an empty type leaves the format to the path's ending.
    void choose(const std::string& path, const std::string& type = "")
    {
        dialog.answer.files = {VSTGUI::UTF8String(path)};
        dialog.answer.selectedFileType = type;
    }

    scripted_dialog dialog;
    std::shared_ptr<recording_presenter> presenter = std::make_shared<recording_presenter>();
    VSTGUI::CFrame* frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 100, 100), nullptr);
    int window = 0; // stands for the editor's native window
    lut_export_context context;
    std::shared_ptr<exporting_component> component = std::make_shared<exporting_component>();
    scratch_folder folder;
};

// With choose false the export stops at the dialog, so the loop only compares titles. The checks
// after it read the last request, the German one.
TEST_F(LutExportFlow, TheSelectorOffersBothTypesForSaving)
{
    dialog.choose = false;
    for (const language_id language : {language_english, language_german}) {
        context.language = language;
        run_lut_export(*component, context);
        EXPECT_EQ(dialog.seen.title, language == language_german ? "LUT exportieren" : "Export LUT");
    }
    EXPECT_EQ(dialog.seen.style, CNewFileSelector::kSelectSaveFile);
    EXPECT_EQ(dialog.seen.frame, frame);
    ASSERT_EQ(dialog.seen.extensions.size(), 2u);
    EXPECT_EQ(dialog.seen.extensions[0].getDescription(), "Cube LUT");
    EXPECT_EQ(dialog.seen.extensions[0].getExtension(), "cube");
    EXPECT_EQ(dialog.seen.extensions[1].getDescription(), "3DL LUT");
    EXPECT_EQ(dialog.seen.extensions[1].getExtension(), "3dl");
    ASSERT_TRUE(dialog.seen.defaultExtension);
    EXPECT_EQ(dialog.seen.defaultExtension->getExtension(), "cube");
    EXPECT_TRUE(dialog.seen.initialDirectory.empty());
    EXPECT_TRUE(dialog.seen.defaultSaveName.empty());
    EXPECT_FALSE(dialog.seen.allowMultiFileSelection);
}

// The dialog ran once, yet the exporter was never asked, no alert came and no file was written.
TEST_F(LutExportFlow, CancellingDoesNothing)
{
    dialog.choose = false;
    run_lut_export(*component, context);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(component->exports, 0);
    EXPECT_TRUE(presenter->alerts.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// 4913 is 17³, one line per lattice point, plus three more lines. The second of those is the
// title, taken from the chosen name, and the bare name itself is never written.
TEST_F(LutExportFlow, APathWithoutEndingBecomesACubeFile)
{
    choose(folder.file("look"));
    run_lut_export(*component, context);
    EXPECT_EQ(component->exports, 1);
    EXPECT_TRUE(presenter->alerts.empty());
    const auto lines = lines_of(read_text(folder.file("look.cube")));
    ASSERT_EQ(lines.size(), 3u + 4913u);
    EXPECT_EQ(lines[1], "TITLE \"look\"");
    EXPECT_FALSE(std::filesystem::exists(folder.file("look")));
}

// Three exports: by type, by ending, and by an upper-case ending. That last one counts as no
// ending, so ".cube" is added and the title keeps ".CUBE".
TEST_F(LutExportFlow, TheChosenTypeOrEndingPicksTheFormat)
{
    choose(folder.file("by_type"), "3DL LUT (*.3dl)");
    run_lut_export(*component, context);
    choose(folder.file("by_ending.3dl"));
    run_lut_export(*component, context);
    choose(folder.file("upper.CUBE"));
    run_lut_export(*component, context);

    EXPECT_TRUE(presenter->alerts.empty());
    EXPECT_EQ(lines_of(read_text(folder.file("by_type.3dl")))[2], "3DMESH");
    const auto by_ending = lines_of(read_text(folder.file("by_ending.3dl")));
    // The 17³ lattice lines plus six more, the second naming the title.
    ASSERT_EQ(by_ending.size(), 6u + 4913u);
    EXPECT_EQ(by_ending[1], "#Generated by Halvorn - Title: by_ending");
    EXPECT_EQ(lines_of(read_text(folder.file("upper.CUBE.cube")))[1], "TITLE \"upper.CUBE\"");
    EXPECT_FALSE(std::filesystem::exists(folder.file("upper.CUBE")));
}

// Without the exporter interface, no lattice is asked for, no file appears and nothing is shown.
TEST_F(LutExportFlow, AComponentWithoutExporterIsLeftAlone)
{
    component->offers_exporter = false;
    choose(folder.file("look.cube"));
    run_lut_export(*component, context);
    EXPECT_EQ(component->exports, 0);
    EXPECT_TRUE(presenter->alerts.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Each case fails in its own way: no lattice, a missing folder, a plain file in a folder's place,
// a device that is always full, or a FIFO at the target. Each must end in exactly one alert in the
// context's language, shown over window, with empty button labels.
TEST_F(LutExportFlow, FailuresAreReportedInTheUsersLanguage)
{
    struct failure_case {
        const char* what;
        bool lattice_available;
        std::string path;
    };
    const failure_case cases[] = {
        {"no lattice", false, folder.file("look.cube")},
        {"no such folder", true, folder.file("missing/look.cube")},
        {"a file as folder", true, folder.file("plain/look.3dl")},
        {"a full disk", true, folder.file("full.cube")},
        {"a FIFO", true, folder.file("pipe.3dl")}, // never waited on
    };
    {
        // The scope closes the stream, so "plain" exists as an empty file before any export runs.
        std::ofstream plain(folder.file("plain"));
    }
    ASSERT_EQ(::mkfifo(folder.file("pipe.3dl").c_str(), 0600), 0);
    // A link to a device that is always full: the flow writes through it and
    // must leave both the link and the device alone.
    const bool has_full_device = std::filesystem::is_character_file("/dev/full");
    // Without a /dev/full character device, no link is made and that case is skipped in the loop.
    if (has_full_device)
        std::filesystem::create_symlink("/dev/full", folder.file("full.cube"));
    for (const auto& c : cases) {
        if (!has_full_device && c.path == folder.file("full.cube"))
            continue;
        for (const language_id language : {language_english, language_german}) {
            // Cleared on each run, so the size check counts only this run's alert.
            presenter->alerts.clear();
            component->lattice_available = c.lattice_available;
            context.language = language;
            // Every case picks the 3DL type, yet a ".cube" ending still wins, so "look.cube" stays
            // a cube target.
            choose(c.path, "3DL LUT (*.3dl)");
            run_lut_export(*component, context);
            ASSERT_EQ(presenter->alerts.size(), 1u) << c.what;
            const alert_record& alert = presenter->alerts[0];
            EXPECT_EQ(alert.parent, &window) << c.what;
            EXPECT_EQ(alert.title, "Velmora") << c.what;
            EXPECT_EQ(alert.message, language == language_german ? "Fehler beim Exportieren der LUT"
                                                                 : "Error exporting LUT")
                << c.what;
            EXPECT_EQ(alert.default_button, "") << c.what;
            EXPECT_EQ(alert.alternate_button, "") << c.what;
        }
    }
    // No failure may leave a file behind, whether under the chosen name or with ".3dl" added. The
    // FIFO stays a FIFO, and the link and the device stay what they were.
    EXPECT_FALSE(std::filesystem::exists(folder.file("look.cube")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("look.cube.3dl")));
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("pipe.3dl")));
    if (has_full_device) {
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file("full.cube")));
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }
}

} // namespace
} // namespace hv1::lut_test
