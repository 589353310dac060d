#include "shared/linux/exception_record.h"

#include <exception>

namespace hv1 {

void make_exception_record() noexcept
{
    // Reads the record, which makes it.
    static_cast<void>(std::uncaught_exceptions());
}

} // namespace hv1
