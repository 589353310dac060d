/*
 * Each golden case gets a fresh component with a recording host, applies its steps in order
 * through apply, sets bypass if asked, then receives the render-setup event before its lattice is
 * read through the lut_exporter interface. Steps reach the component either as parameter changes,
 * which set_value marks as coming from the host or from inside, or as one-record stored states for
 * parameter names older states had. lattice_hash reduces the lattice to one 64-bit number, and hex
 * prints the value actually found in a form that can be pasted over the pinned constant.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/velmora.h"
#include "shared/component_state.h"
#include "shared/fixtures.h"

// Pins the composed lattice of a set of looks, built through the component
// exactly as a host drives it, to a hash of its float bits. Any change to the
// arithmetic, the order of a stage, the parameter handling or the generated
// data moves a hash; the failure names the look. Update a constant only for
// a change that is meant to alter the look.

namespace hv1 {
namespace {

// How one setting reaches the component.
enum class via {
    host,         // a host change (no zone coupling)
    inside,       // a change made inside the plug-in (zone coupling applies)
    legacy_float, // a stored record of a parameter older states had
    legacy_int,
};

// One setting. name is a current parameter for host and inside, or the stored record's name for
// the legacy routes. value is truncated to a 32-bit integer for legacy_int, so 2.0f stores 2.
struct step {
    via how;
    const char* name;
    float value;
};

// look labels the scoped trace and the failure message. steps run in order on a fresh component.
// bypass is switched on only after every step. hash is the value lattice_hash must return.
struct golden_case {
    const char* look;
    std::vector<step> steps;
    bool bypass;
    std::uint64_t hash;
};

// FNV-1a, 64 bits, over the bytes of every a, r, g, b float in order.
std::uint64_t lattice_hash(const std::vector<argb_float>& points)
{
    // The FNV-1a 64-bit offset basis; the multiplier below is the FNV 64-bit prime.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const argb_float& p : points) {
        // Lanes are hashed in the order a, r, g, b. Because memcpy takes each float's bit pattern,
        // -0.0 and 0.0, and NaNs with different payloads, hash differently.
        for (const float lane : {p.a, p.r, p.g, p.b}) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &lane, sizeof bits);
            // Bytes are taken low byte first (k = 0 masks bits & 0xff), so the hash depends on the
            // float bits and not on the machine's byte order.
            for (int k = 0; k < 4; ++k) {
                h ^= (bits >> (8 * k)) & 0xffu;
                h *= 0x100000001b3ull;
            }
        }
    }
    return h;
}

// Host and inside changes share one path and differ only in the second argument of set_value,
// which is true just for via::host. Both legacy routes instead hand the component a whole stored
// state holding the single record.
void apply(ccomponent_v1& effect, const step& s)
{
    switch (s.how) {
    case via::host:
    case via::inside: {
        // The cast gives null for an unknown name or a parameter that is not continuous. A fatal
        // assertion inside this helper leaves only apply, so the test records the failure and
        // still goes on to the later steps and the hash check.
        auto parameter = std::dynamic_pointer_cast<cparameter_continuous_v1>(effect.get_parameter(s.name));
        ASSERT_NE(parameter, nullptr) << s.name;
        parameter->set_value(s.value, s.how == via::host);
        break;
    }
    case via::legacy_float:
    case via::legacy_int: {
        // The record's type follows the route: integral for legacy_int, continuous for
        // legacy_float, and only the matching union member is written.
        param_value value = make_param_value(s.how == via::legacy_int ? param_type_integral : param_type_continuous);
        if (s.how == via::legacy_int)
            value.value.i = static_cast<std::int32_t>(s.value);
        else
            value.value.f = s.value;
        component_state state = make_state(1);
        write_state_record(state, 0, {value, uid(s.name)});
        // A state the component rejects fails the case here, naming the record.
        ASSERT_TRUE(effect.set_state(state, true)) << s.name;
        break;
    }
    }
}

// Prints 16 zero-padded hex digits with the ull suffix, so the failure message shows a ready-made
// constant. The 24-byte buffer holds "0x", 16 digits, "ull" and the terminator, 22 bytes in all.
std::string hex(std::uint64_t h)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(h));
    return text;
}

// Every stage with a setting away from its default.
const std::vector<step> every_stage = {
    {via::host, "Master Hue", 210.0f},           {via::host, "Master Chroma", 35.0f},
    {via::host, "Global Chroma", -20.0f},        {via::host, "Global Luminance", 12.0f},
    {via::host, "Shadows Hue", 220.0f},          {via::host, "Shadows Chroma", 60.0f},
    {via::host, "Shadows Range", -3.0f},         {via::host, "Shadows Lightness", 2.0f},
    {via::host, "Shadows Smoothness", 40.0f},    {via::host, "Shadows Saturation", 30.0f},
    {via::host, "Mids Hue", 30.0f},              {via::host, "Mids Chroma", 25.0f},
    {via::host, "Mids Range", 4.0f},             {via::host, "Mids Lightness", -1.5f},
    {via::host, "Mids Smoothness", -60.0f},      {via::host, "Mids Saturation", -45.0f},
    {via::host, "Highlights Hue", 50.0f},        {via::host, "Highlights Chroma", 40.0f},
    {via::host, "Highlights Range", 6.0f},       {via::host, "Highlights Lightness", 3.0f},
    {via::host, "Highlights Smoothness", 10.0f}, {via::host, "Highlights Saturation", 70.0f},
    {via::host, "Sky Angle", 45.0f},             {via::host, "Sky Strength", 70.0f},
    {via::host, "Greenery Angle", 200.0f},       {via::host, "Greenery Strength", 55.0f},
    {via::host, "Film Contrast Angle", 300.0f},  {via::host, "Film Contrast Strength", 65.0f},
    {via::host, "Skin Angle", 45.0f},            {via::host, "Skin Tone Strength", 80.0f},
    {via::host, "Skin Tone Brightness", -25.0f}, {via::host, "Protect Skin Tones", 35.0f},
};

// The table is a function-local static, built on first use and shared by every pass of the test
// loop.
const std::vector<golden_case>& golden_cases()
{
    static const std::vector<golden_case> cases = {
        {"defaults", {}, false, 0x38a5a2d70af6d94eull},
        {"every stage", every_stage, false, 0x83c1d015fb2db498ull},
        {"bypass over every stage", every_stage, true, 0x6a217d4cf09cccdeull},
        {"skin towards more chroma (0)",
         {{via::host, "Skin Angle", 0.0f}, {via::host, "Skin Tone Strength", 100.0f}},
         false, 0x5adcf3a7a782fd48ull},
        {"skin towards yellow (90)",
         {{via::host, "Skin Angle", 90.0f}, {via::host, "Skin Tone Strength", 100.0f}},
         false, 0x39c928af3b2f215full},
        {"skin towards less chroma (180)",
         {{via::host, "Skin Angle", 180.0f}, {via::host, "Skin Tone Strength", 100.0f}},
         false, 0x4190c7d5a1dddb20ull},
        {"skin towards red (270)",
         {{via::host, "Skin Angle", 270.0f}, {via::host, "Skin Tone Strength", 100.0f}},
         false, 0x80f8b9a50bf7b786ull},
        {"skin diagonal (135) half strength",
         {{via::host, "Skin Angle", 135.0f}, {via::host, "Skin Tone Strength", 50.0f}},
         false, 0xf35d63ff2029ee86ull},
        {"skin brighter", {{via::host, "Skin Tone Brightness", 60.0f}}, false, 0x064fd04fa99f8ca2ull},
        {"skin darker, protected strongly",
         {{via::host, "Skin Tone Brightness", -60.0f}, {via::host, "Protect Skin Tones", 80.0f},
          {via::host, "Master Chroma", 50.0f}},
         false, 0x92bd2a669b0c5467ull},
        {"master wheel",
         {{via::host, "Master Hue", 120.0f}, {via::host, "Master Chroma", 100.0f}},
         false, 0x0f79e4c2f41bf4ecull},
        {"sky and greenery other quadrants",
         {{via::host, "Sky Angle", 250.0f}, {via::host, "Sky Strength", 40.0f}, {via::host, "Greenery Angle", 100.0f},
          {via::host, "Greenery Strength", 90.0f}},
         false, 0xfad14bcbb4a9d036ull},
        {"film contrast (135)",
         {{via::host, "Film Contrast Angle", 135.0f}, {via::host, "Film Contrast Strength", 100.0f}},
         false, 0x7673f5440d97e8e7ull},
        {"zone saturation down",
         {{via::host, "Shadows Saturation", -100.0f}, {via::host, "Highlights Saturation", -50.0f}},
         false, 0x1dfbfb37f33c7628ull},
        {"zone coupling: chroma moves lightness",
         {{via::inside, "Shadows Hue", 200.0f}, {via::inside, "Shadows Chroma", 100.0f},
          {via::inside, "Highlights Hue", 40.0f}, {via::inside, "Highlights Chroma", 80.0f}},
         false, 0x1c38d715e44f5dcdull},
        {"zone coupling: lightness limits chroma",
         {{via::inside, "Mids Hue", 300.0f}, {via::inside, "Mids Chroma", 100.0f},
          {via::inside, "Mids Lightness", 9.0f}, {via::inside, "Mids Range", 5.0f}},
         false, 0xfee714c52b1abf7full},
        {"legacy sky, film contrast and greenery kind",
         {{via::legacy_float, "Sky", -40.0f}, {via::legacy_float, "Film Contrast", 25.0f},
          {via::legacy_int, "Greenery Kind", 2.0f}, {via::host, "Greenery Strength", 50.0f}},
         false, 0xc3546f32a8b61d7cull},
        {"legacy skin tone axes",
         {{via::legacy_float, "Boost Skin Tones", 30.0f}, {via::legacy_float, "Skin Tone Hue", -40.0f}},
         false, 0x9694fdb0d6d2870dull},
    };
    return cases;
}

TEST(GoldenLattice, ComposedLatticesKeepTheirBits)
{
    // Each look builds its own component, so no setting from one case leaks into the next.
    for (const golden_case& c : golden_cases()) {
        SCOPED_TRACE(c.look);
        const std::shared_ptr<ccomponent_v1> effect(create_ccomponent());
        effect->initialize(std::make_shared<test::recording_host>(effect));
        for (const step& s : c.steps)
            apply(*effect, s);
        // Bypass is set after the steps, so the bypass case can differ from "every stage" only
        // through the bypass flag.
        if (c.bypass)
            effect->set_bypass(true);
        // The lattice is read only after this notification, so the hash covers what the component
        // holds once it is set up to render.
        effect->notify(test::make_event(event_render_setup));

        iobject* found = nullptr;
        // The exporter is found by interface name; found is only cast after the call reports
        // success.
        ASSERT_TRUE(effect->query_interface("lut_exporter", &found));
        lut_argb_variable lut;
        ASSERT_TRUE(static_cast<lut_exporter*>(found)->get_lut(&lut));
        // Checking the length first makes a wrong size fail as a size mismatch and not as an
        // unexplained hash.
        ASSERT_EQ(lut.points.size(), lattice_size);
        const std::uint64_t h = lattice_hash(lut.points);
        // EXPECT rather than ASSERT, so one failed look still lets every later look report its own
        // hash.
        EXPECT_EQ(h, c.hash) << "look \"" << c.look << "\" hashes to " << hex(h);
    }
}

} // namespace
} // namespace hv1
