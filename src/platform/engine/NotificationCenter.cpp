/*
 * Delivers named notifications to registered handlers, synchronously and in the order they were
 * added. Observers are shared between the list and any post under way, so taking one off the list
 * does not destroy it in the middle of a call. Each removal therefore also clears the observer's
 * active flag, which a running post checks before every call.
 */
#include "platform/engine/NotificationCenter.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"

namespace engine {

NotificationCenter& NotificationCenter::Instance() {
    // Never destroyed: objects that go during the program's exit still unregister.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

// An owner and name pair may appear only once, which lets RemoveObserver stop at its first match.
// The owner is only compared as an address, never followed.
bool NotificationCenter::AddObserver(const void* owner, const std::string& name, Handler handler) {
    if (!owner || name.empty() || !handler) {
        ENGINE_LOG(logkit::LEVEL_WARN, "notification centre: an observer of \"%s\" without %s is refused", name.c_str(),
                   !owner         ? "an owner"
                   : name.empty() ? "a name"
                                  : "a handler");
        return false;
    }
    if (IsObserving(owner, name)) {
        ENGINE_LOG(logkit::LEVEL_WARN, "notification centre: the owner already observes \"%s\"", name.c_str());
        return false;
    }
    auto observer = std::make_shared<Observer>();
    observer->owner = owner;
    observer->name = name;
    observer->handler = std::move(handler);
    m_observers.push_back(std::move(observer));
    return true;
}

bool NotificationCenter::RemoveObserver(const void* owner, const std::string& name) {
    const auto found = std::find_if(m_observers.begin(), m_observers.end(),
                                    [&](const auto& o) { return o->owner == owner && o->name == name; });
    if (found == m_observers.end()) return false;
    (*found)->active = false;
    m_observers.erase(found);
    return true;
}

size_t NotificationCenter::RemoveAllObservers(const void* owner) {
    size_t removed = 0;
    for (const auto& observer : m_observers)
        if (observer->owner == owner) {
            observer->active = false;
            ++removed;
        }
    // Entries left on the list are active, so the cleared flag alone picks out those marked above.
    if (removed)
        m_observers.erase(
            std::remove_if(m_observers.begin(), m_observers.end(), [](const auto& o) { return !o->active; }),
            m_observers.end());
    return removed;
}

size_t NotificationCenter::PostNotification(const std::string& name, Object* sender) {
    // Held for the whole post: a handler that removes its own observer is still running.
    std::vector<std::shared_ptr<Observer>> called;
    // Handlers run from this copy because they may change m_observers, which would invalidate a
    // loop over it. If A, B and C observe the name and A's handler removes B and adds D, then B is
    // skipped, D waits for the next post, and the result is 2.
    for (const auto& observer : m_observers)
        if (observer->name == name) called.push_back(observer);
    size_t count = 0;
    for (const auto& observer : called) {
        if (!observer->active) continue;
        observer->handler(sender);
        ++count;
    }
    return count;
}

size_t NotificationCenter::ObserverCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(m_observers.begin(), m_observers.end(), [&](const auto& o) { return o->name == name; }));
}

bool NotificationCenter::IsObserving(const void* owner, const std::string& name) const {
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [&](const auto& o) { return o->owner == owner && o->name == name; });
}

void NotificationCenter::Reset() {
    // The flags go first because a post under way holds its own references and would otherwise
    // still call the rest.
    for (const auto& observer : m_observers) observer->active = false;
    m_observers.clear();
}

}  // namespace engine
