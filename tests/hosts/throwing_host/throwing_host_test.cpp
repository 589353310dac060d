// A host written in C++ may let an exception out of a callback it gave the
// plug-in (its own allocation failed inside a suite call). The bundle's
// entry point catches it and answers the action's failure: the host's
// process must not end, also where the bundle has thrown nothing before.
// Each case runs in a child that loads its bundle for the first time.

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "testing/hosts/ae/ae_test_host.h"
#include "testing/hosts/common/loaded_module.h"
#include "testing/hosts/ofx/test_host.h"

namespace {

using hv1::test::child_outcome;
using hv1::test::loaded_module;
using hv1::test::run_in_child;

// The child's answer: the status the action returned, or why there is none.
std::vector<std::uint8_t> report(const std::string& text) { return {text.begin(), text.end()}; }
std::string text_of(const child_outcome& outcome) { return {outcome.sent.begin(), outcome.sent.end()}; }

// Runs action(), which loads module, in a fresh child; returns what it says.
template <typename Action>
std::string in_fresh_child(const std::filesystem::path& module, Action action)
{
    const child_outcome outcome = run_in_child([&] {
        if (loaded_module::is_resident(module))
            return report("the bundle was loaded before the child began");
        return report(action());
    });
    return outcome.ended_normally ? text_of(outcome) : "the child ended: " + outcome.ending;
}

// ---- OpenFX --------------------------------------------------------------------

namespace ofx = hv1::test::ofx;

using fetch_function = const void* (*)(OfxPropertySetHandle, const char*, int);
fetch_function real_fetch = nullptr;
OfxParameterSuiteV1 throwing_parameters{};

const void* fetch_throwing(OfxPropertySetHandle, const char*, int) { throw std::bad_alloc(); }

OfxStatus define_throwing(OfxParamSetHandle, const char*, const char*, OfxPropertySetHandle*)
{
    throw std::bad_alloc();
}

// The host's suites, but its parameter suite's paramDefine throws.
const void* fetch_with_throwing_define(OfxPropertySetHandle host, const char* name, int version)
{
    const void* suite = real_fetch(host, name, version);
    if (suite == nullptr || std::strcmp(name, kOfxParameterSuite) != 0)
        return suite;
    throwing_parameters = *static_cast<const OfxParameterSuiteV1*>(suite);
    throwing_parameters.paramDefine = define_throwing;
    return &throwing_parameters;
}

std::string ofx_status(OfxStatus status) { return "status " + std::to_string(status); }

TEST(ThrowingHost, OpenFxFetchSuiteThatThrowsAtLoadFailsTheLoadForMemory)
{
    const std::string said = in_fresh_child(ofx::test_host::default_bundle(), [] {
        ofx::test_host host;
        host.host_record()->fetchSuite = fetch_throwing;
        return ofx_status(host.load());
    });
    EXPECT_EQ(said, ofx_status(kOfxStatErrMemory));
}

TEST(ThrowingHost, OpenFxParamDefineThatThrowsFailsTheDescribeForMemory)
{
    const std::string said = in_fresh_child(ofx::test_host::default_bundle(), [] {
        ofx::test_host host;
        real_fetch = host.host_record()->fetchSuite;
        host.host_record()->fetchSuite = fetch_with_throwing_define;
        if (const OfxStatus loaded = host.load(); loaded != kOfxStatOK)
            return "load: " + ofx_status(loaded);
        return ofx_status(host.describe());
    });
    EXPECT_EQ(said, ofx_status(kOfxStatErrMemory));
}

// ---- After Effects and Premiere Pro --------------------------------------------

using hv1::test::ae_host;
using hv1::test::host_kind;

std::string ae_error(PF_Err err) { return "error " + std::to_string(err); }

TEST(ThrowingHost, AfterEffectsSuiteThatThrowsWhenAcquiredFailsGlobalSetUpForMemory)
{
    const std::string said = in_fresh_child(hv1::test::default_ae_bundle_path(), [] {
        ae_host host(host_kind::after_effects);
        host.throw_in_acquire(kAEGPWorldSuite);
        return ae_error(host.global_setup().err);
    });
    EXPECT_EQ(said, ae_error(PF_Err_OUT_OF_MEMORY));
}

TEST(ThrowingHost, AddParamThatThrowsFailsParameterSetUpForMemoryInBothApplications)
{
    for (const host_kind kind : {host_kind::after_effects, host_kind::premiere_pro}) {
        const std::string said = in_fresh_child(hv1::test::default_ae_bundle_path(), [kind] {
            ae_host host(kind);
            host.throw_in_add_param_from(0);
            if (const PF_Err global = host.global_setup().err; global != PF_Err_NONE)
                return "global set-up: " + ae_error(global);
            return ae_error(host.params_setup().err);
        });
        EXPECT_EQ(said, ae_error(PF_Err_OUT_OF_MEMORY)) << (kind == host_kind::after_effects ? "After Effects" : "Premiere Pro");
    }
}

} // namespace
