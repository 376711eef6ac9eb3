// The battle screen's pan-and-zoom layer: it carries the background and the battle
// field. One finger drags it (within a strict limit around the window's centre), two
// fingers zoom it between 1x and 2x about their midpoint, and when no finger is down
// a layer beyond the lenient limit springs back towards the centre. A touch that
// neither moved the layer nor zoomed it (a finger that stayed within 4 points) is a tap
// and goes to the field.
//
// Touches come one by one (touch ids 0 to 4; others are ignored), the left mouse
// button as touch 0, and only while no dialog is open.
#pragma once

#include <array>

#include "platform/engine/Layer.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Touch.h"

class BattleField;

class ScrollZoomLayer : public engine::Layer {
public:
    static constexpr int kTouches = 5;
    static constexpr float kMinScale = 1.0f;
    static constexpr float kMaxScale = 2.0f;
    static constexpr int kPriority = 100;
    // How far a finger may go and still tap.
    static constexpr float kTapSlop = 4.0f;

    static engine::RefPtr<ScrollZoomLayer> create();
    bool init();

    // Where taps go; not owned (the field lives with the scene).
    void SetField(BattleField* field) { m_field = field; }

    bool touchDelegateEnabled() override;
    bool mouseDelegateEnabled() override;
    bool keyboardDelegateEnabled() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override { ccTouchEnded(touch); }
    void OnEnter() override;
    void OnExit() override;
    void Update(float dt) override;

    // Zooms to the scale (clamped) about the midpoint of touches 0 and 1.
    void ZoomTo(float scale);
    // The layer's position is too far from the window's centre: strict for drags,
    // lenient for the spring back.
    bool beyondLimit(const engine::Point& position, bool strict) const;
    // Back to scale 1 at the window's centre, with no gesture going on.
    void Reset();

    bool IsTouchActive() const { return m_touchActive; }
    bool Moved() const { return m_moved; }
    bool Pinched() const { return m_pinched; }
    int TouchesDown() const { return m_down; }

private:
    static engine::Point WindowCentre();
    static bool Tracked(const engine::Touch* touch) { return touch->getID() >= 0 && touch->getID() < kTouches; }

    std::array<engine::Point, kTouches> m_start{};
    std::array<engine::Point, kTouches> m_current{};
    std::array<bool, kTouches> m_isDown{};
    int m_down = 0;
    float m_startScale = 1.0f;
    bool m_pinched = false;
    bool m_moved = false;
    engine::Point m_dragStart;
    bool m_touchActive = false;
    BattleField* m_field = nullptr;
};
