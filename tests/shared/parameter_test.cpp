/*
 * Exercises the continuous, integral, boolean and colour parameter classes: the stored record
 * layout, clamping and refusal of values, notices to host and view, enabling, reset, normalised
 * access and conversion to and from text. Most tests use the fixture component's parameters, where
 * Gain is continuous, Steps integral, Bypass boolean and Tint a colour.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "shared/param_rules.h"

namespace hv1 {
namespace {

// A quiet NaN, used throughout as a value that setters and converters must refuse.
constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();

// A component with one parameter under test, its host and an open view.
class ParameterTest : public ::testing::Test {
protected:
    test::component_fixture f;
    // Declared after f, so the fixture exists before its view is opened and set values reach a
    // view that records updates.
    test::fake_view& view = f.open_view();

    template <typename T>
    T& param(const std::string& name)
    {
        return f.component->typed<T>(name);
    }

    // Call after setup so that later expectations count only the host events and view updates of
    // the step under test.
    void clear()
    {
        f.host->events.clear();
        view.updates.clear();
    }
};

TEST(ParameterRecord, HasTheStoredByteLayout)
{
    cparameter_continuous_v1 p({}, "Level", -2.0f, 2.0f, 0.5f);
    const param_value record = p.get_param_value();
    // The record is read byte by byte: type at offset 0, value and default (both 0.5 here) at 4
    // and 20, minimum at 36 and maximum at 40, with bytes 8 to 19 zero for a continuous parameter.
    std::uint8_t bytes[44];
    std::memcpy(bytes, &record, sizeof bytes);

    const auto f32_at = [&](int offset) {
        float v;
        std::memcpy(&v, bytes + offset, 4);
        return v;
    };
    EXPECT_EQ(bytes[0], 0); // type 0, little-endian
    EXPECT_EQ(f32_at(4), 0.5f);
    EXPECT_EQ(f32_at(20), 0.5f);
    EXPECT_EQ(f32_at(36), -2.0f);
    EXPECT_EQ(f32_at(40), 2.0f);
    for (int unused = 8; unused < 20; ++unused)
        EXPECT_EQ(bytes[unused], 0) << unused;

    // A boolean record has type 2 and stores true as the byte 1 at offset 4, with the byte after
    // it and offset 36 zero.
    cparameter_boolean_v1 b({}, "Flag", true);
    const param_value flag = b.get_param_value();
    std::memcpy(bytes, &flag, sizeof bytes);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[36], 0);
}

TEST(ParameterConstruction, ClampsTheValueButKeepsTheDefault)
{
    // A value of 2 in the range 0 to 1 clamps to 1 while the default stays 2, so the parameter is
    // not at its default; a new parameter counts as reset and not dirty, and its uid comes from
    // its name.
    cparameter_continuous_v1 p({}, "Level", 0.0f, 1.0f, 2.0f);
    EXPECT_EQ(p.get_value(), 1.0f);
    EXPECT_EQ(p.get_param_value().default_value.f, 2.0f);
    EXPECT_FALSE(p.get_is_default());
    EXPECT_TRUE(p.get_is_reset());
    EXPECT_FALSE(p.is_dirty());
    EXPECT_EQ(p.get_uid(), uid("Level"));
    EXPECT_EQ(p.get_type(), param_type_continuous);

    // An integral value of -5 clamps up to the minimum 0.
    cparameter_integral_v1 i({}, "Count", 0, 3, -5);
    EXPECT_EQ(i.get_value(), 0);
}

TEST_F(ParameterTest, AcceptedValuesAreClampedAndReported)
{
    auto& gain = param<cparameter_continuous_v1>("Gain");
    clear();

    // Gain tops at 1, so 5 becomes 1: one change event goes to the host, one update to the view,
    // the parameter turns dirty and the previous record keeps the old 0.
    gain.set_value(5.0f, false);
    EXPECT_EQ(gain.get_value(), 1.0f);
    ASSERT_EQ(f.host->events.size(), 1u);
    EXPECT_EQ(f.host->events[0].type, event_param_changed);
    EXPECT_EQ(f.host->events[0].uid, uid("Gain"));
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].name, "Gain");
    EXPECT_FALSE(gain.get_is_reset());
    EXPECT_TRUE(gain.is_dirty());
    EXPECT_EQ(gain.get_previous_param_value().value.f, 0.0f);

    // The same value again: the host hears of it, the view does not.
    gain.set_value(1.0f, true);
    // With the second argument true the host event is event_param_changed_by_host, and the
    // parameter is no longer dirty.
    ASSERT_EQ(f.host->events.size(), 2u);
    EXPECT_EQ(f.host->events[1].type, event_param_changed_by_host);
    EXPECT_EQ(view.updates.size(), 1u);
    EXPECT_FALSE(gain.is_dirty());
}

TEST_F(ParameterTest, RefusedValuesChangeNothing)
{
    auto& gain = param<cparameter_continuous_v1>("Gain");
    gain.set_value(0.25f, false);
    clear();

    // Each of these is refused: a NaN value, a record of another type, a range whose minimum
    // exceeds its maximum, and the unknown type 7.
    gain.set_value(nan_value, false);
    param_value integral = gain.get_param_value();
    integral.type = param_type_integral;
    gain.set_param_value(integral, false);
    param_value inverted = gain.get_param_value(); // min > max cannot be satisfied
    inverted.min.f = 1.0f;
    inverted.max.f = -1.0f;
    gain.set_param_value(inverted, false);
    param_value unknown = gain.get_param_value();
    unknown.type = 7;
    gain.set_param_value(unknown, false);

    auto& tint = param<cparameter_color_v1>("Tint");
    // A component of 1.5 is outside the colour range and a NaN component is invalid, so the tint
    // keeps its red of 0.5.
    tint.set_value({1.0f, 1.5f, 0.0f, 0.0f}, false);
    tint.set_value({1.0f, nan_value, 0.0f, 0.0f}, false);

    // The previous value is still 0 from before the 0.25, so refusals do not touch it either.
    EXPECT_EQ(gain.get_value(), 0.25f);
    EXPECT_EQ(gain.get_previous_param_value().value.f, 0.0f);
    EXPECT_EQ(tint.get_value().r, 0.5f);
    EXPECT_TRUE(f.host->events.empty());
    EXPECT_TRUE(view.updates.empty());
}

TEST_F(ParameterTest, AcceptedRecordBringsItsOwnRange)
{
    auto& gain = param<cparameter_continuous_v1>("Gain");
    // Range checks use the incoming record's own bounds, so 7 fits in -10 to 10 and the wider
    // range is kept.
    param_value wider = gain.get_param_value();
    wider.min.f = -10.0f;
    wider.max.f = 10.0f;
    wider.value.f = 7.0f;
    gain.set_param_value(wider, false);
    EXPECT_EQ(gain.get_value(), 7.0f);
    EXPECT_EQ(gain.get_param_value().max.f, 10.0f);
}

TEST_F(ParameterTest, DisabledParameterIgnoresValuesButResetStillMarksReset)
{
    auto& gain = param<cparameter_continuous_v1>("Gain");
    gain.set_value(0.5f, false);
    clear();

    // Only the first disable is a change; the second sends no further event.
    gain.set_enabled(false);
    gain.set_enabled(false);
    ASSERT_EQ(f.host->events.size(), 1u);
    EXPECT_EQ(f.host->events[0].type, event_param_enabled_changed);
    EXPECT_FALSE(gain.get_enabled());

    // While disabled the value stays 0.5 and no event is sent, yet reset_to_default still sets the
    // reset flag.
    gain.set_value(-0.5f, false);
    gain.reset_to_default();
    EXPECT_EQ(gain.get_value(), 0.5f);
    EXPECT_TRUE(gain.get_is_reset());
    EXPECT_EQ(f.host->events.size(), 1u);

    // Re-enabling sends one more enable-change event.
    gain.set_enabled(true);
    EXPECT_EQ(f.host->events.size(), 2u);
}

TEST_F(ParameterTest, ResetToDefaultRestoresTheDefault)
{
    auto& gain = param<cparameter_continuous_v1>("Gain");
    gain.set_value(0.5f, false);
    EXPECT_FALSE(gain.get_is_reset());
    clear();
    // Gain's default is 0: the reset restores it, sets both reset and default flags and is
    // reported as a plain change.
    gain.reset_to_default();
    EXPECT_EQ(gain.get_value(), 0.0f);
    EXPECT_TRUE(gain.get_is_reset());
    EXPECT_TRUE(gain.get_is_default());
    ASSERT_EQ(f.host->events.size(), 1u);
    EXPECT_EQ(f.host->events[0].type, event_param_changed);
}

TEST_F(ParameterTest, NormalisedAccessByKind)
{
    auto& steps = param<cparameter_integral_v1>("Steps");
    // Steps spans 0 to 3, so a normalised value maps to value times 3 with the fraction dropped,
    // and the maximum 3 reads back as 1.0.
    steps.set_value_normalized(0.5f, false); // 1.5 truncated
    EXPECT_EQ(steps.get_value(), 1);
    steps.set_value(3, false);
    EXPECT_EQ(steps.get_value_normalized(), 1.0f);
    // A NaN is ignored and leaves 3 in place.
    steps.set_value_normalized(nan_value, false);
    EXPECT_EQ(steps.get_value(), 3);
    steps.set_value_normalized(1e30f, false); // saturates, then clamps
    EXPECT_EQ(steps.get_value(), 3);

    auto& bypass = param<cparameter_boolean_v1>("Bypass");
    // Only a normalised value above 0.5 sets true, and true reads back as 1.0.
    bypass.set_value_normalized(0.5f, false);
    EXPECT_FALSE(bypass.get_value());
    bypass.set_value_normalized(0.51f, false);
    EXPECT_TRUE(bypass.get_value());
    EXPECT_EQ(bypass.get_value_normalized(), 1.0f);

    auto& gain = param<cparameter_continuous_v1>("Gain");
    // Gain spans -1 to 1: -1 plus 0.75 times 2 gives 0.5.
    gain.set_value_normalized(0.75f, false);
    EXPECT_EQ(gain.get_value(), 0.5f);
    EXPECT_EQ(gain.get_value_normalized(), 0.75f);

    // The full int32 span puts 0 in the middle, checked within a tolerance because the span is not
    // exact as a float.
    cparameter_integral_v1 full({}, "Full", std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max(), 0);
    EXPECT_NEAR(full.get_value_normalized(), 0.5f, 1e-6f);
    // A range of zero width reads as 0 rather than dividing by its zero span.
    cparameter_integral_v1 empty({}, "Empty", 4, 4, 4);
    EXPECT_EQ(empty.get_value_normalized(), 0.0f);
}

TEST_F(ParameterTest, ValuesBecomeText)
{
    std::string text = "untouched";
    auto& gain = param<cparameter_continuous_v1>("Gain");
    param_value record = gain.get_param_value();
    record.value.f = 0.123456f;
    // The third argument limits the digits: 0.123456 with 3 gives 0.123, and -1 with 6 gives -1
    // without trailing zeros.
    EXPECT_TRUE(gain.get_string_from_value(record, text, 3));
    EXPECT_EQ(text, "0.123");
    record.value.f = -1.0f;
    EXPECT_TRUE(gain.get_string_from_value(record, text, 6));
    EXPECT_EQ(text, "-1");

    auto& steps = param<cparameter_integral_v1>("Steps");
    EXPECT_TRUE(steps.get_string_from_value(steps.get_param_value(), text, 0));
    EXPECT_EQ(text, "1");

    auto& bypass = param<cparameter_boolean_v1>("Bypass");
    EXPECT_TRUE(bypass.get_string_from_value(bypass.get_param_value(), text, 0));
    EXPECT_EQ(text, "false");

    auto& tint = param<cparameter_color_v1>("Tint");
    param_value colour = tint.get_param_value();
    // Colour text is #aarrggbb, each component times 255 with the fraction dropped: 0.5 gives
    // 127.5, so 7f, and 0.05 gives 12.75, so 0c.
    colour.value.argb = {1.0f, 0.0f, 0.5f, 1.0f};
    EXPECT_TRUE(tint.get_string_from_value(colour, text, 0));
    EXPECT_EQ(text, "#ff007fff");
    colour.value.argb = {0.05f, 0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(tint.get_string_from_value(colour, text, 0));
    EXPECT_EQ(text, "#0c000000");

    // Another kind, or an invalid value: false, text untouched.
    text = "untouched";
    EXPECT_FALSE(gain.get_string_from_value(steps.get_param_value(), text, 3));
    record.value.f = nan_value;
    EXPECT_FALSE(gain.get_string_from_value(record, text, 3));
    EXPECT_EQ(text, "untouched");
}

TEST_F(ParameterTest, TextBecomesValues)
{
    auto& gain = param<cparameter_continuous_v1>("Gain");
    auto& steps = param<cparameter_integral_v1>("Steps");
    auto& bypass = param<cparameter_boolean_v1>("Bypass");
    auto& tint = param<cparameter_color_v1>("Tint");

    param_value record = gain.get_param_value();
    EXPECT_TRUE(gain.get_value_from_string("0.25", record));
    EXPECT_EQ(record.value.f, 0.25f);
    EXPECT_TRUE(gain.get_value_from_string(" 7.5 units", record)); // clamped; trailing text ignored
    EXPECT_EQ(record.value.f, 1.0f);
    // Text with no leading number, including empty text, is refused.
    EXPECT_FALSE(gain.get_value_from_string("abc", record));
    EXPECT_FALSE(gain.get_value_from_string("", record));
    EXPECT_EQ(gain.get_value(), 0.0f); // only the record changes

    record = steps.get_param_value();
    // -4 clamps up to Steps' minimum 0, while a number too large for 32 bits is refused rather
    // than clamped.
    EXPECT_TRUE(steps.get_value_from_string("-4", record));
    EXPECT_EQ(record.value.i, 0);
    EXPECT_FALSE(steps.get_value_from_string("99999999999", record));

    record = bypass.get_param_value();
    // Only the words true and false are read; 1 and yes are refused.
    EXPECT_TRUE(bypass.get_value_from_string("true", record));
    EXPECT_TRUE(param_bool(record));
    EXPECT_TRUE(bypass.get_value_from_string("false", record));
    EXPECT_FALSE(param_bool(record));
    EXPECT_FALSE(bypass.get_value_from_string("1", record));
    EXPECT_FALSE(bypass.get_value_from_string("yes", record));

    record = tint.get_param_value();
    EXPECT_TRUE(tint.get_value_from_string("#ff007fff", record));
    EXPECT_EQ(record.value.argb.a, 1.0f);
    EXPECT_EQ(record.value.argb.r, 0.0f);
    EXPECT_EQ(record.value.argb.g, 127.0f / 255.0f);
    EXPECT_EQ(record.value.argb.b, 1.0f);
    // Fewer than eight digits fill from the right: ff sets blue to 1 and alpha and green to 0.
    EXPECT_TRUE(tint.get_value_from_string("ff", record));
    EXPECT_EQ(record.value.argb.a, 0.0f);
    EXPECT_EQ(record.value.argb.g, 0.0f);
    EXPECT_EQ(record.value.argb.b, 1.0f);
    EXPECT_TRUE(tint.get_value_from_string("# 12:34:56:78 ", record)); // non-digits are dropped
    EXPECT_EQ(record.value.argb.a, 0x12 / 255.0f);
    EXPECT_FALSE(tint.get_value_from_string("#123456789", record)); // more than eight digits
    // A bare # has no digits and is refused.
    EXPECT_FALSE(tint.get_value_from_string("#", record));

    // A record of another kind, or an invalid present value, is refused before parsing.
    record = steps.get_param_value();
    EXPECT_FALSE(gain.get_value_from_string("0.5", record));
    record = gain.get_param_value();
    record.value.f = nan_value;
    EXPECT_FALSE(gain.get_value_from_string("0.5", record));
}

TEST(ParameterWithoutPartners, AcceptsValuesSilently)
{
    // No component: no host to tell and no view to update.
    cparameter_continuous_v1 p({}, "Alone", 0.0f, 1.0f, 0.0f);
    // Built with an empty component, the parameter has no host or view to notify yet still takes
    // the value.
    p.set_value(0.5f, false);
    EXPECT_EQ(p.get_value(), 0.5f);

    // A parameter not owned by a shared_ptr still works with an open view.
    test::component_fixture f;
    f.open_view();
    // This parameter lives on the stack but belongs to f's component, and setting its value must
    // still work with the view open.
    cparameter_continuous_v1 loose(f.component, "Loose", 0.0f, 1.0f, 0.0f);
    loose.set_value(0.5f, false);
    EXPECT_EQ(loose.get_value(), 0.5f);
}

} // namespace
} // namespace hv1
