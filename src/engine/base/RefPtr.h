/*
 * Counts references through the pointee's own retain() and release(), so a handle is just one raw
 * pointer. Constructors and assign() retain what they store; the destructor and moves give back or
 * hand over that one count. Because a handle also converts to a plain T*, callers can pass it on
 * without transferring ownership.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace vq {

// RAII owner of one reference to a Ref-derived object: retains on copy or
// assignment from a raw pointer, releases when it goes away.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* ptr) : _ptr(ptr) { retainPtr(); }
    RefPtr(const RefPtr& other) : _ptr(other._ptr) { retainPtr(); }
    RefPtr(RefPtr&& other) noexcept : _ptr(std::exchange(other._ptr, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : _ptr(other.get()) { retainPtr(); }
    ~RefPtr() { releasePtr(); }

    RefPtr& operator=(const RefPtr& other) { return assign(other._ptr); }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releasePtr();
            _ptr = std::exchange(other._ptr, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* ptr) { return assign(ptr); }
    RefPtr& operator=(std::nullptr_t) { return assign(nullptr); }

    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    operator T*() const { return _ptr; }

    void reset() { assign(nullptr); }

private:
    RefPtr& assign(T* ptr) {
        if (ptr != _ptr) {
            // The new object is retained before the old one is released, because releasing the old
            // one may destroy it together with the last other reference to the new one.
            T* old = _ptr;
            _ptr = ptr;
            retainPtr();
            if (old) {
                old->release();
            }
        }
        return *this;
    }
    void retainPtr() {
        if (_ptr) {
            _ptr->retain();
        }
    }
    void releasePtr() {
        if (_ptr) {
            _ptr->release();
            _ptr = nullptr;
        }
    }

    T* _ptr = nullptr;
};

// Takes a freshly constructed object (count 1) without adding a reference.
template <typename T>
RefPtr<T> adoptRef(T* ptr) {
    // The handle raises the count from 1 to 2 and the release brings it back to 1, owned by the
    // handle.
    RefPtr<T> handle(ptr);
    if (ptr) {
        ptr->release();
    }
    return handle;
}

} // namespace vq
