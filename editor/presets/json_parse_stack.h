#pragma once

// The stack that the preset reader's JSON parser works on. rapidjson's own
// stack allocates its first block only on its first push, and on the way
// there adds the push's size to its null pointer: undefined behaviour, which
// the undefined-behaviour sanitizer reports on the first preset parsed. This
// stack holds a block from its construction on, so its pointers are never
// null; otherwise it behaves as rapidjson's (same interface, same growth, the
// pushed bytes kept as they are).
//
// A parser takes it by naming json_parse_stack_allocator as its stack
// allocator: GenericReader<..., json_parse_stack_allocator> and
// GenericDocument<..., json_parse_stack_allocator>.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

#include <rapidjson/allocators.h>
#include <rapidjson/internal/stack.h>

namespace hv1 {

struct json_parse_stack_allocator : rapidjson::CrtAllocator {};

} // namespace hv1

namespace rapidjson::internal {

template <>
class Stack<hv1::json_parse_stack_allocator> {
public:
    Stack(hv1::json_parse_stack_allocator*, std::size_t capacity) { reserve(capacity > 0 ? capacity : 256); }
    ~Stack() { std::free(stack_); }
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    void Swap(Stack& other) noexcept
    {
        std::swap(stack_, other.stack_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    void Clear() noexcept { size_ = 0; }
    // The block stays: the parse that asks for this ends, and the stack with it.
    void ShrinkToFit() noexcept {}

    template <typename T>
    T* Push(std::size_t count = 1)
    {
        const std::size_t bytes = sizeof(T) * count;
        if (bytes > capacity_ - size_)
            reserve(grown(bytes));
        T* pushed = reinterpret_cast<T*>(stack_ + size_);
        size_ += bytes;
        return pushed;
    }

    template <typename T>
    T* Pop(std::size_t count)
    {
        size_ -= sizeof(T) * count;
        return reinterpret_cast<T*>(stack_ + size_);
    }

    template <typename T>
    T* Top()
    {
        return reinterpret_cast<T*>(stack_ + size_ - sizeof(T));
    }

    template <typename T>
    const T* Top() const
    {
        return reinterpret_cast<const T*>(stack_ + size_ - sizeof(T));
    }

    bool HasAllocator() const noexcept { return true; }
    hv1::json_parse_stack_allocator& GetAllocator() noexcept { return allocator_; }
    bool Empty() const noexcept { return size_ == 0; }
    std::size_t GetSize() const noexcept { return size_; }
    std::size_t GetCapacity() const noexcept { return capacity_; }

private:
    // Half as much again, as rapidjson grows, or what the push needs.
    std::size_t grown(std::size_t pushed) const
    {
        const std::size_t needed = size_ + pushed;
        const std::size_t half_again = capacity_ + (capacity_ + 1) / 2;
        return half_again > needed ? half_again : needed;
    }

    void reserve(std::size_t capacity)
    {
        void* block = std::realloc(stack_, capacity);
        if (block == nullptr)
            throw std::bad_alloc();
        stack_ = static_cast<char*>(block);
        capacity_ = capacity;
    }

    hv1::json_parse_stack_allocator allocator_;
    char* stack_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace rapidjson::internal
