/*
 * Keeps one shared battle scene, in which the field and its background lie in a scroll and zoom
 * layer and the controls form a subview. After init, setup must load a background before
 * BeginBattle, because the side buttons come from the background's layout. The field holds a
 * pointer back to the scene, which passes its requests for stack information and the end of
 * casting on to the controller. Entering and leaving the scene switches the controller on and off.
 */
#include "screens/BattleScene.h"

#include <algorithm>
#include <cstdlib>

#include "battle/BattleEngine.h"
#include "battle/BattleInfo.h"
#include "battle/BattleWrapper.h"
#include "core/Log.h"
#include "core/SoundDesc.h"
#include "platform/engine/Director.h"
#include "resources/DeviceMgr.h"
#include "resources/MusicMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/BattleHexMetrics.h"
#include "ui/Dialog.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

namespace {

constexpr const char* kLogGroup = "vd";

struct BackgroundRow {
    const wchar_t* name;
    // Used as a divisor by BackgroundName, so it must be at least 1.
    int32_t variants;
};

// By surface: water and mud fight on the swamp's ground, pavement on dirt.
constexpr BackgroundRow kBackgrounds[SURF_COUNT] = {
    {L"swamp", 1},  {L"sand", 1}, {L"dirt", 2},    {L"grass", 1}, {L"swamp", 1},      {L"lava", 1},  {L"wasteland", 1},
    {L"desert", 1}, {L"snow", 1}, {L"ndesert", 1}, {L"dirt", 1},  {L"nwasteland", 2}, {L"swamp", 1},
};

engine::Point WindowCentre() {
    const engine::Size& window = engine::Director::Instance().DesignSize();
    return engine::Point{window.width * 0.5f, window.height * 0.5f};
}

// What a side looks like on its button; kind 0 (no picture) for a side without a hero
// or a castle.
SpriteFrameMgr::BattleMemberPicture PictureOf(const iBattleMember* member) {
    SpriteFrameMgr::BattleMemberPicture picture;
    if (!member) return picture;
    // The owner is filled in before the kind is known, so a picture of kind 0 may still carry one.
    picture.owner = member->Owner();
    if (member->GetType() == iBattleMember::Hero) {
        const auto* side = DynamicCast<iBattleMember_Hero>(member);
        if (!side || !side->GetHero()) return picture;
        picture.kind = SpriteFrameMgr::kBattleMemberHero;
        picture.heroType = side->GetHero()->Type();
    } else if (member->GetType() == iBattleMember::Castle) {
        picture.kind = SpriteFrameMgr::kBattleMemberCastle;
    }
    return picture;
}

}  // namespace

// This reference keeps the scene between battles, until purge.
engine::RefPtr<BattleScene> BattleScene::m_pBattleScene;

BattleScene* BattleScene::scene() {
    if (!m_pBattleScene) {
        engine::RefPtr<BattleScene> made = engine::MakeRef<BattleScene>();
        // The scene is stored only once init has succeeded. A failed attempt returns null, and the
        // next call tries again from the start.
        if (!made->init()) return nullptr;
        m_pBattleScene = made;
    }
    return m_pBattleScene.Get();
}

// Drops only the shared reference; the next call of scene() builds a new scene.
void BattleScene::purge() {
    m_pBattleScene.Reset();
}

iWideString BattleScene::BackgroundName(SURF_TYPE surface, int32_t variant) {
    // Checked before the table is indexed; an unknown surface costs a warning, not the battle.
    if (surface < 0 || surface >= SURF_COUNT) {
        LOG_WARN(kLogGroup, "a battle on the surface %d gets the grass background", static_cast<int>(surface));
        surface = SURF_GRASS;
    }
    const BackgroundRow& row = kBackgrounds[surface];
    // Any variant, negative ones included, wraps into the row's range, and file names count from
    // 1. On dirt with 2 variants, 3 wraps to 1 and gives dirt2, and -1 also gives dirt2. With 1
    // variant the suffix is always 1.
    const int32_t wrapped = ((variant % row.variants) + row.variants) % row.variants;
    return iFormat(L"battle/battle-bg-%s%d", row.name, wrapped + 1);
}

