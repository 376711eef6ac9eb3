// The battle field's input: taps, clicks and pointer moves on cells, which become the
// acting stack's commands and the hover feedback, and the turn strip's pointer.
#include <algorithm>

#include "battle/BattleAI.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/BattleField.h"

namespace {

// Gives the first entry for the cell, or null when the stack has no melee attack on it. The result
// points at an element of the list, so it is good only while that list stays unchanged.
const iBattleGroup::iMeleeEntry* MeleeEntryAt(const iBattleGroup& group, const iPoint& cell) {
    const auto& entries = group.MeleeEntries();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.cell == cell; });
    return found == entries.end() ? nullptr : &*found;
}

// The same search among the stack's shots, with the same limit on how long the result may be kept.
const iBattleGroup::iShootEntry* ShootEntryAt(const iBattleGroup& group, const iPoint& cell) {
    const auto& entries = group.ShootEntries();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.cell == cell; });
    return found == entries.end() ? nullptr : &*found;
}

// A stack's name in its many form.
iWideString CreatureName(const iBattleGroup* group) {
    // A null group gives an empty name, so hover messages can pass on a failed FindGroup as it is.
    return group ? gTextMgr.GetCreatureName(group->Type(), 3) : iWideString();
}

}  // namespace

// An open dialog takes input away from the field. HandleTap also asks this itself before acting.
bool BattleField::touchDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

bool BattleField::mouseDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

bool BattleField::keyboardDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

void BattleField::RequestCursor(int kind) {
    m_cursor = kind;
    gSpriteFrameMgr.setCursor(static_cast<SpriteFrameMgr::CursorType>(kind), 255, 255, 255);
}

void BattleField::TempMessage(const iWideString& text) const {
    if (m_wrapper) m_wrapper->AddTemporaryLogMsg(text);
}

// The cursor falls back to the default both on blocking and on unblocking; after that, the next
// pointer move chooses it again.
void BattleField::SetBlocked(bool blocked) {
    m_blocked = blocked;
    RequestCursor(CURSOR_DEFAULT);
}

// Returns true on each path, also when the tap is ignored. Only a single touch counts as a
// command.
bool BattleField::HandleTap(const engine::Point& location, int touchCount) {
    if (m_blocked || touchCount != 1 || !touchDelegateEnabled()) return true;
    // The AI plays this unit: a tap must not command it, nor cast for its side.
    if (!m_wrapper || CurrentUnitIsAI()) return true;
    // The cell is stored before the call because doCellTapped checks m_tappedCell as well as its
    // argument.
    m_tappedCell = Screen2Map(location);
    if (m_castingSpell != MSP_INVALID)
        spellConfirmed(m_tappedCell);
    else
        doCellTapped(m_tappedCell, location);
    return true;
}

bool BattleField::ccMouseDown(const engine::MouseEvent& event) {
    (void)event;
    // The press is held so that its release comes here.
    return m_wrapper && !m_blocked;
}

bool BattleField::ccMouseUp(const engine::MouseEvent& event) {
    // The command is given on release, not on press, and by the same choice as in HandleTap: a
    // chosen spell takes the click, otherwise the acting stack does.
    if (m_blocked || !m_wrapper || CurrentUnitIsAI()) return true;
    const engine::Point location = event.getLocation();
    m_tappedCell = Screen2Map(location);
    if (m_castingSpell == MSP_INVALID)
        doCellTapped(m_tappedCell, location);
    else
        spellConfirmed(m_tappedCell);
    return true;
}

bool BattleField::ccRightMouseDown(const engine::MouseEvent& event) {
    // There is no check for an AI unit here: looking at a stack commands nothing, so it works
    // during the AI's turn too.
    if (m_blocked || !m_wrapper) return true;
    const engine::Point location = event.getLocation();
    const iBattleGroup* group = m_wrapper->Engine().FindGroup(Screen2Map(location), false);
    if (m_owner && group) m_owner->showCreatGroupInfo(group, location);
    return true;
}

