#pragma once

// A JSON reader's handler that passes every event on to another handler
// (a document that builds itself, say) while arrays and objects nest at most
// max_depth deep. The first one deeper ends the parse there, as a handler's
// refusal does (kParseErrorTermination), so neither what the other handler
// builds nor what the reader keeps for each open level grows with the depth
// of the file beyond that.

#include <cstddef>
#include <cstdint>

#include <rapidjson/rapidjson.h>

namespace hv1 {

template <typename Handler>
class json_depth_limit {
public:
    using Ch = typename Handler::Ch;

    json_depth_limit(Handler& handler, std::size_t max_depth) : handler_(handler), max_depth_(max_depth) {}

    bool Null() { return handler_.Null(); }
    bool Bool(bool b) { return handler_.Bool(b); }
    bool Int(int i) { return handler_.Int(i); }
    bool Uint(unsigned u) { return handler_.Uint(u); }
    bool Int64(std::int64_t i) { return handler_.Int64(i); }
    bool Uint64(std::uint64_t u) { return handler_.Uint64(u); }
    bool Double(double d) { return handler_.Double(d); }
    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool copy)
    {
        return handler_.RawNumber(text, length, copy);
    }
    bool String(const Ch* text, rapidjson::SizeType length, bool copy) { return handler_.String(text, length, copy); }
    bool Key(const Ch* text, rapidjson::SizeType length, bool copy) { return handler_.Key(text, length, copy); }

    bool StartObject() { return enter() && handler_.StartObject(); }
    bool EndObject(rapidjson::SizeType members)
    {
        --depth_;
        return handler_.EndObject(members);
    }
    bool StartArray() { return enter() && handler_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements)
    {
        --depth_;
        return handler_.EndArray(elements);
    }

private:
    bool enter()
    {
        if (depth_ == max_depth_)
            return false;
        ++depth_;
        return true;
    }

    Handler& handler_;
    std::size_t max_depth_;
    std::size_t depth_ = 0;
};

} // namespace hv1
