// The view's life cycle, its per-frame update and its geometry: the isometric
// projection, the screen point back to a cell, the render-grid block of a cell, the
// level of detail and the centring of the view.
#include "mapview/WorldNode.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Settings.h"
#include "game/DialogManager.h"
#include "game/GameLoadTasks.h"
#include "game/LoadingDialog.h"
#include "mapview/MapAnimations.h"
#include "platform/engine/Director.h"
#include "platform/engine/NotificationCenter.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/TouchDispatcher.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteFrameMgr.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

constexpr const char* kGroup = "world_render";

// floor(v + 0.5) for v >= 0, ceil(v - 0.5) below: halves round away from zero.
int Nearest(double v) {
    return static_cast<int>(v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5));
}

// An index outside the table and an entry of kNoSprite both come back as -1, so callers have a
// single value to test for "no sprite".
template <class T>
int32_t TableEntry(const std::vector<T>& table, int64_t index) {
    if (index < 0 || static_cast<size_t>(index) >= table.size()) return -1;
    const auto id = static_cast<uint32_t>(table[static_cast<size_t>(index)]);
    return id == iSpriteMgr::kNoSprite ? -1 : static_cast<int32_t>(id);
}

}  // namespace

iWorldNode::iWorldNode(iGameWorld& world, gl::GlApi& gl) : m_world(world), m_gl(gl) {}

iWorldNode::~iWorldNode() {
    // Animations point into the render lists; they go first, without touching the world.
    m_animations.clear();
    m_retired.clear();
    // The request hook sits in the global settings and outlives the view, so it is cleared here,
    // but only if init installed it.
    if (m_installedPrerenderRequest) gSettings.SetFullPrerenderRequest(nullptr);
    // The observer's callback captures this and must not stay registered once the view is gone.
    engine::NotificationCenter::Instance().RemoveAllObservers(this);
}

void iWorldNode::runInLoadingDialog(std::vector<std::unique_ptr<LoadTask>> tasks) {
    auto dialog = std::make_unique<DialogController_Loading>();
    // Ownership passes to the dialog as raw pointers; the vector is left holding nulls.
    for (std::unique_ptr<LoadTask>& task : tasks) dialog->addTask(task.release());
    // The dialog's timer is armed for the tasks it holds once it is on the manager.
    auto* opened = static_cast<DialogController_Loading*>(gDialogMgr.DoModal(std::move(dialog)));
    if (opened) opened->Open();
}

bool iWorldNode::init() {
    gResolutionMgr.SetCurrentScale(gDeviceMgr.MaxScale());
    m_stepSound = kNoSound;
    m_stepSoundName = iWideString();
    m_birdViewRendered = m_puzzleRendered = false;
    m_birdViewRendering = m_puzzleRendering = false;
    m_mapRendered = false;
    m_passMapOverlay = false;
    m_dragged = false;
    m_scrollUp = m_scrollRight = m_scrollDown = m_scrollLeft = false;
    m_showFog = true;
    // With the anchor at zero, a screen point is simply the position plus the scaled node point,
    // which the cell and screen conversions below rely on.
    SetAnchorPoint(engine::Point{0.0f, 0.0f});
    // A change of the overland grid redraws the whole map inside a loading dialog.
    gSettings.SetFullPrerenderRequest([] {
        std::vector<std::unique_ptr<LoadTask>> tasks;
        tasks.push_back(std::make_unique<LoadTask_FullPrerender>());
        runInLoadingDialog(std::move(tasks));
    });
    m_installedPrerenderRequest = true;
    engine::NotificationCenter& center = engine::NotificationCenter::Instance();
    // Removing first keeps a single registration if init runs again.
    center.RemoveObserver(this, engine::kNotificationComeToForeground);
    center.AddObserver(this, engine::kNotificationComeToForeground,
                       [this](engine::Object* sender) { onContextDestroyed(sender); });
    return true;
}

void iWorldNode::OnEnter() {
    engine::Node::OnEnter();
    engine::Scheduler::Instance().ScheduleUpdate(this, 0, false);
    engine::Director& director = engine::Director::Instance();
    director.GetTouchDispatcher().addStandardDelegate(this, 0);
    director.GetKeyboardDispatcher().addDelegate(this);
}

void iWorldNode::OnExit() {
    engine::Director& director = engine::Director::Instance();
    director.GetTouchDispatcher().removeDelegate(this);
    director.GetKeyboardDispatcher().removeDelegate(this);
    // Once the keyboard delegate is removed no key release arrives, so a key held now would leave
    // the map scrolling after the next OnEnter.
    m_scrollUp = m_scrollRight = m_scrollDown = m_scrollLeft = false;
    engine::Scheduler::Instance().UnscheduleUpdate(this);
    engine::Node::OnExit();
}

