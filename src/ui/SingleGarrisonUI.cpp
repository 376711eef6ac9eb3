/*
 * Shows one army as six cells and turns taps on them into moves, merges and splits of its stacks.
 * A tap arrives at onGarrisonCellCellClicked, which chooses the operation; the helpers change the
 * iArmyOwner, and UpdateCells then draws the cells from it again, so a change made elsewhere shows
 * only after another UpdateCells. The selection is kept by the cells themselves and looked up with
 * SelectedIndex. While m_quiet is above 0 the cells' own reports are dropped, and TellSelection
 * sends one report in their place.
 */
#include "ui/SingleGarrisonUI.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/Helpers.h"
#include "core/Log.h"
#include "core/TextHelpers.h"
#include "game/BattleResultDialog.h"
#include "game/DialogManager.h"
#include "objects/Castle.h"
#include "resources/SpriteFrameMgr.h"
#include "ui/CreatInfoDialog.h"
#include "ui/SplitArmyDialog.h"
#include "ui/TargetCallback.h"
#include "ui/UICommon.h"
#include "world/ArmyOwner.h"
#include "world/Hero.h"

namespace {

// The place in this table is the army slot: "cell1" is bound to slot 0, "cell6" to slot 5.
constexpr const char* kCellNames[SingleGarrisonUILayer::kCells] = {"cell1", "cell2", "cell3",
                                                                   "cell4", "cell5", "cell6"};

void ShowIf(engine::Node* node, bool shown) {
    if (node) node->SetVisible(shown);
}

const iCreatGroup& SlotOf(const iArmyOwner& owner, int slot) {
    return owner.Army()[static_cast<uint32_t>(slot)];
}

// Two empty slots do not count as the same creature, so they never take the merge path.
bool SameCreature(const iCreatGroup& a, const iCreatGroup& b) {
    return a.IsValid() && a.Type() == b.Type();
}

}  // namespace

GarrisonCellUILayer* SingleGarrisonUILayer::Cell(int index) const {
    return index >= 0 && index < kCells ? m_cells[static_cast<size_t>(index)].Get() : nullptr;
}

int SingleGarrisonUILayer::IndexOf(const GarrisonCellUILayer* cell) const {
    for (int i = 0; i < kCells; ++i)
        if (cell && m_cells[static_cast<size_t>(i)].Get() == cell) return i;
    return -1;
}

// The castle is asked for first, so an owner that has both a castle and a hero gets the castle's
// icon. Both icons are hidden before that, and each early return therefore leaves no icon of the
// previous owner behind.
void SingleGarrisonUILayer::SetOwner(iArmyOwner* owner) {
    m_owner = owner;
    UpdateCells();
    ShowIf(m_heroIcon.Get(), false);
    ShowIf(m_castleIcon.Get(), false);
    if (!owner || (!m_heroIcon && !m_castleIcon)) return;
    if (iCastle* castle = owner->GetArmyOwnerCastle()) {
        if (!m_castleIcon) return;
        m_castleIcon->SetNormalSpriteFrame(gSpriteFrameMgr.getCastleIcon(static_cast<CTL_TYPE>(castle->CastleType())));
        m_castleIcon->SetVisible(true);
    } else if (iHero* hero = owner->GetArmyOwnerHero()) {
        if (!m_heroIcon || !hero->Proto()) return;
        m_heroIcon->SetNormalSpriteFrame(gSpriteFrameMgr.getHeroIcon(hero->Proto()->Portrait()));
        m_heroIcon->SetVisible(true);
    }
}

void SingleGarrisonUILayer::SetRecruitButtonState(RecruitButtonState state) {
    m_recruitState = state;
    UpdateCells();
}

