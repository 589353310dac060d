/*
 * Implements the helpers the session tests compare against: conversions between host pixels and
 * float lanes, seeded random frames, a reference component built from the bundle's own factory,
 * builders and readers of state blobs and sequence data, and the checks a test ends with. The
 * reference effect takes the host's parameter records and rebuilds through a render set-up event.
 * It then renders single pixels through the same conversions, so a test can predict a host render
 * pixel by pixel. Sequence data is a 16-byte header of magic, state size and id in native byte
 * order, followed by the state blob that the readers below slice out.
 */
#include "ae_test_support.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>

#include "shared/ccomponent.h"
#include "shared/chost.h"
#include "shared/iparameter.h"

// Defined in the global namespace beside the API structs, so argument-dependent lookup finds them
// from gtest's EXPECT_EQ; all four lanes must match.
bool operator==(const PF_Pixel8& a, const PF_Pixel8& b)
{
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool operator==(const PF_Pixel16& a, const PF_Pixel16& b)
{
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

namespace hv1::test {

// ---- conversions ---------------------------------------------------------------------

namespace {

// Reciprocals used by to_float, as the header gives them: 1/255 for bytes and 1/32767 for 16-bit
// lanes.
constexpr float from8 = 0.003921569f;
constexpr float from16 = 3.0518509e-05f;

// Scales a lane and truncates toward zero inside 0..limit. The negated test sends negatives, zero
// and NaN to 0. For example, 0.5 × 255 = 127.5 gives 127, and 1.2 × 255 = 306 gives 255.
std::uint32_t lane_to_int(float lane, float scale, std::uint32_t limit)
{
    const float v = lane * scale;
    if (!(v > 0.0f))
        return 0;
    if (v >= static_cast<float>(limit))
        return limit;
    return static_cast<std::uint32_t>(v);
}

} // namespace

argb_float to_float(const PF_Pixel8& p)
{
    return {p.alpha * from8, p.red * from8, p.green * from8, p.blue * from8};
}

argb_float to_float(const PF_Pixel16& p)
{
    return {p.alpha * from16, p.red * from16, p.green * from16, p.blue * from16};
}

PF_Pixel8 to_pixel8(const argb_float& p)
{
    return {static_cast<A_u_char>(lane_to_int(p.a, 255.0f, 255)), static_cast<A_u_char>(lane_to_int(p.r, 255.0f, 255)),
            static_cast<A_u_char>(lane_to_int(p.g, 255.0f, 255)), static_cast<A_u_char>(lane_to_int(p.b, 255.0f, 255))};
}

PF_Pixel16 to_pixel16(const argb_float& p)
{
    // Scales by 32767 but clamps at 32768, so a lane slightly above 1 can give 32768 while 1.0
    // gives exactly 32767.
    return {static_cast<A_u_short>(lane_to_int(p.a, 32767.0f, 32768)),
            static_cast<A_u_short>(lane_to_int(p.r, 32767.0f, 32768)),
            static_cast<A_u_short>(lane_to_int(p.g, 32767.0f, 32768)),
            static_cast<A_u_short>(lane_to_int(p.b, 32767.0f, 32768))};
}

// ---- frames ----------------------------------------------------------------------------

ae_frame random_frame(int width, int height, bool deep, unsigned seed, int row_padding)
{
    // Pixels are drawn in row order, four draws each in alpha, red, green, blue order, so a seed
    // fixes every value. 16-bit lanes span 0..32768, the same top as to_pixel16.
    ae_frame frame(width, height, deep, row_padding);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (deep) {
                std::uniform_int_distribution<int> value(0, 32768);
                frame.pixel16(x, y) = {static_cast<A_u_short>(value(random)), static_cast<A_u_short>(value(random)),
                                       static_cast<A_u_short>(value(random)), static_cast<A_u_short>(value(random))};
            } else {
                std::uniform_int_distribution<int> value(0, 255);
                frame.pixel8(x, y) = {static_cast<A_u_char>(value(random)), static_cast<A_u_char>(value(random)),
                                      static_cast<A_u_char>(value(random)), static_cast<A_u_char>(value(random))};
            }
        }
    }
    return frame;
}

// ---- reference effect ------------------------------------------------------------------

reference_effect::reference_effect(const ae_host& host)
{
    using factory = ccomponent_v1* (*)();
    // The factory is looked up by symbol in the bundle the host loaded, so the reference runs the
    // same code as the effect under test; a missing export throws.
    const auto create = reinterpret_cast<factory>(host.symbol("create_ccomponent"));
    if (create == nullptr)
        throw std::runtime_error("the bundle exports no create_ccomponent");
    // The component is owned by a shared pointer that is also handed to the host adapter at
    // initialize; terminate in the destructor is the matching call.
    component_ = std::shared_ptr<icomponent_v1>(create());
    component_->initialize(std::make_shared<chost_v1>(component_));
}

reference_effect::~reference_effect()
{
    component_->terminate();
}

void reference_effect::take_host_values(const std::vector<PF_ParamDef>& params)
{
    // Index 0 is skipped, as in the API it is the input layer. Records whose name the component
    // does not know, or whose type is neither float slider nor checkbox, keep the component's own
    // value.
    for (std::size_t i = 1; i < params.size(); ++i) {
        const PF_ParamDef& def = params[i];
        const auto parameter = component_->get_parameter(std::string(def.name));
        if (!parameter)
            continue;
        // The current value is fetched first so its kind and range stay, and only the value lane
        // is replaced.
        param_value v = parameter->get_param_value();
        if (def.param_type == PF_Param_FLOAT_SLIDER)
            v.value.f = static_cast<float>(def.u.fs_d.value);
        else if (def.param_type == PF_Param_CHECKBOX)
            v.value.b = def.u.bd.value != 0;
        else
            continue;
        parameter->set_param_value(v, true);
    }
    // The render set-up event is sent once after all values are set, so the component rebuilds
    // from the complete set.
    component_->notify(event{event_render_setup, invalid_id, {}, {}});
}

PF_Pixel8 reference_effect::render(const PF_Pixel8& in)
{
    const argb_float source = to_float(in);
    argb_float result{};
    // One pixel goes through transform_pixel at position 0, 0, with the same float conversions on
    // the way in and out that a host render is expected to apply.
    component_->transform_pixel(0, 0, &source, &result);
    return to_pixel8(result);
}

PF_Pixel16 reference_effect::render(const PF_Pixel16& in)
{
    const argb_float source = to_float(in);
    argb_float result{};
    component_->transform_pixel(0, 0, &source, &result);
    return to_pixel16(result);
}

// ---- state blobs and sequence data ----------------------------------------------------------

component_state make_state_blob(const std::vector<named_value>& records)
{
    // make_state is given the record count, then each record is written at its index with an id
    // derived from its name.
    component_state state = make_state(static_cast<std::int32_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        write_state_record(state, i, {records[i].value, hv1::uid(records[i].name)});
    return state;
}

param_value continuous_value(float v)
{
    param_value value = make_param_value(param_type_continuous);
    value.value.f = v;
    // The wide range keeps any test value inside it; restore takes only kind and value.
    value.min.f = -1000.0f;
    value.max.f = 1000.0f;
    return value;
}

param_value boolean_value(bool v)
{
    param_value value = make_param_value(param_type_boolean);
    value.value.b = v;
    return value;
}

std::vector<named_value> default_records(const ae_host& host, const std::vector<named_value>& overrides)
{
    // A throwaway component from the bundle supplies every parameter's name and default value, in
    // its own index order.
    reference_effect effect(host);
    std::vector<named_value> records;
    for (int i = 0; i < effect.component().get_parameter_count(); ++i) {
        const auto parameter = effect.component().get_parameter(i);
        named_value record{parameter->get_name(), parameter->get_param_value()};
        // Overrides that name no parameter are ignored; when two share a name, the later one wins.
        for (const named_value& o : overrides)
            if (o.name == record.name)
                record.value = o.value;
        records.push_back(record);
    }
    return records;
}

std::vector<std::uint8_t> sequence_bytes(std::uint32_t magic, std::int32_t n, std::uint64_t id,
                                         const std::vector<std::uint8_t>& state)
{
    // Layout: magic at 0, n at 4, id at 8, state from 16, all in native byte order, so an empty
    // state gives exactly 16 bytes. n is written as given and need not match the state's length.
    std::vector<std::uint8_t> bytes(16 + state.size());
    std::memcpy(bytes.data(), &magic, 4);
    std::memcpy(bytes.data() + 4, &n, 4);
    std::memcpy(bytes.data() + 8, &id, 8);
    if (!state.empty())
        std::memcpy(bytes.data() + 16, state.data(), state.size());
    return bytes;
}

std::uint64_t sequence_id(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t id = 0;
    // Short inputs read as 0 instead of reading past the end: the id needs all 16 header bytes,
    // the size only the first 8.
    if (bytes.size() >= 16)
        std::memcpy(&id, bytes.data() + 8, 8);
    return id;
}

std::int32_t sequence_state_size(const std::vector<std::uint8_t>& bytes)
{
    std::int32_t n = 0;
    if (bytes.size() >= 8)
        std::memcpy(&n, bytes.data() + 4, 4);
    return n;
}

std::vector<std::uint8_t> sequence_state(const std::vector<std::uint8_t>& bytes)
{
    // Anything up to 16 bytes has no state and gives an empty blob.
    return bytes.size() > 16 ? std::vector<std::uint8_t>(bytes.begin() + 16, bytes.end()) : std::vector<std::uint8_t>{};
}

float state_value(const std::vector<std::uint8_t>& state, std::string_view name)
{
    const hv1::uid wanted(name);
    // Only complete records are searched. The first record whose id matches the name's uid wins,
    // and its value is read as a float whatever its kind; a missing name throws out_of_range.
    for (std::size_t i = 0; i < complete_state_records(state); ++i) {
        const state_record record = read_state_record(state, i);
        if (record.id == wanted)
            return record.value.value.f;
    }
    throw std::out_of_range("no record named " + std::string(name));
}

// ---- checks -----------------------------------------------------------------------------------

void expect_host_clean(const ae_host& host)
{
    EXPECT_EQ(host.outstanding_suites(), 0);
    EXPECT_TRUE(host.unbalanced_commands().empty());
    // Each misuse is added as a separate failure, so every one shows with its text.
    for (const host_violation& v : host.violations())
        ADD_FAILURE() << "host misuse: " << v.what;
    const host_object_counts counts = host.object_counts();
    EXPECT_EQ(counts.locked_handles, 0u);
    EXPECT_EQ(counts.effect_refs, 0u);
    EXPECT_EQ(counts.streams, 0u);
    EXPECT_EQ(counts.receipts, 0u);
    EXPECT_EQ(counts.checked_out, 0u);
}

scoped_env::scoped_env(const char* name, const char* value) : name_(name)
{
    // The pointer from getenv is copied into old_ before setenv, which may invalidate it.
    if (const char* old = std::getenv(name))
        old_ = old;
    ::setenv(name, value, 1);
}

scoped_env::~scoped_env()
{
    // A variable that was unset before is removed again rather than left set to an empty value.
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

} // namespace hv1::test
