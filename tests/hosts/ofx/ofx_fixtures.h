#pragma once

// What the OpenFX integration tests share: a started host on the bundle of
// this build, looks set by host parameter name, the engine's own transform
// from the bundle (create_ccomponent) as the reference for rendered pixels,
// and the stored-state text taken apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/lut_exporter.h"
#include "shared/argb_float.h"
#include "shared/ccomponent.h"
#include "shared/component_state.h"
#include "testing/hosts/common/loaded_module.h"
#include "testing/hosts/common/syslog_capture.h"
#include "testing/hosts/ofx/test_host.h"

namespace hv1::test::ofx {

// Host parameter values by name.
using look = std::vector<std::pair<std::string, double>>;

// A look that uses every stage of the engine.
look full_look();
// Values in range for all 33 parameters, every one different from its default.
look every_parameter_look();

void apply_look(test_instance& instance, const look& settings);

// A host with the bundle loaded and described; the log starts empty.
class StartedHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.start();
        syslog_capture::clear();
    }

    test_host host;
};

// The engine's component made by the bundle's create_ccomponent, driven as
// the render action drives it; the expected result of a render.
class reference_effect {
public:
    reference_effect();
    ~reference_effect();
    reference_effect(const reference_effect&) = delete;
    reference_effect& operator=(const reference_effect&) = delete;

    // Values from the host (the parameters not named keep their defaults),
    // then the lattice rebuild of the render set-up.
    void prepare(const look& settings);
    argb_float transform(const argb_float& in);
    // The lattice the component hands out through its exporter after
    // prepare(settings).
    lut_argb_variable lattice(const look& settings);

private:
    loaded_module module_;
    std::shared_ptr<ccomponent_v1> component_;
};

// The sample conversions of the render action, written out independently.
inline float read_u8(double code) { return std::min(1.0f, static_cast<float>(code) / 255.0f); }
inline float read_u16(double code) { return std::min(1.0f, static_cast<float>(code) / 65535.0f); }
inline float read_f32(double v)
{
    const float f = static_cast<float>(v);
    return f > 0.0f ? std::min(f, 1.0f) : 0.0f;
}
inline double write_int(float v, double max)
{
    return std::clamp(static_cast<double>(std::round(v * static_cast<float>(max))), 0.0, max);
}

// The pixel the render should write for a source pixel of a frame's depth
// (stored channel values R, G, B, A), with outputs of the same depth.
std::array<double, 4> expected_pixel(reference_effect& effect, bit_depth depth, const std::array<double, 4>& rgba);

// A frame filled with seeded random samples over the depth's whole range
// (floats a little beyond 0..1 on both sides).
void fill_random(frame& picture, unsigned seed);

// The stored text decoded with the standard Base64 alphabet; empty when it
// does not decode.
std::vector<std::uint8_t> decode_base64(const std::string& text);
std::string encode_base64(const std::vector<std::uint8_t>& bytes);

} // namespace hv1::test::ofx