void iWorldNode::Update(float dt) {
    // Keyboard scrolling: down wins over up and left over right when both are held.
    const float step = dt * static_cast<float>(gSettings.GetEntryValue(CET_MAPSCROLLPIXELS));
    float mx = 0.0f, my = 0.0f;
    if (m_scrollUp) my = -step;
    if (m_scrollDown) my = step;
    if (m_scrollRight) mx = -step;
    if (m_scrollLeft) mx = step;
    if (mx != 0.0f || my != 0.0f) {
        const engine::Point p = GetPosition();
        SetPosition(engine::Point{p.x + mx, p.y + my});
    }

    // A tick over a copy: animations started now wait for the next tick, and a tick
    // that drops every animation (the map unloaded by a step's outcome) stops at once.
    std::vector<Ani*> running;
    running.reserve(m_animations.size());
    for (const auto& ani : m_animations) running.push_back(ani.get());
    m_ticking = true;
    m_clearedInTick = false;
    for (Ani* ani : running) {
        if (m_clearedInTick) break;
        // An animation may have been ended by one ticked before it in this same pass; it gets no
        // further update.
        if (!ani->finished()) ani->update(dt);
    }
    m_ticking = false;
    // Deletion waits until the loop is over, because running holds raw pointers and an animation
    // may end itself while its own update is still executing.
    m_retired.clear();
    std::erase_if(m_animations, [](const std::unique_ptr<Ani>& ani) { return ani->finished(); });
}

// ---- Sprite tables.

int32_t iWorldNode::HeroSpriteId(const iHero& hero, int walkFrame) {
    // A hero without a prototype uses sprite set 0.
    const int set = hero.Proto() ? static_cast<int>(hero.Proto()->Type()) : 0;
    // The table is ordered by set, then direction, then walk frame. With F frames and D
    // directions, set 1, direction 2, frame 3 is entry F * D + 2 * F + 3.
    const int64_t index = walkFrame + static_cast<int64_t>(hero.Angle()) * iSpriteMgr::kHeroFrames +
                          static_cast<int64_t>(set) * iSpriteMgr::kHeroFrames * iSpriteMgr::kHeroDirections;
    return TableEntry(gSpriteMgr.m_heroIds[gResolutionMgr.CurrentScale()], index);
}

// Each player owns kFlagFrames consecutive entries, so entry must stay below that count or the
// index runs into the next player's flags. A negative player id has no flag and gives -1.
int32_t iWorldNode::FlagSpriteId(int32_t playerId, int entry) {
    if (playerId < 0) return -1;
    return TableEntry(gSpriteMgr.m_flagIds[gResolutionMgr.CurrentScale()],
                      static_cast<int64_t>(playerId) * iSpriteMgr::kFlagFrames + entry);
}

engine::Point iWorldNode::HeroFlagOffset(const iHero& hero) {
    const int direction = hero.Angle();
    // The direction indexes a fixed table directly, so one out of range gets a zero offset
    // instead.
    if (direction < 0 || direction >= SpriteFrameMgr::kDirections) return engine::Point{};
    return SpriteFrameMgr::sm_heroFlagOffset[gResolutionMgr.CurrentScale()][direction];
}

// ---- Geometry.

float iWorldNode::HalfCellWidth() const {
    // Rounded up to whole points: a cell width of 125 gives 63.
    return std::ceil(ResolutionManager::getCellWidth(gResolutionMgr.CurrentScale()) * 0.5f);
}

float iWorldNode::HalfCellHeight() const {
    return std::ceil(ResolutionManager::getCellHeight(gResolutionMgr.CurrentScale()) * 0.5f);
}

engine::Point iWorldNode::getNodePoint(const iPoint& cell) const {
    const float hw = HalfCellWidth();
    const float hh = HalfCellHeight();
    // Cell (3, 1) lies at (2 hw, -5 hh). The y coordinate is widened before it is negated, so the
    // smallest int does not overflow.
    return engine::Point{Diagonal(cell.x, -int64_t{cell.y}) * hw, -Diagonal(cell.x, cell.y) * hh - hh};
}

engine::Point iWorldNode::anchorOffset(const iPoint& cell, const RenderItem* item, bool mirror) const {
    const float bx = Diagonal(cell.x, -int64_t{cell.y}) * HalfCellWidth();
    // The -2 puts the base point three half heights above getNodePoint: cell (3, 1) gives -2 hh
    // here and -5 hh there. Only the item's offset is mirrored below, not its anchor.
    const float by = -Diagonal(cell.x, cell.y, -2) * HalfCellHeight();
    if (!item) return engine::Point{bx, by};
    const float ox = mirror ? -item->offset.x : item->offset.x;
    return engine::Point{bx + ox + item->anchor.x, by + item->offset.y + item->anchor.y};
}

engine::Point iWorldNode::getScreenPointByCell(const iPoint& cell) const {
    const engine::Point& p = GetPosition();
    const float scale = GetScale();
    // Unlike getNodePoint, this does not subtract the extra half cell height, so the two must not
    // be mixed: cell (3, 1) lies 4 scaled half heights below the view's position.
    return engine::Point{p.x + Diagonal(cell.x, -int64_t{cell.y}) * HalfCellWidth() * scale,
                         p.y - Diagonal(cell.x, cell.y) * HalfCellHeight() * scale};
}

