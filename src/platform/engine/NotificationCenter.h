// The engine's notification centre: observers register for a notification by name,
// and a post calls every observer of that name, in the order they registered, with the
// sender. An observer is known by its owner (the object the handler belongs to): one
// registration per owner and name. An engine object that goes takes with it the
// registrations whose owner is its Object address (what `this` is for classes that
// derive from Object first).
//
// A post calls the observers registered when it starts. One removed during the post
// (by itself or by another observer) is not called after that; one added during it waits
// for the next post. Handlers may post in turn.
//
//   center.AddObserver(this, kNotificationComeToForeground, [this](Object*) { Rebuild(); });
//   center.PostNotification(kNotificationComeToForeground);
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

// Posted by the host when the graphics surface was made anew while the game ran (after
// the renderer rebuilt its own programs and textures): everything else held in the old
// context is gone.
inline constexpr const char* kNotificationComeToForeground = "event_come_to_foreground";

class NotificationCenter {
public:
    using Handler = std::function<void(Object* sender)>;

    static NotificationCenter& Instance();

    // False, with a warning, for a null owner, an empty name, no handler, or an owner
    // that already observes the name.
    bool AddObserver(const void* owner, const std::string& name, Handler handler);
    // False when the owner did not observe the name.
    bool RemoveObserver(const void* owner, const std::string& name);
    // Every registration of the owner; how many there were.
    size_t RemoveAllObservers(const void* owner);

    // The number of observers called.
    size_t PostNotification(const std::string& name, Object* sender = nullptr);

    size_t ObserverCount(const std::string& name) const;
    bool IsObserving(const void* owner, const std::string& name) const;

    // No observers (tests).
    void Reset();

private:
    NotificationCenter() = default;

    struct Observer {
        const void* owner = nullptr;
        std::string name;
        Handler handler;
        bool active = true;  // false once removed, for a post that still holds it
    };

    std::vector<std::shared_ptr<Observer>> m_observers;
};

}  // namespace engine
