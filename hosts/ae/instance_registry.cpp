/*
 * Holds the process-wide instance registry and render mutex as file-local objects, reached through
 * registry() and render_mutex(). The registry maps ids to shared components under a shared_mutex,
 * taken shared for lookups and exclusively for changes. register_new draws ids from a 64-bit
 * Mersenne Twister that is seeded on first use. locked_state reads a component's state under the
 * render mutex. make_instance builds a component together with its host adapter and leaves
 * registration to the caller.
 */
#include "hosts/ae/instance_registry.h"

#include <utility>

#include "engine/effect_factory.h"
#include "hosts/ae/aex_host_interface.h"

namespace hv1 {

namespace {

instance_registry the_registry;
std::mutex the_render_mutex;

} // namespace

instance_registry& registry() { return the_registry; }
std::mutex& render_mutex() { return the_render_mutex; }

std::vector<std::uint8_t> locked_state(icomponent_v1& component)
{
    // std::mutex is not recursive, so a caller that already holds the render mutex would lock it
    // twice on one thread here.
    const std::lock_guard lock(the_render_mutex);
    return component.get_state();
}

std::shared_ptr<icomponent_v1> instance_registry::find(instance_id id) const
{
    const std::shared_lock lock(mutex_);
    const auto entry = entries_.find(id);
    // The caller gets a copy of the shared pointer, so the instance stays alive after the lock is
    // released even if its entry is removed meanwhile.
    return entry == entries_.end() ? nullptr : entry->second;
}

bool instance_registry::empty() const
{
    const std::shared_lock lock(mutex_);
    return entries_.empty();
}

std::size_t instance_registry::size() const
{
    const std::shared_lock lock(mutex_);
    return entries_.size();
}

void instance_registry::assign(instance_id id, std::shared_ptr<icomponent_v1> component)
{
    const std::unique_lock lock(mutex_);
    entries_[id] = std::move(component);
}

instance_id instance_registry::register_new(std::shared_ptr<icomponent_v1> component)
{
    const std::unique_lock lock(mutex_);
    // Seeding under the exclusive lock stops two first registrations from both seeding. Two
    // random_device draws are joined into one 64-bit seed, the first as the high half.
    if (!ids_seeded_) {
        std::random_device device;
        ids_.seed((static_cast<std::uint64_t>(device()) << 32) | device());
        ids_seeded_ = true;
    }
    // Starting at 0 forces at least one draw, and the loop draws again on 0 or on an id already
    // registered.
    instance_id id = 0;
    while (id == 0 || entries_.contains(id))
        id = ids_();
    entries_.emplace(id, std::move(component));
    return id;
}

std::shared_ptr<icomponent_v1> instance_registry::take_first()
{
    const std::unique_lock lock(mutex_);
    if (entries_.empty())
        return nullptr;
    // std::map orders its keys, so begin() is the entry with the smallest id.
    auto first = entries_.begin();
    auto component = std::move(first->second);
    entries_.erase(first);
    return component;
}

void* instance_registry::host_window() const
{
    const std::shared_lock lock(mutex_);
    return host_window_;
}

void instance_registry::cache_host_window(void* (*find_window)())
{
    const std::unique_lock lock(mutex_);
    // find_window runs under the exclusive lock, so it must not call back into the registry. While
    // the cache stays null, every call asks again.
    if (host_window_ == nullptr)
        host_window_ = find_window();
}

void* find_key_window() { return nullptr; }

std::shared_ptr<icomponent_v1> make_instance()
{
    const std::shared_ptr<icomponent_v1> component = make_effect_component();
    auto adapter = std::make_shared<aex_host_interface>(component);
    component->initialize(std::move(adapter));
    return component;
}

} // namespace hv1
