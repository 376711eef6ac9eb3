/*
 * Holds the battle's hex marks, obstacles and avatars in one scaled node and shows on them what
 * the battle engine reports. BeginBattle stores the wrapper and lays the obstacles, avatarFor
 * makes avatars on demand, and EndBattle, which OnExit also runs, returns the field to its empty
 * state. When the acting unit changes, OnGroupChanged fills the highlight lists and
 * updateAvatarsAndHexes turns them into visible marks and outlines. Without a battle m_wrapper is
 * null, and the helpers that read the engine answer null or false.
 */
#include "screens/BattleField.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "catalogue/BatObstMgr.h"
#include "catalogue/ItemMgr.h"
#include "core/DebugMgr.h"
#include "core/Log.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "screens/BattleFieldDrawing.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

constexpr engine::Color3B kTargetTint{0, 255, 0};
constexpr engine::Color3B kBlockedTint{255, 0, 0};
constexpr uint8_t kShadowOpacity = 100;
// The shadow of an obstacle falls back and to the left, squashed.
constexpr float kShadowSkew = -45.0f;
constexpr float kShadowSquash = 0.75f;

engine::RefPtr<engine::Sprite> HexSprite(SpriteFrameMgr::BattleHexType type, const engine::Point& at, bool shown) {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::CreateWithSpriteFrame(gSpriteFrameMgr.getBattleHex(type));
    sprite->SetPosition(at);
    sprite->SetVisible(shown);
    return sprite;
}

}  // namespace

engine::RefPtr<BattleField> BattleField::create() {
    return engine::MakeRef<BattleField>();
}

BattleField::BattleField() {
    SetMouseProxy(false);
    SetKeypadEnabled(true);
    SetTouchMode(TouchMode::kAllAtOnce);
    SetTouchPriority(0);
    SetContentSize(Metrics().ContentSize());
    prepareField();
}

BattleField::~BattleField() {
    // Avatars hold actions on nodes of the field; they go first.
    for (const engine::RefPtr<BattleAvatar>& avatar : m_avatars) avatar->Dismiss();
}

const BattleHexMetrics& BattleField::Metrics() {
    // Read at every use: tests probe devices of both kinds in one run.
    static BattleHexMetrics metrics;
    // One shared object is overwritten at each call, so a reference kept across a change of device
    // shows the new device's numbers.
    metrics = BattleHexMetrics::ForDevice();
    return metrics;
}

void BattleField::prepareField() {
    for (const CellSprites& cell : m_cells)
        for (engine::Sprite* sprite :
             {cell.grid.Get(), cell.move.Get(), cell.active.Get(), cell.target.Get(), cell.blocked.Get()})
            if (sprite) sprite->RemoveFromParent();
    m_cells.clear();
    m_cells.reserve(size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H);
    for (int32_t y = 0; y < BATTLE_FIELD_H; ++y) {
        for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) {
            const iPoint cell(x, y);
            const engine::Point at = Map2Screen(cell);
            const int z = CellZOrder(cell, false);
            CellSprites sprites;
            sprites.grid = HexSprite(SpriteFrameMgr::BHT_GRID, at, true);
            sprites.move = HexSprite(SpriteFrameMgr::BHT_AVAILABLE, at, false);
            sprites.active = HexSprite(SpriteFrameMgr::BHT_AVAILABLE, at, false);
            sprites.target = HexSprite(SpriteFrameMgr::BHT_AVAILABLE, at, false);
            sprites.target->SetColor(kTargetTint);
            sprites.blocked = HexSprite(SpriteFrameMgr::BHT_AVAILABLE, at, false);
            sprites.blocked->SetColor(kBlockedTint);
            // The grid lies one step above the marks of its cell, so a lit hex keeps its outline.
            AddChild(sprites.grid.Get(), z + 1);
            for (engine::Sprite* mark :
                 {sprites.move.Get(), sprites.active.Get(), sprites.target.Get(), sprites.blocked.Get()})
                AddChild(mark, z);
            m_cells.push_back(std::move(sprites));
        }
    }
}

