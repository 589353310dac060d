#pragma once

// The memory pool that the preset reader's document keeps its values in.
// rapidjson's MemoryPoolAllocator hands on a null block when its base
// allocator finds no memory, and the document then copies the values it
// parsed into that null block. Over this base allocator it throws
// std::bad_alloc instead, as the parse stack does (json_parse_stack.h): a
// file too large for the memory left fails to load, and the pool frees what
// it holds as the document goes.

#include <cstddef>
#include <cstdlib>
#include <new>

#include <rapidjson/allocators.h>

namespace hv1 {

// rapidjson's allocator concept over malloc, throwing where malloc fails.
struct json_throwing_allocator {
    static const bool kNeedFree = true;

    void* Malloc(std::size_t size)
    {
        return size == 0 ? nullptr : checked(std::malloc(size));
    }

    void* Realloc(void* original, std::size_t, std::size_t new_size)
    {
        if (new_size == 0) {
            std::free(original);
            return nullptr;
        }
        return checked(std::realloc(original, new_size));
    }

    static void Free(void* block) noexcept { std::free(block); }

private:
    static void* checked(void* block)
    {
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }
};

using json_pool_allocator = rapidjson::MemoryPoolAllocator<json_throwing_allocator>;

} // namespace hv1
