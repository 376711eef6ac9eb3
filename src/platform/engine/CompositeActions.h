// Actions made of actions: a sequence runs its parts one after another, a spawn runs
// them together (it lasts as long as its longest part), a repeat runs one part a
// number of times. Each part starts when its turn comes, from the node as the parts
// before it left it, and is shown at its end exactly once, so a call in a sequence
// fires once even when a long frame jumps past it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/engine/Action.h"
#include "platform/engine/RefPtr.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null parts are left out.
    explicit Sequence(const std::vector<ActionInterval*>& parts);
    static RefPtr<Sequence> Create(std::initializer_list<ActionInterval*> parts) {
        return MakeRef<Sequence>(std::vector<ActionInterval*>(parts));
    }

    size_t PartCount() const { return m_parts.size(); }

    void StartWithTarget(Node* target) override;
    void Stop() override;

protected:
    void UpdateProgress(float t) override;

private:
    struct Part {
        RefPtr<ActionInterval> action;
        float start = 0.0f;
        bool started = false;
        bool finished = false;
    };
    std::vector<Part> m_parts;
};

class Spawn : public ActionInterval {
public:
    explicit Spawn(const std::vector<ActionInterval*>& parts);
    static RefPtr<Spawn> Create(std::initializer_list<ActionInterval*> parts) {
        return MakeRef<Spawn>(std::vector<ActionInterval*>(parts));
    }

    void StartWithTarget(Node* target) override;
    void Stop() override;

protected:
    void UpdateProgress(float t) override;

private:
    struct Part {
        RefPtr<ActionInterval> action;
        bool finished = false;
    };
    std::vector<Part> m_parts;
};

class Repeat : public ActionInterval {
public:
    Repeat(ActionInterval* inner, unsigned times);
    static RefPtr<Repeat> Create(ActionInterval* inner, unsigned times) { return MakeRef<Repeat>(inner, times); }

    // Rounds finished since the start.
    unsigned Rounds() const { return m_rounds; }

    void StartWithTarget(Node* target) override;
    void Stop() override;

protected:
    void UpdateProgress(float t) override;

private:
    RefPtr<ActionInterval> m_inner;
    unsigned m_times;
    unsigned m_rounds = 0;
    bool m_running = false;  // the inner action is started and not yet finished
};

}  // namespace engine
