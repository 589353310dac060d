#pragma once

#include <cstdint>
#include <string>

#include "gui/vstguifwd.h"

namespace VSTGUI {

// Names a bundle resource, by name or by number. A number n stands for the
// resource "bmpNNNNN.png" (five digits).
class CResourceDescription {
public:
    enum Type : std::uint32_t { kUnknownType = 0, kIntegerType, kStringType };

    CResourceDescription() = default;
    CResourceDescription(std::int32_t id) : type(kIntegerType) { u.id = id; }
    CResourceDescription(UTF8StringPtr name) : type(name ? kStringType : kUnknownType), name_(name ? name : "")
    {
        u.name = name_.c_str();
    }
    CResourceDescription(const CResourceDescription& other) { *this = other; }
    CResourceDescription& operator=(const CResourceDescription& other)
    {
        if (this != &other) {
            type = other.type;
            name_ = other.name_;
            u = other.u;
            if (type == kStringType)
                u.name = name_.c_str();
        }
        return *this;
    }

    // The name under which the bundle's resources hold it; empty when unknown.
    std::string resourceName() const;

    Type type = kUnknownType;
    union {
        std::int32_t id;
        UTF8StringPtr name;
    } u{};

private:
    std::string name_; // keeps u.name alive
};

} // namespace VSTGUI
