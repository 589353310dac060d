/*
 * Tests how preset_manager loads and checks preset files, and which step each kind of bad file
 * fails at. A file either applies fully, applies only its parameters after a reset, or leaves the
 * component untouched. EffectPresetLoad composes a good preset text from a second effect instance.
 * Each case derives a broken file from that text by string replacement, writes it to the preset
 * folder, loads it into an effect showing another look, and compares the state or parameter values
 * afterwards. ParameterValues loads single-element files with an empty state, so only the reset
 * and that element decide the records. Further tests cover missing paths, FIFOs, huge or deeply
 * nested input, the size limit and a component that refuses every state.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/presets/preset_manager.h"
#include "editor/presets/preset_reader.h"
#include "editor/presets/preset_writer.h"
#include "preset_fixtures.h"

namespace hv1 {
namespace {

using test::preset_folder;

// Only the first occurrence is replaced. Throwing when the text is absent makes a case fail at its
// ASSERT_NO_THROW, rather than quietly loading the untouched good preset.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    if (at == std::string::npos)
        throw std::runtime_error("not in the preset: " + from);
    return text.replace(at, from.size(), to);
}

// Starts from the parameter's current record, so only the float member changes and every other
// field of the record stays as it was.
void set(icomponent_v1& component, const char* name, float value)
{
    const auto parameter = component.get_parameter(std::string(name));
    auto record = parameter->get_param_value();
    record.value.f = value;
    parameter->set_param_value(record, false);
}

float value_of(icomponent_v1& component, const char* name)
{
    return component.get_parameter(std::string(name))->get_param_value().value.f;
}

// The effect shows look A; the preset file holds look B, saved by another
// instance. Global Luminance is set only in A, so a reset shows.
class EffectPresetLoad : public test::preset_test {
protected:
    // Base setup runs first. Sky Strength differs between the two looks, Master Hue is set only in
    // B and Global Luminance only in A, so a full load, a parameters-only load and no load each
    // leave a different result.
    void SetUp() override
    {
        preset_test::SetUp();
        auto other = make_effect();
        set(*other, "Sky Strength", 70.0f);
        set(*other, "Master Hue", 120.0f);
        // The state and the composed text are both taken after the two sets, so look_b is exactly
        // what a full load of preset_b must reproduce.
        look_b = other->get_state();
        preset_b = compose_preset(*other);

        effect = make_effect();
        set(*effect, "Sky Strength", 40.0f);
        set(*effect, "Global Luminance", 10.0f);
        look_a = effect->get_state();
    }

    // Every call overwrites the same test.json, so each load reads only the text written just
    // before it.
    std::string write_preset(const std::string& text)
    {
        const auto path = preset_folder() / "test.json";
        test::write_text(path, text);
        return path.string();
    }

    // The instance under test; each file case puts it back to look_a first.
    std::shared_ptr<test::effect_with_view> effect;
    std::vector<std::uint8_t> look_a;
    std::vector<std::uint8_t> look_b;
    std::string preset_b;
};

// Baseline for the failure cases below: the unmodified text loads, returns true and reproduces
// look_b byte for byte.
TEST_F(EffectPresetLoad, AGoodPresetShowsItsLook)
{
    preset_manager presets(effect);
    EXPECT_TRUE(presets.load_preset(write_preset(preset_b)));
    EXPECT_EQ(effect->get_state(), look_b);
}

// unchanged: the load failed before touching the effect. parameters_only: the load returned false
// but still reset the effect and applied the file's parameters. loaded: true with the full state.
enum class outcome { unchanged, parameters_only, loaded };

struct file_case {
    const char* what;
    // Receives preset_b and returns the text to write. Cases that ignore their argument build the
    // file from nothing.
    std::function<std::string(const std::string&)> file; // from the good preset's text
    outcome expected;
};

TEST_F(EffectPresetLoad, BadFilesFailAtTheirStep)
{
    // The exact indentation and first line of an element as the composed text lays it out.
    // Anchoring on it pins the replacement at 140 to Sky Strength's element alone.
    const std::string sky = "\t\t\"param_name\":\"Sky Strength\",\n";
    // Order follows the steps: syntax, plug-in name, count and parameters shape give unchanged;
    // unusable state bytes or size give parameters_only; a missing or non-string plugin_name, a
    // mismatched param_type and a non-object element still give loaded.
    const std::vector<file_case> cases = {
        {"empty file", [](const std::string&) { return std::string{}; }, outcome::unchanged},
        {"no JSON", [](const std::string&) { return std::string("Velmora preset"); }, outcome::unchanged},
        {"a JSON array", [](const std::string&) { return std::string("[1,2,3]"); }, outcome::unchanged},
        {"comment line", [](const std::string& t) { return replaced(t, "{\n", "{\n// my look\n"); },
         outcome::unchanged},
        {"trailing comma", [](const std::string& t) { return replaced(t, "]\n}", "],\n}"); }, outcome::unchanged},
        {"text after the object", [](const std::string& t) { return t + "\n{}"; }, outcome::unchanged},
        {"NaN value", [&](const std::string& t) { return replaced(t, "\"param_value\":70.000000", "\"param_value\":NaN"); },
         outcome::unchanged},
        {"number beyond double", [&](const std::string& t) { return replaced(t, "\"param_value\":70.000000", "\"param_value\":1e999"); },
         outcome::unchanged},
        {"another plug-in", [](const std::string& t) { return replaced(t, "\"Velmora\"", "\"Velmorb\""); },
         outcome::unchanged},
        {"name in another case", [](const std::string& t) { return replaced(t, "\"Velmora\"", "\"velmora\""); },
         outcome::unchanged},
        {"count as text", [](const std::string& t) { return replaced(t, "\"parameter_count\":33", "\"parameter_count\":\"33\""); },
         outcome::unchanged},
        {"count 34", [](const std::string& t) { return replaced(t, "\"parameter_count\":33", "\"parameter_count\":34"); },
         outcome::unchanged},
        {"count 0, no parameters", [](const std::string& t) {
             // Cuts from parameter_count up to plugin_state_size and puts a zero count with an
             // empty array there. The state is kept, yet the file still changes nothing.
             const auto begin = t.find("\t\"parameter_count\"");
             const auto end = t.find("\t\"plugin_state_size\"");
             return t.substr(0, begin) + "\t\"parameter_count\":0,\n\t\"parameters\":[],\n" + t.substr(end);
         }, outcome::unchanged},
        {"parameters as an object", [](const std::string& t) {
             // Keeps nothing of the count or array: "parameters" becomes an empty object while the
             // state stays intact.
             const auto begin = t.find("\t\"parameters\"");
             const auto end = t.find("\t\"plugin_state_size\"");
             return t.substr(0, begin) + "\t\"parameters\":{},\n" + t.substr(end);
         }, outcome::unchanged},
        {"state with 256", [](const std::string& t) { return replaced(t, "\"plugin_state\":[115,", "\"plugin_state\":[256,"); },
         outcome::parameters_only},
        {"state with -1", [](const std::string& t) { return replaced(t, "\"plugin_state\":[115,", "\"plugin_state\":[-1,"); },
         outcome::parameters_only},
        {"state with 1.5", [](const std::string& t) { return replaced(t, "\"plugin_state\":[115,", "\"plugin_state\":[1.5,"); },
         outcome::parameters_only},
        {"state with a text", [](const std::string& t) { return replaced(t, "\"plugin_state\":[115,", "\"plugin_state\":[\"s\","); },
         outcome::parameters_only},
        {"state size one short", [](const std::string& t) { return replaced(t, "\"plugin_state_size\":1592", "\"plugin_state_size\":1591"); },
         outcome::parameters_only},
        {"state size 0", [](const std::string& t) { return replaced(t, "\"plugin_state_size\":1592", "\"plugin_state_size\":0"); },
         outcome::parameters_only},
        {"state as text", [](const std::string& t) { return replaced(t, "\"plugin_state\":[", "\"plugin_state\":\"[\",\"x\":["); },
         outcome::parameters_only},
        {"no plugin_name", [](const std::string& t) { return replaced(t, "\t\"plugin_name\":\"Velmora\",\n", ""); },
         outcome::loaded},
        {"plugin_name a number", [](const std::string& t) { return replaced(t, "\"plugin_name\":\"Velmora\"", "\"plugin_name\":7"); },
         outcome::loaded},
        {"mismatched param_type", [&](const std::string& t) {
             // The uid is written as a decimal number, as the composed text does. Only the type
             // string changes; the full state still loads, so the result must be look_b.
             return replaced(t, sky + "\t\t\"param_id\":" + std::to_string(uid("Sky Strength").value()) +
                                    ",\n\t\t\"param_type\":\"continuous\"",
                             sky + "\t\t\"param_id\":" + std::to_string(uid("Sky Strength").value()) +
                                 ",\n\t\t\"param_type\":\"integral\"");
         }, outcome::loaded},
        {"an element that is no object", [](const std::string& t) {
             // The first element becomes a number: skipped, the count still fits.
             const auto begin = t.find("\t{\n");
             // Adding 4 steps past the tab, brace, comma and newline that close the first element.
             // The element and its separator are dropped, and "7," takes their place.
             const auto end = t.find("\t},\n", begin) + 4;
             return t.substr(0, begin) + "7,\n" + t.substr(end);
         }, outcome::loaded},
    };

    // A fresh manager and a reset to look_a per case keep one case's partial load from showing in
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        effect->set_state(look_a, false);
        preset_manager presets(effect);
        std::string file;
        ASSERT_NO_THROW(file = c.file(preset_b));
        const bool loaded = presets.load_preset(write_preset(file));
        // Only a full load reports true; parameters_only returns false even though values changed.
        EXPECT_EQ(loaded, c.expected == outcome::loaded);
        switch (c.expected) {
        case outcome::unchanged:
            EXPECT_EQ(effect->get_state(), look_a);
            break;
        case outcome::parameters_only:
            // Reset, then the file's parameters: Global Luminance is back to 0.
            EXPECT_EQ(value_of(*effect, "Global Luminance"), 0.0f);
            // 70 and 120 were set only on the other instance in SetUp, so these values must have
            // come from the file's parameters.
            EXPECT_EQ(value_of(*effect, "Sky Strength"), 70.0f);
            EXPECT_EQ(value_of(*effect, "Master Hue"), 120.0f);
            break;
        case outcome::loaded:
            EXPECT_EQ(effect->get_state(), look_b);
            break;
        }
    }
}

TEST_F(EffectPresetLoad, MissingFilesAndFoldersChangeNothing)
{
    preset_manager presets(effect);
    std::string reason = "untouched";
    // A FIFO in a preset's place must not block the editor.
    ASSERT_EQ(::mkfifo((preset_folder() / "fifo.json").c_str(), 0600), 0);
    // Three paths: one that does not exist, the folder itself, and the FIFO. Load and check must
    // both fail on each.
    for (const auto& path : {preset_folder() / "absent.json", preset_folder(), preset_folder() / "fifo.json"}) {
        EXPECT_FALSE(presets.load_preset(path.string()));
        EXPECT_FALSE(presets.check_preset(path.string(), reason));
    }
    // An empty path is refused too; the final check shows no attempt touched the effect.
    EXPECT_FALSE(presets.load_preset(""));
    EXPECT_EQ(effect->get_state(), look_a);
}

TEST_F(EffectPresetLoad, TenMegabytesOfGarbageChangeNothing)
{
    // 10 << 20 is 10,485,760 bytes.
    std::string garbage(10u << 20, '\0');
    // A fixed seed gives the same bytes every run. The high byte of the state is taken for each
    // character.
    std::uint32_t x = 12345;
    for (char& c : garbage) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    preset_manager presets(effect);
    std::string reason;
    EXPECT_FALSE(presets.load_preset(write_preset(garbage)));
    EXPECT_FALSE(presets.check_preset(write_preset(garbage), reason));
    // Nesting as deep as the file is long must not exhaust the stack.
    EXPECT_FALSE(presets.load_preset(write_preset(std::string(10u << 20, '['))));
    // One MiB of '{' after the "parameters" key tests deep nesting inside an object, not only at
    // the top level.
    EXPECT_FALSE(presets.load_preset(write_preset("{\"parameters\":" + std::string(1u << 20, '{'))));
    EXPECT_EQ(effect->get_state(), look_a);
}

TEST_F(EffectPresetLoad, APresetUpToTheSizeLimitLoadsAndALargerFileIsNotRead)
{
    preset_manager presets(effect);
    // Blanks after the object are still JSON.
    std::string padded = preset_b;
    // Pads with spaces to exactly one byte over preset_file_limit. For a limit of L, this file has
    // L + 1 bytes and must not be read at all.
    padded.resize(preset_file_limit + 1, ' ');
    EXPECT_FALSE(presets.load_preset(write_preset(padded)));
    EXPECT_EQ(effect->get_state(), look_a);
    // Dropping one space leaves exactly L bytes, which still parse as the same preset and load
    // fully.
    padded.pop_back();
    EXPECT_TRUE(presets.load_preset(write_preset(padded)));
    EXPECT_EQ(effect->get_state(), look_b);
}

TEST_F(EffectPresetLoad, TheEffectAcceptsEveryUsableState)
{
    preset_manager presets(effect);
    std::string reason = "untouched";
    // Starting reason at "untouched" shows check_preset clears it. False here means the component
    // has no objection, and checking never applies the preset.
    EXPECT_FALSE(presets.check_preset(write_preset(preset_b), reason));
    EXPECT_EQ(reason, "");
    EXPECT_EQ(effect->get_state(), look_a);
}

// Values from "parameters" alone: the file's state is unusable, so what the
// parameters show after the load comes from the reset and the elements.
class ParameterValues : public test::preset_test {
protected:
    // id_name lets the uid come from another parameter while param_name stays. The value is pasted
    // in raw, so it can be any JSON text.
    std::string element(const char* name, const char* type, const std::string& value, const char* id_name = nullptr)
    {
        return "{\"param_name\":\"" + std::string(name) + "\",\"param_id\":" +
               std::to_string(uid(id_name ? id_name : name).value()) + ",\"param_type\":\"" + type +
               "\",\"param_value\":" + value + "}";
    }

    // Loads a file with one element and returns the component's records.
    test::test_component& load(const std::string& one_element)
    {
        // Gain 0.75 and Steps 2 differ from their reset values, so the expectations show whether
        // the reset ran and whether the element applied.
        f.component->set_gain(0.75f);
        auto steps = f.component->get_parameter("Steps")->get_param_value();
        steps.value.i = 2;
        f.component->get_parameter("Steps")->set_param_value(steps, false);

        // A count of 1 matches the single element. A size-0 empty state makes the load return
        // false after reset and parameters, as in parameters_only.
        const std::string text = "{\"plugin_name\":\"Velmora\",\"parameter_count\":1,\"parameters\":[" + one_element +
                                 "],\"plugin_state_size\":0,\"plugin_state\":[]}";
        const auto path = preset_folder() / "values.json";
        test::write_text(path, text);
        preset_manager presets(f.component);
        EXPECT_FALSE(presets.load_preset(path.string()));
        return *f.component;
    }

    param_value record(const char* name) { return f.component->get_parameter(std::string(name))->get_param_value(); }

    test::component_fixture f;
};

// The clamped cases show a range of -1 to 1: 5 and 1e300 give 1, -1e300 gives -1. Strings,
// booleans, null and arrays leave the reset value 0.
TEST_F(ParameterValues, ContinuousTakesNumbersClampedToItsRange)
{
    struct value_case {
        std::string value;
        float expected;
    };
    const value_case cases[] = {
        {"0.5", 0.5f},      {"-0.25", -0.25f}, {"1", 1.0f},        {"1e300", 1.0f}, {"-1e300", -1.0f},
        {"5", 1.0f},        {"\"0.5\"", 0.0f}, {"true", 0.0f},     {"null", 0.0f},  {"[0.5]", 0.0f},
    };
    for (const auto& c : cases) {
        load(element("Gain", "continuous", c.value));
        EXPECT_EQ(record("Gain").value.f, c.expected) << c.value;
        EXPECT_EQ(record("Steps").value.i, 1) << "reset"; // reset, not in the file
    }
}

// 2.7 truncates to 2. -5 and 1e20 clamp to 0 and 3. 4294967298 (2^32 + 2) gives 3, not the 2 a
// wrap to 32 bits would give. The quoted "2" leaves the reset value 1.
TEST_F(ParameterValues, IntegralTakesTheNumbersThirtyTwoBitInteger)
{
    struct value_case {
        std::string value;
        std::int32_t expected;
    };
    const value_case cases[] = {
        {"3", 3}, {"2.7", 2}, {"-5", 0}, {"1e20", 3}, {"-1e20", 0}, {"4294967298", 3}, {"\"2\"", 1},
    };
    for (const auto& c : cases) {
        load(element("Steps", "integral", c.value));
        EXPECT_EQ(record("Steps").value.i, c.expected) << c.value;
    }
}

TEST_F(ParameterValues, BooleanIsTrueOnlyForTrue)
{
    // Only the JSON literal true sets the flag; the number 1 and the string "true" do not.
    const std::pair<std::string, bool> cases[] = {{"true", true}, {"false", false}, {"1", false}, {"\"true\"", false}};
    for (const auto& [value, expected] : cases) {
        load(element("Bypass", "boolean", value));
        EXPECT_EQ(record("Bypass").value.bytes[0] != 0, expected) << value;
    }
}

TEST_F(ParameterValues, ColourTakesExactlyFourNumbers)
{
    struct value_case {
        std::string value;
        param_argb expected;
    };
    // The Tint reset value, which every refused case leaves in place.
    const param_argb default_tint{1.0f, 0.5f, 0.5f, 0.5f};
    const value_case cases[] = {
        {"[1, 0.25, 0.75, 0.125]", {1.0f, 0.25f, 0.75f, 0.125f}},
        {"[1, 0.25, 0.75]", default_tint},
        {"[1, 0.25, 0.75, 0.125, 0]", default_tint},
        {"[1, \"0.25\", 0.75, 0.125]", default_tint},
        {"0.5", default_tint},
        {"[1, 2, 0.75, 0.125]", default_tint}, // out of range: the parameter refuses it
    };
    for (const auto& c : cases) {
        load(element("Tint", "color", c.value));
        const param_argb got = record("Tint").value.argb;
        // Compared channel by channel so each of the four floats must match exactly.
        EXPECT_TRUE(got.a == c.expected.a && got.r == c.expected.r && got.g == c.expected.g && got.b == c.expected.b)
            << c.value;
    }
}

TEST_F(ParameterValues, ElementsThatNameNoParameterAreSkipped)
{
    // Each element fails one match: the type, the uid, the name, a missing name or id, an id of
    // -1, a non-string name, or not being an object.
    const std::string cases[] = {
        element("Gain", "integral", "1"),                                 // type of another kind
        element("Gain", "continuous", "0.5", "Steps"),                    // uid of another parameter
        element("Gian", "continuous", "0.5", "Gain"),                     // name differs
        "{\"param_id\":" + std::to_string(uid("Gain").value()) + ",\"param_type\":\"continuous\",\"param_value\":0.5}",
        "{\"param_name\":\"Gain\",\"param_type\":\"continuous\",\"param_value\":0.5}",
        "{\"param_name\":\"Gain\",\"param_id\":-1,\"param_type\":\"continuous\",\"param_value\":0.5}",
        "{\"param_name\":7,\"param_id\":" + std::to_string(uid("Gain").value()) + ",\"param_value\":0.5}",
        "null",
    };
    for (const auto& c : cases) {
        load(c);
        // Nothing applies, yet the reset still ran: Gain is at 0 and Steps at 1, not 0.75 and 2.
        EXPECT_EQ(record("Gain").value.f, 0.0f) << c;
        EXPECT_EQ(record("Steps").value.i, 1) << c;
    }
}

// A component that refuses every state, with its reason.
class refusing_component : public test::test_component {
public:
    // Refuses every state and always gives the same reason, so the test can tell when check_preset
    // consulted the component.
    bool is_state_rejected(const std::vector<std::uint8_t>&, bool, std::string& reason) override
    {
        reason = "saved by a newer version";
        return true;
    }
};

TEST_F(EffectPresetLoad, CheckAsksTheComponentOnlyForAUsableState)
{
    auto refusing = std::make_shared<refusing_component>();
    refusing->initialize(std::make_shared<test::recording_host>(refusing));
    preset_manager presets(refusing);
    std::string reason;
    // True from check_preset means the component rejects the state, and the component's reason is
    // passed back unchanged.
    EXPECT_TRUE(presets.check_preset(write_preset(preset_b), reason));
    EXPECT_EQ(reason, "saved by a newer version");

    reason.clear();
    // A state byte of 256 is unusable, so check returns false without asking the component. The
    // same holds for "{}", and reason stays empty through both calls.
    const std::string bad_state = replaced(preset_b, "\"plugin_state\":[115,", "\"plugin_state\":[256,");
    EXPECT_FALSE(presets.check_preset(write_preset(bad_state), reason));
    EXPECT_FALSE(presets.check_preset(write_preset("{}"), reason));
    EXPECT_EQ(reason, "");
}

} // namespace
} // namespace hv1
