// The bundle's exported entries: how many plug-ins it holds and the record of
// the one it has.

#include "engine/effect_factory.h"
#include "ofx_actions.h"
#include "ofx_shell_state.h"
#include "shared/log.h"

namespace hv1 {

namespace {

// The shell's own revision, logged when the describe component is made.
constexpr int wrapper_version = 4;

OfxPlugin plugin_record = {
    kOfxImageEffectPluginApi,
    kOfxImageEffectPluginApiVersion,
    nullptr, // filled by OfxGetPlugin
    0,
    0,
    &ofx_set_host,
    &ofx_main_entry,
};

OfxPlugin* get_plugin(int nth)
{
    if (!describe_component) {
        describe_component = make_effect_component();
        log("Wrapper version is {0}", wrapper_version);
    }
    if (plugin_identifier.empty())
        plugin_identifier = describe_component->get_com_identifier();

    const version_info version = describe_component->get_version();
    plugin_record.pluginIdentifier = plugin_identifier.c_str();
    plugin_record.pluginVersionMajor = version.major;
    plugin_record.pluginVersionMinor = version.minor;
    log("Register plugin: {0}", plugin_identifier);
    return nth == 0 ? &plugin_record : nullptr;
}

} // namespace

} // namespace hv1

#define VELMORA_OFX_EXPORT extern "C" __attribute__((visibility("default")))

VELMORA_OFX_EXPORT int OfxGetNumberOfPlugins(void) { return 1; }

VELMORA_OFX_EXPORT OfxPlugin* OfxGetPlugin(int nth)
{
    // Nothing may propagate into the host's loader.
    try {
        return hv1::get_plugin(nth);
    } catch (...) {
        return nullptr;
    }
}
