#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace vq {

namespace {
std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}
} // namespace

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // Lives to the end of the process; objects still in it at exit are freed by its destructor.
        static AutoreleasePool processPool;
        stack.push_back(&processPool);
    }
    return *stack.back();
}

AutoreleasePool::~AutoreleasePool() { clear(); }

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // A release may destroy an object whose destructor autoreleases others:
    // those land in a fresh vector and are released in the next round.
    while (!_objects.empty()) {
        std::vector<Ref*> releasing;
        releasing.swap(_objects);
        for (Ref* object : releasing) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

AutoreleasePool::Scope::Scope() : _pool(new AutoreleasePool()) {
    AutoreleasePool::current(); // make sure the process pool sits below
    poolStack().push_back(_pool);
}

AutoreleasePool::Scope::~Scope() {
    _pool->clear();
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), _pool), stack.end());
    delete _pool;
}

} // namespace vq
