/*
 * Fills property sets with the schema each kind of test-host object offers, by calling
 * property_set's define_* with a name, a type, a dimension (fixed, or variable_dimension for a
 * list the plug-in may grow) and the default values. There is one function per object kind: host,
 * effect descriptor, effect instance, clip descriptor, clip instance, image, parameter and
 * parameter set. The instance function sets kOfxPropType without defining it, so it needs a set
 * that already holds the effect descriptor's properties. The parameter function chooses which
 * properties to add, and their types, from the param_kind it is given.
 */
#include "testing/hosts/ofx/schemas.h"

#include <cfloat>
#include <climits>

namespace hv1::test::ofx {

namespace {

// Names of the standard that the bundle's declarations do not need.
constexpr const char* supports_overlays = "OfxImageEffectPropSupportsOverlays";
// Each constant is a standard property name spelled out in full. Lookup in property_set is by
// exact string, so a single wrong character leaves the property unknown to a plug-in that asks for
// the standard name.
constexpr const char* supports_multiple_clip_pars = "OfxImageEffectPropSupportsMultipleClipPARs";
constexpr const char* setable_frame_rate = "OfxImageEffectPropSetableFrameRate";
constexpr const char* setable_fielding = "OfxImageEffectPropSetableFielding";
constexpr const char* supports_custom_animation = "OfxParamHostPropSupportsCustomAnimation";
constexpr const char* supports_string_animation = "OfxParamHostPropSupportsStringAnimation";
constexpr const char* supports_boolean_animation = "OfxParamHostPropSupportsBooleanAnimation";
constexpr const char* supports_choice_animation = "OfxParamHostPropSupportsChoiceAnimation";
constexpr const char* max_parameters = "OfxParamHostPropMaxParameters";
constexpr const char* clip_preferences_slave_param = "OfxImageEffectPropClipPreferencesSlaveParam";
constexpr const char* project_size = "OfxImageEffectPropProjectSize";
constexpr const char* project_offset = "OfxImageEffectPropProjectOffset";
constexpr const char* project_extent = "OfxImageEffectPropProjectExtent";
constexpr const char* project_pixel_aspect = "OfxImageEffectPropProjectPixelAspectRatio";
constexpr const char* effect_duration = "OfxImageEffectInstancePropEffectDuration";
constexpr const char* sequential_render = "OfxImageEffectInstancePropSequentialRender";
constexpr const char* frame_rate = "OfxImageEffectPropFrameRate";
constexpr const char* frame_range = "OfxImageEffectPropFrameRange";
constexpr const char* pre_multiplication = "OfxImageEffectPropPreMultiplication";
constexpr const char* field_extraction = "OfxImageClipPropFieldExtraction";
constexpr const char* is_mask = "OfxImageClipPropIsMask";
constexpr const char* connected = "OfxImageClipPropConnected";
constexpr const char* unmapped_depth = "OfxImageClipPropUnmappedPixelDepth";
constexpr const char* unmapped_components = "OfxImageClipPropUnmappedComponents";
constexpr const char* continuous_samples = "OfxImageClipPropContinuousSamples";
constexpr const char* field = "OfxImagePropField";
constexpr const char* field_order = "OfxImageClipPropFieldOrder";
constexpr const char* page_order = "OfxPluginPropParamPageOrder";
constexpr const char* plugin_may_write = "OfxParamPropPluginMayWrite";
constexpr const char* double_type = "OfxParamPropDoubleType";
constexpr const char* string_mode = "OfxParamPropStringMode";
constexpr const char* choice_option = "OfxParamPropChoiceOption";
constexpr const char* custom_callback = "OfxParamPropCustomCallbackV1";
constexpr const char* interact_v1 = "OfxParamPropInteractV1";
constexpr const char* children = "OfxParamPropPageChild";

} // namespace

// The host's answers to a plug-in's capability questions. Besides the identity strings, it claims
// no overlays, no temporal clip access and no settable frame rate or fielding. It supports tiles
// and multiple resolutions, only RGBA components, only the filter context, and byte, short and
// float depths.
void define_host_properties(property_set& set)
{
    set.define_string(kOfxPropType, 1, {kOfxTypeImageEffectHost});
    set.define_string(kOfxPropName, 1, {"com.halvorn.velmora.testhost"});
    set.define_string(kOfxPropLabel, 1, {"Velmora OpenFX test host"});
    // A variable dimension lets a plug-in ask how many values there are. Here getDimension gives 2
    // for the API version {1, 4} and 3 for the version {1, 0, 0} below.
    set.define_int(kOfxPropAPIVersion, variable_dimension, {1, 4});
    set.define_int(kOfxPropVersion, variable_dimension, {1, 0, 0});
    set.define_string(kOfxPropVersionLabel, 1, {"1.0"});
    set.define_int(kOfxImageEffectHostPropIsBackground, 1, {0});
    set.define_int(supports_overlays, 1, {0});
    set.define_int(kOfxImageEffectPropSupportsMultiResolution, 1, {1});
    set.define_int(kOfxImageEffectPropSupportsTiles, 1, {1});
    set.define_int(kOfxImageEffectPropTemporalClipAccess, 1, {0});
    set.define_string(kOfxImageEffectPropSupportedComponents, variable_dimension, {kOfxImageComponentRGBA});
    set.define_string(kOfxImageEffectPropSupportedContexts, variable_dimension, {kOfxImageEffectContextFilter});
    set.define_string(kOfxImageEffectPropSupportedPixelDepths, variable_dimension,
                      {kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthFloat});
    set.define_int(kOfxImageEffectPropSupportsMultipleClipDepths, 1, {0});
    set.define_int(supports_multiple_clip_pars, 1, {0});
    set.define_int(setable_frame_rate, 1, {0});
    set.define_int(setable_fielding, 1, {0});
    set.define_int(supports_custom_animation, 1, {0});
    set.define_int(supports_string_animation, 1, {0});
    set.define_int(supports_boolean_animation, 1, {1});
    set.define_int(supports_choice_animation, 1, {1});
    set.define_int(max_parameters, 1, {-1});
    set.define_pointer(kOfxPropHostOSHandle, 1, {nullptr});
}

// The effect descriptor a plug-in fills during the describe action. Labels and the description
// start as empty strings, so reading them before the plug-in sets them gives "" rather than
// kOfxStatErrUnknown.
void define_effect_descriptor_properties(property_set& set, const std::string& bundle_path)
{
    set.define_string(kOfxPropType, 1, {kOfxTypeImageEffect});
    set.define_string(kOfxPropLabel, 1, {""});
    set.define_string(kOfxPropShortLabel, 1, {""});
    set.define_string(kOfxPropLongLabel, 1, {""});
    set.define_int(kOfxPropVersion, variable_dimension, {0});
    set.define_string(kOfxPropVersionLabel, 1, {""});
    set.define_string(kOfxPropPluginDescription, 1, {""});
    set.define_string(kOfxImageEffectPluginPropGrouping, 1, {""});
    // Contexts and pixel depths start with no values. The plug-in adds each one by setting the
    // index just past the end: the first at index 0, the next at 1. Reading index 0 before any
    // value is set gives kOfxStatErrBadIndex.
    set.define_string(kOfxImageEffectPropSupportedContexts, variable_dimension);
    set.define_string(kOfxImageEffectPropSupportedPixelDepths, variable_dimension);
    set.define_int(kOfxImageEffectPropSupportsMultipleClipDepths, 1, {0});
    set.define_int(supports_multiple_clip_pars, 1, {0});
    set.define_int(kOfxImageEffectPropSupportsMultiResolution, 1, {1});
    set.define_int(kOfxImageEffectPropSupportsTiles, 1, {1});
    set.define_int(kOfxImageEffectPropTemporalClipAccess, 1, {0});
    set.define_string(kOfxImageEffectPluginRenderThreadSafety, 1, {kOfxImageEffectRenderInstanceSafe});
    set.define_int(kOfxImageEffectPluginPropHostFrameThreading, 1, {1});
    set.define_string(clip_preferences_slave_param, variable_dimension);
    // The bundle path given by the caller becomes the plug-in's file-path property.
    set.define_string(kOfxPluginPropFilePath, 1, {bundle_path.c_str()});
}

// Turns a copy of the in-context descriptor into an instance. set_string only changes an existing
// value and throws std::out_of_range when kOfxPropType is missing, so a fresh set cannot be used
// here.
void define_instance_properties(property_set& set)
{
    set.set_string(kOfxPropType, 0, kOfxTypeImageEffectInstance);
    set.define_string(kOfxImageEffectPropContext, 1, {kOfxImageEffectContextFilter});
    set.define_pointer(kOfxPropInstanceData, 1, {nullptr});
    // The project is fixed at 1920 by 1080 with offset 0,0, so the extent equals the size. The
    // pixel aspect is 1, the duration 100 and the frame rate 25.
    set.define_double(project_size, 2, {1920, 1080});
    set.define_double(project_offset, 2, {0, 0});
    set.define_double(project_extent, 2, {1920, 1080});
    set.define_double(project_pixel_aspect, 1, {1});
    set.define_double(effect_duration, 1, {100});
    set.define_int(sequential_render, 1, {0});
    set.define_double(frame_rate, 1, {25});
    set.define_int(kOfxPropIsInteractive, 1, {1});
}

// The clip's name serves as its name and as all three labels. Components start empty, for the
// plug-in to list the ones it accepts.
void define_clip_descriptor_properties(property_set& set, const std::string& name)
{
    set.define_string(kOfxPropType, 1, {kOfxTypeClip});
    set.define_string(kOfxPropName, 1, {name.c_str()});
    set.define_string(kOfxPropLabel, 1, {name.c_str()});
    set.define_string(kOfxPropShortLabel, 1, {name.c_str()});
    set.define_string(kOfxPropLongLabel, 1, {name.c_str()});
    set.define_string(kOfxImageEffectPropSupportedComponents, variable_dimension);
    set.define_int(kOfxImageEffectPropTemporalClipAccess, 1, {0});
    set.define_int(kOfxImageClipPropOptional, 1, {0});
    set.define_string(field_extraction, 1, {"OfxImageFieldDoubled"});
    set.define_int(is_mask, 1, {0});
    set.define_int(kOfxImageEffectPropSupportsTiles, 1, {1});
}

// Added to a copy of the clip descriptor. The depth starts as kOfxBitDepthNone and the components
// as RGBA. The frame range {0, 100} spans the instance's effect duration of 100.
void define_clip_instance_properties(property_set& set)
{
    set.define_string(kOfxImageEffectPropPixelDepth, 1, {kOfxBitDepthNone});
    set.define_string(kOfxImageEffectPropComponents, 1, {kOfxImageComponentRGBA});
    set.define_string(unmapped_depth, 1, {kOfxBitDepthNone});
    set.define_string(unmapped_components, 1, {kOfxImageComponentRGBA});
    set.define_string(pre_multiplication, 1, {"OfxImageUnPreMultiplied"});
    set.define_double(kOfxImagePropPixelAspectRatio, 1, {1});
    set.define_double(frame_rate, 1, {25});
    set.define_double(frame_range, 2, {0, 100});
    set.define_string(field_order, 1, {"OfxImageFieldNone"});
    set.define_int(connected, 1, {1});
    set.define_int(continuous_samples, 1, {0});
}

// An image built from this schema alone has a null data pointer, all-zero bounds and region of
// definition, and zero row bytes. Its render scale is 1 by 1.
void define_image_properties(property_set& set)
{
    set.define_string(kOfxPropType, 1, {kOfxTypeImage});
    set.define_string(kOfxImageEffectPropPixelDepth, 1, {kOfxBitDepthNone});
    set.define_string(kOfxImageEffectPropComponents, 1, {kOfxImageComponentRGBA});
    set.define_string(pre_multiplication, 1, {"OfxImageUnPreMultiplied"});
    set.define_double(kOfxImageEffectPropRenderScale, 2, {1, 1});
    set.define_double(kOfxImagePropPixelAspectRatio, 1, {1});
    set.define_pointer(kOfxImagePropData, 1, {nullptr});
    set.define_int(kOfxImagePropBounds, 4, {0, 0, 0, 0});
    set.define_int(kOfxImagePropRegionOfDefinition, 4, {0, 0, 0, 0});
    set.define_int(kOfxImagePropRowBytes, 1, {0});
    set.define_string(field, 1, {"OfxImageFieldNone"});
    set.define_string(kOfxImagePropUniqueIdentifier, 1, {""});
}

// First come the properties every parameter has. Group and page parameters then add only their
// list of children and stop. A push button adds only evaluate-on-change. Every other kind gets the
// animation and persistence flags, then kind-specific default and range properties.
void define_param_properties(property_set& set, param_kind kind, const std::string& type, const std::string& name)
{
    set.define_string(kOfxPropType, 1, {kOfxTypeParameter});
    set.define_string(kOfxPropName, 1, {name.c_str()});
    set.define_string(kOfxPropLabel, 1, {name.c_str()});
    set.define_string(kOfxPropShortLabel, 1, {name.c_str()});
    set.define_string(kOfxPropLongLabel, 1, {name.c_str()});
    set.define_string(kOfxParamPropType, 1, {type.c_str()});
    set.define_string(kOfxParamPropScriptName, 1, {name.c_str()});
    set.define_int(kOfxParamPropSecret, 1, {0});
    set.define_int(kOfxParamPropEnabled, 1, {1});
    set.define_int(kOfxParamPropCanUndo, 1, {1});
    set.define_string(kOfxParamPropHint, 1, {""});
    set.define_string(kOfxParamPropParent, 1, {""});
    set.define_pointer(kOfxParamPropDataPtr, 1, {nullptr});
    set.define_pointer(interact_v1, 1, {nullptr});

    // A group or page holds no value, so it gets neither a default nor animation flags. Reading
    // kOfxParamPropDefault on one gives kOfxStatErrUnknown.
    if (kind == param_kind::group || kind == param_kind::page) {
        set.define_string(children, variable_dimension);
        return;
    }
    set.define_int(kOfxParamPropEvaluateOnChange, 1, {1});
    if (kind == param_kind::push_button)
        return;

    // String and custom parameters are declared not to animate. For example, param_kind::real
    // gives animates 1 and param_kind::string gives 0.
    const bool animates = kind != param_kind::string && kind != param_kind::custom;
    set.define_int(kOfxParamPropAnimates, 1, {animates ? 1 : 0});
    set.define_int(kOfxParamPropIsAnimating, 1, {0});
    set.define_int(kOfxParamPropIsAutoKeying, 1, {0});
    set.define_int(kOfxParamPropPersistant, 1, {1});
    set.define_int(plugin_may_write, 1, {0});

    // The type of kOfxParamPropDefault follows the kind: double for real, rgb and rgba; int for
    // integer, boolean and choice; string for string and custom. A plug-in that reads it with the
    // wrong type gets kOfxStatErrValue. Kinds not listed here fall to the default branch and get
    // no default property at all.
    switch (kind) {
    case param_kind::real:
        set.define_double(kOfxParamPropDefault, 1, {0.0});
        // The hard and display limits span all finite doubles, from -DBL_MAX to DBL_MAX, so no
        // range is narrowed until the plug-in sets one.
        set.define_double(kOfxParamPropMin, 1, {-DBL_MAX});
        set.define_double(kOfxParamPropMax, 1, {DBL_MAX});
        set.define_double(kOfxParamPropDisplayMin, 1, {-DBL_MAX});
        set.define_double(kOfxParamPropDisplayMax, 1, {DBL_MAX});
        set.define_double(kOfxParamPropIncrement, 1, {1.0});
        set.define_int(kOfxParamPropDigits, 1, {2});
        set.define_string(double_type, 1, {"OfxParamDoubleTypePlain"});
        break;
    case param_kind::integer:
        set.define_int(kOfxParamPropDefault, 1, {0});
        // Likewise for integers, the limits run from INT_MIN to INT_MAX.
        set.define_int(kOfxParamPropMin, 1, {INT_MIN});
        set.define_int(kOfxParamPropMax, 1, {INT_MAX});
        set.define_int(kOfxParamPropDisplayMin, 1, {INT_MIN});
        set.define_int(kOfxParamPropDisplayMax, 1, {INT_MAX});
        break;
    case param_kind::boolean:
        set.define_int(kOfxParamPropDefault, 1, {0});
        break;
    case param_kind::choice:
        set.define_int(kOfxParamPropDefault, 1, {0});
        // Choice options start empty. The plug-in appends them one index at a time, as with the
        // descriptor's contexts.
        set.define_string(choice_option, variable_dimension);
        break;
    case param_kind::rgba:
        // An rgba default has four doubles and an rgb default three, all zero.
        set.define_double(kOfxParamPropDefault, 4, {0, 0, 0, 0});
        break;
    case param_kind::rgb:
        set.define_double(kOfxParamPropDefault, 3, {0, 0, 0});
        break;
    case param_kind::string:
        set.define_string(kOfxParamPropDefault, 1, {""});
        set.define_string(string_mode, 1, {"OfxParamStringIsSingleLine"});
        break;
    case param_kind::custom:
        set.define_string(kOfxParamPropDefault, 1, {""});
        set.define_pointer(custom_callback, 1, {nullptr});
        break;
    default:
        break;
    }
}

// The page order starts empty, for the plug-in to append page names.
void define_param_set_properties(property_set& set)
{
    set.define_string(page_order, variable_dimension);
}

} // namespace hv1::test::ofx
