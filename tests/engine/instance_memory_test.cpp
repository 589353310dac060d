#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/velmora.h"
#include "shared/chost.h"
#include "shared/fixtures.h"

// A host keeps every effect instance it has seen until it shuts the plug-in
// down (After Effects does, so that undo and copies find them), so what an
// idle instance holds on the heap adds up. This pins an upper bound on it.

namespace hv1 {
namespace {

std::size_t heap_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::shared_ptr<ccomponent_v1> rendered_effect()
{
    const std::shared_ptr<ccomponent_v1> effect(create_ccomponent());
    effect->initialize(std::make_shared<chost_v1>(effect));
    effect->notify(test::make_event(event_render_setup));
    return effect;
}

TEST(InstanceMemory, AnIdleEffectHoldsLittleMoreThanItsLattice)
{
    // The first instance also makes what the process shares.
    const std::shared_ptr<ccomponent_v1> first = rendered_effect();

    constexpr std::size_t count = 40;
    const std::size_t before = heap_in_use();
    std::vector<std::shared_ptr<ccomponent_v1>> effects;
    effects.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        effects.push_back(rendered_effect());
    const std::size_t after = heap_in_use();

    // Every instance holds at least its composed lattice; less than that
    // means the allocator in use (a sanitizer's) does not report here.
    const std::size_t composed = lattice_size * sizeof(argb_float);
    if (after < before || after - before < count * composed)
        GTEST_SKIP() << "the heap is not measured through mallinfo2 in this build";

    const std::size_t per_instance = (after - before) / count;
    RecordProperty("bytes_per_instance", static_cast<int>(per_instance));
    std::printf("bytes per idle instance: %zu\n", per_instance);
    EXPECT_LT(per_instance, 150u * 1024u);
}

} // namespace
} // namespace hv1
