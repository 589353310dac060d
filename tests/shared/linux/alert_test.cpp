/*
 * Tests that cutils_linux::alert_box hands each alert to whatever presenter set_alert_presenter
 * installed, and uses a default presenter once nullptr is installed. A recording presenter stores
 * every call's arguments and returns a fixed answer, so a test can compare the calls it got with
 * the expected ones. TearDown restores the default presenter and clears the log sink, so nothing
 * one test installs reaches the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/iutils.h"
#include "shared/linux/cutils_linux.h"
#include "shared/linux/test_support.h"
#include "shared/log.h"

namespace hv1 {
namespace {

// One call to present; the defaulted operator== lets a whole vector of calls be checked in one
// expectation.
struct recorded_alert {
    void* parent;
    std::string title;
    std::string message;
    std::string default_button;
    std::string alternate_button;

    friend bool operator==(const recorded_alert&, const recorded_alert&) = default;
};

class recording_presenter final : public alert_presenter {
public:
    explicit recording_presenter(bool answer) : answer_(answer) {}

    // Records the arguments in call order and returns the answer given at construction, so both
    // outcomes of alert_box can be tested.
    bool present(void* parent, const std::string& title, const std::string& message,
                 const std::string& default_button, const std::string& alternate_button) override
    {
        alerts.push_back({parent, title, message, default_button, alternate_button});
        return answer_;
    }

    std::vector<recorded_alert> alerts;

private:
    bool answer_;
};

class alert_test : public ::testing::Test {
protected:
    void TearDown() override
    {
        set_alert_presenter(nullptr);
        set_log_sink(nullptr);
    }

    cutils_linux utils{""};
};

TEST_F(alert_test, both_forms_reach_the_installed_presenter)
{
    int parent = 0;
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        const auto presenter = std::make_shared<recording_presenter>(answer);
        set_alert_presenter(presenter);
        EXPECT_EQ(utils.alert_box(&parent, "Title", "Message", "OK", "Cancel"), answer);
        // The four-argument form passes an empty default button, as the second expected record
        // shows, and its single button arrives as the alternate one.
        EXPECT_EQ(utils.alert_box(nullptr, "Title 2", "Message 2", "Cancel"), answer);
        EXPECT_EQ(presenter->alerts, (std::vector<recorded_alert>{
                                         {&parent, "Title", "Message", "OK", "Cancel"},
                                         {nullptr, "Title 2", "Message 2", "", "Cancel"},
                                     }));
    }
}

TEST_F(alert_test, default_presenter_logs_one_line_and_answers_default)
{
    // Without an X server: with one, the default presenter shows a dialog.
    const test::scoped_env no_display("DISPLAY", std::nullopt);
    std::vector<std::string> lines;
    set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
    const auto presenter = std::make_shared<recording_presenter>(false);
    set_alert_presenter(presenter);
    // Installing nullptr restores the default, so the recording presenter must see no alert from
    // here on.
    set_alert_presenter(nullptr); // back to the default

    EXPECT_TRUE(utils.alert_box(nullptr, "Preset", "Cannot save\nthe preset: 100% {full}", "", ""));
    EXPECT_TRUE(presenter->alerts.empty());
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("Preset"), std::string::npos);
    // The default presenter writes the message with its newline turned into a space, and the
    // percent sign and braces come through unchanged.
    EXPECT_NE(lines[0].find("Cannot save the preset: 100% {full}"), std::string::npos);
}

} // namespace
} // namespace hv1
