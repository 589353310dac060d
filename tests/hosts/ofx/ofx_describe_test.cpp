// The bundle as a host first meets it: entry points, load with and without
// the suites it needs, the description of the effect and its 35 host
// parameters, actions it leaves to the host, and a reload.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/velmora_parameters.h"
#include "ofx_fixtures.h"

namespace hv1::test::ofx {
namespace {

// OfxDescribe tests use the host member provided by StartedHost.
class OfxDescribe : public StartedHost {};

TEST(OfxEntry, OneImageEffectPluginWithItsIdentifierAndVersion)
{
    test_host host;
    // Cleared after constructing the host, so only the registrations made by the calls below are
    // counted.
    syslog_capture::clear();
    EXPECT_EQ(host.plugin_count(), 1);
    const OfxPlugin* plugin = host.plugin(0);
    ASSERT_NE(plugin, nullptr);
    EXPECT_STREQ(plugin->pluginApi, "OfxImageEffectPluginAPI");
    EXPECT_EQ(plugin->apiVersion, 1);
    EXPECT_STREQ(plugin->pluginIdentifier, "com.halvorn.velmoraofx");
    EXPECT_EQ(plugin->pluginVersionMajor, 3u);
    EXPECT_EQ(plugin->pluginVersionMinor, 7u);
    // Past the single plugin, the host answers null.
    EXPECT_EQ(host.plugin(1), nullptr);
    // Every call registers again.
    EXPECT_EQ(syslog_capture::count("Register plugin: com.halvorn.velmoraofx"), 2u);
}

TEST(OfxEntry, LoadNeedsAllThreeSuites)
{
    struct case_t {
        const char* name;
        suite_offer offer;
        OfxStatus expected;
    };
    // The offer flags are in order: property suite, parameter suite, image-effect suite. Dropping
    // any one makes load fail.
    const case_t cases[] = {
        {"all suites", {true, true, true}, kOfxStatOK},
        {"no property suite", {false, true, true}, kOfxStatErrMissingHostFeature},
        {"no parameter suite", {true, false, true}, kOfxStatErrMissingHostFeature},
        {"no image-effect suite", {true, true, false}, kOfxStatErrMissingHostFeature},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_host host(test_host::default_bundle(), c.offer);
        syslog_capture::clear();
        EXPECT_EQ(host.load(), c.expected);
        // The action is logged even when load then fails for a missing suite.
        EXPECT_TRUE(syslog_capture::contains("OFX action received: OfxActionLoad"));
    }
}

TEST_F(OfxDescribe, ActionsLeftToTheHostReplyDefault)
{
    // Includes an action name that does not exist. Unknown and unhandled actions get the same
    // default reply and are logged alike.
    for (const char* action : {kOfxImageEffectActionGetRegionOfDefinition, kOfxActionPurgeCaches,
                               kOfxImageEffectActionIsIdentity, "NoSuchAction"}) {
        SCOPED_TRACE(action);
        EXPECT_EQ(host.call(action, host.context_descriptor().handle()), kOfxStatReplyDefault);
        EXPECT_TRUE(syslog_capture::contains(std::string("OFX action received: ") + action));
    }
}

TEST_F(OfxDescribe, DescribesAFilterEffectWithFloatDepth)
{
    property_set& props = host.descriptor().properties();
    EXPECT_EQ(props.get_string(kOfxPropLabel), "Velmora");
    EXPECT_EQ(props.get_string(kOfxImageEffectPluginPropGrouping), "Halvorn");
    EXPECT_EQ(props.get_int(kOfxImageEffectPropSupportsMultipleClipDepths), 0);
    // Exactly one pixel depth and, below, exactly one context.
    ASSERT_EQ(props.dimension(kOfxImageEffectPropSupportedPixelDepths), 1);
    EXPECT_EQ(props.get_string(kOfxImageEffectPropSupportedPixelDepths), kOfxBitDepthFloat);
    ASSERT_EQ(props.dimension(kOfxImageEffectPropSupportedContexts), 1);
    EXPECT_EQ(props.get_string(kOfxImageEffectPropSupportedContexts), kOfxImageEffectContextFilter);

    for (const char* name : {"Source", "Output"}) {
        SCOPED_TRACE(name);
        const clip_object* clip = host.context_descriptor().clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(const_cast<clip_object*>(clip)->properties().get_string(kOfxImageEffectPropSupportedComponents),
                  kOfxImageComponentRGBA);
    }
    // Only Source and Output exist.
    EXPECT_EQ(host.context_descriptor().clip_names().size(), 2u);
}

// The effect threads its own rows and renders one frame per instance at a
// time; it says so itself instead of leaving it to the host's defaults, so a
// descriptor that starts with other values ends with these.
TEST_F(OfxDescribe, DeclaresItsThreadingExplicitly)
{
    // A descriptor separate from the host's own, seeded below with other threading values that
    // describe must overwrite.
    const auto descriptor = effect_object::make_descriptor(host.module_path().string());
    property_set& props = descriptor->properties();
    props.set_int(kOfxImageEffectPluginPropHostFrameThreading, 0, 1);
    props.set_string(kOfxImageEffectPluginRenderThreadSafety, 0, kOfxImageEffectRenderFullySafe);
    ASSERT_EQ(host.call(kOfxActionDescribe, descriptor->handle()), kOfxStatOK);
    EXPECT_EQ(props.get_int(kOfxImageEffectPluginPropHostFrameThreading), 0);
    EXPECT_EQ(props.get_string(kOfxImageEffectPluginRenderThreadSafety), kOfxImageEffectRenderInstanceSafe);
}

TEST_F(OfxDescribe, DefinesButtonStateAndOneParameterPerComponentParameter)
{
    // Layout: 0 is the push button, 1 is the hidden persistent state, and 2 onward hold one per
    // engine parameter, in velmora_parameters order.
    const auto params = host.param_definitions();
    ASSERT_EQ(params.size(), 35u);

    EXPECT_EQ(params[0]->name(), "Open GUI");
    EXPECT_EQ(params[0]->type(), kOfxParamTypePushButton);
    EXPECT_EQ(params[0]->properties().get_int(kOfxParamPropEvaluateOnChange), 0);

    EXPECT_EQ(params[1]->name(), "binaryStateParam");
    EXPECT_EQ(params[1]->type(), kOfxParamTypeCustom);
    EXPECT_EQ(params[1]->properties().get_int(kOfxParamPropSecret), 1);
    EXPECT_EQ(params[1]->properties().get_int(kOfxParamPropPersistant), 1);

    for (std::size_t i = 0; i < velmora_parameters.size(); ++i) {
        const auto& expected = velmora_parameters[i];
        param_object& p = *params[i + 2];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(p.name(), expected.name);
        EXPECT_EQ(p.properties().get_string(kOfxParamPropScriptName), expected.name);
        EXPECT_EQ(p.properties().get_string(kOfxPropLabel), expected.name);
        // The first engine parameter becomes a hidden boolean. Every other one becomes a visible
        // double with its display range equal to its hard range.
        if (i == 0) {
            EXPECT_EQ(p.type(), kOfxParamTypeBoolean);
            EXPECT_EQ(p.properties().get_int(kOfxParamPropDefault), 0);
            EXPECT_EQ(p.properties().get_int(kOfxParamPropSecret), 1);
            continue;
        }
        EXPECT_EQ(p.type(), kOfxParamTypeDouble);
        EXPECT_EQ(p.properties().get_int(kOfxParamPropSecret), 0);
        EXPECT_EQ(p.properties().get_double(kOfxParamPropDefault), expected.default_value);
        EXPECT_EQ(p.properties().get_double(kOfxParamPropMin), expected.min);
        EXPECT_EQ(p.properties().get_double(kOfxParamPropMax), expected.max);
        EXPECT_EQ(p.properties().get_double(kOfxParamPropDisplayMin), expected.min);
        EXPECT_EQ(p.properties().get_double(kOfxParamPropDisplayMax), expected.max);
    }
}

TEST_F(OfxDescribe, LogsEveryActionItReceives)
{
    // start() ran before the log was cleared; describe again to see the lines.
    ASSERT_EQ(host.describe(), kOfxStatOK);
    // One describe produces exactly one line for each of the two describe actions.
    EXPECT_EQ(syslog_capture::count("OFX action received: OfxActionDescribe"), 1u);
    EXPECT_EQ(syslog_capture::count("OFX action received: OfxImageEffectActionDescribeInContext"), 1u);
}

TEST(OfxEntry, ReloadedBundleDescribesItselfAgain)
{
    test_host host;
    host.start();
    auto instance = host.create_instance();
    ASSERT_EQ(instance->create_status(), kOfxStatOK);
    // The instance is released before reload so the module can leave the process.
    instance.reset();

    EXPECT_TRUE(host.reload()) << "the module stayed in the process after dlclose";
    syslog_capture::clear();
    host.start();
    // Static state started afresh: the describe component is made again.
    EXPECT_EQ(syslog_capture::count("Wrapper version is 4"), 1u);

    std::set<std::string> names;
    for (const param_object* p : host.param_definitions())
        names.insert(p->name());
    // After reload, 35 distinct names in a list of 35 means re-registration made no duplicates.
    EXPECT_EQ(names.size(), 35u);
    EXPECT_EQ(host.param_definitions().size(), 35u);

    // Instances can still be created from the reloaded module.
    auto again = host.create_instance();
    EXPECT_EQ(again->create_status(), kOfxStatOK);
}

} // namespace
} // namespace hv1::test::ofx
