/*
 * Tests the adapter between a test component and the host. The fixture builds the component, wraps
 * it in the adapter, then initializes the component with that adapter, so events pass both ways.
 * Change events that reach the adapter queue parameter indexes, which pop_dirty_param drains. The
 * adapter also reports enabled flags, colour conversion, the host window, the host's description
 * and a language taken from LC_ALL.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "hosts/ae/aex_host_interface.h"
#include "shared/fixtures.h"
#include "shared/image.h"

namespace hv1 {
namespace {

// The test component's parameters with its After Effects adapter; the
// component records what reaches it.
class recording_component : public test::test_component {
public:
    // Keeps only each event's type, in arrival order, so tests can check what the adapter
    // forwarded.
    void notify(event e) override { events.push_back(e.type); }
    std::vector<event_type> events;
};

struct adapter_fixture {
    adapter_fixture()
        : component(std::make_shared<recording_component>()), host(std::make_shared<aex_host_interface>(component))
    {
        // The component is given its host only after the adapter wrapping it exists.
        component->initialize(host);
    }

    void change_inside(const std::string& name)
    {
        host->notify(event{event_param_changed, component->get_parameter(name)->get_uid(), {}, {}});
    }

    std::shared_ptr<recording_component> component;
    std::shared_ptr<aex_host_interface> host;
};

TEST(AexHostInterface, DirtyIndexComesOutOncePerParameter)
{
    adapter_fixture f;
    // Three changes to Tint and one to Gain give each index once: Tint's 0, then Gain's 3, then -1
    // for an empty queue.
    for (int i = 0; i < 3; ++i)
        f.change_inside("Tint");
    f.change_inside("Gain");
    EXPECT_EQ(f.host->pop_dirty_param(), 0);
    EXPECT_EQ(f.host->pop_dirty_param(), 3);
    EXPECT_EQ(f.host->pop_dirty_param(), -1);
}

TEST(AexHostInterface, ChangesMadeInsideTheComponentAreQueued)
{
    adapter_fixture f;
    // A setter call inside the component queues one index. A set_value with true as its second
    // argument counts as coming from the host and queues none, so one pop empties the queue.
    f.component->set_gain(0.5f);
    f.component->typed<cparameter_integral_v1>("Steps").set_value(2, true); // from the host: not queued
    EXPECT_EQ(f.host->pop_dirty_param(), 0);
    EXPECT_EQ(f.host->pop_dirty_param(), -1);
}

TEST(AexHostInterface, UnknownParameterEventIsForwardedButNotQueued)
{
    adapter_fixture f;
    f.component->events.clear();
    // The uid matches no parameter, so no index can be queued, but the event still reaches the
    // component and marks it dirty.
    f.host->notify(event{event_param_changed, uid("No Such Parameter"), {}, {}});
    EXPECT_EQ(f.host->pop_dirty_param(), -1);
    ASSERT_EQ(f.component->events.size(), 1u);
    EXPECT_EQ(f.component->events[0], event_param_changed);
    EXPECT_TRUE(f.host->component_is_dirty());
}

TEST(AexHostInterface, EnabledBitsFollowTheParameters)
{
    adapter_fixture f;
    // Four parameters start enabled, and the flags follow parameter order with Steps second.
    EXPECT_EQ(f.host->enabled_flags(), std::vector<bool>(4, true));
    f.component->get_parameter("Steps")->set_enabled(false);
    EXPECT_EQ(f.host->enabled_flags(), (std::vector<bool>{true, false, true, true}));
    f.component->get_parameter("Steps")->set_enabled(true);
    EXPECT_EQ(f.host->enabled_flags(), std::vector<bool>(4, true));
}

TEST(AexHostInterface, ExpiredComponentOnlyForwards)
{
    auto component = std::make_shared<recording_component>();
    const auto host = std::make_shared<aex_host_interface>(component);
    // Dropping the test's only strong reference leaves an expired component. The event then queues
    // nothing but still sets the dirty mark.
    component.reset();
    host->notify(event{event_param_changed, uid("Gain"), {}, {}});
    EXPECT_EQ(host->pop_dirty_param(), -1);
    EXPECT_TRUE(host->component_is_dirty());
}

TEST(AexHostInterface, WithoutASessionNothingIsConverted)
{
    adapter_fixture f;
    EXPECT_FALSE(f.host->has_working_color_profile());

    // Brace order is a, r, g, b. With no colour session the call returns false and leaves every
    // lane unchanged.
    param_argb colour{0.5f, 0.25f, 0.75f, 1.0f};
    EXPECT_FALSE(f.host->convert_to_working_color_profile(colour));
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_FLOAT_EQ(colour.r, 0.25f);
    EXPECT_FLOAT_EQ(colour.g, 0.75f);
    EXPECT_FLOAT_EQ(colour.b, 1.0f);

    // A 2 × 1 picture of eight bytes in one row; failure must leave its first and last bytes
    // untouched.
    std::uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    image picture;
    picture.data = pixels;
    picture.width = 2;
    picture.height = 1;
    picture.row_bytes = 8;
    picture.format = image_format_argb8;
    EXPECT_FALSE(f.host->convert_to_monitor_color_profile(picture));
    EXPECT_EQ(pixels[0], 1);
    EXPECT_EQ(pixels[7], 8);
}

TEST(AexHostInterface, DescribesTheHostApplication)
{
    adapter_fixture f;
    EXPECT_EQ(f.host->get_vendor(), "Adobe");
    // On Linux the host's name is its program file's name; there is no
    // version resource to read.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(f.host->get_name(), program);
    EXPECT_EQ(aex_host_interface::host_name, program);
    // With no version resource the reported version is 1.0.0.0.
    const version_info v = f.host->get_version();
    EXPECT_EQ(v.major, 1u);
    EXPECT_EQ(v.minor, 0u);
    EXPECT_EQ(v.patch, 0u);
    EXPECT_EQ(v.build, 0u);
    EXPECT_EQ(f.host->get_type(), aex_host_interface::host_type);
}

TEST(AexHostInterface, NoHostWindowToHandOut)
{
    adapter_fixture f;
    // The out pointer starts as the fixture's address so the test can see that a failed call
    // leaves it unchanged.
    void* window = &f;
    EXPECT_FALSE(f.host->get_host_window(&window));
    EXPECT_EQ(window, &f);
    EXPECT_FALSE(f.host->get_host_window(nullptr));
}

// Sets LC_ALL for one test and restores it afterwards.
class scoped_locale {
public:
    explicit scoped_locale(const char* value)
    {
        // Only a set LC_ALL is remembered; otherwise the destructor unsets it again.
        if (const char* old = std::getenv("LC_ALL"))
            saved_ = old;
        ::setenv("LC_ALL", value, 1);
    }
    ~scoped_locale()
    {
        if (saved_.empty())
            ::unsetenv("LC_ALL");
        else
            ::setenv("LC_ALL", saved_.c_str(), 1);
    }

private:
    std::string saved_;
};

TEST(AexHostInterface, LanguageFollowsTheLocale)
{
    adapter_fixture f;
    const struct {
        const char* locale;
        language_id language;
    } cases[] = {{"en_US.UTF-8", language_english}, {"de_DE.UTF-8", language_german}, {"fr_FR", language_english}};
    for (const auto& c : cases) {
        const scoped_locale locale(c.locale);
        EXPECT_EQ(f.host->get_language(), c.language) << c.locale;
    }
}

} // namespace
} // namespace hv1
