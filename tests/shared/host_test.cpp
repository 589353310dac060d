/*
 * Tests the bookkeeping of chost_v1: a dirty flag driven by event types, a legacy-parameter flag,
 * render scheduling through notify and the defaults of a standalone host. counting_component
 * records the types of the events that reach it, so the tests can check forwarding. Hosts built on
 * an empty or expired weak pointer show that the flags still update with no component.
 */
#include <memory>

#include <gtest/gtest.h>

#include "fixtures.h"

namespace hv1 {
namespace {

// A component that only counts what reaches it.
class counting_component : public ccomponent_v1 {
public:
    // Records only the type of each event, dropping uid and payload.
    void notify(event e) override { received.push_back(e.type); }
    std::vector<event_type> received;
};

// Each of the three setting types follows a render setup, which clears the flag, so each one alone
// must set it again; the six other types then leave it set and a final render setup clears it. The
// component receives 3 × 2 + 6 + 1 = 13 events.
TEST(HostBase, DirtyFlagFollowsChangesAndRenderSetup)
{
    const auto component = std::make_shared<counting_component>();
    chost_v1 host(component);
    EXPECT_FALSE(host.component_is_dirty());
    EXPECT_FALSE(host.has_legacy_parameters());

    for (const event_type sets : {event_param_changed_by_host, event_param_changed, event_render_requested}) {
        host.notify(test::make_event(event_render_setup));
        host.notify(test::make_event(sets));
        EXPECT_TRUE(host.component_is_dirty()) << sets;
    }
    for (const event_type leaves : {event_initialized, event_terminated, event_param_enabled_changed, event_render,
                                    event_render_setdown, event_cancel}) {
        host.notify(test::make_event(leaves));
        EXPECT_TRUE(host.component_is_dirty()) << leaves;
    }
    host.notify(test::make_event(event_render_setup));
    EXPECT_FALSE(host.component_is_dirty());
    EXPECT_EQ(component->received.size(), 13u);
}

TEST(HostBase, LegacyFlagSetByUnknownParametersClearedByInitialisation)
{
    // An unknown-parameter event sets the legacy flag and an initialised event clears it, with no
    // component behind the host.
    chost_v1 host(std::weak_ptr<icomponent_v1>{});
    host.notify(test::make_event(event_unknown_parameter, uid("Old")));
    EXPECT_TRUE(host.has_legacy_parameters());
    host.notify(test::make_event(event_initialized));
    EXPECT_FALSE(host.has_legacy_parameters());
}

// schedule_render sends one render-requested event with invalid_id through notify, so it is
// recorded, forwarded and marks the component dirty.
TEST(HostBase, ScheduleRenderGoesThroughNotify)
{
    const auto component = std::make_shared<counting_component>();
    test::recording_host host(component);
    EXPECT_TRUE(host.schedule_render());
    EXPECT_TRUE(host.component_is_dirty());
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].type, event_render_requested);
    EXPECT_EQ(host.events[0].uid, invalid_id);
    EXPECT_EQ(component->received, std::vector<event_type>{event_render_requested});
}

TEST(HostBase, GoneComponentStillUpdatesFlags)
{
    // With the component gone, notify still sets the dirty flag.
    auto component = std::make_shared<counting_component>();
    chost_v1 host(component);
    component.reset();
    host.notify(test::make_event(event_param_changed, uid("Gain")));
    EXPECT_TRUE(host.component_is_dirty());
}

TEST(HostBase, Defaults)
{
    chost_v1 host(std::weak_ptr<icomponent_v1>{});
    EXPECT_EQ(host.get_type(), host_type_standalone);
    EXPECT_EQ(host.get_vendor(), "Halvorn");
    EXPECT_EQ(host.get_name(), "HV Default Host V1");
    EXPECT_EQ(host.get_version().major, 3u);
    EXPECT_EQ(host.get_version().minor, 7u);
    EXPECT_EQ(host.get_language(), language_english);
    EXPECT_EQ(host.get_project_info().first, 0u);
    EXPECT_EQ(host.get_project_info().second, 24u);
    EXPECT_FALSE(host.has_working_color_profile());

    // get_host_window returns false; the marker's address shows that it leaves the passed pointer
    // unchanged.
    int marker = 0;
    void* window = &marker;
    EXPECT_FALSE(host.get_host_window(&window));
    EXPECT_EQ(window, &marker);

    // The conversion returns false and leaves the colour as it was.
    param_argb colour{1.0f, 0.25f, 0.5f, 0.75f};
    EXPECT_FALSE(host.convert_to_working_color_profile(colour));
    EXPECT_EQ(colour.r, 0.25f);
}

TEST(HostBase, TypeNames)
{
    // Types 0 to 3 have names; 4 and above give an empty string.
    const struct {
        std::uint32_t type;
        const char* name;
    } cases[] = {{0, "Standalone"}, {1, "After Effects"}, {2, "Premiere"}, {3, "FCP"}, {4, ""}, {5, ""}, {6, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(host_type_name(c.type), c.name) << c.type;
}

} // namespace
} // namespace hv1
