#pragma once

#include <array>
#include <cstddef>

#include "ae_api/ae_suites.h"
#include "ae_api/sp_basic_suite.h"

namespace hv1 {

// Name and version under which each suite is acquired.
template <typename Suite>
struct suite_id;

#define HV1_AE_SUITE_ID(type, name, version)         \
    template <>                                      \
    struct suite_id<type> {                          \
        static constexpr const char* suite_name = name; \
        static constexpr A_long suite_version = version; \
    }

HV1_AE_SUITE_ID(PF_HandleSuite2, kPFHandleSuite, kPFHandleSuiteVersion2);
HV1_AE_SUITE_ID(PF_ANSICallbacksSuite1, kPFANSISuite, kPFANSISuiteVersion1);
HV1_AE_SUITE_ID(PF_EffectUISuite1, kPFEffectUISuite, kPFEffectUISuiteVersion1);
HV1_AE_SUITE_ID(PF_ParamUtilsSuite3, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion3);
HV1_AE_SUITE_ID(PF_ColorSettingsSuite3, kPFColorSettingsSuite, kPFColorSettingsSuiteVersion3);
HV1_AE_SUITE_ID(AEGP_PFInterfaceSuite1, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
HV1_AE_SUITE_ID(AEGP_ItemSuite13, kAEGPItemSuite, kAEGPItemSuiteVersion13);
HV1_AE_SUITE_ID(AEGP_WorldSuite3, kAEGPWorldSuite, kAEGPWorldSuiteVersion3);
HV1_AE_SUITE_ID(AEGP_LayerRenderOptionsSuite2, kAEGPLayerRenderOptionsSuite, kAEGPLayerRenderOptionsSuiteVersion2);
HV1_AE_SUITE_ID(AEGP_RenderSuite5, kAEGPRenderSuite, kAEGPRenderSuiteVersion5);
HV1_AE_SUITE_ID(AEGP_RenderSuite8, kAEGPRenderSuite, kAEGPRenderSuiteVersion8);
HV1_AE_SUITE_ID(AEGP_EffectSuite1, kAEGPEffectSuite, kAEGPEffectSuiteVersion1);
HV1_AE_SUITE_ID(AEGP_EffectSuite2, kAEGPEffectSuite, kAEGPEffectSuiteVersion2);
HV1_AE_SUITE_ID(AEGP_StreamSuite7, kAEGPStreamSuite, kAEGPStreamSuiteVersion7);
HV1_AE_SUITE_ID(AEGP_StreamSuite9, kAEGPStreamSuite, kAEGPStreamSuiteVersion9);
HV1_AE_SUITE_ID(AEGP_DynamicStreamSuite5, kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion5);

#undef HV1_AE_SUITE_ID

// The suite cache of one command: acquires a suite from the host's basic
// suite the first time it is asked for, hands out the same table on later
// requests and releases every suite it acquired when it is destroyed (in the
// reverse order). A suite the host cannot give, and a null basic suite, are
// thrown as the integer error PF_Err_BAD_CALLBACK_PARAM (516), which
// EntryPointFunc returns to the host.
class suite_handler {
public:
    // Throws 516 when basic is null.
    explicit suite_handler(const SPBasicSuite* basic);
    ~suite_handler();

    suite_handler(const suite_handler&) = delete;
    suite_handler& operator=(const suite_handler&) = delete;

    template <typename Suite>
    const Suite& get()
    {
        return *static_cast<const Suite*>(acquire(suite_id<Suite>::suite_name, suite_id<Suite>::suite_version));
    }

    const SPBasicSuite& basic() const { return *basic_; }

private:
    struct acquired_suite {
        const char* name;
        A_long version;
        const void* table;
    };

    const void* acquire(const char* name, A_long version);

    const SPBasicSuite* basic_;
    // Fixed room: a command uses a handful of suites and must not allocate
    // for them. More distinct suites than this is a programming error.
    std::array<acquired_suite, 16> acquired_{};
    std::size_t count_ = 0;
};

} // namespace hv1
