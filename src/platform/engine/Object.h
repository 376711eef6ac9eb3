// The engine's base object: reference-counted, and a target the scheduler can call
// every frame.
#pragma once

namespace engine {

class Object {
public:
    Object() = default;
    // Removes the object from the scheduler, so a destroyed target is never called.
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A heap object starts with one reference; the last Release deletes it.
    void Retain() { ++m_references; }
    void Release();
    unsigned RetainCount() const { return m_references; }

    // The per-frame step, when scheduled for it; dt is the elapsed time in seconds.
    virtual void Update(float dt) { (void)dt; }

private:
    unsigned m_references = 1;
};

}  // namespace engine
