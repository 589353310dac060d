#pragma once

#include <cstdint>
#include <string>

#include "shared/event.h"
#include "shared/iobject.h"
#include "shared/value_types.h"

namespace hv1 {

struct image;

// Host type numbers reported by get_type.
inline constexpr std::uint32_t host_type_standalone = 0;
inline constexpr std::uint32_t host_type_after_effects = 1;
inline constexpr std::uint32_t host_type_premiere = 2;
inline constexpr std::uint32_t host_type_fcp = 3;
inline constexpr std::uint32_t host_type_ofx = 6;

// "Standalone", "After Effects", "Premiere", "FCP"; empty for other numbers.
std::string host_type_name(std::uint32_t type);

// Project information handed out by a host; nothing reads its meaning yet.
struct project_info {
    std::uint64_t first;
    std::uint64_t second;
};

static_assert(sizeof(project_info) == 16);

// The component's view of its host application, one adapter per component.
class ihost_v1 : public iobject {
public:
    virtual std::uint32_t get_type() const = 0;
    virtual std::string get_vendor() const = 0;
    virtual std::string get_name() const = 0;
    virtual version_info get_version() const = 0;
    virtual language_id get_language() const = 0;
    virtual bool get_host_window(void** window) = 0;
    virtual project_info get_project_info() const = 0;
    virtual bool has_working_color_profile() const = 0;
    virtual bool convert_to_working_color_profile(param_argb& colour) = 0;
    virtual bool convert_to_monitor_color_profile(image& picture) = 0;
    virtual bool schedule_render() = 0;
    virtual void notify(event e) = 0;
    virtual bool component_is_dirty() const = 0;
    virtual bool has_legacy_parameters() const = 0;
};

} // namespace hv1
