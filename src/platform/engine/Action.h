// Actions change a node over time. The action manager steps every running action once
// a frame with the frame's length (the scheduler's clock); an action with a duration
// maps the time it has run to a progress from 0 to 1. Animate shows an animation's
// frames on a sprite; RepeatForever restarts an action each time it ends. The fades,
// tints, moves and delays are in IntervalActions.h, sequences, spawns and repeats in
// CompositeActions.h, calls and instant changes in InstantActions.h.
#pragma once

#include "platform/engine/Animation.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"

namespace engine {

class Node;
class Sprite;

class Action : public Object {
public:
    // Binds the action to a node and starts it from the beginning.
    virtual void StartWithTarget(Node* target) { m_target = target; }
    // Unbinds it; the manager calls this when the action ends or is removed.
    virtual void Stop() { m_target = nullptr; }
    // The time passed since the previous step, in seconds.
    virtual void Step(float dt) = 0;
    virtual bool IsDone() const = 0;

    Node* Target() const { return m_target; }

private:
    Node* m_target = nullptr;
};

class ActionInterval : public Action {
public:
    explicit ActionInterval(float duration) : m_duration(duration > 0.0f ? duration : 0.0f) {}

    float Duration() const { return m_duration; }
    float Elapsed() const { return m_elapsed; }

    void StartWithTarget(Node* target) override;
    // The first step after a start shows the beginning whatever its length (the frame
    // that started the action was partly over already); later steps add up.
    void Step(float dt) override;
    bool IsDone() const override { return m_started && m_elapsed >= m_duration; }
    // Shows the action at a progress from 0 to 1 (clamped): how actions made of
    // actions drive their parts.
    void SetProgress(float t);

protected:
    // Progress 0 to 1.
    virtual void UpdateProgress(float t) = 0;

private:
    float m_duration;
    float m_elapsed = 0.0f;
    bool m_firstStep = true;
    bool m_started = false;
};

class Animate : public ActionInterval {
public:
    // Lasts the animation's duration; null gives an action that shows nothing.
    explicit Animate(Animation* animation);

    static RefPtr<Animate> Create(Animation* animation) { return MakeRef<Animate>(animation); }

    Animation* GetAnimation() const { return m_animation.Get(); }
    // The frame shown last, -1 before the first.
    int CurrentFrameIndex() const { return m_currentFrame; }
    // Frames shown since the action was made, restarts included.
    unsigned FramesShown() const { return m_framesShown; }

    // Anything but a sprite is refused with a warning and shown nothing.
    void StartWithTarget(Node* target) override;

protected:
    void UpdateProgress(float t) override;

private:
    RefPtr<Animation> m_animation;
    Sprite* m_sprite = nullptr;
    int m_currentFrame = -1;
    unsigned m_framesShown = 0;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionInterval* inner);

    static RefPtr<RepeatForever> Create(ActionInterval* inner) { return MakeRef<RepeatForever>(inner); }

    ActionInterval* InnerAction() const { return m_inner.Get(); }
    // How many times the inner action has ended and begun again.
    unsigned Loops() const { return m_loops; }

    void StartWithTarget(Node* target) override;
    void Stop() override;
    void Step(float dt) override;
    bool IsDone() const override { return false; }

private:
    RefPtr<ActionInterval> m_inner;
    unsigned m_loops = 0;
};

}  // namespace engine