void SingleGarrisonUILayer::UpdateCells() {
    // Held: the delegate may rebuild the screen this strip is on.
    engine::RefPtr<SingleGarrisonUILayer> self(this);
    if (m_tavernBtn) {
        m_tavernBtn->SetVisible(m_recruitState != RBS_HIDDEN);
        m_tavernBtn->SetEnabled(m_recruitState != RBS_DISABLED);
        if (m_recruitState == RBS_TOGGLE || m_recruitState == RBS_TOGGLE_ON) m_tavernBtn->SetToggle(true);
        if (m_recruitState == RBS_TOGGLE_ON) {
            m_tavernBtn->SetOn(true);
            m_tavernBtn->selected();
        }
    }
    // Setting up the cells can make them report selections one by one; those are held back until
    // End().
    Quiet quiet(m_quiet);
    for (int i = 0; i < kCells; ++i) {
        GarrisonCellUILayer* cell = Cell(i);
        if (!cell) continue;
        cell->SetDelegate(this);
        if (m_owner) {
            const iCreatGroup& group = SlotOf(*m_owner, i);
            cell->SetCreature(group.Type());
            cell->SetQuantityText(CreatQuant2Text(group.Count(), m_vision));
            cell->update();
            cell->SetActive(m_cellsActive);
        } else {
            cell->SetCreature(CREAT_UNKNOWN);
            cell->update();
        }
    }
    // Ended before the delegate is called, so that selections it changes in turn are reported
    // again instead of being dropped.
    quiet.End();
    TellSelection();
}

// Draws from the list and not from m_owner, so the next UpdateCells replaces the losses with the
// army. The counts do not go through m_vision as they do there. Entries past the sixth are not
// shown, and cells without an entry are emptied.
void SingleGarrisonUILayer::UpdateCellsWithCasualties(const iCasualtList& casualties) {
    const std::vector<iCreatGroup>& entries = casualties.Entries();
    const int shown = std::min<int>(kCells, static_cast<int>(entries.size()));
    for (int i = 0; i < kCells; ++i) {
        GarrisonCellUILayer* cell = Cell(i);
        if (!cell) continue;
        cell->SetDelegate(this);
        if (i < shown) {
            const iCreatGroup& entry = entries[static_cast<size_t>(i)];
            cell->SetCreature(entry.Type());
            cell->SetQuantityText(sh_int(entry.Count()));
            cell->update();
            ShowIf(cell->RipSign(), true);
        } else {
            cell->SetCreature(CREAT_UNKNOWN);
            cell->update();
        }
    }
}

int SingleGarrisonUILayer::SelectedIndex() const {
    for (int i = 0; i < kCells; ++i)
        if (Cell(i) && Cell(i)->selected()) return i;
    return -1;
}

void SingleGarrisonUILayer::UnselectAll() {
    {
        // One report for the whole strip: the cells' own would name stale selections.
        Quiet quiet(m_quiet);
        for (const auto& cell : m_cells)
            if (cell) cell->unselect();
    }
    TellSelection();
}

void SingleGarrisonUILayer::SetDisplayStyle(GarrisonCellUILayer::DisplayStyle style) {
    for (const auto& cell : m_cells) {
        if (!cell) continue;
        cell->SetDisplayStyle(style);
        cell->update();
    }
    UpdateCells();
}

void SingleGarrisonUILayer::setBig(bool big) {
    for (const auto& cell : m_cells) {
        if (!cell) continue;
        cell->SetBig(big);
        cell->update();
    }
}

void SingleGarrisonUILayer::setCellsScale(float scale) {
    for (const auto& cell : m_cells)
        if (cell) cell->setCellScale(scale);
}

// Does not look at m_quiet: an explicit call reaches the delegate even while the cells' own
// reports are held back.
void SingleGarrisonUILayer::TellSelection() {
    if (m_delegate) m_delegate->onGarrisonCellSelected(this, SelectedIndex());
}

void SingleGarrisonUILayer::onGarrisonCellCellSelected(GarrisonCellUILayer* cell, bool selected) {
    (void)cell;
    (void)selected;
    // m_quiet is a depth and not a flag, so when one Quiet ends inside another the outer one still
    // holds the reports back.
    if (m_quiet == 0) TellSelection();
}

// True when the owner may not be empty and the five slots other than this one hold no stack. The
// slot itself is not examined; callers ask about the one they are about to clear.
bool SingleGarrisonUILayer::WouldEmpty(const iArmyOwner& owner, int slot) {
    if (owner.CanBeEmpty()) return false;
    for (int i = 0; i < kCells; ++i)
        if (i != slot && SlotOf(owner, i).IsValid()) return false;
    return true;
}

