#include "engine/scratch_lattice.h"

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace hv1 {

namespace {

// A handful of lattices covers every rebuild running at once; more are
// freed on return instead of kept.
constexpr std::size_t pool_limit = 16;

struct lattice_pool {
    std::mutex mutex;
    std::vector<lattice> free;

    lattice_pool() { free.reserve(pool_limit); }
};

lattice_pool& pool()
{
    static lattice_pool instance;
    return instance;
}

} // namespace

scratch_lattice::scratch_lattice()
{
    {
        lattice_pool& p = pool();
        const std::lock_guard lock(p.mutex);
        if (!p.free.empty()) {
            lut_ = std::move(p.free.back());
            p.free.pop_back();
        }
    }
    if (lut_.size() != lattice_size)
        lut_.resize(lattice_size);
}

scratch_lattice::~scratch_lattice()
{
    lattice_pool& p = pool();
    const std::lock_guard lock(p.mutex);
    if (p.free.size() < pool_limit)
        p.free.push_back(std::move(lut_));
}

scratch_identity::scratch_identity()
{
    lattice& lut = **this;
    fill_identity(lut.begin(), lut.end());
}

} // namespace hv1
