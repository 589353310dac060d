#pragma once

#include "ae_api/ae_types.h"
#include "shared/value_types.h"

namespace hv1 {

// The host's packed version number: major in bits 19..21 and 26..29, minor
// 15..18, patch (bug fix) 11..14, stage 9..10 (0: development), build 0..8.
constexpr A_u_long version_word(const version_info& v) noexcept
{
    return ((v.major >> 3) & 15u) << 26 | (v.major & 7u) << 19 | (v.minor & 15u) << 15 | (v.patch & 15u) << 11 |
           (v.build & 0x1ffu);
}

} // namespace hv1
