#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/hsl_model.h"
#include "engine/velmora.h"

namespace hv1 {

namespace {

constexpr std::array<std::uint32_t, 3> chroma_ids = {fnv1a("Shadows Chroma"), fnv1a("Mids Chroma"),
                                                     fnv1a("Highlights Chroma")};
constexpr std::array<std::uint32_t, 3> lightness_ids = {fnv1a("Shadows Lightness"), fnv1a("Mids Lightness"),
                                                        fnv1a("Highlights Lightness")};
constexpr std::array<std::uint32_t, 3> range_ids = {fnv1a("Shadows Range"), fnv1a("Mids Range"),
                                                    fnv1a("Highlights Range")};

} // namespace

void velmora::notify(event e)
{
    switch (e.type) {
    case event_initialized:
        fill_identity(composed_lut.begin(), composed_lut.end());
        break;
    case event_param_changed:
        couple_zone_chroma(e.uid);
        break;
    case event_render_setup:
        rebuild();
        break;
    case event_render:
        hand_over_preview(e);
        break;
    default:
        break;
    }
}

void velmora::hand_over_preview(const event&)
{
    // The rendered preview goes to the open editor view; this build has no
    // editor view, so there is no one to hand it to.
}

void velmora::couple_zone_chroma(hv1::uid changed)
{
    if (!global_bypass)
        return;
    const std::uint32_t id = changed.value();
    for (int z = 0; z < 3; ++z) {
        if (id == lightness_ids[z] || id == range_ids[z]) {
            if (!adjusting_lightness) {
                change_range_or_lightness(z);
                return;
            }
        }
        if (id == chroma_ids[z]) {
            if (!adjusting_chroma) {
                change_chroma(z);
                return;
            }
        }
    }
}

// Keeps the zone's chroma inside the double cone that its new lightness admits.
void velmora::change_range_or_lightness(int zone)
{
    const auto z = static_cast<std::size_t>(zone);
    const param_value range = zone_range[z]->get_param_value();
    const param_value lightness = zone_lightness[z]->get_param_value();
    const double r = range.value.f;
    const double l = lightness.value.f;

    const double lightness_percent = (l * 20.0) / lightness.max.f + (zone_base_lightness[z] + (r * 10.0) / range.max.f);
    const double allowed = 2.0 * (lightness_percent > 50.0 ? 100.0 - lightness_percent : lightness_percent);

    param_value chroma = zone_chroma[z]->get_param_value();
    adjusting_chroma = true;
    const float limit = static_cast<float>((static_cast<double>(chroma.max.f) * allowed) / zone_chroma_scale[z]);
    chroma.value.f = requested_chroma[z] < limit ? requested_chroma[z] : limit;
    zone_chroma[z]->set_param_value(chroma, false);
    adjusting_chroma = false;

    requested_lightness[z] = zone_lightness[z]->get_value();
}

// Moves the zone's lightness just far enough towards 50 % for the chosen
// chroma, through the same integer HSL steps the look model takes.
void velmora::change_chroma(int zone)
{
    const auto z = static_cast<std::size_t>(zone);
    const param_value chroma_record = zone_chroma[z]->get_param_value();
    const double c = chroma_record.value.f;
    const double cp = (c * zone_chroma_scale[z]) / chroma_record.max.f;

    adjusting_lightness = true;
    const param_value range = zone_range[z]->get_param_value();
    param_value lightness = zone_lightness[z]->get_param_value();
    const double r = range.value.f;
    const double range_shift = (r * 10.0) / range.max.f;
    const double max_l = lightness.max.f;

    const double l0 = (static_cast<double>(requested_lightness[z]) * 20.0) / max_l + (zone_base_lightness[z] + range_shift);
    double C = std::min(100000.0, cp * 1000.0);
    double L = std::min(100000.0, l0 * 1000.0);
    C = C < 0.0 ? 0.0 : C;
    L = L < 0.0 ? 0.0 : L;
    if (2.0 * static_cast<double>(static_cast<std::int32_t>(std::fabs(L - 50000.0))) + C > 100000.0)
        L = L > 50000.0 ? 100000.0 - 0.5 * C : 0.5 * C;

    const std::int64_t cq = hsl_units((C * 0.001) * 1000.0);
    const std::int64_t lq = hsl_units((L * 0.001) * 1000.0);
    const std::int64_t d = std::llabs(lq - 50000);
    const std::int64_t fitted = cq + 2 * d <= 100000 ? cq : 100000 - 2 * d;
    const std::int64_t half = fitted / 2;
    const std::int64_t lo = lq - half;
    const std::int64_t hi = lq + half;
    const std::int64_t hi_s = (hi * 256000) / 100000;
    const std::int64_t lo_s = (lo * 256000) / 100000;
    const double ln = (std::min(255.0, static_cast<double>(lo_s) * 0.001) + std::min(255.0, static_cast<double>(hi_s) * 0.001)) *
                      0.19607843137254902;

    lightness.value.f = static_cast<float>((max_l * ((ln - zone_base_lightness[z]) - range_shift)) / 20.0);
    zone_lightness[z]->set_param_value(lightness, false);
    adjusting_lightness = false;

    requested_chroma[z] = zone_chroma[z]->get_value();
}

void velmora::set_parameter_value(const std::shared_ptr<iparameter_v1>& parameter, float value, bool from_host)
{
    param_value record = parameter->get_param_value();
    record.value.f = value;
    parameter->set_param_value(record, from_host);
}

void velmora::handle_unknown_parameter(hv1::uid id, const param_value& value, bool from_host)
{
    ccomponent_v1::handle_unknown_parameter(id, value, from_host);
    if (!global_bypass)
        return;

    switch (id.value()) {
    case fnv1a("Greenery Kind"): {
        float angle = greenery_angle->get_value();
        switch (value.value.i) {
        case 1: angle = 90.0f; break;
        case 2: angle = 270.0f; break;
        case 3: angle = 0.0f; break;
        default: break;
        }
        set_parameter_value(greenery_angle, angle, from_host);
        break;
    }
    case fnv1a("Sky"): {
        const float v = value.value.f;
        set_parameter_value(sky_angle, v < 0.0f ? 270.0f : 90.0f, from_host);
        set_parameter_value(sky_strength, std::fabs(v), from_host);
        break;
    }
    case fnv1a("Film Contrast"): {
        const float v = value.value.f;
        set_parameter_value(film_contrast_angle, v > 0.0f ? 270.0f : 90.0f, from_host);
        set_parameter_value(film_contrast_strength, std::fabs(v), from_host);
        break;
    }
    case fnv1a("Boost Skin Tones"):
        legacy_boost_skin_tones = value.value.f;
        legacy_skin_tone_step(from_host);
        break;
    case fnv1a("Skin Tone Hue"):
        legacy_skin_tone_hue = value.value.f;
        legacy_skin_tone_step(from_host);
        break;
    default:
        break;
    }
}

// Old states kept skin tones as two axes; today they are a strength and an angle.
void velmora::legacy_skin_tone_step(bool from_host)
{
    const double x = legacy_boost_skin_tones;
    const double y = legacy_skin_tone_hue;
    if (std::isinf(x) || std::isinf(y))
        return;
    set_parameter_value(skin_tone_strength, static_cast<float>(std::min(100.0, std::sqrt(x * x + y * y))), from_host);
    double angle = std::atan2(y, x) * 180.0 / std::numbers::pi;
    if (angle < 0.0)
        angle += 360.0;
    set_parameter_value(skin_angle, static_cast<float>(angle), from_host);
}

} // namespace hv1
