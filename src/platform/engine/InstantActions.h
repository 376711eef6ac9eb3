// Actions that happen at one moment: a call, showing or hiding the node. Each has no
// duration and acts once each time it is started (in a sequence, when its turn comes).
#pragma once

#include <functional>

#include "platform/engine/Action.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"

namespace engine {

class InstantAction : public ActionInterval {
public:
    InstantAction() : ActionInterval(0.0f) {}

    void StartWithTarget(Node* target) override;

protected:
    void UpdateProgress(float t) override;
    virtual void Fire() = 0;

private:
    bool m_fired = false;
};

// Calls a member of an object, which it holds until the action goes, or a function.
class CallFunction : public InstantAction {
public:
    CallFunction(Object* target, CallFunc selector) : m_target(target), m_selector(selector) {}
    explicit CallFunction(std::function<void()> function) : m_function(std::move(function)) {}

    static RefPtr<CallFunction> Create(Object* target, CallFunc selector) {
        return MakeRef<CallFunction>(target, selector);
    }
    static RefPtr<CallFunction> Create(std::function<void()> function) {
        return MakeRef<CallFunction>(std::move(function));
    }

protected:
    void Fire() override;

private:
    RefPtr<Object> m_target;
    CallFunc m_selector = nullptr;
    std::function<void()> m_function;
};

class Show : public InstantAction {
public:
    static RefPtr<Show> Create() { return MakeRef<Show>(); }

protected:
    void Fire() override;
};

class Hide : public InstantAction {
public:
    static RefPtr<Hide> Create() { return MakeRef<Hide>(); }

protected:
    void Fire() override;
};

}  // namespace engine
