#pragma once

// The shell's registry of live effect instances, keyed by a token that the
// host reaches through the instance's "OfxPropInstanceData" record.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>

namespace hv1 {

class icomponent_v1;

// One per instance; the host keeps its address as the instance data.
struct ofx_instance_data {
    std::uint64_t token = 0;
    // Set by "Open GUI" on the host's interface thread, taken by the next
    // render on a render thread.
    std::atomic<bool> open_gui{false};
};

struct ofx_instance_entry {
    std::shared_ptr<ofx_instance_data> data;
    std::shared_ptr<icomponent_v1> component;
};

// Renders look instances up while the host creates and destroys others:
// lookups share the lock, changes take it alone, and a lookup hands out
// copies so that no lock is held while an action works with the instance.
class ofx_instance_map {
public:
    // Distinct for every instance of the process; tokens are never stored,
    // so a counter from 1 is enough.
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
