#include "ofx_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string_view>

#include "shared/log.h"
#include "support/scoped_log_sink.h"

namespace hv1 {
namespace {

using test::scoped_log_sink;

// Every line logged throws, the action's first line as well as the line the
// dispatcher's handler then writes about that failure: the host still gets a
// status and nothing else.
TEST(OfxDispatch, ALogThatThrowsNeverReachesTheHost)
{
    struct failing_log {
        const char* name;
        std::function<void()> throw_it;
        OfxStatus status;
    };
    const failing_log cases[] = {
        {"standard exception", [] { throw std::runtime_error("log full"); }, kOfxStatErrUnknown},
        {"out of memory", [] { throw std::bad_alloc(); }, kOfxStatErrMemory},
        {"error code", [] { throw static_cast<int>(kOfxStatErrBadHandle); }, kOfxStatErrBadHandle},
        {"anything else", [] { throw 2.5; }, kOfxStatErrUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const scoped_log_sink sink([&c](std::string_view) { c.throw_it(); });
        OfxStatus status = kOfxStatOK;
        EXPECT_NO_THROW(status = ofx_main_entry(kOfxActionDescribe, nullptr, nullptr, nullptr));
        EXPECT_EQ(status, c.status);
    }
}

} // namespace
} // namespace hv1