// The order matters: the controller is built around the field, so the field comes first. Any
// failure returns false, and scene() then discards the half-built scene.
bool BattleScene::init() {
    m_field = BattleField::create();
    if (!m_field) return false;
    m_controller = engine::MakeRef<BattleUIController>(m_field.Get());
    engine::RefPtr<engine::Layer> controls = m_controller->ReloadNode();
    if (!controls) return false;
    PushSubview(controls.Get(), m_controller.Get());
    // The controls take input only while the scene runs (OnEnter, OnExit).
    m_controller->onExit();

    m_scrollZoom = ScrollZoomLayer::create();
    if (!m_scrollZoom) return false;
    m_scrollZoom->SetContentSize(engine::Director::Instance().DesignSize());
    m_scrollZoom->Reset();
    AddChild(m_scrollZoom.Get(), 0);
    // The background later joins the same layer at order 0, so it lies below the field and moves
    // with it.
    m_scrollZoom->AddChild(m_field.Get(), 1);
    m_scrollZoom->SetField(m_field.Get());
    m_field->SetOwner(this);
    return true;
}

// Prepares the scene for a battle's ground and can be called again for the next one, replacing the
// earlier background.
void BattleScene::setup(iBattleWrapper* wrapper, SURF_TYPE surface, int32_t variant) {
    (void)wrapper;
    m_surface = surface;
    m_variant = variant;
    if (m_background) m_background->RemoveFromParent();
    m_background.Reset();
    // A layout need not contain all of these nodes. Clearing them first keeps the members from
    // still naming parts of the old background.
    m_horizon.Reset();
    m_assaulterMobile.Reset();
    m_assaulterPc.Reset();
    m_defenderMobile.Reset();
    m_defenderPc.Reset();

    const iWideString name = BackgroundName(surface, variant);
    const iWideString path = constructLayoutName(name, false, false, false);
    // Passing this as the owner lets onAssignLayoutMember receive the layout's named nodes, which
    // fills the members cleared above.
    m_background = LoadNodeFromLayout(path, this, gDeviceMgr.BattleForceHD());
    if (m_background) {
        m_scrollZoom->AddChild(m_background.Get(), 0);
        // Anchored at its top centre, so the position set at the end places its upper edge.
        m_background->SetAnchorPoint(engine::Point{0.5f, 1.0f});
        m_background->SetIgnoreAnchorPointForPosition(false);
    } else {
        LOG_ERROR(kLogGroup, "the battle background %s is missing: the battle shows none", path);
    }

    // Done even without a background, and before the raise is worked out, which reads the field's
    // scale and position.
    m_field->installIntoLayer(m_controller->FieldArea());
    m_scrollZoom->Reset();

    if (!m_background) return;
    const engine::Size& window = engine::Director::Instance().DesignSize();
    float raise = 0.0f;
    if (m_horizon) {
        const float fieldHeight = m_field->GetContentSize().height * m_field->GetScaleY();
        const float fieldTop = m_field->GetPosition().y - fieldHeight * m_field->GetAnchorPoint().y + fieldHeight;
        // Lifts the background when the field's top would stand above the horizon. A field 400
        // high at y 300 with anchor 0.5 has its top at 500; a horizon at 460 gives a raise of 40,
        // and one at 520 gives 0.
        raise = std::max(0.0f, fieldTop - m_horizon->GetPosition().y);
    }
    m_background->SetPosition(engine::Point{window.width * 0.5f, window.height + raise});
}

bool BattleScene::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // The chain stops at the first binding that succeeds, and the result tells whether any did.
    return BindLayoutMember(name, node, "horizon", m_horizon, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "assaulterbtn_mobile", m_assaulterMobile, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "defenderbtn_mobile", m_defenderMobile, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "assaulterbtn_pc", m_assaulterPc, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "defenderbtn_pc", m_defenderPc, VD_LAYOUT_PLACE);
}

// The layout carries a pair of buttons for phones and a pair for other devices. The result is null
// when the background has not supplied the button.
engine::MenuItemImage* BattleScene::SideButton(iBattleMember::Side side) const {
    const bool phone = gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomPhone;
    if (side == iBattleMember::ASSAULTER) return phone ? m_assaulterMobile.Get() : m_assaulterPc.Get();
    return phone ? m_defenderMobile.Get() : m_defenderPc.Get();
}

