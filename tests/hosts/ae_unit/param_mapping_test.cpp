/*
 * Checks the mapping between component parameters and host parameter records. Continuous
 * parameters become float sliders, integral ones become popups or sliders depending on how many
 * values they span, and colours and booleans become colour and checkbox records. Each test builds
 * a lone parameter and then takes one of three paths: describe_host_value fills a record from the
 * parameter, apply_host_value writes a record's value into the parameter, and host_value_of turns
 * a parameter value into a host_value for a given record type. host_value_differs and
 * store_host_value compare such values with records and copy them in. The last tests pin the state
 * hash, the described parameter count and the packed version word.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "hosts/ae/param_mapping.h"
#include "hosts/ae/version_word.h"
#include "shared/cparameter_typed.h"

namespace hv1 {
namespace {

// Parameters on their own: no component, so changes only land in the record.
template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args)
{
    // The empty weak pointer gives the parameter no component to notify; the remaining constructor
    // arguments are forwarded unchanged.
    return std::make_shared<T>(std::weak_ptr<icomponent_v1>{}, std::forward<Args>(args)...);
}

// A popup record points into popup_names rather than copying it, so the caller must keep that
// string alive while reading the record. A failed description is reported as a test failure, but
// the record is still returned.
PF_ParamDef describe(iparameter_v1& parameter, std::string& popup_names)
{
    PF_ParamDef def{};
    EXPECT_TRUE(describe_host_value(parameter, parameter.get_param_value(), def, popup_names));
    return def;
}

struct precision_case {
    float min;
    float max;
    A_short precision;
};

class AeFloatSliderPrecision : public ::testing::TestWithParam<precision_case> {};

TEST_P(AeFloatSliderPrecision, FollowsTheRange)
{
    const precision_case c = GetParam();
    // The default is the range's minimum, so only the range varies between cases.
    const auto p = make<cparameter_continuous_v1>("Gain", c.min, c.max, c.min);
    std::string names;
    const PF_ParamDef def = describe(*p, names);
    EXPECT_EQ(def.param_type, PF_Param_FLOAT_SLIDER);
    EXPECT_EQ(def.u.fs_d.precision, c.precision);
}

// The cases pin the precision: spans of 100 and 360 get one decimal place, and spans of 2, 20 and
// 99.5 get two.
INSTANTIATE_TEST_SUITE_P(Ranges, AeFloatSliderPrecision,
                         ::testing::Values(precision_case{0, 100, 1}, precision_case{-1, 1, 2},
                                           precision_case{0, 99.5f, 2}, precision_case{0, 360, 1},
                                           precision_case{-10, 10, 2}));

TEST(AeParamMapping, FloatSliderRecordCarriesRangeAndDefault)
{
    const auto p = make<cparameter_continuous_v1>("Gain", -100.0f, 100.0f, 12.5f);
    std::string names;
    const PF_ParamDef def = describe(*p, names);
    EXPECT_DOUBLE_EQ(def.u.fs_d.value, 12.5);
    EXPECT_FLOAT_EQ(def.u.fs_d.dephault, 12.5f);
    EXPECT_FLOAT_EQ(def.u.fs_d.valid_min, -100.0f);
    EXPECT_FLOAT_EQ(def.u.fs_d.slider_max, 100.0f);
    // The tolerance and both flag fields are fixed values, not taken from the parameter.
    EXPECT_FLOAT_EQ(def.u.fs_d.curve_tolerance, 0.05f);
    EXPECT_EQ(def.u.fs_d.display_flags, 0);
    EXPECT_EQ(def.u.fs_d.fs_flags, 0u);
}

TEST(AeParamMapping, FifteenValuesMakeAPopupSixteenASlider)
{
    // The range 0 to 14 holds fifteen values, and this range still becomes a popup.
    const auto popup = make<cparameter_integral_v1>("Mode", 0, 14, 3);
    std::string names;
    const PF_ParamDef def = describe(*popup, names);
    ASSERT_EQ(def.param_type, PF_Param_POPUP);
    EXPECT_EQ(def.u.pd.num_choices, 15);
    // Popup values count from 1, so the default 3 with minimum 0 reads as 3 - 0 + 1 = 4.
    EXPECT_EQ(def.u.pd.value, 4);
    EXPECT_EQ(def.u.pd.dephault, 4);
    EXPECT_EQ(names, "0|1|2|3|4|5|6|7|8|9|10|11|12|13|14");
    // The record holds a pointer into names, so names must outlive any use of the record.
    EXPECT_EQ(def.u.pd.u.namesptr, names.c_str());

    // One more value, 0 to 15, turns the same kind of parameter into an integer slider that holds
    // the raw value.
    const auto slider = make<cparameter_integral_v1>("Count", 0, 15, 3);
    const PF_ParamDef slider_def = describe(*slider, names);
    ASSERT_EQ(slider_def.param_type, PF_Param_SLIDER);
    EXPECT_EQ(slider_def.u.sd.value, 3);
    EXPECT_EQ(slider_def.u.sd.dephault, 3);
    EXPECT_EQ(slider_def.u.sd.valid_min, 0);
    EXPECT_EQ(slider_def.u.sd.slider_max, 15);
    EXPECT_STREQ(slider_def.u.sd.value_str, "");
}

TEST(AeParamMapping, PopupIndexIsOffsetByTheMinimum)
{
    const auto p = make<cparameter_integral_v1>("Mode", 5, 9, 7);
    PF_ParamDef def{};
    def.param_type = PF_Param_POPUP;
    def.u.pd.value = 1;
    // Popup index 1 maps back to the minimum, 1 - 1 + 5 = 5, replacing the default 7.
    ASSERT_TRUE(apply_host_value(*p, def));
    EXPECT_EQ(p->get_value(), 5);

    p->set_value(9, false);
    host_value value;
    ASSERT_TRUE(host_value_of(p->get_param_value(), PF_Param_POPUP, value));
    EXPECT_EQ(value.integer, 5); // max - min + 1
}

TEST(AeParamMapping, ColourDefaultBecomesBytes)
{
    // The lanes run a, r, g, b here: alpha 1, red 1, green 0.5, blue 0.
    const auto p = make<cparameter_color_v1>("Tint", param_argb{1.0f, 1.0f, 0.5f, 0.0f});
    std::string names;
    const PF_ParamDef def = describe(*p, names);
    ASSERT_EQ(def.param_type, PF_Param_COLOR);
    for (const PF_Pixel& c : {def.u.cd.value, def.u.cd.dephault}) {
        EXPECT_EQ(c.alpha, 255);
        EXPECT_EQ(c.red, 255);
        // Green is 0.5 × 255 = 127.5, which comes out as 127.
        EXPECT_EQ(c.green, 127);
        EXPECT_EQ(c.blue, 0);
    }
}

TEST(AeParamMapping, ColourWriteBackIsHeldToByteRange)
{
    const auto p = make<cparameter_color_v1>("Tint", param_argb{1.0f, 0.0f, 0.0f, 0.0f});
    param_value v = p->get_param_value();
    v.value.argb = {1.0f, 1.5f, -0.25f, 0.5f}; // lanes as a transform might leave them
    host_value value;
    // Out-of-range lanes are held to bytes in the colour: 1.5 becomes 255, -0.25 becomes 0 and 0.5
    // becomes 127. The lanes field keeps the unclamped floats.
    ASSERT_TRUE(host_value_of(v, PF_Param_COLOR, value));
    EXPECT_EQ(value.color.alpha, 255);
    EXPECT_EQ(value.color.red, 255);
    EXPECT_EQ(value.color.green, 0);
    EXPECT_EQ(value.color.blue, 127);
    EXPECT_FLOAT_EQ(value.lanes.r, 1.5f);
}

TEST(AeParamMapping, ColourBytesComeInOverTwoFiftyFive)
{
    const auto p = make<cparameter_color_v1>("Tint", param_argb{0.0f, 0.0f, 0.0f, 0.0f});
    PF_ParamDef def{};
    def.param_type = PF_Param_COLOR;
    // The record's pixel order is alpha, red, green, blue. Each byte is divided by 255, so 51
    // gives 0.2 and 102 gives 0.4.
    def.u.cd.value = {255, 51, 0, 102};
    ASSERT_TRUE(apply_host_value(*p, def));
    const param_argb c = p->get_value();
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.4f);
}

TEST(AeParamMapping, CheckboxIsOnForAnyNonZeroValue)
{
    const auto p = make<cparameter_boolean_v1>("Bypass", false);
    std::string names;
    const PF_ParamDef described = describe(*p, names);
    ASSERT_EQ(described.param_type, PF_Param_CHECKBOX);
    // The checkbox's label text is "On".
    EXPECT_STREQ(described.u.bd.u.nameptr, "On");

    PF_ParamDef def{};
    def.param_type = PF_Param_CHECKBOX;
    def.u.bd.value = 57; // a stream value written for "on"
    ASSERT_TRUE(apply_host_value(*p, def));
    EXPECT_TRUE(p->get_value());

    host_value value;
    ASSERT_TRUE(host_value_of(p->get_param_value(), PF_Param_CHECKBOX, value));
    // Reading the value back gives 1 for true, not the 57 that was written in.
    EXPECT_EQ(value.integer, 1);
}

TEST(AeParamMapping, ARecordOfAnotherKindChangesNothing)
{
    const auto p = make<cparameter_continuous_v1>("Gain", 0.0f, 1.0f, 0.25f);
    PF_ParamDef def{};
    def.param_type = PF_Param_CHECKBOX;
    def.u.bd.value = 1;
    // A checkbox record does not match a continuous parameter, so applying it is refused and the
    // 0.25 default stays.
    EXPECT_FALSE(apply_host_value(*p, def));
    EXPECT_FLOAT_EQ(p->get_value(), 0.25f);

    host_value value;
    EXPECT_FALSE(host_value_of(p->get_param_value(), PF_Param_CHECKBOX, value));
    // Neither the checkbox nor the layer record type can carry a continuous value.
    EXPECT_FALSE(host_value_of(p->get_param_value(), PF_Param_LAYER, value));
}

TEST(AeParamMapping, FloatSliderWithNaNAlwaysCountsAsChanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PF_ParamDef def{};
    def.param_type = PF_Param_FLOAT_SLIDER;
    host_value value;
    value.type = PF_Param_FLOAT_SLIDER;

    def.u.fs_d.value = 0.5;
    value.real = 0.5;
    EXPECT_FALSE(host_value_differs(value, def));
    value.real = nan;
    // NaN never compares equal, so a NaN on either side reports a change.
    EXPECT_TRUE(host_value_differs(value, def));
    def.u.fs_d.value = nan;
    value.real = 0.5;
    EXPECT_TRUE(host_value_differs(value, def));

    // Storing overwrites the NaN in the record with the host_value's 0.5.
    store_host_value(value, def);
    EXPECT_DOUBLE_EQ(def.u.fs_d.value, 0.5);
}

TEST(AeParamMapping, StateHashIsTheByteSumModulo32768)
{
    EXPECT_EQ(state_hash({}), 0);
    // The sum is 255 + 255 + 1 = 511, below the modulus, so it is unchanged.
    EXPECT_EQ(state_hash({255, 255, 1}), 511);
    // The sum is 200 × 255 = 51000, which wraps to 18232.
    EXPECT_EQ(state_hash(std::vector<std::uint8_t>(200, 255)), 51000 % 32768);
    // The sum is 257 × 255 = 65535, which wraps to 32767, the largest value the hash can take.
    EXPECT_EQ(state_hash(std::vector<std::uint8_t>(257, 255)), (257 * 255) % 32768);
}

TEST(AeParamMapping, DescribedCountIncludesLayerAndPremiereHash)
{
    // Thirty-three component parameters plus the input layer give 34; passing true adds the hash
    // record, making 35.
    EXPECT_EQ(described_param_count(33, false), 34);
    EXPECT_EQ(described_param_count(33, true), 35);
}

TEST(AeVersionWord, PacksTheVersionAsTheHostsReadIt)
{
    // With the other fields zero, the first field lands at bit 19 and the second at bit 15.
    EXPECT_EQ(version_word({3, 7, 0, 0}), (3u << 19) | (7u << 15));
    // Majors above 7 use the upper bits; the build keeps its low nine bits.
    EXPECT_EQ(version_word({12, 1, 2, 0x3ff}), (1u << 26) | (4u << 19) | (1u << 15) | (2u << 11) | 0x1ffu);
}

} // namespace
} // namespace hv1
