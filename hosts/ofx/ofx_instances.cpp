/*
 * Keeps the process-wide map from token to instance behind a shared mutex. find copies an entry
 * out under a shared lock. insert and erase take the lock alone and let the displaced entry be
 * destroyed only after unlocking, so an instance is never released while the map is locked.
 */
#include "ofx_instances.h"

#include <mutex>
#include <utility>

#include "shared/icomponent.h"

namespace hv1 {

void ofx_instance_map::insert(std::uint64_t token, ofx_instance_entry entry)
{
    std::unique_lock lock(mutex_);
    std::swap(entries_[token], entry);
    lock.unlock();
    // entry now holds what the token held before; it is released here.
}

std::optional<ofx_instance_entry> ofx_instance_map::find(std::uint64_t token) const
{
    const std::shared_lock lock(mutex_);
    const auto found = entries_.find(token);
    if (found == entries_.end())
        return std::nullopt;
    return found->second;
}

bool ofx_instance_map::erase(std::uint64_t token)
{
    ofx_instance_entry released;
    {
        const std::unique_lock lock(mutex_);
        const auto found = entries_.find(token);
        if (found == entries_.end())
            return false;
        // Moved out so that its destructor runs when released leaves scope, after the locked block
        // has closed.
        released = std::move(found->second);
        entries_.erase(found);
    }
    return true;
}

std::size_t ofx_instance_map::size() const
{
    const std::shared_lock lock(mutex_);
    return entries_.size();
}

ofx_instance_map& instance_map()
{
    static ofx_instance_map map;
    return map;
}

} // namespace hv1