// Brings the partner's selected stack to the given slot of this strip's army. Both strips must
// have an owner, which the caller has checked.
void SingleGarrisonUILayer::MoveAcross(int slot, SingleGarrisonUILayer& partner, int partnerSlot) {
    iArmyOwner& other = *partner.m_owner;
    // Copies, because SlotOf returns a reference into the army and the calls below rewrite these
    // slots.
    const iCreatGroup here = SlotOf(*m_owner, slot);
    const iCreatGroup there = SlotOf(other, partnerSlot);
    // A merge clears the partner's slot: 10 here and 5 there become 15 here and none there. That
    // is why the partner's army is checked before anything is added.
    if (SameCreature(here, there)) {
        if (WouldEmpty(other, partnerSlot)) {
            LOG_INFO("vd", "the last stack of an army that may not be empty stays where it is");
        } else {
            m_owner->AddArmyGroupCount(slot, there.Count());
            other.ResetArmyGroup(partnerSlot);
        }
    } else if (!here.IsValid() && WouldEmpty(other, partnerSlot)) {
        LOG_INFO("vd", "the last stack of an army that may not be empty stays where it is");
    } else {
        m_owner->SwapArmyGroups(slot, partnerSlot, &other);
    }
}

// Needs no WouldEmpty check, since both slots belong to one army and its stacks only change places
// or merge.
void SingleGarrisonUILayer::MoveWithin(int slot, int from) {
    const iCreatGroup here = SlotOf(*m_owner, slot);
    const iCreatGroup there = SlotOf(*m_owner, from);
    if (SameCreature(here, there)) {
        m_owner->AddArmyGroupCount(slot, there.Count());
        m_owner->ResetArmyGroup(from);
    } else {
        m_owner->SwapArmyGroups(slot, from, nullptr);
    }
}

// Hands the dialog the total of both slots and the target's present count: 20 and 5 give 25 and 5.
// Nothing in the army changes yet; the callback carries the slot numbers, and onFinishedSplit
// checks them against the army again.
void SingleGarrisonUILayer::OpenSplit(int from, int to) {
    const iCreatGroup& source = SlotOf(*m_owner, from);
    const iCreatGroup& target = SlotOf(*m_owner, to);
    gDialogMgr.DoModal(
        std::make_unique<DialogController_Splitarmy>(source.Type(), source.Count() + target.Count(), target.Count()),
        SplitArmyDlgCallback(this, from, to));
}

// The modes are tried in a fixed order: split, select only, a move from the partner, a move within
// the strip, a plain selection. Split mode thus works even when moves are not allowed, and a
// selection in the partner strip goes before one in this strip.
void SingleGarrisonUILayer::onGarrisonCellCellClicked(GarrisonCellUILayer* cell) {
    const int a = IndexOf(cell);
    if (a < 0 || !m_owner) return;
    engine::RefPtr<SingleGarrisonUILayer> self(this);
    if (m_delegate && m_delegate->isSplittingGarrison(this)) {
        // The tap may have selected this cell already. SelectedIndex returns the first selected
        // cell, so this one is cleared to let an earlier selection be found.
        cell->unselect();
        const int s = SelectedIndex();
        if (s != -1 && s != a) {
            const iCreatGroup& source = SlotOf(*m_owner, s);
            const iCreatGroup& target = SlotOf(*m_owner, a);
            if (source.IsValid() && (!target.IsValid() || target.Type() == source.Type())) {
                OpenSplit(s, a);
                return;
            }
        }
        UnselectAll();
        cell->select();
        TellSelection();
        return;
    }
    if (!m_moveAllowed) {
        UnselectAll();
        cell->select();
        TellSelection();
        return;
    }
    // A partner without an owner is treated as no partner, because MoveAcross dereferences both
    // owners.
    SingleGarrisonUILayer* partner = m_partner && m_partner->m_owner ? m_partner : nullptr;
    const int b = partner ? partner->SelectedIndex() : -1;
    if (partner && b != -1) {
        // The partner is held like this strip: the delegates called below may rebuild the screen,
        // and the partner is still used after those calls.
        engine::RefPtr<SingleGarrisonUILayer> heldPartner(partner);
        MoveAcross(a, *partner, b);
        UnselectAll();
        UpdateCells();
        partner->UnselectAll();
        partner->UpdateCells();
        if (m_delegate) m_delegate->onGarrisonCellSelected(this, -1);
        if (partner->m_delegate) partner->m_delegate->onGarrisonCellSelected(partner, -1);
        return;
    }
    int other = -1;
    for (int i = 0; i < kCells && other == -1; ++i)
        if (i != a && Cell(i) && Cell(i)->selected()) other = i;
    if (other != -1) {
        // The tapped cell is the destination and the earlier selection the source.
        MoveWithin(a, other);
        UpdateCells();
        UnselectAll();
        if (m_delegate) m_delegate->onGarrisonCellSelected(this, -1);
        return;
    }
    for (int i = 0; i < kCells; ++i)
        if (i != a && Cell(i)) Cell(i)->unselect();
    // The tapped cell's own state is not set in this branch, so the report follows what the cell
    // made of the tap: its index if it is selected, otherwise -1.
    TellSelection();
}

