/*
 * Reacts to host events for the effect and keeps each zone's chroma and lightness parameters
 * consistent with one another. notify dispatches each event; a parameter change goes to
 * couple_zone_chroma, which finds the zone by its uid. It then either clamps the zone's chroma to
 * what the lightness allows, or moves the lightness far enough to make room for the chroma.
 * requested_chroma and requested_lightness keep the values last chosen, so a clamp is undone when
 * the other slider moves back. handle_unknown_parameter maps parameters from older states onto
 * today's parameters through set_parameter_value.
 */
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/hsl_model.h"
#include "engine/velmora.h"
#include "shared/image.h"
#include "shared/iview.h"
#include "shared/preview_receiver.h"

namespace hv1 {

namespace {

constexpr auto& chroma_index = zone_chroma_parameters;
constexpr auto& range_index = zone_range_parameters;
constexpr auto& lightness_index = zone_lightness_parameters;

// Uids are built at compile time by hashing each zone parameter's name with fnv1a, so they match
// the uids compared in couple_zone_chroma.
constexpr auto chroma_ids = zone_parameter_uids(&zone_look::chroma);
constexpr auto lightness_ids = zone_parameter_uids(&zone_look::lightness);
constexpr auto range_ids = zone_parameter_uids(&zone_look::range);

} // namespace

void velmora::notify(event e)
{
    // Any event type other than these four is ignored.
    switch (e.type) {
    case event_initialized:
        composed_from.reset();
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

void velmora::hand_over_preview(const event& e)
{
    // The rendered preview goes to the open editor view, when it shows one.
    // A frame render sends this event without a picture, on a host thread:
    // the view, which belongs to the editor's thread, is not touched then.
    const std::shared_ptr<image> picture = e.result_image.lock();
    if (!picture)
        return;
    const std::shared_ptr<iview_v1> view = get_view();
    if (!view)
        return;
    preview_receiver* receiver = find_preview_receiver(*view);
    if (receiver == nullptr || !view->is_open())
        return;
    receiver->set_preview_image(*picture);
}

void velmora::couple_zone_chroma(hv1::uid changed)
{
    if (!initialised())
        return;
    const std::uint32_t id = changed.value();
    // A write that one handler makes while its flag is set does not start the other handler in
    // return, so the coupling never ping-pongs. At most one handler runs per change.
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
    iparameter_v1& chroma_parameter = *look_parameters[chroma_index[z]];
    const double lightness_percent = zone_lightness_percent(z, setting(range_index[z]), setting(lightness_index[z]));
    // Twice the distance to the nearer end of the lightness scale: a lightness of 30 % allows 60,
    // and so does 70 %.
    const double allowed = 2.0 * (lightness_percent > 50.0 ? 100.0 - lightness_percent : lightness_percent);

    param_value chroma = chroma_parameter.get_param_value();
    adjusting_chroma = true;
    const float limit = static_cast<float>((static_cast<double>(chroma.max.f) * allowed) / zone_chroma_scale[z]);
    // The limit is applied to the chroma last chosen, not the current one, so raising the
    // lightness again restores a chroma that an earlier clamp lowered.
    chroma.value.f = requested_chroma[z] < limit ? requested_chroma[z] : limit;
    chroma_parameter.set_param_value(chroma, false);
    adjusting_chroma = false;

    requested_lightness[z] = setting(lightness_index[z]).value;
}

// Moves the zone's lightness just far enough towards 50 % for the chosen
// chroma, through the same integer HSL steps the look model takes.
void velmora::change_chroma(int zone)
{
    const auto z = static_cast<std::size_t>(zone);
    iparameter_v1& lightness_parameter = *look_parameters[lightness_index[z]];
    const look_setting chroma = setting(chroma_index[z]);
    const double cp = (static_cast<double>(chroma.value) * zone_chroma_scale[z]) / chroma.max;

    adjusting_lightness = true;
    const look_setting range = setting(range_index[z]);
    param_value lightness = lightness_parameter.get_param_value();

    // Starts from the lightness last chosen rather than the current one, so lowering the chroma
    // lets the lightness drift back.
    const double l0 = zone_lightness_percent(z, range, {requested_lightness[z], lightness.max.f});
    // Works in thousandths of a percent, clamped to 0..100000.
    double C = std::min(100000.0, cp * 1000.0);
    double L = std::min(100000.0, l0 * 1000.0);
    C = C < 0.0 ? 0.0 : C;
    L = L < 0.0 ? 0.0 : L;
    // Example: C 60000 and L 10000 give 2·40000+60000 = 140000, over the limit, so L moves to
    // 0.5·C = 30000, the lowest lightness that fits.
    if (2.0 * static_cast<double>(static_cast<std::int32_t>(std::fabs(L - 50000.0))) + C > 100000.0)
        L = L > 50000.0 ? 100000.0 - 0.5 * C : 0.5 * C;

    const std::int64_t cq = hsl_units((C * 0.001) * 1000.0);
    const std::int64_t lq = hsl_units((L * 0.001) * 1000.0);
    const std::int64_t d = std::llabs(lq - 50000);
    // Example: lq 30000 and cq 60000 give d 20000; 60000+40000 fits, so fitted stays 60000, lo 0
    // and hi 60000.
    const std::int64_t fitted = cq + 2 * d <= 100000 ? cq : 100000 - 2 * d;
    const std::int64_t half = fitted / 2;
    const std::int64_t lo = lq - half;
    const std::int64_t hi = lq + half;
    // Rescales the 0..100000 range to 0..256000, so hi 60000 becomes 153600.
    const std::int64_t hi_s = (hi * 256000) / 100000;
    const std::int64_t lo_s = (lo * 256000) / 100000;
    const double ln = (std::min(255.0, static_cast<double>(lo_s) * 0.001) + std::min(255.0, static_cast<double>(hi_s) * 0.001)) *
                      0.19607843137254902;

    lightness.value.f = static_cast<float>(zone_lightness_value(z, ln, range, lightness.max.f));
    lightness_parameter.set_param_value(lightness, false);
    adjusting_lightness = false;

    requested_chroma[z] = setting(chroma_index[z]).value;
}

void velmora::set_parameter_value(std::size_t index, float value, bool from_host)
{
    // The whole record is read back so that only the value changes, not the range.
    iparameter_v1& parameter = *look_parameters[index];
    param_value record = parameter.get_param_value();
    record.value.f = value;
    parameter.set_param_value(record, from_host);
}

void velmora::handle_unknown_parameter(hv1::uid id, const param_value& value, bool from_host)
{
    // The base class handles the parameter first; the legacy mapping then runs only once the
    // effect is initialised.
    ccomponent_v1::handle_unknown_parameter(id, value, from_host);
    if (!initialised())
        return;

    constexpr std::size_t greenery_angle = parameter_index(&look_settings::greenery_angle);
    constexpr std::size_t sky_angle = parameter_index(&look_settings::sky_angle);
    constexpr std::size_t sky_strength = parameter_index(&look_settings::sky_strength);
    constexpr std::size_t film_contrast_angle = parameter_index(&look_settings::film_contrast_angle);
    constexpr std::size_t film_contrast_strength = parameter_index(&look_settings::film_contrast_strength);
    switch (id.value()) {
    case fnv1a("Greenery Kind"): {
        float angle = setting(greenery_angle).value;
        // Kinds 1, 2 and 3 choose fixed angles; any other kind writes the current angle back
        // unchanged.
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
        // The sign picks the direction and the magnitude becomes the strength: -40 gives angle 270
        // and strength 40; zero counts as positive.
        set_parameter_value(sky_angle, v < 0.0f ? 270.0f : 90.0f, from_host);
        set_parameter_value(sky_strength, std::fabs(v), from_host);
        break;
    }
    case fnv1a("Film Contrast"): {
        const float v = value.value.f;
        // The signs map the opposite way from Sky: a positive value gives 270.
        set_parameter_value(film_contrast_angle, v > 0.0f ? 270.0f : 90.0f, from_host);
        set_parameter_value(film_contrast_strength, std::fabs(v), from_host);
        break;
    }
    case fnv1a("Boost Skin Tones"):
        legacy_boost_skin_tones = value.value.f;
        // Each of the two old values is stored, and both are converted again whenever either one
        // arrives.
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
    // Nothing is written while either old value is infinite.
    if (std::isinf(x) || std::isinf(y))
        return;
    constexpr std::size_t strength = parameter_index(&look_settings::skin_tone_strength);
    constexpr std::size_t skin_angle = parameter_index(&look_settings::skin_angle);
    // The two axes become polar form: x 3 and y 4 give strength 5 and angle about 53.13 degrees; x
    // = y = 100 gives 141.4, capped at 100.
    set_parameter_value(strength, static_cast<float>(std::min(100.0, std::sqrt(x * x + y * y))), from_host);
    double angle = std::atan2(y, x) * 180.0 / std::numbers::pi;
    // atan2 returns -180..180, so x 0 and y -10 give -90, which becomes 270.
    if (angle < 0.0)
        angle += 360.0;
    set_parameter_value(skin_angle, static_cast<float>(angle), from_host);
}

} // namespace hv1
