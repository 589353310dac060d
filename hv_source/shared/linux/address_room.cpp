/*
 * Probes for free address space with an inaccessible, unreserved anonymous mapping that is
 * unmapped immediately.
 */
#include "shared/linux/address_room.h"

#include <sys/mman.h>

#include <new>

namespace hv1 {

void ensure_room(std::size_t bytes)
{
    void* probe = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // A zero size also makes mmap fail, and so it throws.
    if (probe == MAP_FAILED)
        throw std::bad_alloc();
    ::munmap(probe, bytes);
}

} // namespace hv1
