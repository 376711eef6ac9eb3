// The engine's base object: reference-counted, a target the scheduler can call every
// frame, and a target of member-function callbacks (CallFunc). An object can be handed
// over autoreleased: the release it owes is paid when the frame's pool is drained.
#pragma once

#include <utility>

namespace engine {

class Object {
public:
    Object() = default;
    // Removes the object from the scheduler and the notification centre, so a destroyed
    // target is never called, and from the autorelease pool, so a drain never reaches a
    // dead object.
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A heap object starts with one reference; the last Release deletes it.
    void Retain() { ++m_references; }
    void Release();
    unsigned RetainCount() const { return m_references; }
    // Defers one Release to the next drain of the autorelease pool; each call owes one.
    void Autorelease();
    // Releases the pool still owes this object.
    unsigned AutoreleaseCount() const { return m_autoreleases; }

    // The per-frame step, when scheduled for it; dt is the elapsed time in seconds.
    virtual void Update(float dt) { (void)dt; }

private:
    friend class AutoreleasePool;

    unsigned m_references = 1;
    unsigned m_autoreleases = 0;
};

// A member function called on an object with no argument: completion callbacks name
// their target and one of these (a derived class's member, cast to this type).
using CallFunc = void (Object::*)();

// A member of a class derived from Object, as a CallFunc.
template <class T>
CallFunc MakeCallFunc(void (T::*member)()) {
    return static_cast<CallFunc>(member);
}

// Builds an object and hands it over autoreleased: it lives until the next drain
// unless someone retains it.
template <class T, class... Args>
T* MakeAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->Autorelease();
    return object;
}

}  // namespace engine