void BattleScene::PushScene() {
    engine::Director::Instance().PushScene(this);
}

void BattleScene::PopScene() {
    engine::Director::Instance().PopScene();
}

void BattleScene::BeginBattle(iBattleWrapper* wrapper) {
    setupAssaulterDefenderButtons(wrapper);
}

void BattleScene::setupAssaulterDefenderButtons(iBattleWrapper* wrapper) {
    engine::MenuItemImage* attacker = SideButton(iBattleMember::ASSAULTER);
    engine::MenuItemImage* defender = SideButton(iBattleMember::DEFENDER);
    // Both buttons are needed; if either is missing, neither is changed.
    if (!wrapper || !attacker || !defender) return;
    const iBattleInfo& info = wrapper->Engine().Info();
    const struct {
        engine::MenuItemImage* button;
        const iBattleMember* member;
    } sides[] = {{attacker, info.assaulter}, {defender, info.defender}};
    for (const auto& side : sides) {
        engine::RefPtr<engine::Node> picture = gSpriteFrameMgr.getBattleMember(PictureOf(side.member));
        if (picture) side.button->SetNormalImage(picture.Get());
        // A side without a picture has its button hidden, so an image from an earlier battle does
        // not show.
        side.button->SetVisible(picture != nullptr);
    }
    float scale = m_field->GetScale() * ResolutionManager::scaleCoeff(gDeviceMgr.MaxScale());
    // The small hex metrics are half the large ones, so the buttons shrink with them: a scale of 1
    // becomes 0.5.
    if (!BattleHexMetrics::IsLarge()) scale *= 0.5f;
    attacker->SetScale(scale);
    // The defender faces the attacker.
    defender->SetScaleY(scale);
    // The negative horizontal scale mirrors the picture.
    defender->SetScaleX(-scale);
}

engine::Point BattleScene::getSideBtnPos(iBattleMember::Side side) const {
    const engine::MenuItemImage* button = SideButton(side);
    // With no button there is still a usable point, the middle of the window.
    if (!button) return WindowCentre();
    return button->ConvertToWorldSpace(engine::Point{});
}

void BattleScene::showCreatGroupInfo(const iBattleGroup* group, const engine::Point& point) {
    m_controller->showCreatGroupInfo(group, point);
}

void BattleScene::hideCreatGroupInfo() {
    m_controller->hideCreatGroupInfo();
}

// Reached from the field's FinishCasting, so the controller learns that the spell is done with.
void BattleScene::onFinishedCasting() {
    m_controller->onFinishedCasting();
}

void BattleScene::OnEnter() {
    SceneWithSubviews::OnEnter();
    // The base class enters first and, in OnExit, leaves last, so the controller is active only
    // inside the scene's own active time.
    m_controller->onEnter();
}

void BattleScene::OnExit() {
    m_controller->onExit();
    SceneWithSubviews::OnExit();
}

void BattleScene::OnEnterTransitionDidFinish() {
    SceneWithSubviews::OnEnterTransitionDidFinish();
    OnRotationChanged();
    // Views left above the controls go; a dialog still open (one opened while the
    // scene was on its way in) keeps its view, or it could never be answered.
    while (SubviewCount() >= 2) {
        const auto* dialog = dynamic_cast<const DialogViewController*>(TopController());
        // Stops at the topmost open dialog, which also keeps whatever lies beneath it. The loop's
        // bound of 2 keeps the controls at the bottom.
        if (dialog && dialog->Model()) break;
        PopSubview();
    }
    // Not the game's random numbers: the music must not change what happens in play.
    if (COMBAT_MUSIC.empty()) return;
    // The empty list has already returned, so the division is sound. lrand48 is never negative,
    // and the remainder is always a valid index: 4 tracks give 0 to 3.
    const size_t pick = static_cast<size_t>(lrand48()) % COMBAT_MUSIC.size();
    gMusicMgr.playMusic(COMBAT_MUSIC[pick], true);
}
