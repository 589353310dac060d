#pragma once

// Helpers of the After Effects / Premiere Pro session tests: the expected
// pixel conversions, a reference effect made from the bundle's own factory,
// sequence data and state blobs of any shape, and the checks every session
// ends with.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shared/argb_float.h"
#include "shared/component_state.h"
#include "shared/icomponent.h"
#include "shared/iparameter.h"
#include "testing/hosts/ae/ae_test_host.h"

// The API's pixel records are plain C structs in the global namespace.
bool operator==(const PF_Pixel8& a, const PF_Pixel8& b);
bool operator==(const PF_Pixel16& a, const PF_Pixel16& b);

namespace hv1::test {

// Names the host in test listings instead of the enum's raw bytes.
inline void PrintTo(host_kind kind, std::ostream* out)
{
    *out << (kind == host_kind::after_effects ? "After Effects" : "Premiere Pro");
}

// The name of a test instantiated for each host.
inline std::string host_test_name(const ::testing::TestParamInfo<host_kind>& info)
{
    return info.param == host_kind::after_effects ? "AfterEffects" : "PremierePro";
}

inline constexpr int component_parameter_count = 33;
inline constexpr std::uint32_t sequence_magic_1xea = 0x61657831u;
// Sequence header plus a 33-record state.
inline constexpr std::size_t full_sequence_size = 16 + 8 + 48 * 33;

// ---- the conversions the render promises --------------------------------------

// Bytes × 1/255 and 16-bit values × 1/32767, as floats.
argb_float to_float(const PF_Pixel8& p);
argb_float to_float(const PF_Pixel16& p);
// Each lane × 255 (× 32767) truncated toward zero, held to 0..255 (0..32768).
PF_Pixel8 to_pixel8(const argb_float& p);
PF_Pixel16 to_pixel16(const argb_float& p);

// ---- frames ---------------------------------------------------------------------

// Seeded random pixels, alpha varying too.
ae_frame random_frame(int width, int height, bool deep, unsigned seed, int row_padding = 0);

// ---- the effect outside the host ---------------------------------------------------

// The component made by the loaded bundle's create_ccomponent with a plain
// host adapter: what a render must produce for given host values.
class reference_effect {
public:
    explicit reference_effect(const ae_host& host);
    ~reference_effect();

    reference_effect(const reference_effect&) = delete;
    reference_effect& operator=(const reference_effect&) = delete;

    // Copies the values of the host's records in index order, as frame
    // set-up does (float slider as float, checkbox as on/off), and rebuilds.
    void take_host_values(const std::vector<PF_ParamDef>& params);

    PF_Pixel8 render(const PF_Pixel8& in);
    PF_Pixel16 render(const PF_Pixel16& in);

    icomponent_v1& component() { return *component_; }

private:
    std::shared_ptr<icomponent_v1> component_;
};

// ---- state blobs and sequence data ---------------------------------------------------

struct named_value {
    std::string name;
    param_value value;
};

// A state blob of these records, in this order.
component_state make_state_blob(const std::vector<named_value>& records);

// A continuous record with the value v (range and default as the record
// carries them do not matter: restore takes only kind and value).
param_value continuous_value(float v);
param_value boolean_value(bool v);

// Every parameter of a fresh component, with overrides by name.
std::vector<named_value> default_records(const ae_host& host, const std::vector<named_value>& overrides = {});

// 16-byte header (magic, n, id) followed by the state.
std::vector<std::uint8_t> sequence_bytes(std::uint32_t magic, std::int32_t n, std::uint64_t id,
                                         const std::vector<std::uint8_t>& state);
std::uint64_t sequence_id(const std::vector<std::uint8_t>& bytes);
std::int32_t sequence_state_size(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> sequence_state(const std::vector<std::uint8_t>& bytes);

// The value of the continuous record with this name in a state blob.
float state_value(const std::vector<std::uint8_t>& state, std::string_view name);

// ---- checks --------------------------------------------------------------------------

// Every suite released, by every command; no handle left locked; no AEGP
// effect, stream, receipt or checked-out parameter left; no misuse noted.
void expect_host_clean(const ae_host& host);

// Sets an environment variable for the life of the object.
class scoped_env {
public:
    scoped_env(const char* name, const char* value);
    ~scoped_env();
    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

} // namespace hv1::test
