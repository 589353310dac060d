/*
 * Tests suite_handler against a fake basic suite that offers only the PF handle suite 2 and the
 * AEGP world suite 3, logging every acquire and release. The tests show that suites are fetched on
 * first get and cached after that. Suites are released in reverse order when the handler is
 * destroyed. A missing suite or basic suite throws PF_Err_BAD_CALLBACK_PARAM as an int.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/ae/suite_handler.h"

namespace hv1 {
namespace {

// A basic suite that offers the handle and world suites and records every
// acquire and release.
struct fake_basic {
    // Static, so it is shared by every test; the fixture's SetUp clears it.
    static inline std::vector<std::string> log;
    static inline PF_HandleSuite2 handles{};
    static inline AEGP_WorldSuite3 worlds{};

    static SPErr acquire(const char* name, A_long version, const void** suite)
    {
        log.push_back("acquire " + std::string(name) + " " + std::to_string(version));
        // A suite is handed out only when both its name and its version match. Any other version
        // counts as missing.
        if (std::string(name) == kPFHandleSuite && version == kPFHandleSuiteVersion2) {
            *suite = &handles;
            return kSPNoError;
        }
        if (std::string(name) == kAEGPWorldSuite && version == kAEGPWorldSuiteVersion3) {
            *suite = &worlds;
            return kSPNoError;
        }
        return kSPSuiteNotFoundError;
    }

    static SPErr release(const char* name, A_long version)
    {
        log.push_back("release " + std::string(name) + " " + std::to_string(version));
        return kSPNoError;
    }

    // The aggregate takes acquire and release as its first two members, which is all the handler
    // is given here.
    static inline SPBasicSuite basic{acquire, release};
};

class AeSuiteHandler : public ::testing::Test {
protected:
    void SetUp() override { fake_basic::log.clear(); }
};

TEST_F(AeSuiteHandler, AcquiresOnFirstUseAndReleasesAllAtTheEnd)
{
    {
        suite_handler suites(&fake_basic::basic);
        // Construction alone acquires nothing.
        EXPECT_TRUE(fake_basic::log.empty());
        EXPECT_EQ(&suites.get<PF_HandleSuite2>(), &fake_basic::handles);
        EXPECT_EQ(&suites.get<AEGP_WorldSuite3>(), &fake_basic::worlds);
        // The second get of the handle suite returns the cached pointer, and the log shows no
        // second acquire.
        EXPECT_EQ(&suites.get<PF_HandleSuite2>(), &fake_basic::handles);
    }
    const std::vector<std::string> expected = {"acquire PF Handle Suite 2", "acquire AEGP World Suite 3",
                                               "release AEGP World Suite 3", "release PF Handle Suite 2"};
    EXPECT_EQ(fake_basic::log, expected);
}

TEST_F(AeSuiteHandler, MissingSuiteThrows516)
{
    suite_handler suites(&fake_basic::basic);
    try {
        // The fake never offers the render suite, so get must throw instead of returning.
        suites.get<AEGP_RenderSuite8>();
        FAIL() << "no error thrown";
    } catch (int error) {
        EXPECT_EQ(error, PF_Err_BAD_CALLBACK_PARAM);
    }
    // A version the host does not have is missing too.
    EXPECT_THROW(suites.get<AEGP_RenderSuite5>(), int);
}

TEST_F(AeSuiteHandler, NullBasicSuiteThrows516)
{
    try {
        // The null check happens in the constructor, before any get.
        suite_handler suites(nullptr);
        FAIL() << "no error thrown";
    } catch (int error) {
        EXPECT_EQ(error, PF_Err_BAD_CALLBACK_PARAM);
    }
}

TEST_F(AeSuiteHandler, SuitesNotGivenAreNotReleased)
{
    {
        suite_handler suites(&fake_basic::basic);
        // The acquire that failed is logged, but no release follows for it.
        EXPECT_THROW(suites.get<AEGP_ItemSuite13>(), int);
    }
    const std::vector<std::string> expected = {"acquire AEGP Item Suite 13"};
    EXPECT_EQ(fake_basic::log, expected);
}

} // namespace
} // namespace hv1
