// The plug-in record's main entry: every host action arrives here and goes to
// its handler. No exception ever crosses back into the host.

#include <cstring>
#include <exception>
#include <new>

#include "ofx_actions.h"
#include "ofx_shell_state.h"
#include "shared/exception_record.h"
#include "shared/log.h"

namespace hv1 {

namespace {

OfxStatus dispatch(const char* action, const void* handle, OfxPropertySetHandle in_args)
{
    // The handle is the descriptor or instance the action is about.
    const auto effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
    const auto is = [action](const char* name) { return std::strcmp(action, name) == 0; };

    if (is(kOfxActionLoad))
        return Load();
    if (is(kOfxActionDescribe))
        return Describe(effect);
    if (is(kOfxActionCreateInstance))
        return CreateInstance(effect);
    if (is(kOfxImageEffectActionDescribeInContext))
        return DescribeInContext(effect);
    if (is(kOfxImageEffectActionRender))
        return Render(effect, in_args);
    if (is(kOfxActionInstanceChanged))
        return InstanceChanged(effect, in_args);
    if (is(kOfxActionDestroyInstance))
        return DestroyInstance(effect);
    return kOfxStatReplyDefault;
}

} // namespace

void ofx_set_host(OfxHost* host) { ofx_host = host; }

OfxStatus ofx_main_entry(const char* action, const void* handle, OfxPropertySetHandle in_args,
                         OfxPropertySetHandle)
{
    // A host thread's first throw here (out of memory) must find its
    // exception record made.
    make_exception_record();
    try {
        // A host that names no action asks for nothing this shell knows.
        if (action == nullptr)
            return kOfxStatReplyDefault;
        log("OFX action received: {0}", action);
        return dispatch(action, handle, in_args);
    } catch (const std::bad_alloc&) {
        // The handlers log without throwing: a failure to log must not
        // reach the host either.
        log_noexcept("OFX Plugin Memory error.");
        return kOfxStatErrMemory;
    } catch (const std::exception& e) {
        log_noexcept("OFX Plugin error: {0}", e.what());
        return kOfxStatErrUnknown;
    } catch (const int code) {
        log_noexcept("OFX Plugin error code: {0}", code);
        return code;
    } catch (...) {
        log_noexcept("OFX Plugin error (unknown)");
        return kOfxStatErrUnknown;
    }
}

} // namespace hv1
