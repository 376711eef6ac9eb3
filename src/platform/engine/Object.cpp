#include "platform/engine/Object.h"

#include "platform/engine/Scheduler.h"

namespace engine {

Object::~Object() {
    Scheduler::Instance().UnscheduleAllForTarget(this);
}

void Object::Release() {
    if (m_references > 0 && --m_references == 0) delete this;
}

}  // namespace engine
