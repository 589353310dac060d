/*
 * Tests the identity pieces: uid hashing of names, query_interface matching only the class's own
 * name, and argb_float arithmetic and comparison lane by lane.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "shared/argb_float.h"
#include "shared/uid.h"

namespace hv1 {
namespace {

// With no bytes to mix in, the empty name hashes to the FNV-1a starting value; uid equality
// compares these values, so invalid_id equals the uid of its own name.
TEST(Uid, HashesNamesWithFnv1a)
{
    const struct {
        std::string name;
        std::uint32_t value;
    } cases[] = {
        {"", 0x811c9dc5u},
        {"invalid_id", 0x6f12b008u},
        {"chost_v1", 0x87ffadc4u},
        {"cparameter_v1", 0x123bd69bu},
        {"ccomponent_v1", 0xfe1eea9fu},
        {"cview_v1", 0x8f2545cdu},
        {"lut_exporter", 0xaabc8f0eu},
        // Bytes of 0x80 and above hash as unsigned values: 0x811c9dc5 ^ 0xff, times the prime.
        {"\xff", 0x7a0b824eu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uid(c.name).value(), c.value) << c.name;
    EXPECT_EQ(invalid_id, uid("invalid_id"));
    EXPECT_FALSE(uid("a") == uid("b"));
}

TEST(QueryInterface, MatchesOnlyTheObjectsOwnClass)
{
    test::component_fixture f;
    // out starts at a non-null marker, so each failing call is seen to write null.
    iobject* out = reinterpret_cast<iobject*>(0x1);

    EXPECT_TRUE(f.component->query_interface("ccomponent_v1", &out));
    EXPECT_EQ(out, static_cast<iobject*>(f.component.get()));

    // Interface names, another class's name and the empty name all fail.
    for (const char* other : {"icomponent_v1", "iobject", "chost_v1", ""}) {
        out = reinterpret_cast<iobject*>(0x1);
        EXPECT_FALSE(f.component->query_interface(other, &out)) << other;
        EXPECT_EQ(out, nullptr) << other;
    }

    EXPECT_TRUE(f.host->query_interface("chost_v1", &out));
    EXPECT_EQ(out, static_cast<iobject*>(f.host.get()));
    const auto parameter = f.component->get_parameter("Gain");
    EXPECT_TRUE(parameter->query_interface("cparameter_v1", &out));
    EXPECT_EQ(out, static_cast<iobject*>(parameter.get()));
    // The continuous Gain parameter answers only to cparameter_v1, not to its own subclass name.
    EXPECT_FALSE(parameter->query_interface("cparameter_continuous_v1", &out));
}

TEST(ArgbFloat, ArithmeticWorksLaneByLane)
{
    const argb_float x{1.0f, 0.5f, 0.25f, -2.0f};
    const argb_float y{0.5f, 0.5f, 1.0f, 4.0f};
    EXPECT_EQ(x + y, (argb_float{1.5f, 1.0f, 1.25f, 2.0f}));
    EXPECT_EQ(x - y, (argb_float{0.5f, 0.0f, -0.75f, -6.0f}));
    EXPECT_EQ(x * 2.0f, (argb_float{2.0f, 1.0f, 0.5f, -4.0f})); // alpha is scaled too
    // 0.0 and -0.0 compare equal, as float == does in each lane.
    EXPECT_TRUE((argb_float{0.0f, 0, 0, 0}) == (argb_float{-0.0f, 0, 0, 0}));
}

TEST(ArgbFloat, NanLanesAreNeverEqual)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const argb_float p{1.0f, nan, 0.0f, 0.0f};
    // One NaN lane makes == false even against itself, and != true.
    EXPECT_FALSE(p == p);
    EXPECT_TRUE(p != p);
}

} // namespace
} // namespace hv1