// Inverts the projection by squaring the diamond grid, turning it by 45 degrees and dividing by
// the cell's side. This amounts to (yh + dx) / (2 hws) and (yh - dx) / (2 hws), rounded, less 1. A
// point 3 hws right of and 4 hhs below the view's position has dx = 2 hws and yh = 6 hws, which
// gives 4 and 2, so cell (3, 1).
iPoint iWorldNode::getCellByScreenPoint(const engine::Point& point) const {
    const double scale = GetScale();
    const double hws = HalfCellWidth() * scale;
    const double hhs = HalfCellHeight() * scale;
    const engine::Point& p = GetPosition();
    const double dx = point.x - hws - p.x;
    const double dy = p.y + 2.0 * hhs - point.y;
    // The vertical distance in horizontal units turns the diamond grid square.
    const double yh = hhs != 0.0 ? dy / hhs * hws : 0.0;
    const auto angle = static_cast<float>(std::atan2(yh, dx) - M_PI / 4.0);
    const double length = std::sqrt(dx * dx + yh * yh);
    const double n = std::sqrt(2.0 * hws * hws);
    // A zero scale or cell width would divide by zero; the answer is then a cell off the map.
    if (n == 0.0) return iPoint(-1, -1);
    return iPoint(Nearest(length * std::cos(angle) / n) - 1, Nearest(length * std::sin(angle) / n) - 1);
}

int iWorldNode::getRenderGridIndex(const iPoint& cell) const {
    // Before the grid is set up there is nothing to divide by, and every cell counts as block 0.
    if (m_gridSide <= 0 || m_blockWidth <= 0.0f || m_blockHeight <= 0.0f) return 0;
    const engine::Point p = getNodePoint(cell);
    // Clamped in floating point first: a cell far off the map must not overflow int.
    const auto column =
        static_cast<int>(std::clamp((p.x - m_left.x) / m_blockWidth, 0.0f, static_cast<float>(m_gridSide - 1)));
    const auto row =
        static_cast<int>(std::clamp((p.y - m_bottom.y) / m_blockHeight, 0.0f, static_cast<float>(m_gridSide - 1)));
    // Blocks are numbered column by column, rows counting up from the bottom corner: with 4 per
    // side, column 2 and row 1 make block 9.
    return column * m_gridSide + row;
}

int iWorldNode::currentLOD() const {
    const int levels = gDeviceMgr.LODLevels();
    // The bird-view picture is drawn at the finest level whatever the zoom.
    if (levels <= 1 || m_birdViewRendering) return 0;
    const double scale = GetScale();
    if (scale <= 0.0) return levels - 1;
    // The level rises as the view zooms out: with a default zoom of 1, scale 0.5 gives 0, 0.25
    // gives 1 and 0.125 gives 3. Scale 1 gives -1, which the clamp lifts to 0.
    const double lod = std::floor(static_cast<double>(gDeviceMgr.DefaultMapZoom()) / (scale * 2.0)) - 1.0;
    return static_cast<int>(std::clamp(lod, 0.0, static_cast<double>(levels - 1)));
}

void iWorldNode::SetCellPosition(const iPoint& cell, const engine::Point& screenPoint) {
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    const engine::Point at = getScreenPointByCell(cell);
    // The half cell is added unscaled.
    const float cx = at.x + std::ceil(ResolutionManager::getCellWidth(scale) * 0.5f);
    const float cy = at.y + std::ceil(ResolutionManager::getCellHeight(scale) * 0.5f);
    const engine::Point& p = GetPosition();
    // Moves the view by the gap between the two points: from (300, 200) to a target of (400, 240)
    // it shifts by (100, 40). Both are in the parent's space, so the gap is not scaled.
    SetPosition(engine::Point{p.x + screenPoint.x - cx, p.y + screenPoint.y - cy});
}

void iWorldNode::CenterViewForScreenSize(const engine::Size& size, const iPoint& cell, bool /*flag*/,
                                         const engine::Point& offset) {
    const float scale = GetScale();
    // The offset is in node points, hence the scaling. An offset of (10, 0) at scale 2 puts the
    // cell 20 points left of the middle, so the spot offset from the cell takes the middle.
    SetCellPosition(cell, engine::Point{size.width * 0.5f - offset.x * scale, size.height * 0.5f - offset.y * scale});
}

void iWorldNode::CenterView(const iPoint& cell, bool flag, const engine::Point& offset) {
    CenterViewForScreenSize(engine::Director::Instance().DesignSize(), cell, flag, offset);
}

bool iWorldNode::isHiddenInFogOfWar(const iPoint& cell) const {
    if (!m_showFog) return false;
    const iPlayer* player = actor();
    // Without an acting player nothing counts as hidden.
    return player && player->FogMap().IsHidden(cell);
}

iPlayer* iWorldNode::actor() const {
    return m_world.Actor();
}

void iWorldNode::checkGlError(const char* file, const char* operation, int line) const {
    // Reading the error also clears it, and an older unread error would be reported under this
    // operation's name, so the check belongs directly after the calls it names.
    const gl::Enum code = m_gl.GetError();
    if (code == gl::kNoError) return;
    LOG_ERROR(kGroup, "OpenGL error 0x%04X in %s %s %d\n", static_cast<unsigned>(code), file, operation, line);
}
