#pragma once

// Finding the instance that a command's sequence data names.

#include <cstdint>
#include <memory>
#include <optional>

#include "ae_api/ae_suites.h"
#include "hosts/ae/sequence_header.h"
#include "hosts/ae/suite_handler.h"
#include "shared/icomponent.h"

namespace hv1 {

class aex_host_interface;

// A lock on a sequence handle through the handle suite, undone when it goes
// out of scope (or earlier by unlock).
class handle_lock {
public:
    handle_lock(const PF_HandleSuite2& suite, PF_Handle handle);
    ~handle_lock() { unlock(); }
    handle_lock(const handle_lock&) = delete;
    handle_lock& operator=(const handle_lock&) = delete;

    // The locked bytes; null when the host could not lock the handle.
    std::uint8_t* data() const { return data_; }
    void unlock() noexcept;
    // Locks handle (which may have been resized meanwhile) again.
    std::uint8_t* relock(PF_Handle handle);

private:
    const PF_HandleSuite2& suite_;
    PF_Handle handle_;
    std::uint8_t* data_ = nullptr;
};

// A sequence handle's bytes, the size the host reports for it and the
// header they start with.
struct sequence_view {
    std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    sequence_header header;

    // Whether the handle holds the state bytes the header announces.
    bool state_fits() const noexcept { return sequence_state_fits(header, size); }
};

// Reads the header of handle, whose bytes (locked or not) start at data, once
// the host's size of the handle shows it holds all 16 header bytes. Nothing
// for null data or a shorter handle. Throws 516 when the handle suite offers
// no size call: without it no byte of the handle is known to be there, so
// the suite counts as missing.
std::optional<sequence_view> view_sequence(const PF_HandleSuite2& handles, PF_Handle handle, std::uint8_t* data);

// The locked lookup: locks in_data's sequence data and finds the instance its
// id names. Throws 512 for a null handle, a handle that cannot be locked,
// one shorter than its header or an id with no registered instance (516 as
// view_sequence does). The handle stays locked while this lives.
class locked_instance {
public:
    locked_instance(suite_handler& suites, const PF_InData& in_data);

    const std::shared_ptr<icomponent_v1>& component() const { return component_; }

private:
    handle_lock lock_;
    std::shared_ptr<icomponent_v1> component_;
};

// What the direct lookup found: the instance and the (unlocked) sequence
// handle that names it.
struct found_instance {
    std::shared_ptr<icomponent_v1> component;
    sequence_view sequence;
};

// The direct lookup: reads the id from in_data's sequence data without
// locking it. No component for a null handle or data pointer, an empty
// registry, a handle shorter than its header or an unknown id; each caller
// turns that into its own failure value. Throws 516 when the handle suite
// (or its size call) is missing.
found_instance find_instance(suite_handler& suites, const PF_InData& in_data);

// An instance with the host interface it was made with.
struct instance_with_host {
    std::shared_ptr<icomponent_v1> component;
    std::shared_ptr<aex_host_interface> host;
};

// The direct lookup, for the commands that need the instance's host
// interface too: no host when there is no instance or its host is not an
// aex_host_interface. Throws as find_instance does.
instance_with_host find_instance_with_host(suite_handler& suites, const PF_InData& in_data);

} // namespace hv1
