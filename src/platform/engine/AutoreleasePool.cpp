/*
 * Collects deferred releases and pays them in one batch. Add counts each debt on the object, and
 * Drain takes it off again just before the release. Forget clears an object from both the waiting
 * list and the batch being drained, so neither keeps a pointer to it.
 */
#include "platform/engine/AutoreleasePool.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Object.h"

namespace engine {

AutoreleasePool& AutoreleasePool::Instance() {
    static AutoreleasePool* instance = new AutoreleasePool();
    return *instance;
}

void AutoreleasePool::Add(Object* object) {
    if (!object) return;
    ++object->m_autoreleases;
    m_objects.push_back(object);
}

void AutoreleasePool::Drain() {
    if (m_draining) return;  // a destructor draining inside a drain: the outer one goes on
    std::vector<Object*> batch;
    // From here m_objects is empty and takes what is added during the drain, so the batch does not
    // grow under the loop.
    batch.swap(m_objects);
    m_draining = &batch;
    for (Object*& entry : batch) {
        // Taken out before the release: a destructor it sets off may forget others.
        Object* object = std::exchange(entry, nullptr);
        if (!object) continue;
        --object->m_autoreleases;
        object->Release();
    }
    m_draining = nullptr;
}

size_t AutoreleasePool::PendingCount() const {
    return m_objects.size();
}

bool AutoreleasePool::Contains(const Object* object) const {
    return object && std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

void AutoreleasePool::Forget(const Object* object) {
    for (std::vector<Object*>* list : {&m_objects, m_draining}) {
        if (!list) continue;
        // Entries are nulled first, not erased, because Drain may be looping over the batch.
        for (Object*& entry : *list)
            if (entry == object) entry = nullptr;
    }
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), nullptr), m_objects.end());
}

}  // namespace engine
