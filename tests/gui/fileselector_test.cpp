/*
 * Tests CNewFileSelector against a scripted platform. The fixture installs a factory whose
 * selector records each request and returns a prepared answer. The tests check what the platform
 * receives from the selector's settings, which answers the selector keeps, and that cancelling, an
 * answer without files, or a platform with no dialog all leave nothing chosen.
 */
#include <gtest/gtest.h>

#include "gui/gui_test_support.h"
#include "gui/linux/cairo_factory.h"
#include "gui/platform/ifileselector.h"

namespace hv1::gui::test {
namespace {

// A platform whose file dialog answers from a script.
struct ScriptedDialog {
    // choose becomes runModal's result; answer is copied out; seen keeps the last request and runs
    // counts the calls.
    bool choose = true;
    FileSelectorAnswer answer;
    FileSelectorRequest seen;
    int runs = 0;
};

class ScriptedFactory : public Cairo::Factory {
public:
    explicit ScriptedFactory(ScriptedDialog* dialog) : dialog(dialog) {}
    // Each call makes a new Selector, and all of them share the one ScriptedDialog.
    std::unique_ptr<IPlatformFileSelector> createFileSelector() const override
    {
        struct Selector : IPlatformFileSelector {
            explicit Selector(ScriptedDialog* dialog) : dialog(dialog) {}
            bool runModal(const FileSelectorRequest& request, FileSelectorAnswer& answer) override
            {
                ++dialog->runs;
                dialog->seen = request;
                answer = dialog->answer;
                return dialog->choose;
            }
            ScriptedDialog* dialog;
        };
        return std::make_unique<Selector>(dialog);
    }

private:
    ScriptedDialog* dialog;
};

class FileSelectorTest : public ::testing::Test {
protected:
    // The factory is installed once the dialog member exists and removed in the destructor body,
    // before the dialog is destroyed, so later tests get no scripted platform.
    FileSelectorTest() { setPlatformFactory(std::make_unique<ScriptedFactory>(&dialog)); }
    ~FileSelectorTest() override { setPlatformFactory(nullptr); }
    ScriptedDialog dialog;
};

TEST_F(FileSelectorTest, TheDialogGetsTheSetUpAndItsAnswerIsKept)
{
    HeadlessFrame frame;
    const auto selector = owned(CNewFileSelector::create(frame.get(), CNewFileSelector::kSelectSaveFile));
    selector->setTitle("Export LUT");
    selector->addFileExtension(CFileExtension("Cube LUT", "cube"));
    selector->addFileExtension(CFileExtension("3DL LUT", "3dl"));
    // Adding the same extension again is ignored, so the request holds two.
    selector->addFileExtension(CFileExtension("Cube LUT", "cube"));
    selector->setDefaultExtension(CFileExtension("Cube LUT", "cube"));
    // Two paths come back, but a save dialog keeps only the first.
    dialog.answer.files = {UTF8String("/x/look"), UTF8String("/x/other")};
    dialog.answer.selectedFileType = "3DL LUT (*.3dl)";

    ASSERT_TRUE(selector->runModal());
    EXPECT_EQ(dialog.seen.style, CNewFileSelector::kSelectSaveFile);
    EXPECT_EQ(dialog.seen.frame, frame.get());
    EXPECT_EQ(dialog.seen.title, "Export LUT");
    ASSERT_EQ(dialog.seen.extensions.size(), 2u) << "each type once";
    EXPECT_EQ(dialog.seen.extensions[1].getExtension(), "3dl");
    ASSERT_TRUE(dialog.seen.defaultExtension);
    EXPECT_EQ(dialog.seen.defaultExtension->getDescription(), "Cube LUT");
    EXPECT_EQ(selector->getNumSelectedFiles(), 1u) << "one file unless several were allowed";
    EXPECT_STREQ(selector->getSelectedFile(0), "/x/look");
    // An index past the kept files gives nullptr.
    EXPECT_EQ(selector->getSelectedFile(1), nullptr);
    EXPECT_STREQ(selector->getSelectedFileType(), "3DL LUT (*.3dl)");
}

TEST_F(FileSelectorTest, CancelLeavesNoFiles)
{
    const auto selector = owned(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile));
    dialog.choose = false;
    dialog.answer.files = {UTF8String("/x/ignored")};
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0u);
    dialog.choose = true;
    dialog.answer.files.clear();
    // The dialog reports a choice but gives no path, so runModal still returns false.
    EXPECT_FALSE(selector->runModal()) << "a choice without a path is no choice";
}

TEST(FileSelector, WithoutAPlatformDialogNothingIsChosen)
{
    // Without the fixture no scripted factory is installed, so there is no dialog to run.
    const auto selector = owned(CNewFileSelector::create());
    EXPECT_FALSE(selector->runModal());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0u);
}

} // namespace
} // namespace hv1::gui::test
