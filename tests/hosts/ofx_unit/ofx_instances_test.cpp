/*
 * Tests of the token map for instances: a thousand tokens are distinct and none is 0, and an entry
 * returned by find keeps its data and component alive after erase.
 */
#include "ofx_instances.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "shared/fixtures.h"

namespace hv1 {
namespace {

TEST(OfxInstanceMap, TokensAreDistinctAndNeverZero)
{
    ofx_instance_map map;
    std::set<std::uint64_t> tokens;
    for (int i = 0; i < 1000; ++i)
        tokens.insert(map.next_token());
    EXPECT_EQ(tokens.size(), 1000u);
    EXPECT_EQ(tokens.count(0), 0u);
}

TEST(OfxInstanceMap, AFoundEntryOutlivesItsErasure)
{
    ofx_instance_map map;
    const std::uint64_t token = map.next_token();
    auto data = std::make_shared<ofx_instance_data>();
    data->token = token;
    std::weak_ptr<icomponent_v1> watch;
    {
        auto component = std::make_shared<test::test_component>();
        watch = component;
        map.insert(token, {data, component});
    }
    // From here the map's entry holds the only references to the data and the component.
    data.reset();

    const auto found = map.find(token);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->data->token, token);
    EXPECT_TRUE(map.erase(token));
    EXPECT_FALSE(map.find(token).has_value());
    // A second erase of the same token finds nothing and returns false.
    EXPECT_FALSE(map.erase(token));
    // The render's copy keeps the component alive until it lets go.
    EXPECT_FALSE(watch.expired());
}

} // namespace
} // namespace hv1
