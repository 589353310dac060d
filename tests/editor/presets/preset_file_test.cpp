/*
 * Checks the text that compose_preset writes for a component and how parse_preset reads that text
 * back. The fixtures' test component gives a short preset whose expected text is built line by
 * line. A subclass adds a parameter of an unknown kind, and the effect component gives the full
 * default preset with its lattice of points. Helpers build the expected ids and state bytes and
 * check numbers with six decimals. Parsing is checked against the nesting and size limits and for
 * getting the state back intact, and a German locale must not change the text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "editor/presets/preset_reader.h"
#include "editor/presets/preset_writer.h"
#include "preset_fixtures.h"
#include "shared/cparameter.h"

namespace hv1 {
namespace {

std::string id_of(const char* name)
{
    return std::to_string(uid(name).value());
}

// Joins the bytes with bare commas inside brackets; for example {1,20,3} gives "[1,20,3]" and no
// bytes give "[]". The check on list.empty() keeps a comma off the front.
std::string byte_list(const std::vector<std::uint8_t>& bytes)
{
    std::string list;
    for (const auto byte : bytes)
        list += (list.empty() ? "" : ",") + std::to_string(byte);
    return "[" + list + "]";
}

// The test component plus a parameter of a kind presets do not know.
class component_with_custom : public test::test_component {
public:
    void init_component() override
    {
        // The base parameters are added first, so Curve is the last element and its text is
        // followed by the closing of the array, which the expected fragment below relies on.
        test_component::init_component();
        add_parameter(std::make_shared<cparameter_v1>(weak_from_this(), "Curve", param_type{7}));
    }
};

TEST(PresetText, LaysOutEveryKindLineByLine)
{
    test::component_fixture f;
    // Values away from the defaults make the gain show its sign and the tint show its four
    // channels in argb order.
    f.component->set_gain(-0.5f);
    auto tint = f.component->get_parameter("Tint")->get_param_value();
    tint.value.argb = {1.0f, 0.25f, 0.5f, 0.125f};
    f.component->get_parameter("Tint")->set_param_value(tint, false);
    const auto state = f.component->get_state();

    // Tabs indent, no space follows a colon, floats carry six decimals, and a colour's channels
    // are separated by ", ". The state is listed byte for byte from get_state.
    const std::string expected = "{\n"
                                 "\t\"plugin_name\":\"Velmora\",\n"
                                 "\t\"plugin_version\":\"3.7.0\",\n"
                                 "\t\"parameter_count\":4,\n"
                                 "\t\"parameters\":[\n"
                                 "\t{\n"
                                 "\t\t\"param_name\":\"Gain\",\n"
                                 "\t\t\"param_id\":" + id_of("Gain") + ",\n"
                                 "\t\t\"param_type\":\"continuous\",\n"
                                 "\t\t\"param_value\":-0.500000\n"
                                 "\t},\n"
                                 "\t{\n"
                                 "\t\t\"param_name\":\"Steps\",\n"
                                 "\t\t\"param_id\":" + id_of("Steps") + ",\n"
                                 "\t\t\"param_type\":\"integral\",\n"
                                 "\t\t\"param_value\":1\n"
                                 "\t},\n"
                                 "\t{\n"
                                 "\t\t\"param_name\":\"Bypass\",\n"
                                 "\t\t\"param_id\":" + id_of("Bypass") + ",\n"
                                 "\t\t\"param_type\":\"boolean\",\n"
                                 "\t\t\"param_value\":false\n"
                                 "\t},\n"
                                 "\t{\n"
                                 "\t\t\"param_name\":\"Tint\",\n"
                                 "\t\t\"param_id\":" + id_of("Tint") + ",\n"
                                 "\t\t\"param_type\":\"color\",\n"
                                 "\t\t\"param_value\":[1.000000, 0.250000, 0.500000, 0.125000]\n"
                                 "\t}\n"
                                 "\t],\n"
                                 "\t\"plugin_state_size\":200,\n"
                                 "\t\"plugin_state\":" + byte_list(state) + "\n"
                                 "}";
    EXPECT_EQ(compose_preset(*f.component), expected);
}

TEST(PresetText, MarksAnUnknownKindAndWritesNull)
{
    auto component = std::make_shared<component_with_custom>();
    component->initialize(std::make_shared<test::recording_host>(component));
    const std::string text = compose_preset(*component);
    const std::string expected = "\t{\n"
                                 "\t\t\"param_name\":\"Curve\",\n"
                                 "\t\t\"param_id\":" + id_of("Curve") + ",\n"
                                 "\t\t// NOTE: Not yet supported\n"
                                 "\t\t\"param_type\":\"custom\",\n"
                                 "\t\t\"param_value\":null\n"
                                 "\t}\n"
                                 "\t],\n";
    // Only this element and the array's end are matched, because the rest comes from the base
    // component.
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    // The comment makes the file unreadable for the loader, as intended.
    EXPECT_FALSE(parse_preset(text).state.has_value());
}

// The writer nests four deep at most: the object, "parameters", an element
// and a colour's value. A file up to the nesting limit still reads, whatever
// its ignored members hold; one level more, and a file nested as deep as
// the size limit allows, read as nothing.
TEST(PresetText, NestingBeyondTheLimitReadsAsNothing)
{
    test::component_fixture f;
    // The preset reaches four levels in its colour's value: object, "parameters", element, array.
    // So it must parse in full, colour included.
    const std::string text = compose_preset(*f.component);
    const preset_contents deepest = parse_preset(text);
    ASSERT_TRUE(deepest.parameters.has_value());
    EXPECT_TRUE(deepest.parameters->back().value.argb.has_value());
    EXPECT_TRUE(deepest.state.has_value());

    // The preset with a member of arrays in arrays, `depth` deep with the object.
    const auto nested = [&](std::size_t depth) {
        // Drops the preset's own '{' and puts an "extra" member of nested arrays in front; for
        // depth 3 this gives {"extra":[[]],... which is the object plus two arrays.
        return "{\"extra\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "," + text.substr(1);
    };
    const struct {
        std::size_t depth;
        bool read;
    } cases[] = {
        {preset_nesting_limit, true},
        {preset_nesting_limit + 1, false},
        {(preset_file_limit - text.size()) / 2, false},
    };
    for (const auto& c : cases) {
        // The state and the parameters must both be read or both be missing.
        const preset_contents contents = parse_preset(nested(c.depth));
        EXPECT_EQ(contents.state.has_value(), c.read) << c.depth;
        EXPECT_EQ(contents.parameters.has_value(), c.read) << c.depth;
    }
}

// "-?[0-9]+\.[0-9]{6}"
bool is_fixed6(const std::string& text)
{
    // A leading minus is skipped. point == start rejects ".5", and the length check allows exactly
    // six digits after the point; for example "-0.500000" has start 1, point 2 and size 9.
    const std::size_t start = text.starts_with("-") ? 1 : 0;
    const std::size_t point = text.find('.');
    if (point == std::string::npos || point == start || text.size() != point + 7)
        return false;
    for (std::size_t i = start; i < text.size(); ++i)
        if (i != point && (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n', and a trailing newline yields no empty last line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(PresetText, TheDefaultLookOfTheEffect)
{
    auto effect = make_effect_component();
    effect->initialize(std::make_shared<test::recording_host>(effect));
    const std::string text = compose_preset(*effect);

    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(text.substr(text.size() - 3), "]\n}");

    const std::vector<std::string> lines = lines_of(text);
    int continuous = 0;
    int booleans = 0;
    std::string type;
    // The type line comes before the value line in each element, so each value is judged by the
    // last type seen.
    for (const std::string& line : lines) {
        if (line.starts_with("\t\t\"param_type\":"))
            type = line;
        if (!line.starts_with("\t\t\"param_value\":"))
            continue;
        // 16 is the length of the two tabs plus "param_value" in quotes and the colon.
        const std::string value = line.substr(16);
        if (type == "\t\t\"param_type\":\"continuous\",") {
            EXPECT_EQ(value, "0.000000");
            ++continuous;
        } else {
            EXPECT_EQ(type, "\t\t\"param_type\":\"boolean\",");
            EXPECT_EQ(value, "false");
            ++booleans;
        }
    }
    // 32 continuous values at zero and one false boolean make 33, which matches parameter_count.
    EXPECT_EQ(continuous, 32);
    EXPECT_EQ(booleans, 1);

    // Returns what follows a tab, the quoted key and the colon (key.size() + 4 characters),
    // trailing comma included, hence "33,". It returns an empty string when the key is missing.
    const auto member_line = [&](const std::string& key) {
        for (const std::string& line : lines)
            if (line.starts_with("\t\"" + key + "\":"))
                return line.substr(key.size() + 4);
        return std::string{};
    };
    EXPECT_EQ(member_line("parameter_count"), "33,");
    EXPECT_EQ(member_line("plugin_state_size"), "1592,");
    EXPECT_EQ(member_line("lut_edge_length"), "17,");

    std::string points = member_line("lut_points");
    ASSERT_TRUE(points.starts_with("[") && points.ends_with("]"));
    points = points.substr(1, points.size() - 2);
    std::size_t values = 0;
    std::istringstream in(points);
    // A space after a comma would fail is_fixed6, so these values must be separated by bare
    // commas, unlike a colour's channels.
    for (std::string value; std::getline(in, value, ',');) {
        ++values;
        EXPECT_TRUE(is_fixed6(value)) << value;
    }
    // 14739 is 17 × 17 × 17 × 3, from the edge length of 17.
    EXPECT_EQ(values, 14739u);

    const preset_contents contents = parse_preset(text);
    ASSERT_TRUE(contents.state.has_value());
    // Reading the text back must give exactly the bytes that get_state returns.
    EXPECT_EQ(*contents.state, effect->get_state());
    ASSERT_TRUE(contents.parameters.has_value());
    EXPECT_EQ(contents.parameters->size(), 33u);
    EXPECT_EQ(contents.plugin_name, "Velmora");
}

TEST(PresetText, AGermanLocaleWritesTheSameText)
{
    auto effect = make_effect_component();
    effect->initialize(std::make_shared<test::recording_host>(effect));
    // The C-locale text is composed before the switch, so both texts come from the same effect.
    const std::string c_text = compose_preset(*effect);
    if (!test::use_german_locale())
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    const std::string german_text = compose_preset(*effect);
    // The C locale is restored before the checks, since this plain TEST has no guard to do it.
    test::use_c_locale();
    EXPECT_EQ(german_text, c_text);
    EXPECT_NE(german_text.find("\"param_value\":0.000000\n"), std::string::npos);
}

} // namespace
} // namespace hv1
