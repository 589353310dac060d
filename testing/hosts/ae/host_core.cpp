/*
 * Holds the host's shared state and the helpers the callbacks and the host class build on. The
 * constructor picks the application ID, whether the effect-handle call succeeds and the iterator
 * thread count from the host kind, and it fills describe_effect, the effect used during parameter
 * set-up, with a single input-layer record. find_effect maps an effect reference back to
 * describe_effect or to a registered effect, add_effect registers new ones, and new_handle and
 * new_world allocate host-owned memory into registries keyed by what the plug-in is handed.
 * violation records faults under records_mutex, so it is callable from render threads.
 */
#include "testing/hosts/ae/host_core.h"

#include <algorithm>
#include <thread>

namespace hv1::test {

namespace {

// The frame under a new effect until the test gives one: a small gradient.
std::unique_ptr<ae_frame> default_frame()
{
    auto frame = std::make_unique<ae_frame>(64, 36, false);
    for (int y = 0; y < frame->height(); ++y)
        for (int x = 0; x < frame->width(); ++x)
            frame->pixel8(x, y) = PF_Pixel8{255, static_cast<A_u_char>(x * 4), static_cast<A_u_char>(y * 7),
                                            static_cast<A_u_char>((x + y) * 2)};
    return frame;
}

} // namespace

host_core::host_core(host_kind k, std::filesystem::path b)
    : kind(k),
      appl_id(k == host_kind::after_effects ? PF_APPL_ID_AFTER_EFFECTS : PF_APPL_ID_PREMIERE),
      bundle(std::move(b)),
      effect_handles_succeed(k == host_kind::after_effects),
      iterate_threads(std::max(2u, std::thread::hardware_concurrency()))
{
    describe_effect.current_frame_ = default_frame();
    PF_ParamDef input{};
    input.param_type = PF_Param_LAYER;
    input.u.ld = describe_effect.current_frame_->layer();
    describe_effect.params_.push_back(input);
}

std::unique_ptr<ae_frame> host_core::make_default_frame()
{
    return default_frame();
}

ae_effect* host_core::find_effect(PF_ProgPtr ref)
{
    // describe_effect is a member, not in the effects list, so it is matched without the lock.
    if (ref == ref_of(&describe_effect))
        return &describe_effect;
    const std::lock_guard lock(effects_mutex);
    for (const auto& effect : effects)
        if (ref_of(effect.get()) == ref)
            return effect.get();
    return nullptr;
}

ae_effect& host_core::add_effect(std::vector<PF_ParamDef> params, PF_Handle sequence_data)
{
    auto effect = std::make_unique<ae_effect>();
    effect->current_frame_ = default_frame();
    effect->sequence_data_ = sequence_data;
    const std::lock_guard lock(effects_mutex);
    effect->serial_ = next_serial++;
    // Empty params means the described records; either way record 0 is then repointed at this
    // effect's own default frame.
    effect->params_ = params.empty() ? described : std::move(params);
    if (!effect->params_.empty())
        effect->params_.front().u.ld = effect->current_frame_->layer();
    effects.push_back(std::move(effect));
    return *effects.back();
}

PF_Handle host_core::new_handle(std::size_t size)
{
    auto handle = std::make_unique<host_handle>();
    handle->bytes = std::make_unique<std::uint8_t[]>(size);
    handle->size = size;
    handle->master = handle->bytes.get();
    // The handle is the address of master, so dereferencing it once gives the bytes; the
    // host_handle is on the heap, which keeps that address fixed while it is registered.
    const PF_Handle key = &handle->master;
    handles.add(key, std::move(handle));
    return key;
}

host_world* host_core::new_world(AEGP_WorldType type, A_long width, A_long height)
{
    const std::size_t pixel_size = type == AEGP_WorldType_32 ? sizeof(PF_PixelFloat)
                                   : type == AEGP_WorldType_16 ? sizeof(PF_Pixel16)
                                                               : sizeof(PF_Pixel8);
    auto world = std::make_unique<host_world>();
    world->serial = next_world_serial++;
    world->type = type;
    world->width = width;
    world->height = height;
    world->rowbytes = static_cast<A_u_long>(static_cast<std::size_t>(width) * pixel_size);
    // At least one byte, so a zero-size world still owns a buffer.
    world->bytes = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(1, world->rowbytes * static_cast<std::size_t>(height)));
    return worlds.add(std::move(world));
}

void host_core::violation(std::string what)
{
    const std::lock_guard lock(records_mutex);
    violations.push_back({std::move(what)});
}

} // namespace hv1::test
