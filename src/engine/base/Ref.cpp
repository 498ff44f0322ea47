/*
 * Counts references and deletes the object when the last one is released.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace vq {

Ref::~Ref() = default;

void Ref::retain() { ++_referenceCount; }

void Ref::release() {
    if (_referenceCount == 0) {
        log("Ref::release: object %p released more often than retained", static_cast<void*>(this));
        return;
    }
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    // Adds no reference: the pool takes over one the caller already holds.
    AutoreleasePool::current().addObject(this);
    return this;
}

} // namespace vq
