#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "gui/vstguifwd.h"

namespace VSTGUI {

// Reference-counted objects: made with a count of one, which belongs to
// whoever made them; remember() adds a reference, forget() drops one and
// deletes the object with the last.
class IReference {
public:
    virtual ~IReference() noexcept = default;
    virtual void remember() = 0;
    virtual void forget() = 0;
};

class ReferenceCounted : public virtual IReference {
public:
    ReferenceCounted() = default;
    // A copy is a new object with a count of its own.
    ReferenceCounted(const ReferenceCounted&) : IReference() {}
    ReferenceCounted& operator=(const ReferenceCounted&) { return *this; }

    void remember() override { ++nbReference_; }
    void forget() override
    {
        if (--nbReference_ == 0) {
            beforeDelete();
            delete this;
        }
    }
    std::int32_t getNbReference() const { return nbReference_; }

protected:
    // Runs once before the object is deleted by its last forget().
    virtual void beforeDelete() {}

private:
    std::int32_t nbReference_ = 1;
};

// Base of the views, bitmaps, fonts and timers: reference counted, and able
// to receive messages from other objects.
class CBaseObject : public ReferenceCounted {
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) = default;
    CBaseObject& operator=(const CBaseObject&) = default;

    virtual CMessageResult notify(CBaseObject* /*sender*/, IdStringPtr /*message*/) { return kMessageUnknown; }
};

// Holds one reference to a reference-counted object.
template <class I>
class SharedPointer {
public:
    SharedPointer() noexcept = default;
    SharedPointer(std::nullptr_t) noexcept {}
    // remember false adopts the caller's reference instead of adding one.
    SharedPointer(I* ptr, bool remember = true) noexcept : ptr_(ptr)
    {
        if (ptr_ && remember)
            ptr_->remember();
    }
    SharedPointer(const SharedPointer& other) noexcept : SharedPointer(other.ptr_) {}
    SharedPointer(SharedPointer&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, I*>>>
    SharedPointer(const SharedPointer<T>& other) noexcept : SharedPointer(other.get())
    {
    }
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, I*>>>
    SharedPointer(SharedPointer<T>&& other) noexcept : ptr_(other.release())
    {
    }
    ~SharedPointer() noexcept
    {
        if (ptr_)
            ptr_->forget();
    }

    SharedPointer& operator=(const SharedPointer& other) noexcept { return *this = other.ptr_; }
    SharedPointer& operator=(SharedPointer&& other) noexcept
    {
        if (this != &other) {
            I* old = std::exchange(ptr_, std::exchange(other.ptr_, nullptr));
            if (old)
                old->forget();
        }
        return *this;
    }
    SharedPointer& operator=(I* ptr) noexcept
    {
        if (ptr != ptr_) {
            if (ptr)
                ptr->remember();
            I* old = std::exchange(ptr_, ptr);
            if (old)
                old->forget();
        }
        return *this;
    }
    SharedPointer& operator=(std::nullptr_t) noexcept { return *this = static_cast<I*>(nullptr); }

    I* get() const noexcept { return ptr_; }
    I* operator->() const noexcept { return ptr_; }
    I& operator*() const noexcept { return *ptr_; }
    operator I*() const noexcept { return ptr_; }

    // Gives up the reference without forgetting it.
    I* release() noexcept { return std::exchange(ptr_, nullptr); }

    template <class T>
    SharedPointer<T> cast() const
    {
        return SharedPointer<T>(dynamic_cast<T*>(ptr_));
    }

private:
    I* ptr_ = nullptr;
};

// A new object whose only reference the pointer holds.
template <class T, class... Args>
SharedPointer<T> makeOwned(Args&&... args)
{
    return SharedPointer<T>(new T(std::forward<Args>(args)...), false);
}

// Adopts the caller's reference.
template <class T>
SharedPointer<T> owned(T* p) noexcept
{
    return SharedPointer<T>(p, false);
}

// Adds a reference.
template <class T>
SharedPointer<T> shared(T* p) noexcept
{
    return SharedPointer<T>(p, true);
}

} // namespace VSTGUI
