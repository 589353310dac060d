// The test host's own suites, so that a fault of the host cannot pass for
// one of the plug-in: status codes of the property suite, parameter
// animation, and image bookkeeping.

#include <gtest/gtest.h>

#include <cmath>

#include "testing/hosts/ofx/effect.h"
#include "testing/hosts/ofx/params.h"
#include "testing/hosts/ofx/property_set.h"

namespace hv1::test::ofx {
namespace {

// Checks the property suite's status codes case by case: a missing name, an index outside the
// dimension on get or set, a read of an int as a double, and a null handle each give their own
// code.
TEST(OfxTestHost, PropertySuiteAnswersWithTheStandardsStatusCodes)
{
    property_set set;
    // "fixed" has dimension 2 and starts as {1, 2}, so index 1 reads 2, while indices 2 and -1
    // fall outside it.
    set.define_int("fixed", 2, {1, 2});
    // "list" starts with no values, and its dimension follows what is set.
    set.define_string("list", variable_dimension);
    const OfxPropertySuiteV1& p = property_suite();
    const OfxPropertySetHandle h = set.handle();
    int i = 0;
    double d = 0;
    char* text = nullptr;

    EXPECT_EQ(p.propGetInt(h, "fixed", 1, &i), kOfxStatOK);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(p.propGetInt(h, "missing", 0, &i), kOfxStatErrUnknown);
    EXPECT_EQ(p.propSetInt(h, "missing", 0, 1), kOfxStatErrUnknown);
    EXPECT_EQ(p.propGetInt(h, "fixed", 2, &i), kOfxStatErrBadIndex);
    EXPECT_EQ(p.propSetInt(h, "fixed", 2, 5), kOfxStatErrBadIndex);
    EXPECT_EQ(p.propGetInt(h, "fixed", -1, &i), kOfxStatErrBadIndex);
    // An int property read as a double is a type mismatch, answered with kOfxStatErrValue rather
    // than converted.
    EXPECT_EQ(p.propGetDouble(h, "fixed", 0, &d), kOfxStatErrValue);
    EXPECT_EQ(p.propGetInt(nullptr, "fixed", 0, &i), kOfxStatErrBadHandle);

    // A variable property grows by one value at its end, not beyond.
    EXPECT_EQ(p.propSetString(h, "list", 1, "b"), kOfxStatErrBadIndex);
    // On an empty list index 0 appends; index 1 then appends again, giving dimension 2.
    EXPECT_EQ(p.propSetString(h, "list", 0, "a"), kOfxStatOK);
    EXPECT_EQ(p.propSetString(h, "list", 1, "b"), kOfxStatOK);
    int count = 0;
    EXPECT_EQ(p.propGetDimension(h, "list", &count), kOfxStatOK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(p.propGetString(h, "list", 1, &text), kOfxStatOK);
    EXPECT_STREQ(text, "b");
    // propReset empties a variable property back to dimension 0.
    EXPECT_EQ(p.propReset(h, "list"), kOfxStatOK);
    EXPECT_EQ(set.dimension("list"), 0);

    const int values[] = {7, 8};
    EXPECT_EQ(p.propSetIntN(h, "fixed", 2, values), kOfxStatOK);
    int back[2] = {};
    EXPECT_EQ(p.propGetIntN(h, "fixed", 2, back), kOfxStatOK);
    EXPECT_EQ(back[1], 8);
    // A count of 3 exceeds the dimension of 2, so the whole read is refused with a bad index.
    EXPECT_EQ(p.propGetIntN(h, "fixed", 3, back), kOfxStatErrBadIndex);
}

// A duplicate name gives kOfxStatErrExists and an unknown type gives kOfxStatErrUnknown; a double
// and an integer are then keyed 0 at t=0 and 100 at t=10.
TEST(OfxTestHost, ParametersInterpolateOrHoldBetweenKeys)
{
    param_set descriptor;
    param_object* defined = nullptr;
    ASSERT_EQ(descriptor.define(kOfxParamTypeDouble, "d", &defined), kOfxStatOK);
    ASSERT_EQ(descriptor.define(kOfxParamTypeInteger, "i", &defined), kOfxStatOK);
    ASSERT_EQ(descriptor.define(kOfxParamTypeDouble, "d", &defined), kOfxStatErrExists);
    ASSERT_EQ(descriptor.define("NoSuchType", "x", &defined), kOfxStatErrUnknown);
    // The instance set is built from the descriptor, so it holds both "d" and "i".
    param_set instance(descriptor);
    const OfxParameterSuiteV1& s = parameter_suite();
    const OfxParamHandle d = instance.find("d")->handle();
    const OfxParamHandle i = instance.find("i")->handle();

    EXPECT_EQ(s.paramSetValue(d, 3.0), kOfxStatOK); // plain while not animated
    EXPECT_EQ(s.paramSetValueAtTime(d, 0.0, 0.0), kOfxStatOK);
    EXPECT_EQ(s.paramSetValueAtTime(d, 10.0, 100.0), kOfxStatOK);
    EXPECT_EQ(s.paramSetValueAtTime(i, 0.0, 0), kOfxStatOK);
    EXPECT_EQ(s.paramSetValueAtTime(i, 10.0, 100), kOfxStatOK);

    double dv = 0;
    int iv = 0;
    struct sample {
        double time;
        double d;
        int i;
    };
    // Outside the keys both hold the nearest key (0 at -5, 100 at 12); at 2.5 the double
    // interpolates to 25 while the integer holds the earlier key's 0.
    for (const sample& at : {sample{-5, 0, 0}, sample{2.5, 25, 0}, sample{10, 100, 100}, sample{12, 100, 100}}) {
        SCOPED_TRACE(at.time);
        EXPECT_EQ(s.paramGetValueAtTime(d, at.time, &dv), kOfxStatOK);
        EXPECT_EQ(dv, at.d);
        EXPECT_EQ(s.paramGetValueAtTime(i, at.time, &iv), kOfxStatOK);
        EXPECT_EQ(iv, at.i);
    }

    // paramSetValue of an animated parameter keys the current time.
    instance.set_current_time(5);
    // With two keys and current time 5, this set adds a third key at 5, and paramGetValue then
    // reads 7 at that time.
    EXPECT_EQ(s.paramSetValue(d, 7.0), kOfxStatOK);
    unsigned int keys = 0;
    EXPECT_EQ(s.paramGetNumKeys(d, &keys), kOfxStatOK);
    EXPECT_EQ(keys, 3u);
    EXPECT_EQ(s.paramGetValue(d, &dv), kOfxStatOK);
    EXPECT_EQ(dv, 7.0);
    // Four writes: the plain set, the two keyed sets and this one.
    EXPECT_EQ(instance.find("d")->writes().size(), 4u);
}

// Each image from clipGetImage is counted on its instance until released; a second release of the
// same handle fails.
TEST(OfxTestHost, ImagesAreCountedUntilReleasedOnce)
{
    auto descriptor = effect_object::make_descriptor("");
    clip_object* clip = nullptr;
    ASSERT_EQ(descriptor->define_clip("Source", &clip), kOfxStatOK);
    auto context = effect_object::make_context_descriptor(*descriptor, kOfxImageEffectContextFilter);
    ASSERT_EQ(context->define_clip("Source", &clip), kOfxStatOK);
    auto instance = effect_object::make_instance(*context);
    frame picture(bit_depth::u8, {0, 0, 2, 2});
    // The attached frame is what the clip hands out; after attach(nullptr), clipGetImage fails and
    // nothing is counted.
    instance->clip("Source")->attach(&picture);

    const OfxImageEffectSuiteV1& s = image_effect_suite();
    OfxPropertySetHandle image = nullptr;
    ASSERT_EQ(s.clipGetImage(instance->clip("Source")->handle(), 3.0, nullptr, &image), kOfxStatOK);
    EXPECT_EQ(instance->outstanding_images(), 1u);
    EXPECT_EQ(s.clipReleaseImage(image), kOfxStatOK);
    EXPECT_EQ(s.clipReleaseImage(image), kOfxStatErrBadHandle);
    EXPECT_EQ(instance->outstanding_images(), 0u);

    instance->clip("Source")->attach(nullptr);
    EXPECT_EQ(s.clipGetImage(instance->clip("Source")->handle(), 3.0, nullptr, &image), kOfxStatFailed);
    EXPECT_EQ(instance->outstanding_images(), 0u);
}

} // namespace
} // namespace hv1::test::ofx