bool BattleField::ccRightMouseUp(const engine::MouseEvent& event) {
    (void)event;
    // Not held back by m_blocked, so a panel opened before the field was blocked still closes on
    // release.
    if (m_owner) m_owner->hideCreatGroupInfo();
    return true;
}

// Turns a cell into one engine command for the acting stack: move, shoot or strike. The tests run
// from the general to the particular, and ccMouseMoved makes the same ones in the same order.
// Change both together, or the hover feedback will promise something the click does not do.
void BattleField::doCellTapped(const iPoint& cell, const engine::Point& point) {
    // While m_actList is set, no new command is given.
    if (m_actList || !isCellValid(m_tappedCell) || !isCellValid(cell) || !m_wrapper) return;
    iBattleEngine& engine = m_wrapper->Engine();
    if (engine.PassMap().GetAt(cell.x, cell.y) == 0) return;
    iBattleGroup* group = ActingGroup();
    if (!group || group->IsGroupCell(cell)) return;
    // This is the stack's own map, unlike the engine's map tested above. Its high bit marks a cell
    // to move to, and exactly 5 marks one to attack: 0x81 moves, 5 goes on to the attacks, and 4
    // does nothing.
    const uint8_t pass = group->PassMap().GetAt(cell.x, cell.y);
    if (pass & 0x80) {
        // The stack keeps its present facing as it sets off.
        engine.Move(cell, static_cast<uint8_t>(group->Facing()));
        return;
    }
    if (pass != 5) return;
    // A shot goes first: a shooter standing next to a stack it may shoot shoots.
    if (const iBattleGroup::iShootEntry* shot = ShootEntryAt(*group, cell)) {
        engine.Shot(cell, shot->penalty);
        return;
    }
    // Checked first because getMeleeDir logs an error when the cell has no melee entry.
    if (!MeleeEntryAt(*group, cell)) return;
    const int dir = getMeleeDir(cell, point, group);
    if (dir != MDIR_INVALID) engine.Melee(cell, dir);
}

// Serves both the click and the hover cursor, so the cursor shows the direction the strike will
// use. Returns MDIR_INVALID without a group, an entry or a wrapper, and callers must test for it.
int BattleField::getMeleeDir(const iPoint& cell, const engine::Point& point, const iBattleGroup* group) const {
    // The engine picks the direction from the stack's reach; where the pointer lies
    // on the cell plays no part in its choice.
    (void)point;
    const iBattleGroup::iMeleeEntry* entry = group ? MeleeEntryAt(*group, cell) : nullptr;
    if (!entry || !m_wrapper) {
        LOG_ERROR(kLogGroup, "invalid melee entry");
        return MDIR_INVALID;
    }
    const iBattleEngine& engine = m_wrapper->Engine();
    // CalcBestMeleeDir writes its answer into dir and value; only dir is used here. Starting from
    // MDIR_INVALID means that a search that sets nothing reports no direction.
    MELEE_DIR dir = MDIR_INVALID;
    int32_t value = 0;
    CalcBestMeleeDir(group, engine.FindGroup(cell, false), entry, engine, dir, value, true);
    return dir;
}

void BattleField::setMeleeCursor(int direction) {
    // The cursor shows where the stack will strike from.
    static constexpr int kCursors[MDIR_COUNT] = {11, 7, 12, 12, 5, 9, 9, 8, 10, 10, 6, 11};
    // The direction indexes the table, so one outside it leaves the cursor as it was. Direction 1
    // requests cursor 7, and directions 5 and 6 share cursor 9.
    if (direction < 0 || direction >= MDIR_COUNT) return;
    RequestCursor(kCursors[direction]);
}

