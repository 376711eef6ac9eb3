// One creature stack on the battlefield: the creature's picture with a shadow and an
// outline, a badge with the stack's count on its owner's colour, and for shooters the
// missile. The field makes one per stack, owns it and lets it go at the end of the
// battle; its act handlers call the animations (doMove and the others), which play the
// creature's frames from the animation cache with its sounds. While an animation that
// reports its end runs, the avatar is animated, and the battle waits for it.
//
// Everything but the missile hangs under one root node at the centre of the stack's
// cell, in the field at the z-order of the cell's row. Times are in seconds: d is an
// act's duration, c the distance between the centres of two neighbouring cells; a
// move's frame delay f = d x 12 / c is the time the stack takes to cover 12 points.
//
// The badge is the layout "battle/battle-quantity" (one file for every idiom), bound
// to the avatar: "quantity" (a bitmap-font label) and "colorband" (a colour layer).
#pragma once

#include <string>

#include "core/Geometry.h"
#include "platform/engine/AnimationManager.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "resources/SfxMgr.h"

class BattleField;
class iBattleGroup;

class BattleAvatar : public engine::Object,
                     public engine::LayoutMemberAssigner,
                     public engine::LayoutSelectorResolver,
                     public engine::AnimationManagerDelegate {
public:
    enum OutlineType : int {
        OUTLINE_NONE = 0,
        OUTLINE_CURRENT = 1,  // the acting stack: amber, pulsing
        OUTLINE_ACTIVE = 2,   // what a click would act on: cyan
    };
    static constexpr const wchar_t* kBadgeLayout = L"battle/battle-quantity";

    // Builds the parts and puts the root into the field, which must be at hand for
    // the avatar's whole life.
    BattleAvatar(const iBattleGroup& group, BattleField* field);
    // The root and the missile leave the field; a walk sound stops.
    ~BattleAvatar() override;
    // The same at once, with every running animation stopped: the field's end of a
    // battle, so that nothing the actions hold keeps the avatar's parts on show.
    void Dismiss();

    // Every frame: the shadow follows the picture, the badge the stack.
    virtual void update(float dt);
    // The badge shows while the stack lives and nothing animates, with its count and
    // its owner's colour.
    void updateInfo();
    // Into the z-order of the row the stack stands in.
    void updateZOrder();
    // The shadow and the outline follow the picture.
    void updatePositions();
    // The badge keeps its size on the screen whatever the field's scale.
    void updateQSScale();
    // A dead stack shows no outline, whatever is asked.
    void setOutlined(OutlineType type);
    bool isAnimated() const { return m_animated; }

    void doBeginMoving(float d, float c);
    void doMove(float d, float c, const iPoint& target);
    void doEndMoving();
    void doRotate();
    void doAttack(float d);
    void doShoot(float d, const iPoint& target, float c);
    // delay: before the hit shows; the sound plays at once.
    void doSuffer(float d, bool dead, float delay);

    // The ends of the animations.
    void onActionFinished();
    void onFinishedShooting();
    void onTeleportEnded();

    // The root, its parts and its state, for the field and for tests.
    const iBattleGroup& Group() const { return m_group; }
    engine::Node* Root() const { return m_root.Get(); }
    engine::Sprite* Picture() const { return m_sprite.Get(); }
    engine::Sprite* Shadow() const { return m_shadow.Get(); }
    engine::Sprite* Outline() const { return m_outline.Get(); }
    engine::Sprite* Missile() const { return m_missile.Get(); }
    engine::Node* Badge() const { return m_badge.Get(); }
    engine::LabelBMFont* Quantity() const { return m_quantity.Get(); }
    engine::LayerColor* ColorBand() const { return m_colorBand.Get(); }
    OutlineType Outlined() const { return m_outlineType; }
    bool Facing() const { return m_facing; }
    const engine::Point& Anchor() const { return m_anchor; }
    SoundId WalkSound() const { return m_walkSound; }
    // The pictures' scale: the art's coefficient at the device's largest scale, halved
    // on small hexes.
    float PictureScale() const { return m_scale; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

private:
    // Each of the stack's own lists: a random entry, none for an empty list.
    void PlaySound(const iWideString& name) const;
    void StartWalkSound();
    void StopWalkSound();
    void ShowStayFrame();
    engine::Point CellCentre(const iPoint& cell) const;

    const iBattleGroup& m_group;
    BattleField* m_field;  // not owned
    engine::RefPtr<engine::Node> m_root;
    engine::RefPtr<engine::Sprite> m_sprite;
    engine::RefPtr<engine::Sprite> m_shadow;
    engine::RefPtr<engine::Sprite> m_outline;
    engine::RefPtr<engine::Sprite> m_missile;  // in the field itself; null without a missile
    engine::RefPtr<engine::Node> m_badge;
    engine::RefPtr<engine::LabelBMFont> m_quantity;
    engine::RefPtr<engine::LayerColor> m_colorBand;
    bool m_facing = false;
    bool m_animated = false;
    engine::Point m_anchor;
    OutlineType m_outlineType = OUTLINE_NONE;
    SoundId m_walkSound = kNoSound;
    float m_scale = 1.0f;
};
