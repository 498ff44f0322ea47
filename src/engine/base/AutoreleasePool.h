#pragma once

#include <cstddef>
#include <vector>

namespace vq {

class Ref;

// Objects handed over by autorelease() are released when the pool is drained.
// The director drains the current pool once per frame; a test or a tool may
// push a pool of its own with AutoreleasePool::Scope. The pools belong to the
// main thread: the loading thread must not autorelease.
class AutoreleasePool {
public:
    // The innermost pool; a process-wide one exists from first use.
    static AutoreleasePool& current();

    void addObject(Ref* object);
    // Releases every object in the pool, also those autoreleased while it drains.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

    // Pushes a new innermost pool for its lifetime and drains it when it ends.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AutoreleasePool* _pool;
    };

    AutoreleasePool() = default;
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

private:
    std::vector<Ref*> _objects;
};

} // namespace vq