// Rebuilds the hover feedback from nothing on each move: the HEX_ACTIVE cells, the temporary log
// line and the cursor. It gives the engine no command.
bool BattleField::ccMouseMoved(const engine::MouseEvent& event) {
    if (!m_wrapper || m_blocked || CurrentUnitIsAI() || m_actList) return true;
    const engine::Point location = event.getLocation();
    const iPoint cell = Screen2Map(location);
    m_highlights[HEX_ACTIVE].clear();
    // This must come before the pass maps are read, since they are indexed by the cell's
    // coordinates.
    if (!isCellValid(cell)) {
        TempMessage(iWideString());
        RequestCursor(CURSOR_DEFAULT);
        updateAvatarsAndHexes();
        return true;
    }
    if (m_castingSpell != MSP_INVALID) {
        // spellCursorMoved refreshes the hexes itself, so nothing is left to do here.
        spellCursorMoved(cell);
        return true;
    }
    iBattleEngine& engine = m_wrapper->Engine();
    iBattleGroup* group = ActingGroup();
    if (engine.PassMap().GetAt(cell.x, cell.y) == 0 || !group || group->IsGroupCell(cell)) {
        // Nothing to act on here: what the pointer showed before goes.
        TempMessage(iWideString());
        RequestCursor(CURSOR_DEFAULT);
        updateAvatarsAndHexes();
        return true;
    }
    const uint8_t pass = group->PassMap().GetAt(cell.x, cell.y);
    if (pass & 0x80) {
        TempMessage(iFormat(gTextMgr[L"MSG_BAT_MOVE_HERE"].CStr(), CreatureName(group)));
        m_highlights[HEX_ACTIVE].push_back(cell);
        RequestCursor(CURSOR_MOVE);
    } else if (pass == 5) {
        const iBattleGroup* target = engine.FindGroup(cell, false);
        if (const iBattleGroup::iShootEntry* shot = ShootEntryAt(*group, cell)) {
            TempMessage(iFormat(gTextMgr[L"MSG_BAT_SHOOT"].CStr(), CreatureName(target)));
            // A penalty of 1 gets the plain shooting cursor, and other values get the penalty one.
            RequestCursor(shot->penalty == 1 ? CURSOR_SHOOT : CURSOR_SHOOT_PENALTY);
            // The mark goes on the stack's own position rather than on the pointed cell, so the
            // two may differ.
            if (target) m_highlights[HEX_ACTIVE].push_back(target->Pos());
        } else if (MeleeEntryAt(*group, cell)) {
            TempMessage(iFormat(gTextMgr[L"MSG_BAT_ATTACK"].CStr(), CreatureName(target)));
            const int dir = getMeleeDir(cell, location, group);
            if (dir == MDIR_INVALID)
                RequestCursor(CURSOR_DEFAULT);
            else
                setMeleeCursor(dir);
            if (target) m_highlights[HEX_ACTIVE].push_back(target->Pos());
        }
    } else {
        TempMessage(iWideString());
        RequestCursor(CURSOR_DEFAULT);
    }
    updateAvatarsAndHexes();
    return true;
}

// ---- The turn strip's pointer

void BattleField::onTurnSequenceUnitSelected(iBattleUnit* unit) {
    // Only units that are creature stacks get a mark; others leave the highlights alone.
    const auto* stack = DynamicCast<iBattleUnit_CreatGroup>(unit);
    if (!stack) return;
    // Assigning replaces the whole list, so at most one stack is marked from the strip at a time.
    m_highlights[HEX_SEQ_SELECTED].assign(1, stack->GetCreatGroup()->Pos());
    updateAvatarsAndHexes();
}

void BattleField::onTurnSequenceUnitUnselected(iBattleUnit* unit) {
    const auto* stack = DynamicCast<iBattleUnit_CreatGroup>(unit);
    if (!stack) return;
    std::vector<iPoint>& list = m_highlights[HEX_SEQ_SELECTED];
    // Only this stack's position is removed. If another stack was selected before this call
    // arrives, its mark stays.
    list.erase(std::remove(list.begin(), list.end(), stack->GetCreatGroup()->Pos()), list.end());
    updateAvatarsAndHexes();
}
