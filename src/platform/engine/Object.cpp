/*
 * Counts references down to self-deletion and has the destructor withdraw the object's address
 * from the singletons that could still hold it.
 */
#include "platform/engine/Object.h"

#include "platform/Log.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/NotificationCenter.h"
#include "platform/engine/Scheduler.h"

namespace engine {

Object::~Object() {
    Scheduler::Instance().UnscheduleAllForTarget(this);
    NotificationCenter::Instance().RemoveAllObservers(this);
    if (m_autoreleases > 0) {
        // Released more often than retained: the pool would release a dead object.
        ENGINE_LOG(logkit::LEVEL_WARN, "object destroyed with %u autoreleases pending", m_autoreleases);
        AutoreleasePool::Instance().Forget(this);
    }
}

void Object::Release() {
    // A count already at 0 stays there, so the unsigned value cannot wrap.
    if (m_references > 0 && --m_references == 0) delete this;
}

void Object::Autorelease() {
    AutoreleasePool::Instance().Add(this);
}

}  // namespace engine
