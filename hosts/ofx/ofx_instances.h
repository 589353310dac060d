#pragma once

// The shell's registry of live effect instances, keyed by a token that the
// host keeps as the instance's "OfxPropInstanceData".

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>

namespace hv1 {

class icomponent_v1;

// One per instance, owned by its map entry.
struct ofx_instance_data {
    std::uint64_t token = 0;
    // Set by "Open GUI" on the host's interface thread, taken by the next
    // render on a render thread.
    std::atomic<bool> open_gui{false};
    // An editor session's changes or state that the host refused to take
    // during the render (writes are only sure to be allowed in the
    // instance-changed action); pending_time is the rendered frame's time
    // they are written at.
    std::atomic<bool> writes_pending{false};
    std::atomic<double> pending_time{0.0};
};

// The host keeps the token itself in the pointer-sized instance data, not
// the address of a record: an action that starts while another thread
// destroys the instance then reads nothing that DestroyInstance frees, and
// a token is never drawn twice, so a stale one finds no other instance.
// Tokens are never 0, so null stands for "no instance data".
static_assert(sizeof(std::uintptr_t) >= sizeof(std::uint64_t), "the instance data holds a 64-bit token");

inline void* instance_data_of_token(std::uint64_t token) noexcept
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(token));
}

inline std::uint64_t token_of_instance_data(const void* data) noexcept
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data));
}

struct ofx_instance_entry {
    std::shared_ptr<ofx_instance_data> data;
    std::shared_ptr<icomponent_v1> component;
};

// Renders look instances up while the host creates and destroys others:
// lookups share the lock, changes take it alone, and a lookup hands out
// copies so that no lock is held while an action works with the instance.
class ofx_instance_map {
public:
    // Distinct for every instance of the process and never drawn twice;
    // tokens are not saved with a project, so a counter from 1 is enough.
    std::uint64_t next_token() noexcept { return next_.fetch_add(1, std::memory_order_relaxed); }

    // Registers entry under token, replacing what the token held before.
    void insert(std::uint64_t token, ofx_instance_entry entry);

    std::optional<ofx_instance_entry> find(std::uint64_t token) const;

    // Removes the token's entry; false when there was none. The instance is
    // released after the lock has been let go.
    bool erase(std::uint64_t token);

    std::size_t size() const;

private:
    mutable std::shared_mutex mutex_;
    std::map<std::uint64_t, ofx_instance_entry> entries_;
    std::atomic<std::uint64_t> next_{1};
};

// The process-wide registry: empty at load, destroyed at unload.
ofx_instance_map& instance_map();

} // namespace hv1
