/*
 * Wraps a std::string of UTF-8 bytes and treats a null C string as empty in construction, assign,
 * append and comparison, so null and "" construct, assign and compare equal. Pointers from data,
 * get or the implicit conversion come from c_str, so they stay valid only until the string is next
 * changed or destroyed.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "gui/vstguifwd.h"

namespace VSTGUI {

// UTF-8 text. Converts implicitly to a C string, as the editor code expects.
class UTF8String {
public:
    UTF8String() = default;
    UTF8String(UTF8StringPtr text) : string_(text ? text : "") {}
    UTF8String(std::string text) : string_(std::move(text)) {}
    UTF8String(std::string_view text) : string_(text) {}

    const std::string& getString() const { return string_; }
    UTF8StringPtr data() const { return string_.c_str(); }
    UTF8StringPtr get() const { return string_.c_str(); }
    operator UTF8StringPtr() const { return string_.c_str(); }

    // Counts bytes, not characters, so a multi-byte character adds more than one.
    std::size_t getByteCount() const { return string_.size(); }
    bool empty() const { return string_.empty(); }
    void clear() { string_.clear(); }
    void assign(UTF8StringPtr text) { string_ = text ? text : ""; }

    UTF8String& operator+=(const UTF8String& other)
    {
        string_ += other.string_;
        return *this;
    }
    UTF8String& operator+=(UTF8StringPtr other)
    {
        if (other)
            string_ += other;
        return *this;
    }
    UTF8String operator+(const UTF8String& other) const { return UTF8String(string_ + other.string_); }

    bool operator==(const UTF8String& other) const { return string_ == other.string_; }
    bool operator!=(const UTF8String& other) const { return string_ != other.string_; }
    bool operator==(UTF8StringPtr other) const { return string_ == (other ? other : ""); }
    bool operator!=(UTF8StringPtr other) const { return !(*this == other); }

private:
    std::string string_;
};

} // namespace VSTGUI
