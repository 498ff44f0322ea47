#pragma once

#include <utility>

namespace vq {

// The body of create() factories for classes whose constructors are
// protected: takes a freshly made object, runs init(args...), autoreleases
// it; frees it and returns nullptr when init fails.
template <typename T, typename... Args>
T* initAutoreleased(T* object, Args&&... args) {
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace vq
