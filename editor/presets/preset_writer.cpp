/*
 * Writes the text of a component's preset by hand. It is a tab-indented object holding the name,
 * version, parameter count, one object per parameter, the state bytes and their count, and, when
 * the component exports a lattice, its edge and points. The reader shown takes back only the name,
 * the parameters and the state, and it checks each list against its count.
 */
#include "editor/presets/preset_writer.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "shared/fixed_text.h"
#include "engine/lut_exporter.h"
#include "shared/iparameter.h"
#include "shared/param_rules.h"

namespace hv1 {

namespace {

// The lattice the component exports, when it exports one with a usable
// edge: a lattice whose points do not cover edge^3 entries is not written.
std::optional<lut_argb_variable> exported_lut(icomponent_v1& component)
{
    lut_exporter* const exporter = find_lut_exporter(component);
    if (exporter == nullptr)
        return std::nullopt;
    lut_argb_variable lut;
    if (!exporter->get_lut(&lut) || lut.edge == 0)
        return std::nullopt;
    const std::uint64_t edge = lut.edge;
    // Dividing first keeps the product from overflowing. An edge of 1625 passes because 1625³ =
    // 4,291,015,625 fits 32 bits; an edge of 1626 is refused before edge * edge * edge is ever
    // formed.
    if (edge > std::numeric_limits<std::uint32_t>::max() / edge / edge ||
        lut.points.size() != edge * edge * edge)
        return std::nullopt;
    return lut;
}

void append_member(std::string& out, std::string_view key, std::string_view value, bool last = false)
{
    out += "\t\"";
    out += key;
    out += "\":";
    out += value;
    if (!last)
        out += ',';
    out += '\n';
}

void append_parameter(std::string& out, iparameter_v1& parameter, bool last)
{
    const param_value record = parameter.get_param_value();
    out += "\t{\n";
    out += "\t\t\"param_name\":\"" + parameter.get_name() + "\",\n";
    // The uid is written as a bare number; the reader turns it back into a uid only when it is an
    // unsigned integer.
    out += "\t\t\"param_id\":" + std::to_string(parameter.get_uid().value()) + ",\n";
    std::string type;
    std::string value;
    switch (parameter.get_type()) {
    case param_type_continuous:
        type = "continuous";
        value = fixed_text(record.value.f, 6);
        break;
    case param_type_integral:
        type = "integral";
        value = std::to_string(record.value.i);
        break;
    case param_type_boolean:
        type = "boolean";
        value = param_bool(record) ? "true" : "false";
        break;
    case param_type_color: {
        type = "color";
        const param_argb& argb = record.value.argb;
        value = "[" + fixed_text(argb.a, 6) + ", " + fixed_text(argb.r, 6) + ", " + fixed_text(argb.g, 6) + ", " +
                fixed_text(argb.b, 6) + "]";
        break;
    }
    default:
        out += "\t\t// NOTE: Not yet supported\n";
        // "custom" matches no kind name in the loader, so on load such a parameter keeps its reset
        // value.
        type = "custom";
        value = "null";
        break;
    }
    out += "\t\t\"param_type\":\"" + type + "\",\n";
    out += "\t\t\"param_value\":" + value + "\n";
    // The last element gets no trailing comma, since JSON forbids one.
    out += last ? "\t}\n" : "\t},\n";
}

// For example, {0, 255, 7} becomes "[0,255,7]" and an empty state becomes "[]". The reader refuses
// an empty state, because its count must be at least 1.
std::string byte_list(const std::vector<std::uint8_t>& bytes)
{
    std::string list = "[";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0)
            list += ',';
        list += std::to_string(bytes[i]);
    }
    return list + "]";
}

std::string point_list(const lut_argb_variable& lut)
{
    std::string list = "[";
    // About 9 characters a value, three values a point.
    list.reserve(lut.points.size() * 30 + 2);
    for (std::size_t i = 0; i < lut.points.size(); ++i) {
        const argb_float& point = lut.points[i];
        if (i != 0)
            list += ',';
        append_fixed(list, point.r, 6);
        list += ',';
        append_fixed(list, point.g, 6);
        list += ',';
        append_fixed(list, point.b, 6);
    }
    return list + "]";
}

} // namespace

std::string compose_preset(icomponent_v1& component)
{
    const version_info version = component.get_version();
    const int count = component.get_parameter_count();
    const std::vector<std::uint8_t> state = component.get_state();
    const std::optional<lut_argb_variable> lut = exported_lut(component);

    std::string out = "{\n";
    append_member(out, "plugin_name", "\"" + component.get_name() + "\"");
    append_member(out, "plugin_version",
                  "\"" + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                      std::to_string(version.patch) + "\"");
    // The count is the component's parameter count, and the reader requires "parameters" to have
    // exactly that many elements.
    append_member(out, "parameter_count", std::to_string(count));
    out += "\t\"parameters\":[\n";
    for (int i = 0; i < count; ++i)
        if (const auto parameter = component.get_parameter(i))
            append_parameter(out, *parameter, i == count - 1);
    out += "\t],\n";
    append_member(out, "plugin_state_size", std::to_string(state.size()));
    // When no lattice follows, "plugin_state" is the last member and so gets no comma.
    append_member(out, "plugin_state", byte_list(state), !lut);
    if (lut) {
        append_member(out, "lut_edge_length", std::to_string(lut->edge));
        append_member(out, "lut_points", point_list(*lut), true);
    }
    // The text ends at the closing brace, with no trailing newline.
    out += '}';
    return out;
}

} // namespace hv1
