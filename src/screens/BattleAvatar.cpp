/*
 * Turns one stack's acts into timed engine actions on a small tree of nodes. Travel and shot
 * timing run on the root, frame changes on the picture and the pulse on the outline, so stopping
 * one leaves the others alone. An act that must be waited for sets m_animated, and a call at the
 * end of its sequence clears it. A walk goes through doBeginMoving, then doMove for each leg, then
 * doEndMoving. Between acts, update keeps the shadow, the root's place and the badge in step with
 * the stack.
 */
#include "screens/BattleAvatar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "battle/BattleGroup.h"
#include "battle/BattleMember.h"
#include "battle/BattleWrapper.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/SoundDesc.h"
#include "platform/engine/CompositeActions.h"
#include "platform/engine/InstantActions.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "screens/BattleField.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"

namespace {

// The fighting animations show each frame this long.
constexpr float kFightFrameDelay = 0.1f;
// At 45 degrees the sideways shift at half height equals that half height, which is the sum
// updatePositions uses. Another angle would need its tangent there.
constexpr float kShadowSkew = -45.0f;
constexpr float kShadowSquash = 0.75f;
constexpr uint8_t kShadowOpacity = 100;
constexpr engine::Color3B kCurrentTint{255, 192, 0};
constexpr engine::Color3B kActiveTint{0, 255, 255};
constexpr float kPulse = 0.5f;
// Each of a thrown missile's frames shows this long, again and again.
constexpr float kMissileFrameDelay = 0.1f;
// A count large enough to outlast the flight: three frames at 0.1 s make 0.3 s a pass and 3000 s
// in all. onFinishedShooting stops the loop when the shot is over.
constexpr unsigned kMissileLoops = 10000;

RESOLUTION_SCALE Scale() {
    return gDeviceMgr.MaxScale();
}

engine::RefPtr<engine::Animate> Animation(CREATURE_TYPE type, ANIMATION_TYPE animation, float delay, int count = 0) {
    const UnitCache* cache = UnitCache::cache();
    return cache ? cache->getAnimation(type, animation, Scale(), delay, count) : nullptr;
}

// Without a cache this is still a sprite, only an empty one, so the picture, shadow and outline
// can be used without null checks. Index 0 is enough, since stay and outline have one frame each.
engine::RefPtr<engine::Sprite> CreatureSprite(CREATURE_TYPE type, CREATURE_FRAME_TYPE frame) {
    const UnitCache* cache = UnitCache::cache();
    return cache ? cache->getSprite(type, frame, Scale(), 0) : engine::Sprite::Create();
}

// Lets a sequence report its own end as its last step. Stopping the sequence early drops the call
// with it.
engine::RefPtr<engine::CallFunction> Call(BattleAvatar* avatar, void (BattleAvatar::*member)()) {
    return engine::CallFunction::Create(avatar, engine::MakeCallFunc(member));
}

// "missile_axe_02_4x": the name, the frame from 0 and the scale's suffix.
std::string MissileFrameName(const std::string& name, int frame, const std::string& suffix) {
    char number[16];
    std::snprintf(number, sizeof number, "_%02d_", frame);
    return name + number + suffix;
}

float Distance(const iPoint& a, const iPoint& b) {
    const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

BattleAvatar::BattleAvatar(const iBattleGroup& group, BattleField* field) : m_group(group), m_field(field) {
    const CREATURE_TYPE type = group.Type();
    m_scale = ResolutionManager::scaleCoeff(Scale()) * (BattleHexMetrics::IsLarge() ? 1.0f : 0.5f);

    m_root = engine::Node::Create();
    m_root->SetPosition(CellCentre(group.Pos()));
    updateZOrder();

    m_sprite = CreatureSprite(type, CFT_STAY);
    m_sprite->SetScale(m_scale);
    // The picture's anchor is its top left seen from the cell's centre, y down, in the
    // art's points; the sprite stands by its centre, so the anchor is kept as that.
    engine::Point topLeft;
    if (const UnitCache* cache = UnitCache::cache()) {
        const int32_t id = cache->getSpriteId(type, CFT_STAY, Scale(), 0);
        if (id >= 0) topLeft = gSpriteMgr.getAnchor(static_cast<uint32_t>(id), iSpriteMgr::FOR_BATTLE);
    }
    const engine::Size& size = m_sprite->GetContentSize();
    // Half the size leads from the top left to the centre, and y changes sign because the nodes
    // count it upwards. With a top left of (-40, -90), a picture of 80 x 100 and a scale of 0.5,
    // the centre lies at (0, 20): (-40 + 40) x 0.5 and (90 - 50) x 0.5.
    m_anchor = engine::Point{(topLeft.x + size.width / 2) * m_scale, (-topLeft.y - size.height / 2) * m_scale};
    m_sprite->SetPosition(m_anchor);
    m_root->AddChild(m_sprite.Get(), 2);

    m_shadow = CreatureSprite(type, CFT_STAY);
    m_shadow->SetSkewX(kShadowSkew);
    m_shadow->SetColor(engine::Color3B{0, 0, 0});
    m_shadow->SetOpacity(kShadowOpacity);
    m_shadow->SetScaleX(m_scale);
    m_shadow->SetScaleY(kShadowSquash * m_scale);
    // Its foot on the picture's foot.
    const float foot = m_anchor.y - size.height * m_scale / 2;
    // In the same example the foot is at 20 - 25 = -5 and the squashed shadow is 37.5 high, so its
    // centre goes to -5 + 18.75 = 13.75. Only y is final here: updatePositions sets x below.
    m_shadow->SetPosition(engine::Point{m_anchor.x, foot + size.height * kShadowSquash * m_scale / 2});
    m_root->AddChild(m_shadow.Get(), 1);

    m_outline = CreatureSprite(type, CFT_OUTLINE);
    m_outline->SetVisible(false);
    m_outline->SetScale(m_scale);
    m_outline->SetPosition(m_anchor);
    m_root->AddChild(m_outline.Get(), 3);

    if (CREAT_DESC[type].ammo.type != AMMO_NONE) {
        m_missile = engine::Sprite::Create();
        m_missile->SetAnchorPoint(engine::Point{0.5f, 0.5f});
        m_missile->SetScale(m_scale);
        m_missile->SetVisible(false);
        m_field->AddChild(m_missile.Get(), 0);
    }

    // Loading binds m_quantity and m_colorBand through onAssignLayoutMember, so updateInfo has to
    // come later. Without a node from the layout the avatar works without a badge.
    m_badge = LoadNodeFromLayout(constructLayoutName(iWideString(kBadgeLayout), false, false, false), this);
    if (m_badge) {
        updateQSScale();
        m_badge->SetAnchorPoint(engine::Point{0.5f, 0.5f});
        m_badge->SetIgnoreAnchorPointForPosition(false);
        m_badge->SetPosition(engine::Point{0.0f, -BattleField::getHexHeight() / 2});
        m_root->AddChild(m_badge.Get(), 10);
    }
    updatePositions();
    updateInfo();
}

BattleAvatar::~BattleAvatar() {
    Dismiss();
}

// An avatar dismissed by the field comes here again from its destructor. The second pass has no
// sound to stop, because StopWalkSound resets the id.
void BattleAvatar::Dismiss() {
    StopWalkSound();
    // With cleanup: the actions go, and with them what they hold of the avatar.
    if (m_root) m_root->RemoveFromParent(true);
    if (m_missile) m_missile->RemoveFromParent(true);
}

engine::Point BattleAvatar::CellCentre(const iPoint& cell) const {
    return BattleField::Map2Screen(cell);
}

void BattleAvatar::update(float dt) {
    (void)dt;
    // The shadow shows the frame the picture shows.
    if (m_sprite->GetSpriteFrame() != m_shadow->GetSpriteFrame()) m_shadow->SetSpriteFrame(m_sprite->GetSpriteFrame());
    // Still, the root stands on the stack's head: a two-cell stack's head changes cell
    // when it turns round.
    if (!m_animated && m_root->NumberOfRunningActions() == 0) {
        const engine::Point home = CellCentre(m_group.Pos());
        if (home.x != m_root->GetPosition().x || home.y != m_root->GetPosition().y) {
            m_root->SetPosition(home);
            updateZOrder();
        }
    }
    updateInfo();
}

void BattleAvatar::updateInfo() {
    if (!m_badge) return;
    m_badge->SetVisible(m_group.IsAlive() && !m_animated);
    if (m_quantity) m_quantity->SetString(iFormat(L"%d", m_group.Count()).View());
    if (m_colorBand) {
        const iBattleMember* side = m_group.Member();
        const PLAYER_ID owner = side ? side->Owner() : PID_NEUTRAL;
        // The owner indexes PLAYER_COLORS, so a value outside 0 to PID_COUNT - 1 takes the neutral
        // colour instead.
        const uint8_t* rgb = owner >= 0 && owner < PID_COUNT ? PLAYER_COLORS[owner] : PLAYER_NEUTRAL_COLOR;
        m_colorBand->SetColor(engine::Color3B{rgb[0], rgb[1], rgb[2]});
    }
}

void BattleAvatar::updateZOrder() {
    // Held while it is out of the field.
    engine::RefPtr<engine::Node> keep = m_root;
    // No cleanup here, unlike in Dismiss: actions running on the root and its parts must survive
    // the change of row.
    m_root->RemoveFromParent(false);
    m_field->AddChild(m_root.Get(), BattleField::CellZOrder(m_group.Pos(), true));
}

void BattleAvatar::updatePositions() {
    // The shadow leans from its foot: its centre stands back by the lean of half its
    // height, so the feet meet.
    const float lean = m_sprite->GetContentSize().height * m_scale / 2;
    m_shadow->SetPosition(engine::Point{m_sprite->GetPosition().x - lean, m_shadow->GetPosition().y});
    m_outline->SetPosition(engine::Point{m_sprite->GetPosition().x, m_outline->GetPosition().y});
}

void BattleAvatar::updateQSScale() {
    if (!m_badge) return;
    // Dividing by the field's scale cancels it: 0.5 in a field at 0.8 gives 0.625, which shows as
    // 0.5 again. A zero scale counts as 1 to keep the division defined. A later change of the
    // field's scale needs another call.
    const float fieldScale = m_field->GetScale() != 0.0f ? m_field->GetScale() : 1.0f;
    const float size = gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen ? 1.0f : 0.5f;
    m_badge->SetScale(size / fieldScale);
}

void BattleAvatar::setOutlined(OutlineType type) {
    // A dead stack never keeps an outline, even one it had while it lived.
    const bool dead = !m_group.IsAlive();
    // The field asks for an outline at each highlight refresh; leaving early for an unchanged type
    // keeps the pulse from starting over each time.
    if (type == m_outlineType && !(dead && m_outline->IsVisible())) return;
    m_outline->StopAllActions();
    // A pulse may have been stopped half faded, so the next outline starts from full opacity.
    m_outline->SetOpacity(255);
    if (dead) {
        m_outline->SetVisible(false);
        m_outlineType = OUTLINE_NONE;
        return;
    }
    m_outline->SetVisible(type != OUTLINE_NONE);
    if (type == OUTLINE_CURRENT) {
        m_outline->SetColor(kCurrentTint);
        engine::RefPtr<engine::Sequence> pulse =
            engine::Sequence::Create({engine::FadeIn::Create(kPulse).Get(), engine::FadeOut::Create(kPulse).Get()});
        m_outline->RunAction(engine::RepeatForever::Create(pulse.Get()).Get());
    } else if (type == OUTLINE_ACTIVE) {
        m_outline->SetColor(kActiveTint);
    }
    m_outlineType = type;
}

// ---- Sounds

void BattleAvatar::PlaySound(const iWideString& name) const {
    if (!name.Empty()) gSfxMgr.playSound(name, false);
}

void BattleAvatar::StartWalkSound() {
    const CREAT_DESCRIPTOR& desc = CREAT_DESC[m_group.Type()];
    iWideString name = desc.sounds.walk.getRandom();
    if (desc.sounds.walk.empty()) {
        const iBattleWrapper* wrapper = m_field->Wrapper();
        const SURF_TYPE surface = wrapper ? wrapper->Surface() : SURF_GRASS;
        if (surface >= 0 && surface < SURF_COUNT) name = COMBAT_MOVE_SOUNDS[surface].getRandom();
    }
    // The old loop stops before its id is overwritten; otherwise nothing could stop it any more.
    StopWalkSound();
    if (!name.Empty()) m_walkSound = gSfxMgr.playSound(name, true);
}

void BattleAvatar::StopWalkSound() {
    if (m_walkSound != kNoSound) gSfxMgr.stopSound(m_walkSound);
    m_walkSound = kNoSound;
}

void BattleAvatar::ShowStayFrame() {
    if (const UnitCache* cache = UnitCache::cache())
        m_sprite->SetSpriteFrame(cache->getSpriteFrame(m_group.Type(), CFT_STAY, Scale(), 0));
}

// ---- Moving

void BattleAvatar::doBeginMoving(float d, float c) {
    setOutlined(OUTLINE_NONE);
    // Only walkers start their cycle here: it repeats across the doMove calls that follow, until
    // doEndMoving stops it. The other kinds play their frames within each doMove. A c of zero
    // would leave the frame delay undefined.
    if (CREAT_DESC[m_group.Type()].moveanimtype != MOVE_ANIM_6 || c <= 0.0f) return;
    if (engine::RefPtr<engine::Animate> walk = Animation(m_group.Type(), ANIMT_MOVE, d * 12.0f / c))
        m_sprite->RunAction(engine::RepeatForever::Create(walk.Get()).Get());
}

void BattleAvatar::doMove(float d, float c, const iPoint& target) {
    updateZOrder();
    m_animated = true;
    updateInfo();
    const CREATURE_TYPE type = m_group.Type();
    const int kind = CREAT_DESC[type].moveanimtype;
    const float f = c > 0.0f ? d * 12.0f / c : 0.0f;
    // d is the time for one cell here, so the distance in cells multiplies it. The stack must not
    // yet stand on the target, as its present cell is the start. From (2, 3) to (5, 7) is 5 cells:
    // with d = 0.5 and c = 50, f is 0.12 and t is 2.5.
    float t = d * Distance(m_group.Pos(), target);
    // The 18 frames need time to show: 18 x 0.12 = 2.16 s is the least, so a one-cell move of 0.5
    // s is stretched to that.
    if (kind != MOVE_ANIM_6) t = std::max(t, 18.0f * f);
    const engine::Point to = CellCentre(target);

    engine::RefPtr<engine::Sequence> travel;
    if (kind == MOVE_ANIM_18_TELEPORT) {
        // The root waits, jumps in no time and waits as long again, so a teleport takes 18 frame
        // delays whatever the distance.
        travel = engine::Sequence::Create(
            {engine::DelayTime::Create(9.0f * f).Get(), engine::MoveTo::Create(0.0f, to).Get(),
             engine::DelayTime::Create(9.0f * f).Get(), Call(this, &BattleAvatar::onActionFinished).Get()});
    } else if (kind == MOVE_ANIM_18_STILLSTART) {
        // The stack stays in place for six frame delays at each end. The minimum of 18 above
        // leaves at least six for the travel, so its time cannot go negative.
        travel = engine::Sequence::Create(
            {engine::DelayTime::Create(6.0f * f).Get(), engine::MoveTo::Create(t - 12.0f * f, to).Get(),
             engine::DelayTime::Create(6.0f * f).Get(), Call(this, &BattleAvatar::onActionFinished).Get()});
    } else {
        travel = engine::Sequence::Create(
            {engine::MoveTo::Create(t, to).Get(), Call(this, &BattleAvatar::onActionFinished).Get()});
    }
    m_root->RunAction(travel.Get());

    if (kind == MOVE_ANIM_6) {
        StartWalkSound();
        return;
    }
    if (kind == MOVE_ANIM_18_TELEPORT) {
        PlaySound(CREAT_DESC[type].sounds.teleport_begin.getRandom());
        engine::RefPtr<engine::Animate> vanish = Animation(type, ANIMT_DISAPPEAR, f);
        engine::RefPtr<engine::Animate> appear = Animation(type, ANIMT_APPEAR, f);
        m_sprite->RunAction(
            engine::Sequence::Create({vanish.Get(), Call(this, &BattleAvatar::onTeleportEnded).Get(), appear.Get()})
                .Get());
        return;
    }
    StartWalkSound();
    // Take-off and landing are allotted 12 frame delays and the flight fills the rest: 2.5 / 0.12
    // is 20.8, less 12 leaves 8.8, and the fraction is cut off to give 8 frames.
    const int flight = f > 0.0f ? static_cast<int>(t / f - 12.0f) : 0;
    engine::RefPtr<engine::Animate> takeOff = Animation(type, ANIMT_TAKEOFF, f);
    engine::RefPtr<engine::Animate> fly = flight > 0 ? Animation(type, ANIMT_MOVE, f, flight) : nullptr;
    engine::RefPtr<engine::Animate> land = Animation(type, ANIMT_LAND, f);
    m_sprite->RunAction(engine::Sequence::Create({takeOff.Get(), fly.Get(), land.Get()}).Get());
}

void BattleAvatar::doEndMoving() {
    updateZOrder();
    if (m_badge) m_badge->SetVisible(true);
    // A travel still running here would lose its closing onActionFinished and leave m_animated
    // set, so this belongs after the last leg has ended.
    m_root->StopAllActions();
    m_sprite->StopAllActions();
    ShowStayFrame();
    StopWalkSound();
}

void BattleAvatar::doRotate() {
    m_facing = !m_facing;
    for (engine::Sprite* sprite : {m_sprite.Get(), m_shadow.Get(), m_outline.Get()}) sprite->SetFlipX(m_facing);
    // Mirrors the picture about the cell's centre: an offset of 12 becomes -12, and a second turn
    // restores it. updatePositions must follow, because it places the shadow and outline by the
    // new x.
    m_sprite->SetPosition(engine::Point{-m_sprite->GetPosition().x, m_sprite->GetPosition().y});
    updatePositions();
}

// ---- Fighting

void BattleAvatar::doAttack(float d) {
    m_animated = true;
    updateInfo();
    const CREATURE_TYPE type = m_group.Type();
    // Attack frame 0.1 s, pause d, stay frame 0.1 s: with d = 0.5 the avatar counts as animated
    // for 0.7 s.
    m_sprite->RunAction(engine::Sequence::Create({Animation(type, ANIMT_ATTACK, kFightFrameDelay).Get(),
                                                  engine::DelayTime::Create(d).Get(),
                                                  Animation(type, ANIMT_STAY, kFightFrameDelay).Get(),
                                                  Call(this, &BattleAvatar::onActionFinished).Get()})
                            .Get());
    PlaySound(CREAT_DESC[type].sounds.attack.getRandom());
}

void BattleAvatar::doSuffer(float d, bool dead, float delay) {
    setOutlined(OUTLINE_NONE);
    m_animated = true;
    updateInfo();
    const CREATURE_TYPE type = m_group.Type();
    m_sprite->RunAction(engine::Sequence::Create(
                            {engine::DelayTime::Create(delay).Get(), Animation(type, ANIMT_HIT, kFightFrameDelay).Get(),
                             engine::DelayTime::Create(d).Get(),
                             Animation(type, dead ? ANIMT_DEAD : ANIMT_STAY, kFightFrameDelay).Get(),
                             Call(this, &BattleAvatar::onActionFinished).Get()})
                            .Get());
    const CREAT_DESCRIPTOR& desc = CREAT_DESC[type];
    PlaySound(dead ? desc.sounds.dead.getRandom() : desc.sounds.gethit.getRandom());
}

void BattleAvatar::doShoot(float d, const iPoint& target, float c) {
    setOutlined(OUTLINE_NONE);
    const CREATURE_TYPE type = m_group.Type();
    if (engine::RefPtr<engine::Animate> aim = Animation(type, ANIMT_ATTACK, kFightFrameDelay))
        m_sprite->RunAction(aim.Get());
    const engine::Point centre = CellCentre(m_group.Pos());
    const engine::Point start{centre.x + m_anchor.x, centre.y + m_anchor.y};
    const engine::Point aimed = CellCentre(target);
    const engine::Point end{aimed.x, aimed.y + c / 2};
    m_animated = true;
    updateInfo();
    const CREAT_DESCRIPTOR& desc = CREAT_DESC[type];
    PlaySound(desc.sounds.shoot.getRandom());

    if (m_missile) {
        m_missile->SetVisible(true);
        const std::string sprite = desc.ammo.sprite.toUTF().Std();
        const std::string suffix = ResolutionManager::Suffix(Scale()).toUTF().Std();
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::Instance();
        if (desc.ammo.frames > 1) {
            std::vector<engine::SpriteFrame*> frames;
            for (int i = 0; i < desc.ammo.frames; ++i)
                frames.push_back(cache.SpriteFrameByName(MissileFrameName(sprite, i, suffix)));
            engine::RefPtr<engine::Animation> animation = engine::Animation::Create(frames, kMissileFrameDelay);
            if (animation->FrameCount() > 0) m_missile->SetSpriteFrame(animation->Frame(0));
            engine::RefPtr<engine::Animate> play = engine::Animate::Create(animation.Get());
            if (desc.ammo.type == AMMO_THROW)
                m_missile->RunAction(engine::Repeat::Create(play.Get(), kMissileLoops).Get());
            else
                m_missile->RunAction(play.Get());
        } else {
            m_missile->SetSpriteFrame(cache.SpriteFrameByName(sprite + "_" + suffix));
        }
        if (desc.ammo.type == AMMO_THROW) {
            m_missile->SetPosition(start);
            // With x reversed and half a turn added, the result is a full turn less the usual
            // angle of the path. A shot straight to the right gives 180 + 180 = 360, no turn at
            // all; one rising to the right at 45 degrees gives 135 + 180 = 315.
            const double angle = std::atan2(end.y - start.y, start.x - end.x) + std::numbers::pi;
            m_missile->SetRotation(static_cast<float>(angle * 180.0 / std::numbers::pi));
            m_missile->RunAction(engine::MoveTo::Create(d, end).Get());
        } else {
            m_missile->SetRotation(0.0f);
            m_missile->SetPosition(end);
        }
    }
    // The root's timer ends the shot, not the missile or the aiming picture, so a creature without
    // a missile finishes after the same time d.
    m_root->RunAction(engine::Sequence::Create(
                          {engine::DelayTime::Create(d).Get(), Call(this, &BattleAvatar::onFinishedShooting).Get()})
                          .Get());
}

// ---- Ends

void BattleAvatar::onActionFinished() {
    updateInfo();
    // From here on isIdle can answer true, and the next update shows a living stack's badge again.
    m_animated = false;
}

void BattleAvatar::onFinishedShooting() {
    if (m_missile) {
        m_missile->SetVisible(false);
        // Ends the long repeat of a thrown missile, which would otherwise go on unseen.
        m_missile->StopAllActions();
    }
    m_animated = false;
    // The aiming animation leaves the attack frame behind, so the stay frame is put back by hand.
    m_sprite->StopAllActions();
    ShowStayFrame();
}

void BattleAvatar::onTeleportEnded() {
    PlaySound(CREAT_DESC[m_group.Type()].sounds.teleport_end.getRandom());
}

// ---- The badge's layout

bool BattleAvatar::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "quantity", m_quantity, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "colorband", m_colorBand, VD_LAYOUT_PLACE);
}

engine::MenuHandler BattleAvatar::onResolveMenuSelector(const std::string& name) {
    (void)name;
    return nullptr;
}

void BattleAvatar::completedAnimationSequenceNamed(const std::string& name) {
    (void)name;
}
