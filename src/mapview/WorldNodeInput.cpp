// The map view's touches and keys.
#include <algorithm>
#include <cmath>

#include "core/DebugMgr.h"
#include "core/Settings.h"
#include "game/DialogManager.h"
#include "mapview/WorldNode.h"
#include "resources/DeviceMgr.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Path.h"
#include "world/Player.h"

namespace {

float Distance(const engine::Point& a, const engine::Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Touch ids index m_touchStart and m_touchCurrent, so each handler checks a touch here before
// using its id.
bool ValidTouch(const engine::Touch* touch) {
    return touch && touch->getID() >= 0 && touch->getID() < iWorldNode::kTouches;
}

// The cell a hero's path leads to: its last step, or its start without steps.
iPoint PathEnd(const iHero& hero) {
    const iPath& path = hero.Path();
    return path.IsEmpty() ? path.Start() : path.Steps().back().Pos();
}

}  // namespace

// Touches stay enabled while a step is animated, so a tap can still stop a walking hero; keys also
// wait for the blocking animations.
bool iWorldNode::touchDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

bool iWorldNode::keyboardDelegateEnabled() {
    return gDialogMgr.IsEmpty() && !isPlayingBlockingAni();
}

// Records where the touches start. One finger keeps the view's position for panning; two fingers
// keep the scale and the cell midway between them, which ZoomTo then holds in place.
void iWorldNode::ccTouchesBegan(const engine::TouchSet& touches) {
    for (const engine::Touch* touch : touches) {
        if (!ValidTouch(touch)) continue;
        m_touchStart[touch->getID()] = m_touchCurrent[touch->getID()] = touch->getLocation();
    }
    if (touches.size() == 1 && ValidTouch(touches[0]) && touches[0]->getID() == 0) {
        MapDown(m_touchStart[0]);
        m_pressPosition = GetPosition();
        m_pinching = false;
    } else if (touches.size() == 2 && ValidTouch(touches[0]) && ValidTouch(touches[1])) {
        m_pinchStartScale = GetScale();
        const engine::Point a = m_touchStart[touches[0]->getID()], b = m_touchStart[touches[1]->getID()];
        m_cursorCell = getCellByScreenPoint(engine::Point{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f});
        m_pinching = false;
    }
}

void iWorldNode::ccTouchesMoved(const engine::TouchSet& touches) {
    for (const engine::Touch* touch : touches)
        if (ValidTouch(touch)) m_touchCurrent[touch->getID()] = touch->getLocation();
    if (touches.size() == 1 && ValidTouch(touches[0]) && touches[0]->getID() == 0) {
        // In info mode a drag inspects cells instead of panning. After a pinch the finger left
        // down does not pan either, since m_pressPosition dates from before the zoom and the map
        // would jump.
        if (ShowInfoOnObject(m_touchCurrent[0]) || m_pinching) return;
        const engine::Point shift{m_touchCurrent[0].x - m_touchStart[0].x, m_touchCurrent[0].y - m_touchStart[0].y};
        SetPosition(engine::Point{m_pressPosition.x + shift.x, m_pressPosition.y + shift.y});
        // The map follows even a tiny shift; the threshold merely decides whether the release
        // still counts as a tap.
        if (Distance(m_touchCurrent[0], m_touchStart[0]) > kDragThreshold) m_dragged = true;
    } else if (touches.size() == 2 && ValidTouch(touches[0]) && ValidTouch(touches[1])) {
        const int a = touches[0]->getID(), b = touches[1]->getID();
        m_dragged = true;
        float d0 = Distance(m_touchStart[a], m_touchStart[b]);
        // Two touches starting at one point would otherwise divide by zero.
        if (d0 <= 0.0f) d0 = 1.0f;
        // The ratio is taken against the start of the pinch, so steps do not accumulate: fingers
        // going from 100 to 150 apart at a start scale of 1.0 ask for 1.5.
        ZoomTo(Distance(m_touchCurrent[a], m_touchCurrent[b]) / d0 * m_pinchStartScale);
        m_pinching = true;
    }
}

// A tap on a new cell plans a path, and a second tap on that path's end sets the hero walking.
// While he walks, a tap on the end stops him and taps elsewhere do nothing, as SetHeroPath refuses
// a moving hero.
void iWorldNode::ccTouchesEnded(const engine::TouchSet& touches) {
    if (touches.size() != 1 || !ValidTouch(touches[0]) || m_dragged) return;
    iPlayer* player = actor();
    if (!player || player != m_world.CurPlayer()) return;
    if (m_infoHooks.isInfoMode && m_infoHooks.isInfoMode()) return;
    iHero* hero = player->CurHero();
    if (!hero) return;
    if (m_cursorCell == PathEnd(*hero))
        BeginHeroMovement(hero);
    else
        SetHeroPath(hero, m_cursorCell);
}

// Keeps m_cursorCell at the same screen point by measuring it before and after scaling and moving
// the view back by the difference: a cell going from x 300 to 340 shifts the view by -40. Callers
// set m_cursorCell beforehand; the zoom keys use whatever cell was last stored.
void iWorldNode::ZoomTo(float scale) {
    const engine::Point p0 = getScreenPointByCell(m_cursorCell);
    const float low = gDeviceMgr.MinMapZoom() > 0.0f ? gDeviceMgr.MinMapZoom() : 0.1f;
    const float high = gDeviceMgr.MaxMapZoom() > 0.0f ? gDeviceMgr.MaxMapZoom() : 8.0f;
    SetScale(std::clamp(scale, low, high));
    const engine::Point p1 = getScreenPointByCell(m_cursorCell);
    const engine::Point at = GetPosition();
    SetPosition(engine::Point{at.x + p0.x - p1.x, at.y + p0.y - p1.y});
}

void iWorldNode::MapDown(const engine::Point& point) {
    m_cursorCell = getCellByScreenPoint(point);
    if (m_infoHooks.isInfoMode && m_infoHooks.isInfoMode()) {
        ShowInfoOnObject(point);
        return;
    }
    m_dragged = false;
}

// Returns whether info mode took the input, not whether anything was shown: it is true even
// without an info bar hook or for a cell off the map.
bool iWorldNode::ShowInfoOnObject(const engine::Point& point) {
    if (!m_infoHooks.isInfoMode || !m_infoHooks.isInfoMode()) return false;
    m_cursorCell = getCellByScreenPoint(point);
    if (!m_infoHooks.setupInfoBar) return true;
    if (!m_world.IsValidPos(m_cursorCell.x, m_cursorCell.y)) {
        m_infoHooks.setupInfoBar(5, nullptr);
        return true;
    }
    const iPlayer* player = actor();
    // Without a player the cell counts as hidden, and a hidden cell's object is not passed on.
    const bool charted = player && !player->FogMap().IsHidden(m_cursorCell);
    if (charted)
        m_infoHooks.setupInfoBar(4, m_world.CellObjects().GetAt(m_cursorCell.x, m_cursorCell.y));
    else
        m_infoHooks.setupInfoBar(3, nullptr);
    return true;
}

void iWorldNode::SetHeroPath(iHero* hero, const iPoint& cell) {
    if (!hero || hero->IsMoving() || !m_world.IsValidPos(cell.x, cell.y) || cell == hero->Pos()) return;
    iPath path;
    hero->MakePath(path, static_cast<int16_t>(cell.x), static_cast<int16_t>(cell.y));
    hero->SetPath(path);
    prerenderHeroPath(false);
    prerenderHeroPath(true);
}

// Starts a standing hero along his path, or stops a moving one and plans the rest of the way to
// the same end, so that another tap there resumes the walk.
void iWorldNode::BeginHeroMovement(iHero* hero) {
    if (!hero || hero->Path().IsEmpty()) return;
    if (!hero->IsMoving()) {
        if (gDebugMgr[19]) hero->SetMoves(10000);
        hero->InitiateDestionationPoint();
        return;
    }
    hero->StopMoving();
    const iPoint end = PathEnd(*hero);
    if (end == hero->Pos()) return;
    iPath rest;
    hero->MakePath(rest, static_cast<int16_t>(end.x), static_cast<int16_t>(end.y));
    hero->SetPath(rest);
}

bool iWorldNode::Scrolling(int binding) const {
    switch (binding) {
        case KB_SCROLL_UP:
            return m_scrollUp;
        case KB_SCROLL_RIGHT:
            return m_scrollRight;
        case KB_SCROLL_DOWN:
            return m_scrollDown;
        case KB_SCROLL_LEFT:
            return m_scrollLeft;
        default:
            return false;
    }
}

// The last direction pressed wins over its opposite. Releasing it does not bring the earlier one
// back: with up held, pressing and releasing down leaves both flags false until another key-down
// event.
void iWorldNode::ccKeyDown(const engine::KeyEvent& event) {
    switch (gSettings.GetKeyEventBinding(event, KBG_ADVMAP)) {
        case KB_SCROLL_UP:
            m_scrollUp = true;
            m_scrollDown = false;
            break;
        case KB_SCROLL_RIGHT:
            m_scrollRight = true;
            m_scrollLeft = false;
            break;
        case KB_SCROLL_DOWN:
            m_scrollDown = true;
            m_scrollUp = false;
            break;
        case KB_SCROLL_LEFT:
            m_scrollLeft = true;
            m_scrollRight = false;
            break;
        case KB_ZOOM_OUT:
            ZoomTo(GetScale() * 0.5f);
            break;
        case KB_ZOOM_IN:
            ZoomTo(GetScale() * 2.0f);
            break;
        case KB_TOGGLE_GRID:
            gSettings.SetEntryValue(CET_OVERLANDGRID, gSettings.GetEntryValue(CET_OVERLANDGRID) == 0 ? 1 : 0, false);
            prerenderTerrain(false);
            break;
        default:
            break;
    }
}

void iWorldNode::ccKeyUp(const engine::KeyEvent& event) {
    // Modifiers are ignored so that a scroll begun with one held still stops if the modifier was
    // released first. One key may match several bindings, hence the loop.
    for (const KeyBinding binding : gSettings.GetKeyEventBindingsIgnoringModifiers(event, KBG_ADVMAP)) {
        if (binding == KB_SCROLL_UP) m_scrollUp = false;
        if (binding == KB_SCROLL_RIGHT) m_scrollRight = false;
        if (binding == KB_SCROLL_DOWN) m_scrollDown = false;
        if (binding == KB_SCROLL_LEFT) m_scrollLeft = false;
    }
}
