#pragma once

// Lattices that a rebuild needs only while one of its steps runs. They come
// from one process-wide pool and go back to it, so that a rebuild neither
// allocates nor leaves memory with the effect: freeing 77 KB blocks on every
// rebuild let the C library hand the heap's top back to the system and fault
// it in again on the next one.

#include "engine/lattice.h"

namespace hv1 {

class scratch_lattice {
public:
    // 4913 entries of unspecified content.
    scratch_lattice();
    ~scratch_lattice();

    scratch_lattice(const scratch_lattice&) = delete;
    scratch_lattice& operator=(const scratch_lattice&) = delete;

    lattice& operator*() noexcept { return lut_; }
    lattice* operator->() noexcept { return &lut_; }

private:
    lattice lut_;
};

// A scratch lattice filled with the identity.
struct scratch_identity : scratch_lattice {
    scratch_identity();
};

} // namespace hv1
