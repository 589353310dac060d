#pragma once

// The process-wide objects of the shell: the registry of live effect
// instances keyed by the 64-bit id kept in their sequence data, the cached
// host window, and the mutex that serialises rendering.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <vector>

#include "shared/icomponent.h"

namespace hv1 {

using instance_id = std::uint64_t;

// Lookups take the lock shared and hand back a copy of the shared handle, so
// no lock is held while a command works with the instance; changes take it
// exclusively.
class instance_registry {
public:
    instance_registry() = default;
    instance_registry(const instance_registry&) = delete;
    instance_registry& operator=(const instance_registry&) = delete;

    // The instance registered under id; empty when there is none.
    std::shared_ptr<icomponent_v1> find(instance_id id) const;
    bool empty() const;
    std::size_t size() const;

    // Registers component under id, replacing an entry with that id.
    void assign(instance_id id, std::shared_ptr<icomponent_v1> component);

    // Registers component under a fresh id and returns it. Ids are persisted
    // in projects, so they are random, never 0 and never one already in use.
    instance_id register_new(std::shared_ptr<icomponent_v1> component);

    // Removes the entry with the smallest id and hands its instance over;
    // empty when the registry is empty.
    std::shared_ptr<icomponent_v1> take_first();

    // The host's parent window for the editor, null until one is found.
    void* host_window() const;
    // Asks find_window for the window when none is cached yet and keeps a
    // non-null answer.
    void cache_host_window(void* (*find_window)());

private:
    mutable std::shared_mutex mutex_;
    std::map<instance_id, std::shared_ptr<icomponent_v1>> entries_;
    void* host_window_ = nullptr;
    // Seeded once, on the first id drawn.
    std::mt19937_64 ids_;
    bool ids_seeded_ = false;
};

instance_registry& registry();

// Serialises render, the parameter copy before a render and state restores.
std::mutex& render_mutex();

// The component's state read under the render mutex: frame set-up writes the
// parameters on render threads, and a state read meanwhile would mix old and
// new values. Must not be called with that mutex held.
std::vector<std::uint8_t> locked_state(icomponent_v1& component);

// The host application's key window. There is none to ask for on Linux, so
// this answers null and the cached window stays empty.
void* find_key_window();

// A new effect instance: the component with its shared handle, its After
// Effects host adapter and initialize; not registered.
std::shared_ptr<icomponent_v1> make_instance();

// An instance made for one command only (About, parameter set-up);
// terminated when it goes out of scope, never registered.
class throwaway_instance {
public:
    throwaway_instance() : component_(make_instance()) {}
    ~throwaway_instance() { component_->terminate(); }
    throwaway_instance(const throwaway_instance&) = delete;
    throwaway_instance& operator=(const throwaway_instance&) = delete;

    icomponent_v1& operator*() const { return *component_; }
    icomponent_v1* operator->() const { return component_.get(); }

private:
    std::shared_ptr<icomponent_v1> component_;
};

} // namespace hv1
