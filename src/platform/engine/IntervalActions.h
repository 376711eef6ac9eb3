// Actions that change one property of a node over a duration, from the value it has
// when the action starts: opacity (fades), colour (tints), place (moves), scale, or
// nothing at all (a delay, the pause between the steps of a sequence). They run on the
// action manager, stepped on the scheduler's clock.
#pragma once

#include <cstdint>

#include "platform/engine/Action.h"
#include "platform/engine/Color.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"

namespace engine {

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    static RefPtr<DelayTime> Create(float duration) { return MakeRef<DelayTime>(duration); }

protected:
    void UpdateProgress(float) override {}
};

// From the node's opacity at the start to a given one.
class FadeTo : public ActionInterval {
public:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_to(opacity) {}
    static RefPtr<FadeTo> Create(float duration, uint8_t opacity) { return MakeRef<FadeTo>(duration, opacity); }

    void StartWithTarget(Node* target) override;

protected:
    FadeTo(float duration, uint8_t from, uint8_t to) : ActionInterval(duration), m_from(from), m_to(to) {}
    void UpdateProgress(float t) override;

    // Whether the start value is the node's own (or the fixed one of a fade in or out).
    bool m_fromNode = true;
    uint8_t m_from = 255;
    uint8_t m_to;
};

// From transparent to opaque, whatever the node showed before.
class FadeIn : public FadeTo {
public:
    explicit FadeIn(float duration) : FadeTo(duration, 0, 255) { m_fromNode = false; }
    static RefPtr<FadeIn> Create(float duration) { return MakeRef<FadeIn>(duration); }
};

// From opaque to transparent, whatever the node showed before.
class FadeOut : public FadeTo {
public:
    explicit FadeOut(float duration) : FadeTo(duration, 255, 0) { m_fromNode = false; }
    static RefPtr<FadeOut> Create(float duration) { return MakeRef<FadeOut>(duration); }
};

// From the node's colour at the start to a given one.
class TintTo : public ActionInterval {
public:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), m_to(color) {}
    static RefPtr<TintTo> Create(float duration, const Color3B& color) { return MakeRef<TintTo>(duration, color); }

    void StartWithTarget(Node* target) override;

protected:
    void UpdateProgress(float t) override;

private:
    Color3B m_from;
    Color3B m_to;
};

// From the node's position at the start to a given one.
class MoveTo : public ActionInterval {
public:
    MoveTo(float duration, const Point& position) : ActionInterval(duration), m_to(position) {}
    static RefPtr<MoveTo> Create(float duration, const Point& position) { return MakeRef<MoveTo>(duration, position); }

    void StartWithTarget(Node* target) override;

protected:
    void UpdateProgress(float t) override;

    Point m_from;
    Point m_to;
};

// By a distance from the node's position at the start.
class MoveBy : public MoveTo {
public:
    MoveBy(float duration, const Point& delta) : MoveTo(duration, delta), m_delta(delta) {}
    static RefPtr<MoveBy> Create(float duration, const Point& delta) { return MakeRef<MoveBy>(duration, delta); }

    void StartWithTarget(Node* target) override;

private:
    Point m_delta;
};

// From the node's scale at the start to a given one.
class ScaleTo : public ActionInterval {
public:
    ScaleTo(float duration, float scale) : ActionInterval(duration), m_to(scale) {}
    static RefPtr<ScaleTo> Create(float duration, float scale) { return MakeRef<ScaleTo>(duration, scale); }

    void StartWithTarget(Node* target) override;

protected:
    void UpdateProgress(float t) override;

private:
    float m_from = 1.0f;
    float m_to;
};

}  // namespace engine
