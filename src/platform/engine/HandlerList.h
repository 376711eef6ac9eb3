// The registrations of one input dispatcher. Each handler names its delegate, a
// priority and whatever the dispatcher keeps per registration; a delegate that is an
// engine object is held with a counted reference, so one that is let go while an
// event is being dispatched lives until the dispatch is over.
//
// A dispatch walks the list inside a Walk, which locks it: additions, removals and new
// priorities asked for meanwhile take effect when the outermost walk ends, removals
// first, then additions, then a removal of everything. Within those rules the last
// request for a delegate wins: adding one that waits for removal keeps its handler
// (with its old priority), removing one that waits to be added drops it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"

namespace engine {

template <class Delegate, class Data>
class HandlerList {
public:
    struct Handler {
        Delegate* delegate = nullptr;
        int priority = 0;
        Data data{};
        RefPtr<Object> keep;
    };
    // Registration order, or priority order (lower first) in which a delegate goes
    // before the handlers of its own priority that were added earlier.
    enum class Order { kRegistration, kPriority };

    explicit HandlerList(Order order) : m_order(order) {}
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    class Walk {
    public:
        explicit Walk(HandlerList& list) : m_list(list) { ++m_list.m_depth; }
        ~Walk() {
            if (--m_list.m_depth == 0) m_list.ApplyPending();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        HandlerList& m_list;
    };

    // A null delegate is ignored; so is one that already has a handler.
    void Add(Delegate* delegate, int priority = 0, Data data = Data{}) {
        if (!delegate) return;
        if (!IsLocked()) {
            ForceAdd(MakeHandler(delegate, priority, std::move(data)));
            return;
        }
        if (Erase(m_toRemove, delegate)) return;
        if (Find(delegate) || FindIn(m_toAdd, delegate)) return;
        m_toAdd.push_back(MakeHandler(delegate, priority, std::move(data)));
    }

    void Remove(const Delegate* delegate) {
        if (!delegate) return;
        if (!IsLocked()) {
            ForceRemove(delegate);
            return;
        }
        m_toAdd.erase(
            std::remove_if(m_toAdd.begin(), m_toAdd.end(), [&](const Handler& h) { return h.delegate == delegate; }),
            m_toAdd.end());
        if (Find(delegate) && std::find(m_toRemove.begin(), m_toRemove.end(), delegate) == m_toRemove.end())
            m_toRemove.push_back(delegate);
    }

    void RemoveAll() {
        if (IsLocked()) {
            m_toQuit = true;
            return;
        }
        std::vector<Handler> gone;
        gone.swap(m_handlers);
    }

    // False when the delegate has no handler. In priority order the handlers are sorted
    // again (keeping the order of equal priorities), after the walk when locked.
    bool SetPriority(const Delegate* delegate, int priority) {
        Handler* handler = Find(delegate);
        if (!handler) return false;
        if (handler->priority == priority) return true;
        handler->priority = priority;
        if (IsLocked())
            m_resort = true;
        else
            Sort();
        return true;
    }

    Handler* Find(const Delegate* delegate) { return FindIn(m_handlers, delegate); }
    const Handler* Find(const Delegate* delegate) const {
        for (const Handler& handler : m_handlers)
            if (handler.delegate == delegate) return &handler;
        return nullptr;
    }
    bool Contains(const Delegate* delegate) const { return Find(delegate) != nullptr; }

    // The handlers in dispatch order. A walk may change what a handler holds, never the
    // list itself.
    std::vector<Handler>& Handlers() { return m_handlers; }
    const std::vector<Handler>& Handlers() const { return m_handlers; }
    bool IsLocked() const { return m_depth > 0; }

    // Everything, waiting changes included, goes at once (a reset of the engine).
    void Clear() {
        std::vector<Handler> gone;
        gone.swap(m_handlers);
        std::vector<Handler> waiting;
        waiting.swap(m_toAdd);
        m_toRemove.clear();
        m_toQuit = false;
        m_resort = false;
    }

private:
    static Handler MakeHandler(Delegate* delegate, int priority, Data data) {
        Handler handler;
        handler.delegate = delegate;
        handler.priority = priority;
        handler.data = std::move(data);
        // An object being destroyed (no reference left) must not be brought back.
        if (Object* object = dynamic_cast<Object*>(delegate); object && object->RetainCount() > 0)
            handler.keep = RefPtr<Object>(object);
        return handler;
    }

    static Handler* FindIn(std::vector<Handler>& list, const Delegate* delegate) {
        for (Handler& handler : list)
            if (handler.delegate == delegate) return &handler;
        return nullptr;
    }

    static bool Erase(std::vector<const Delegate*>& list, const Delegate* delegate) {
        const auto found = std::find(list.begin(), list.end(), delegate);
        if (found == list.end()) return false;
        list.erase(found);
        return true;
    }

    void ForceAdd(Handler handler) {
        if (Find(handler.delegate)) return;
        size_t at = m_handlers.size();
        if (m_order == Order::kPriority)
            at = static_cast<size_t>(std::count_if(m_handlers.begin(), m_handlers.end(),
                                                   [&](const Handler& h) { return h.priority < handler.priority; }));
        m_handlers.insert(m_handlers.begin() + static_cast<std::ptrdiff_t>(at), std::move(handler));
    }

    void ForceRemove(const Delegate* delegate) {
        for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
            if (it->delegate != delegate) continue;
            // Out of the list before the reference goes: the delegate's destructor may
            // come back here.
            Handler gone = std::move(*it);
            m_handlers.erase(it);
            return;
        }
    }

    void Sort() {
        if (m_order != Order::kPriority) return;
        std::stable_sort(m_handlers.begin(), m_handlers.end(),
                         [](const Handler& a, const Handler& b) { return a.priority < b.priority; });
    }

    void ApplyPending() {
        // Taken out first: a delegate that goes may ask for more from its destructor.
        std::vector<const Delegate*> toRemove;
        toRemove.swap(m_toRemove);
        std::vector<Handler> toAdd;
        toAdd.swap(m_toAdd);
        const bool quit = std::exchange(m_toQuit, false);
        if (std::exchange(m_resort, false)) Sort();
        for (const Delegate* delegate : toRemove) ForceRemove(delegate);
        for (Handler& handler : toAdd) ForceAdd(std::move(handler));
        if (quit) RemoveAll();
    }

    Order m_order;
    std::vector<Handler> m_handlers;
    std::vector<Handler> m_toAdd;
    std::vector<const Delegate*> m_toRemove;
    bool m_toQuit = false;
    bool m_resort = false;
    int m_depth = 0;
};

}  // namespace engine
