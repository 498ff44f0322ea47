#pragma once

#include <cstdint>
#include <new>
#include <utility>

namespace vq {

// Intrusive reference count. A new object starts with one reference, owned by
// whoever made it; create() factories hand that reference to the autorelease
// pool so an object nobody retains is freed at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Releases once when the current autorelease pool is drained; returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    uint32_t _referenceCount = 1;
};

// The body of create() factories: takes a freshly made object, runs
// init(args...) and autoreleases it; frees it and returns nullptr when init
// fails. Classes with protected constructors pass `new (std::nothrow) T()`.
template <typename T, typename... Args>
T* initAutoreleased(T* object, Args&&... args) {
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Construct, init(args...), autorelease.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    return initAutoreleased(new (std::nothrow) T(), std::forward<Args>(args)...);
}

} // namespace vq
