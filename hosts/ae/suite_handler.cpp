/*
 * Caches host suites for one command in a fixed array, acquiring each on first request and
 * releasing all of them in reverse order at destruction.
 */
#include "hosts/ae/suite_handler.h"

#include <cstring>

namespace hv1 {

suite_handler::suite_handler(const SPBasicSuite* basic) : basic_(basic)
{
    if (basic_ == nullptr || basic_->AcquireSuite == nullptr)
        throw static_cast<int>(PF_Err_BAD_CALLBACK_PARAM);
}

suite_handler::~suite_handler()
{
    while (count_ > 0) {
        const acquired_suite& suite = acquired_[--count_];
        if (basic_->ReleaseSuite != nullptr)
            basic_->ReleaseSuite(suite.name, suite.version);
    }
}

const void* suite_handler::acquire(const char* name, A_long version)
{
    for (std::size_t i = 0; i < count_; ++i) {
        // Names are compared by content, so the same suite asked for through another pointer is
        // still found once.
        if (acquired_[i].version == version && std::strcmp(acquired_[i].name, name) == 0)
            return acquired_[i].table;
    }
    // Checked before asking the host, so no suite is acquired without a slot from which to release
    // it.
    if (count_ == acquired_.size())
        throw static_cast<int>(PF_Err_INTERNAL_STRUCT_DAMAGED);

    const void* table = nullptr;
    if (basic_->AcquireSuite(name, version, &table) != kSPNoError || table == nullptr)
        throw static_cast<int>(PF_Err_BAD_CALLBACK_PARAM);
    acquired_[count_++] = {name, version, table};
    return table;
}

} // namespace hv1
