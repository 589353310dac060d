// in_data's interaction and utility callbacks: parameter description and
// check-out, the custom UI, the pixel iterators and new frames.

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "testing/hosts/ae/host_core.h"

namespace hv1::test {

namespace {

// ---- interaction callbacks ------------------------------------------------------

// Copies the record and the texts it points at (the plug-in's buffers live
// only for the call).
PF_Err add_param(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def)
{
    host_core* core = active_core();
    if (core == nullptr || def == nullptr || core->find_effect(effect_ref) == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    // Each early refusal returns before effects_mutex is taken; from here on the description
    // state, the call counter and the described records are all touched under that lock.
    const std::lock_guard lock(core->effects_mutex);
    // describing is the flag that separates parameter set-up from every other command; a call at
    // any other time is recorded as a violation and refused, and the call counter does not
    // advance.
    if (!core->describing) {
        core->violation("add_param outside parameter set-up");
        return PF_Err_INVALID_CALLBACK;
    }
    // The counter advances before the injected failures are checked, so refused calls still count:
    // with fail_add_param_from set to 2, calls 0 and 1 succeed and calls 2, 3 and on return the
    // configured error.
    const int call = core->add_param_calls++;
    if (core->fail_add_param_from >= 0 && call >= core->fail_add_param_from)
        return core->fail_add_param_err;
    // The exception leaves with effects_mutex held by the lock_guard, which releases it as the
    // stack unwinds into the plug-in.
    if (core->throw_in_add_param_from >= 0 && call >= core->throw_in_add_param_from)
        throw std::bad_alloc();
    // Only appending (index -1) is accepted, and only after the injected failures, so a test's
    // failure point counts calls with any index.
    if (index != -1)
        return PF_Err_INVALID_INDEX;

    // The record is copied by value, but the popup names and checkbox label are pointers into the
    // plug-in's buffers, so each is copied into described_texts and the copy repointed at the
    // host's text.
    PF_ParamDef copy = *def;
    if (copy.param_type == PF_Param_POPUP && copy.u.pd.u.namesptr != nullptr)
        copy.u.pd.u.namesptr = core->described_texts.emplace_back(copy.u.pd.u.namesptr).c_str();
    if (copy.param_type == PF_Param_CHECKBOX && copy.u.bd.u.nameptr != nullptr)
        copy.u.bd.u.nameptr = core->described_texts.emplace_back(copy.u.bd.u.nameptr).c_str();
    core->described.push_back(copy);
    return PF_Err_NONE;
}

PF_Err checkout_param(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long, A_long, A_u_long, PF_ParamDef* param)
{
    host_core* core = active_core();
    ae_effect* effect = core != nullptr ? core->find_effect(effect_ref) : nullptr;
    if (effect == nullptr || param == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    {
        // The record comes from the effect's own parameter vector under effects_mutex, so a
        // concurrent set_param cannot tear it; the time arguments are ignored.
        const std::lock_guard lock(core->effects_mutex);
        if (index < 0 || static_cast<std::size_t>(index) >= host_core::params_of(*effect).size())
            return PF_Err_INVALID_INDEX;
        *param = host_core::params_of(*effect)[static_cast<std::size_t>(index)];
        // Index 0 always gets the layer of the effect's current frame, the one set_current_frame
        // supplies, not whatever the stored record holds.
        if (index == 0)
            param->u.ld = host_core::frame_of(*effect).layer();
    }
    // One counter for every effect together, not one per effect; checkin_param takes it back down.
    ++core->checked_out;
    return PF_Err_NONE;
}

PF_Err checkin_param(PF_ProgPtr effect_ref, PF_ParamDef* param)
{
    host_core* core = active_core();
    if (core == nullptr || param == nullptr || core->find_effect(effect_ref) == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    // fetch_sub yields the old value: if it was 0 or less, the increment undoes the decrement so
    // the counter never stays negative, e.g. 0 becomes -1 and returns to 0, and the stray check-in
    // is refused.
    if (core->checked_out.fetch_sub(1) <= 0) {
        ++core->checked_out;
        core->violation("check-in of a parameter that was not checked out");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return PF_Err_NONE;
}

PF_Err register_ui(PF_ProgPtr effect_ref, PF_CustomUIInfo* info)
{
    host_core* core = active_core();
    if (core == nullptr || info == nullptr || core->find_effect(effect_ref) == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    const std::lock_guard lock(core->records_mutex);
    // Only the last registration is kept; it is stored under records_mutex like the other records
    // a test reads.
    core->custom_ui = *info;
    return PF_Err_NONE;
}

// ---- pixel iterators ---------------------------------------------------------------

template <typename Pixel>
Pixel* pixel_at(const PF_EffectWorld& world, A_long x, A_long y)
{
    // The row is found by byte offset y × rowbytes from data, then x whole pixels along it, so
    // rows padded beyond width × pixel size are handled.
    return reinterpret_cast<Pixel*>(static_cast<std::uint8_t*>(world.data) + static_cast<std::ptrdiff_t>(y) * world.rowbytes) + x;
}

bool covers(const PF_EffectWorld& world, const PF_Rect& area)
{
    // The area must lie inside 0..width and 0..height with left ≤ right and top ≤ bottom; a world
    // with null data passes only for an empty area, e.g. {0, 0, 0, 10}.
    return area.left >= 0 && area.top >= 0 && area.left <= area.right && area.top <= area.bottom &&
           area.right <= world.width && area.bottom <= world.height && (world.data != nullptr || area.left == area.right || area.top == area.bottom);
}

// Calls the pixel function for every pixel of the area, the rows split into
// bands over several threads as the hosts' iterators do. The first error a
// pixel function returns stops every band and is the result.
template <typename Pixel, typename Function>
PF_Err iterate_world(PF_InData* in_data, PF_EffectWorld* src, const PF_Rect* area, void* refcon, Function pix_fn,
                     PF_EffectWorld* dst, bool deep)
{
    host_core* core = active_core();
    if (core == nullptr || in_data == nullptr || src == nullptr || dst == nullptr || pix_fn == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    (deep ? core->iterate16 : core->iterate8)++;
    const bool src_deep = (src->world_flags & PF_WorldFlag_DEEP) != 0;
    const bool dst_deep = (dst->world_flags & PF_WorldFlag_DEEP) != 0;
    // Both worlds must have the depth of the iterator that was called, 16-bit only for iterate16.
    if (src_deep != deep || dst_deep != deep) {
        core->violation(deep ? "iterate16 over an 8-bit world" : "iterate over a 16-bit world");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    const PF_Rect whole{0, 0, dst->width, dst->height};
    // A null area means the whole destination world.
    const PF_Rect box = area != nullptr ? *area : whole;
    if (!covers(*dst, box) || !covers(*src, box)) {
        core->violation("iterate over an area outside its worlds");
        return PF_Err_BAD_CALLBACK_PARAM;
    }

    const A_long rows = box.bottom - box.top;
    // One band per row up to the thread setting: 10 rows with 4 threads give 4 bands, 2 rows give
    // 2, and 0 rows give a single band that does nothing.
    const unsigned bands = static_cast<unsigned>(std::clamp<A_long>(rows, 1, static_cast<A_long>(core->iterate_threads)));
    std::atomic<PF_Err> result{PF_Err_NONE};
    auto run_band = [&](unsigned band) {
        // Boundaries are rows × band / bands in long long so the product cannot overflow; 10 rows
        // in 4 bands give rows 0–2, 2–5, 5–7 and 7–10.
        const A_long first = box.top + static_cast<A_long>(static_cast<long long>(rows) * band / bands);
        const A_long last = box.top + static_cast<A_long>(static_cast<long long>(rows) * (band + 1) / bands);
        // Other bands see an error only here, between rows, so they may finish the row they are
        // on; the band that failed stops at once.
        for (A_long y = first; y < last && result.load(std::memory_order_relaxed) == PF_Err_NONE; ++y) {
            Pixel* in = pixel_at<Pixel>(*src, box.left, y);
            Pixel* out = pixel_at<Pixel>(*dst, box.left, y);
            for (A_long x = box.left; x < box.right; ++x, ++in, ++out) {
                if (const PF_Err err = pix_fn(refcon, x, y, in, out); err != PF_Err_NONE) {
                    PF_Err none = PF_Err_NONE;
                    // The exchange succeeds only while the result is still PF_Err_NONE, so the
                    // first error stored wins and later ones are dropped.
                    result.compare_exchange_strong(none, err);
                    return;
                }
            }
        }
    };
    {
        // Band 0 runs on the calling thread; the jthreads join as the vector leaves this scope, so
        // every band has finished before the result is read.
        std::vector<std::jthread> workers;
        workers.reserve(bands - 1);
        for (unsigned band = 1; band < bands; ++band)
            workers.emplace_back(run_band, band);
        run_band(0);
    }
    return result.load();
}

PF_Err iterate8(PF_InData* in_data, A_long, A_long, PF_EffectWorld* src, const PF_Rect* area, void* refcon,
                PF_IteratePixel8Func pix_fn, PF_EffectWorld* dst)
{
    // The two A_long arguments are ignored by both iterators.
    return iterate_world<PF_Pixel8>(in_data, src, area, refcon, pix_fn, dst, false);
}

PF_Err iterate16(PF_InData* in_data, A_long, A_long, PF_EffectWorld* src, const PF_Rect* area, void* refcon,
                 PF_IteratePixel16Func pix_fn, PF_EffectWorld* dst)
{
    return iterate_world<PF_Pixel16>(in_data, src, area, refcon, pix_fn, dst, true);
}

// ---- new frames -------------------------------------------------------------------------

PF_Err new_world(PF_ProgPtr effect_ref, A_long width, A_long height, PF_NewWorldFlags flags, PF_EffectWorld* world)
{
    host_core* core = active_core();
    if (core == nullptr || world == nullptr || width < 0 || height < 0 || core->find_effect(effect_ref) == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    const bool deep = (flags & PF_NewWorldFlag_DEEP_PIXELS) != 0;
    // Rows are exactly width × pixel size with no padding; flags other than deep pixels are
    // ignored.
    const std::size_t rowbytes = static_cast<std::size_t>(width) * (deep ? sizeof(PF_Pixel16) : sizeof(PF_Pixel8));
    auto frame = std::make_unique<host_new_world>();
    // At least one byte, so even a 0 × 0 world has a non-null data pointer to serve as its key.
    frame->bytes = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(1, rowbytes * static_cast<std::size_t>(height)));
    *world = PF_EffectWorld{};
    world->world_flags = PF_WorldFlag_WRITEABLE | (deep ? PF_WorldFlag_DEEP : 0);
    world->data = frame->bytes.get();
    world->rowbytes = static_cast<A_long>(rowbytes);
    world->width = width;
    world->height = height;
    world->extent_hint = {0, 0, width, height};
    // The frame is registered under its data pointer; dispose_world finds it only if the plug-in
    // hands back the world with data unchanged.
    core->new_worlds.add(world->data, std::move(frame));
    return PF_Err_NONE;
}

PF_Err dispose_world(PF_ProgPtr effect_ref, PF_EffectWorld* world)
{
    host_core* core = active_core();
    if (core == nullptr || world == nullptr || core->find_effect(effect_ref) == nullptr)
        return PF_Err_BAD_CALLBACK_PARAM;
    // take fails for a pointer the host never handed out; on success the caller's world is cleared
    // so its data pointer no longer points at the freed bytes.
    if (!core->new_worlds.take(world->data)) {
        core->violation("dispose_world of a frame the host did not make");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *world = PF_EffectWorld{};
    return PF_Err_NONE;
}

// One table shared by every command; util_callbacks hands out its address.
PF_UtilCallbacks utils{iterate8, iterate16, new_world, dispose_world, ansi_callbacks()};

} // namespace

PF_InteractCallbacks interact_callbacks() noexcept
{
    return {add_param, checkout_param, checkin_param, register_ui};
}

PF_UtilCallbacks* util_callbacks() noexcept
{
    return &utils;
}

std::uint8_t view_transform8(std::uint8_t v) noexcept
{
    // The quarter is integer division, 255 / 4 = 63, so 128 maps to 64 + 63 = 127.
    return static_cast<std::uint8_t>(v / 2 + 255 / 4);
}

std::uint16_t view_transform16(std::uint16_t v) noexcept
{
    // For 16-bit, full scale is 32768, so the lift is 8192 and 32768 maps to 24576.
    return static_cast<std::uint16_t>(v / 2 + 32768 / 4);
}

float view_transform32(float v) noexcept
{
    return v * 0.5f + 0.25f;
}

} // namespace hv1::test
