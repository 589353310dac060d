#include "editor/presets/preset_reader.h"

#include <cmath>
#include <limits>

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "editor/presets/file_access.h"
#include "editor/presets/json_depth_limit.h"
#include "editor/presets/json_parse_stack.h"
#include "editor/presets/json_pool_allocator.h"

namespace hv1 {

namespace {

// rapidjson's document with a parse stack that is never null and a pool
// that throws when memory runs out.
using json_document = rapidjson::GenericDocument<rapidjson::UTF8<>, json_pool_allocator, json_parse_stack_allocator>;
using json = json_document::ValueType;

// Builds the document from text with the standard grammar; false for text
// that is no JSON or nests deeper than preset_nesting_limit, which is
// refused at the first level too deep. The iterative parser keeps the
// nesting off the call stack.
bool parse_json(json_document& document, const std::string& text)
{
    bool parsed = false;
    auto parse = [&](json_document& handler) {
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
        rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, json_parse_stack_allocator> reader;
        json_depth_limit limited(handler, preset_nesting_limit);
        parsed = !reader.Parse<rapidjson::kParseIterativeFlag>(input, limited).IsError();
        return parsed;
    };
    document.Populate(parse);
    return parsed;
}

const json* member(const json& object, const char* key)
{
    if (!object.IsObject())
        return nullptr;
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

std::string text_of(const json* value)
{
    return value != nullptr && value->IsString() ? std::string(value->GetString(), value->GetStringLength())
                                                 : std::string{};
}

// A JSON number as float. Numbers beyond the float range become infinities
// (converting them directly would be undefined); the parameter clamps them.
float to_float(double number)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (number > largest)
        return std::numeric_limits<float>::infinity();
    if (number < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(number);
}

// A JSON number as a 32-bit integer: integers as they are, other numbers
// truncated towards zero, both saturated to the 32-bit range.
std::int32_t to_int32(const json& number)
{
    if (number.IsInt())
        return number.GetInt();
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    const double value = std::trunc(number.GetDouble());
    if (value <= lowest)
        return lowest;
    if (value >= highest)
        return highest;
    return static_cast<std::int32_t>(value);
}

preset_json_value value_of(const json* value)
{
    preset_json_value result;
    if (value == nullptr)
        return result;
    if (value->IsNumber()) {
        result.number = to_float(value->GetDouble());
        result.integer = to_int32(*value);
    }
    result.is_true = value->IsTrue();
    if (value->IsArray() && value->Size() == 4) {
        const json& a = (*value)[0];
        const json& r = (*value)[1];
        const json& g = (*value)[2];
        const json& b = (*value)[3];
        if (a.IsNumber() && r.IsNumber() && g.IsNumber() && b.IsNumber())
            result.argb = param_argb{to_float(a.GetDouble()), to_float(r.GetDouble()), to_float(g.GetDouble()),
                                     to_float(b.GetDouble())};
    }
    return result;
}

// Whether a count member holds a number of at least 1 that equals size.
bool count_matches(const json* count, rapidjson::SizeType size)
{
    return count != nullptr && count->IsNumber() && count->GetDouble() >= 1.0 &&
           count->GetDouble() == static_cast<double>(size);
}

std::optional<std::vector<preset_parameter>> parameters_of(const json& root)
{
    const json* list = member(root, "parameters");
    if (list == nullptr || !list->IsArray() || !count_matches(member(root, "parameter_count"), list->Size()))
        return std::nullopt;
    std::vector<preset_parameter> parameters;
    parameters.reserve(list->Size());
    for (const json& element : list->GetArray()) {
        preset_parameter parameter;
        parameter.name = text_of(member(element, "param_name"));
        if (const json* id = member(element, "param_id"); id != nullptr && id->IsUint())
            parameter.id = id->GetUint();
        parameter.type = text_of(member(element, "param_type"));
        parameter.value = value_of(member(element, "param_value"));
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

// Only whole numbers 0..255 are bytes; anything else refuses the state.
std::optional<std::vector<std::uint8_t>> state_of(const json& root)
{
    const json* bytes = member(root, "plugin_state");
    if (bytes == nullptr || !bytes->IsArray() || !count_matches(member(root, "plugin_state_size"), bytes->Size()))
        return std::nullopt;
    std::vector<std::uint8_t> state;
    state.reserve(bytes->Size());
    for (const json& byte : bytes->GetArray()) {
        if (!byte.IsUint() || byte.GetUint() > 255)
            return std::nullopt;
        state.push_back(static_cast<std::uint8_t>(byte.GetUint()));
    }
    return state;
}

} // namespace

preset_contents parse_preset(const std::string& text)
{
    preset_contents contents;
    json_document document;
    if (!parse_json(document, text) || !document.IsObject())
        return contents;
    if (const json* name = member(document, "plugin_name"); name != nullptr && name->IsString())
        contents.plugin_name = text_of(name);
    contents.parameters = parameters_of(document);
    contents.state = state_of(document);
    return contents;
}

preset_contents read_preset(const std::string& path)
{
    std::string text;
    if (!read_regular_file(path, text, preset_file_limit))
        return {};
    return parse_preset(text);
}

} // namespace hv1