const BattleField::CellSprites& BattleField::Cell(const iPoint& cell) const {
    // Rows follow each other in the order prepareField pushed them: in a field 10 cells wide, cell
    // (3, 2) would be entry 2 x 10 + 3 = 23. There is no range check, so callers must pass a cell
    // inside the field.
    return m_cells[size_t(cell.y) * BATTLE_FIELD_W + size_t(cell.x)];
}

iPoint BattleField::Screen2Map(const engine::Point& point) const {
    // Going to node space first undoes the field's own position and scale, which the metrics know
    // nothing of.
    return Metrics().CellAt(ConvertToNodeSpace(point));
}

void BattleField::installIntoLayer(engine::Node* layer) {
    if (!layer) return;
    const engine::Size field = Metrics().ContentSize();
    // Standing by its centre, the field can be put on the middle of the box, and the scale below
    // spreads it evenly to all sides.
    SetAnchorPoint(engine::Point{0.5f, 0.5f});
    SetIgnoreAnchorPointForPosition(false);
    SetContentSize(field);
    // The centre of the layer's box, whether the layer stands by its anchor or, as
    // layers do, by its bottom left.
    const engine::Size& size = layer->GetContentSize();
    const engine::Rect box = layer->BoundingBox();
    SetPosition(engine::Point{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
    float scale = gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen ? 2.0f : 1.0f;
    // The smaller ratio fits the whole field in: 1000 x 600 in a layer of 800 x 540 gives 0.8 and
    // 0.9, so 0.8 is taken and the field shows as 800 x 480. An empty field keeps the fixed scale
    // rather than divide by zero.
    if (gDeviceMgr.BattleWillBeScaled() && field.width > 0 && field.height > 0)
        scale = std::min(size.width / field.width, size.height / field.height);
    SetScale(scale);
}

// ---- The battle

void BattleField::BeginBattle(iBattleWrapper* wrapper) {
    // Set before setupObstacles, which reads the obstacle map through it. The wrapper must live
    // until EndBattle lets go of it.
    m_wrapper = wrapper;
    setupObstacles();
    SetTouchMode(TouchMode::kAllAtOnce);
    SetTouchEnabled(true);
}

void BattleField::EndBattle() {
    m_wrapper = nullptr;
    // Dismissed before the list is cleared: running actions can hold on to an avatar, so dropping
    // the reference alone might leave its parts on show.
    for (const engine::RefPtr<BattleAvatar>& avatar : m_avatars) avatar->Dismiss();
    m_avatars.clear();
    ClearHighlights();
    for (const ObstacleType& obstacle : m_obstacles) obstacle.node->RemoveFromParent();
    m_obstacles.clear();
    // Whatever a spell left showing goes with the battle.
    if (m_spellSprite) m_spellSprite->RemoveFromParent();
    m_spellSprite.Reset();
    m_castingSpell = MSP_INVALID;
    m_validSpellTargets.clear();
    m_actList = false;
    m_rayStart = m_rayEnd = engine::Point{};
    ShowRay(false);
    StopAllActions();
    // With m_wrapper already null this removes the last drawing and makes no new one.
    UpdateDebugDrawing();
    // Every mark back to hidden; the grid shows again where obstacles stood.
    for (const CellSprites& cell : m_cells) {
        cell.grid->SetVisible(true);
        for (engine::Sprite* mark : {cell.move.Get(), cell.active.Get(), cell.target.Get(), cell.blocked.Get()})
            mark->SetVisible(false);
    }
}

void BattleField::addBattleGroup(const iBattleGroup* group) {
    avatarFor(group);
}

BattleAvatar* BattleField::avatarFor(const iBattleGroup* group) {
    if (!group) return nullptr;
    // One avatar per group, found by address, so asking again never makes a second one. The new
    // avatar keeps a reference to the group, which must therefore outlive it.
    if (BattleAvatar* found = findAvatar(group)) return found;
    engine::RefPtr<BattleAvatar> avatar = engine::MakeRef<BattleAvatar>(*group, this);
    // A new avatar is unturned and doRotate toggles, so it is called once, and only for facing 1.
    if (group->Facing() == 1) avatar->doRotate();
    m_avatars.push_back(avatar);
    return avatar.Get();
}

BattleAvatar* BattleField::findAvatar(const iBattleGroup* group) const {
    for (const engine::RefPtr<BattleAvatar>& avatar : m_avatars)
        if (&avatar->Group() == group) return avatar.Get();
    return nullptr;
}

bool BattleField::isIdle() const {
    if (NumberOfRunningActions() != 0) return false;
    if (const engine::Scene* scene = engine::Director::Instance().RunningScene())
        if (scene->NumberOfRunningActions() != 0) return false;
    // The avatars' flags are asked rather than their running actions, because the current stack's
    // outline pulses without end and would keep the field from ever being idle.
    return std::none_of(m_avatars.begin(), m_avatars.end(),
                        [](const engine::RefPtr<BattleAvatar>& avatar) { return avatar->isAnimated(); });
}

iBattleEngine* BattleField::Engine() const {
    return m_wrapper ? &m_wrapper->Engine() : nullptr;
}

iBattleGroup* BattleField::ActingGroup() const {
    if (!m_wrapper) return nullptr;
    // The cast gives null when the unit whose turn it is is not a creature stack, so callers must
    // expect null during a battle too.
    const auto* unit = DynamicCast<iBattleUnit_CreatGroup>(m_wrapper->Engine().GetTurnSeq().CurUnit());
    return unit ? unit->GetCreatGroup() : nullptr;
}

bool BattleField::CurrentUnitIsAI() const {
    return m_wrapper && m_wrapper->isCurUnitAI();
}

// ---- Obstacles

void BattleField::setupObstacles() {
    const iBatObstMgr& catalogue = ItemMgr().BatObstMgr();
    if (m_debug->IsOn(kObstacleShowcaseSwitch)) {
        // Every obstacle of the catalogue laid out in rows, to look at.
        iPoint at(0, 0);
        for (size_t type = 0; type < catalogue.Count(); ++type) {
            addObstacle(at, static_cast<int>(type));
            // Each obstacle moves the next one on by its width, at least 1 so that the row
            // advances. Five obstacles of size 2 bring x to 2, 4, 6, 8 and 10, and the next then
            // starts at (0, 2).
            at.x += std::max<int32_t>(1, catalogue.Find(static_cast<uint16_t>(type))->size);
            if (at.x >= 10) {
                at.x = 0;
                at.y += 2;
            }
        }
        return;
    }
    if (!m_wrapper) return;
    // A cell holds an obstacle's type number, or 0xFF for none. Each numbered cell gets its own
    // picture, and addObstacle itself covers the right-hand neighbour of an obstacle of size 2.
    const iMapT<uint8_t>& map = m_wrapper->Engine().ObstacleMap();
    for (int32_t y = 0; y < map.GetHeight(); ++y)
        for (int32_t x = 0; x < map.GetWidth(); ++x)
            if (map.GetAt(x, y) != 0xFF) addObstacle(iPoint(x, y), map.GetAt(x, y));
}

void BattleField::addObstacle(const iPoint& cell, int type) {
    const iBatObstMgr::iItem* item = ItemMgr().BatObstMgr().Find(static_cast<uint16_t>(type));
    const RESOLUTION_SCALE scale = gDeviceMgr.MaxScale();
    const uint32_t sprite = item ? item->sprites[scale] : iBatObstMgr::kNoSprite;
    engine::SpriteFrame* frame = sprite == iBatObstMgr::kNoSprite ? nullptr : gSpriteMgr.getFrame(sprite);
    if (!frame) {
        LOG_ERROR(kLogGroup, "failed to add combat obstacle");
        return;
    }
    engine::RefPtr<engine::Node> node = engine::Node::Create();
    node->SetPosition(Map2Screen(cell));
    // Scaling the node rather than the picture shrinks the offset and the shadow along with it.
    if (!BattleHexMetrics::IsLarge()) node->SetScale(0.5f);
    // The offset is where the picture's top left lies from the cell's centre, y down.
    // The catalogue gives it for the 4x art; another scale's follows from it.
    iPoint offset = item->offsets[scale];
    // An offset of (0, 0) counts as not given, so it is worked out from the 4x one.
    if (scale != RESOLUTION_4X && offset == iPoint(0, 0))
        offset = ResolutionManager::calcAnchor(item->offsets[RESOLUTION_4X], RESOLUTION_4X, scale);
    engine::RefPtr<engine::Sprite> picture = engine::Sprite::CreateWithSpriteFrame(frame);
    picture->SetAnchorPoint(engine::Point{0.0f, 1.0f});
    // The anchor is the picture's top left and y is turned over: an offset of (-30, -50) puts that
    // corner 30 to the left of the cell's centre and 50 above it.
    picture->SetPosition(engine::Point{static_cast<float>(offset.x), static_cast<float>(-offset.y)});
    node->AddChild(picture.Get());
    m_obstacles.push_back(ObstacleType{type, cell, node});
    if (item->level != SPL_GROUND) {
        // Standing things cast a squashed shadow back and to the left, from their foot.
        engine::RefPtr<engine::Sprite> shadow = engine::Sprite::CreateWithSpriteFrame(frame);
        shadow->SetAnchorPoint(engine::Point{0.0f, 0.0f});
        shadow->SetSkewX(kShadowSkew);
        shadow->SetColor(engine::Color3B{0, 0, 0});
        shadow->SetOpacity(kShadowOpacity);
        shadow->SetScaleY(kShadowSquash);
        // The shadow hangs by its bottom left, one picture height below the top: with the offset
        // above and a height of 80 it stands at (-30, 50 - 80), which is (-30, -30), the picture's
        // own foot.
        shadow->SetPosition(engine::Point{static_cast<float>(offset.x),
                                          static_cast<float>(-offset.y) - picture->GetContentSize().height});
        node->AddChild(shadow.Get(), -1);
    }
    AddChild(node.Get(), CellZOrder(cell, true));
    std::vector<iPoint> covered{cell};
    if (item->size == 2) covered.push_back(iPoint(cell.x + 1, cell.y));
    for (const iPoint& c : covered) {
        // The right-hand neighbour may lie outside the field, and Cell does not check.
        if (!isCellValid(c)) continue;
        const CellSprites& sprites = Cell(c);
        // The grid stays hidden under the obstacle until EndBattle, while the four other marks are
        // switched again at each updateAvatarsAndHexes.
        for (engine::Sprite* s : {sprites.grid.Get(), sprites.move.Get(), sprites.active.Get(), sprites.target.Get(),
                                  sprites.blocked.Get()})
            s->SetVisible(false);
    }
}

// ---- Highlights

void BattleField::ClearHighlights() {
    for (std::vector<iPoint>& list : m_highlights) list.clear();
}

bool BattleField::InHighlight(HexType type, const iPoint& cell) const {
    const std::vector<iPoint>& list = m_highlights[type];
    return std::find(list.begin(), list.end(), cell) != list.end();
}

void BattleField::OnGroupChanged() {
    // Leaves before anything is cleared, so the lists and marks stay as they were while either
    // switch is on.
    if (m_debug->IsOn(kNoHighlightsSwitch) || m_debug->IsOn(kObstacleShowcaseSwitch)) return;
    LOG_DEBUG(kLogGroup, "Group changed");
    ClearHighlights();
    // On a computer's turn the lists stay empty, and the refresh at the end then hides the marks
    // of the turn before.
    if (CurrentUnitIsAI()) {
        RequestCursor(CURSOR_DEFAULT);
    } else if (iBattleGroup* group = ActingGroup()) {
        m_highlights[HEX_CURRENT].push_back(group->Pos());
        const auto& melee = group->MeleeEntries();
        const auto& shots = group->ShootEntries();
        for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) {
            for (int32_t y = 0; y < BATTLE_FIELD_H; ++y) {
                const iPoint cell(x, y);
                if (group->CanMove(x, y)) m_highlights[HEX_REACHABLE].push_back(cell);
                const bool strikes =
                    std::any_of(melee.begin(), melee.end(), [&](const auto& e) { return e.cell == cell; });
                const bool shoots =
                    std::any_of(shots.begin(), shots.end(), [&](const auto& e) { return e.cell == cell; });
                // A cell that can be both struck and shot at goes in once.
                if (strikes || shoots) m_highlights[HEX_TARGET].push_back(cell);
            }
        }
    }
    updateAvatarsAndHexes();
}

void BattleField::updateAvatarsAndHexes() {
    for (int32_t y = 0; y < BATTLE_FIELD_H; ++y) {
        for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) {
            const iPoint cell(x, y);
            const CellSprites& sprites = Cell(cell);
            const bool active = InHighlight(HEX_ACTIVE, cell);
            // An active cell lights its move mark as well as its active one, so the same picture
            // is drawn twice there.
            sprites.move->SetVisible(InHighlight(HEX_REACHABLE, cell) || InHighlight(HEX_COVER_EMPTY, cell) || active);
            sprites.active->SetVisible(active);
            sprites.target->SetVisible(InHighlight(HEX_TARGET, cell));
            sprites.blocked->SetVisible(InHighlight(HEX_COVER_BLOCKED, cell));
        }
    }
    for (const engine::RefPtr<BattleAvatar>& avatar : m_avatars) {
        // The order of the tests is the priority: an acting stack that is also active or selected
        // gets the active outline, not the pulsing one.
        const iPoint& cell = avatar->Group().Pos();
        if (InHighlight(HEX_ACTIVE, cell) || InHighlight(HEX_SEQ_SELECTED, cell))
            avatar->setOutlined(BattleAvatar::OUTLINE_ACTIVE);
        else if (InHighlight(HEX_CURRENT, cell))
            avatar->setOutlined(BattleAvatar::OUTLINE_CURRENT);
        else
            avatar->setOutlined(BattleAvatar::OUTLINE_NONE);
    }
}

