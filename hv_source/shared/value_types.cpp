/*
 * Builds parameter records that are all zero bytes except their type.
 */
#include "shared/value_types.h"

namespace hv1 {

param_value make_param_value(param_type type) noexcept
{
    param_value record{};
    record.type = type;
    return record;
}

} // namespace hv1
