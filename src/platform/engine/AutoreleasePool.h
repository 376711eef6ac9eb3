// The engine's autorelease pool: objects handed over autoreleased wait here, and the
// director's frame step drains the pool at the end of each frame, paying each object
// the releases it is owed. An object that nobody retained in the meantime dies then.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Object;

class AutoreleasePool {
public:
    // Never destroyed, like the scheduler: objects may leave it from their destructors
    // at any time, exit included.
    static AutoreleasePool& Instance();

    AutoreleasePool() = default;
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // One deferred release of the object; an object added twice is released twice.
    void Add(Object* object);
    // Releases everything added before the drain began, in the order added. Objects
    // autoreleased while it runs (by a destructor, say) wait for the next drain.
    void Drain();
    // Releases still owed, all objects together.
    size_t PendingCount() const;
    bool Contains(const Object* object) const;

private:
    friend class Object;
    // Drops an object without releasing it: it is being destroyed regardless.
    void Forget(const Object* object);

    std::vector<Object*> m_objects;
    std::vector<Object*>* m_draining = nullptr;  // the batch being drained
};

}  // namespace engine