// ---- The node's life

void BattleField::OnEnter() {
    engine::Layer::OnEnter();
    engine::Scheduler::Instance().ScheduleUpdate(this, 0, false);
}

void BattleField::OnExit() {
    // The battle is cleared while the field is still on stage, and the update is then unscheduled
    // so that the scheduler no longer calls a field that has left.
    EndBattle();
    engine::Scheduler::Instance().UnscheduleUpdate(this);
    engine::Layer::OnExit();
}

void BattleField::Update(float dt) {
    for (const engine::RefPtr<BattleAvatar>& avatar : m_avatars) avatar->update(dt);
    UpdateDebugDrawing();
}

void BattleField::ShowRay(bool shown) {
    // The old strip goes first in either case, so showing the ray again replaces it. m_rayStart
    // and m_rayEnd must be set before the call.
    if (m_ray) m_ray->RemoveFromParent();
    m_ray.Reset();
    if (!shown) return;
    m_ray = MakeStrip(m_rayStart, m_rayEnd, 10.0f, engine::Color3B{255, 255, 255});
    AddChild(m_ray.Get(), -1);
}

void BattleField::UpdateDebugDrawing() {
    const bool reach = m_debug->IsOn(kReachOutlineSwitch), cross = m_debug->IsOn(kTapCrossSwitch);
    if (!reach && !cross && !m_debugDrawing) return;
    if (m_debugDrawing) m_debugDrawing->RemoveFromParent();
    m_debugDrawing.Reset();
    if (!m_wrapper || (!reach && !cross)) return;
    m_debugDrawing = engine::Node::Create();
    if (reach) {
        const iBattleGroup* group = ActingGroup();
        const iBattleMember* side = group ? group->Member() : nullptr;
        const iPlayer* player = side ? Game().World().FindPlayer(side->Owner()) : nullptr;
        // A side without a player counts as a computer's, so its reach is not drawn. A group in
        // hand means there is a wrapper, which is why the next test can use Engine() unchecked.
        const bool computer = !player || player->PlayerType() == PT_COMPUTER;
        if (group && !computer && Engine()->GetActs().IsEmpty() && Engine()->CheckBattleState() == 0)
            for (int32_t y = 0; y < BATTLE_FIELD_H; ++y)
                for (int32_t x = 0; x < BATTLE_FIELD_W; ++x)
                    if (group->CanMove(x, y))
                        AddHexOutline(*m_debugDrawing, Map2Screen(iPoint(x, y)), engine::Color3B{63, 255, 63});
    }
    if (cross && isCellValid(m_tappedCell)) AddCross(*m_debugDrawing, Map2Screen(m_tappedCell), 40.0f);
    AddChild(m_debugDrawing.Get(), -1);
}
