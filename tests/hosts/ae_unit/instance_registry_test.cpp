/*
 * Tests the registry that maps instance ids to components. register_new draws a fresh id, assign
 * sets one by hand, find looks one up and take_first removes entries smallest id first. A host
 * window is kept once a finder returns one.
 */
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "hosts/ae/instance_registry.h"
#include "shared/ccomponent.h"

namespace hv1 {
namespace {

std::shared_ptr<icomponent_v1> component() { return std::make_shared<ccomponent_v1>(); }

TEST(AeInstanceRegistry, NewIdsAreNonZeroAndDistinct)
{
    instance_registry registry;
    std::set<instance_id> ids;
    for (int i = 0; i < 100; ++i) {
        // A hundred registrations give a hundred distinct non-zero ids and a size of 100.
        const instance_id id = registry.register_new(component());
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 100u);
    EXPECT_EQ(registry.size(), 100u);
}

TEST(AeInstanceRegistry, TwoRegistriesDrawDifferentIds)
{
    // Seeded from the random device, not from the clock: two processes
    // started in the same second do not collide.
    instance_registry a;
    instance_registry b;
    EXPECT_NE(a.register_new(component()), b.register_new(component()));
}

TEST(AeInstanceRegistry, AssignReplacesAndTakeFirstGoesBySmallestId)
{
    instance_registry registry;
    const auto first = component();
    const auto second = component();
    registry.assign(42, first);
    registry.assign(7, second);
    EXPECT_EQ(registry.find(42), first);
    EXPECT_EQ(registry.find(8), nullptr);
    // Assigning an existing id replaces its component without adding an entry, so two remain, and
    // take_first returns nullptr once none are left.
    registry.assign(42, second);
    EXPECT_EQ(registry.find(42), second);

    EXPECT_EQ(registry.take_first(), second); // id 7
    EXPECT_EQ(registry.take_first(), second); // id 42
    EXPECT_EQ(registry.take_first(), nullptr);
    EXPECT_TRUE(registry.empty());
}

TEST(AeInstanceRegistry, HostWindowIsCachedOnceFound)
{
    instance_registry registry;
    // Here the finder yields no window, so nothing is cached; later, a finder that returns null
    // keeps the window already cached.
    registry.cache_host_window(find_key_window);
    EXPECT_EQ(registry.host_window(), nullptr);

    static int window;
    registry.cache_host_window([]() -> void* { return &window; });
    EXPECT_EQ(registry.host_window(), &window);
    registry.cache_host_window([]() -> void* { return nullptr; });
    EXPECT_EQ(registry.host_window(), &window);
}

} // namespace
} // namespace hv1
