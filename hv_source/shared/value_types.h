#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace hv1 {

using param_type = std::uint32_t;

inline constexpr param_type param_type_continuous = 0;
inline constexpr param_type param_type_integral = 1;
inline constexpr param_type param_type_boolean = 2;
inline constexpr param_type param_type_color = 3;
// A record that holds no value yet.
inline constexpr param_type param_type_none = 0xFFFFFFFFu;

struct param_argb {
    float a;
    float r;
    float g;
    float b;
};

// One 16-byte value slot; which member is live follows the record's type.
// bytes comes first so that a value-initialised slot is all zero.
union param_data {
    std::uint8_t bytes[16];
    float f;
    std::int32_t i;
    bool b;
    param_argb argb;
};

// One 4-byte bound: float for continuous, int32 for integral records.
union param_bound {
    std::uint8_t bytes[4];
    float f;
    std::int32_t i;
};

// The parameter value record. Its bytes are the stored state format, so the
// layout is fixed (little-endian, 44 bytes).
struct param_value {
    param_type type;
    param_data value;
    param_data default_value;
    param_bound min;
    param_bound max;
};

static_assert(sizeof(param_value) == 44);
static_assert(offsetof(param_value, type) == 0);
static_assert(offsetof(param_value, value) == 4);
static_assert(offsetof(param_value, default_value) == 20);
static_assert(offsetof(param_value, min) == 36);
static_assert(offsetof(param_value, max) == 40);
static_assert(sizeof(param_argb) == 16);
static_assert(std::is_trivially_copyable_v<param_value>);

// A record with every byte zero and the given type.
param_value make_param_value(param_type type) noexcept;

struct version_info {
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t patch;
    std::uint32_t build;
};

inline constexpr version_info framework_version{3, 7, 0, 0};

using language_id = std::int32_t;

inline constexpr language_id language_english = 0;
inline constexpr language_id language_german = 1;

} // namespace hv1
