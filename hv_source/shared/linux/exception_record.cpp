#include "shared/exception_record.h"

#include <exception>

namespace hv1 {

void make_exception_record() noexcept
{
    // Reading the record makes it. std::uncaught_exceptions is declared pure:
    // a result nobody looks at would let the compiler drop the call.
    const volatile int in_flight = std::uncaught_exceptions();
    static_cast<void>(in_flight);
}

} // namespace hv1