void SingleGarrisonUILayer::onGarrisonCellCellDoubleClicked(GarrisonCellUILayer* cell) {
    const int a = IndexOf(cell);
    if (a < 0 || !m_infoAllowed || !m_owner || !SlotOf(*m_owner, a).IsValid()) return;
    // The dialog works on the owner and slot directly, so onCreatInfoClosed redraws the strip from
    // the army whatever happened in it.
    DoModal(std::make_unique<DialogController_CreatInfo>(m_owner, a, m_dismissAllowed), this,
            &SingleGarrisonUILayer::onCreatInfoClosed);
}

void SingleGarrisonUILayer::onCreatInfoClosed(DialogController* dialog) {
    (void)dialog;
    UpdateCells();
}

void SingleGarrisonUILayer::onFinishedSplit(int32_t amount, int32_t fromSlot, int32_t toSlot) {
    if (!m_owner || fromSlot < 0 || fromSlot >= kCells || toSlot < 0 || toSlot >= kCells || fromSlot == toSlot) {
        LOG_WARN("vd", "a split of army slots %d and %d has no army to act on: nothing moves", fromSlot, toSlot);
        return;
    }
    const iCreatGroup source = SlotOf(*m_owner, fromSlot);
    const iCreatGroup target = SlotOf(*m_owner, toSlot);
    // Only an emptied source or a different creature stops the split. Changed counts do not,
    // because the total is taken from the army as it is now.
    if (!source.IsValid() || (target.IsValid() && target.Type() != source.Type())) {
        LOG_WARN("vd", "army slots %d and %d changed while they were split: nothing moves", fromSlot, toSlot);
        UpdateCells();
        return;
    }
    const int32_t total = source.Count() + target.Count();
    // With 20 and 5 in the slots, an answer of 12 leaves 12 in the target and 13 in the source; an
    // answer of 40 is cut to 25. The sum stays the same, so no creature is gained or lost.
    const int32_t moved = std::clamp(amount, 0, total);
    m_owner->SetArmyGroupType(toSlot, source.Type());
    m_owner->SetArmyGroupCount(toSlot, moved);
    m_owner->SetArmyGroupCount(fromSlot, total - moved);
    UpdateCells();
    UnselectAll();
}

void SingleGarrisonUILayer::onTavern(engine::Object* sender) {
    (void)sender;
    if (m_delegate) m_delegate->onGarrisonTavern(this);
}

void SingleGarrisonUILayer::onHero(engine::Object* sender) {
    (void)sender;
    if (m_delegate) m_delegate->onGarrisonHero(this);
}

void SingleGarrisonUILayer::onCastle(engine::Object* sender) {
    (void)sender;
    if (m_delegate) m_delegate->onGarrisonCastle(this);
}

bool SingleGarrisonUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // The cells are tried first, and the search ends at the first name that binds; the icons and
    // the button are tried only after all six have failed.
    for (int i = 0; i < kCells; ++i)
        if (BindLayoutMember(name, node, kCellNames[i], m_cells[static_cast<size_t>(i)], VD_LAYOUT_PLACE)) return true;
    return BindLayoutMember(name, node, "heroicon", m_heroIcon, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "castleicon", m_castleIcon, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "tavernbtn", m_tavernBtn, VD_LAYOUT_PLACE);
}

engine::MenuHandler SingleGarrisonUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onTavern") return engine::MakeMenuHandler(&SingleGarrisonUILayer::onTavern);
    if (name == "onHero") return engine::MakeMenuHandler(&SingleGarrisonUILayer::onHero);
    if (name == "onCastle") return engine::MakeMenuHandler(&SingleGarrisonUILayer::onCastle);
    return nullptr;
}
