/*
 * Fills a strip of cells from the battle's turn order and turns pointer events on a cell back into
 * the unit it stands for. Cells are matched to units by position alone: UpdateCells asks the turn
 * order for the unit at each index, and UnitOf asks again with the same index when the pointer
 * moves. Changes in the turn order are not noticed here, so UpdateCells must follow each one, or a
 * cell could report a unit other than the one drawn.
 */
#include "ui/TurnSequenceUI.h"

#include <cstdint>

#include "battle/BattleGroup.h"
#include "battle/BattleMember.h"
#include "battle/BattleUnit.h"
#include "battle/TurnSeq.h"
#include "core/EnumNames.h"
#include "core/TextHelpers.h"
#include "platform/engine/Color.h"
#include "ui/UICommon.h"

namespace {

// The layout offers the small cells first, then the large one.
std::string CellName(int index) {
    return index == 0 ? std::string("active") : "next" + std::to_string(index);
}

}  // namespace

// A null owner empties every bound cell. Replace the old turn order or set null here before it is
// destroyed, because UnitOf reads the pointer on later pointer events.
void TurnSequenceUILayer::SetOwner(const iTurnSeq* owner) {
    m_owner = owner;
    UpdateCells();
}

GarrisonCellUILayer* TurnSequenceUILayer::Cell(int index) const {
    return index >= 0 && index < kCells ? m_cells[static_cast<size_t>(index)].Get() : nullptr;
}

void TurnSequenceUILayer::UpdateCells() {
    for (int i = 0; i < kCells; ++i) {
        GarrisonCellUILayer* cell = Cell(i);
        if (!cell) continue;
        // Binding a cell does not set its delegate, so the strip is made the cell's listener only
        // by a refill.
        cell->SetDelegate(this);
        bool later = false;
        const iBattleUnit* unit = m_owner ? m_owner->GetBattleUnitByIdx(i, later) : nullptr;
        if (!unit) {
            cell->SetCreature(CREAT_UNKNOWN);
            cell->update();
            continue;
        }
        const iBattleMember* side = unit->Owner();
        if (cell->CreatureIcon()) cell->CreatureIcon()->SetFlipX(side && side->GetSide() == iBattleMember::DEFENDER);
        if (cell->Darken()) cell->Darken()->SetVisible(later);
        cell->SetBig(i == 0);
        cell->update();
        if (engine::LayerColor* band = cell->ColorBand()) {
            const PLAYER_ID owner = side ? side->Owner() : PID_NEUTRAL;
            // An owner outside 0 to PID_COUNT - 1 takes the neutral colour instead of indexing
            // past PLAYER_COLORS.
            const uint8_t* rgb = owner >= 0 && owner < PID_COUNT ? PLAYER_COLORS[owner] : PLAYER_NEUTRAL_COLOR;
            band->SetColor(engine::Color3B{rgb[0], rgb[1], rgb[2]});
        }
        if (const auto* group = DynamicCast<iBattleUnit_CreatGroup>(unit)) {
            cell->SetCreature(group->GetCreatGroup()->Type());
            cell->SetQuantityText(CreatQuant2Text(group->GetCreatGroup()->Count(), 2));
            cell->update();
            cell->SetActive(true);
        }
    }
}

iBattleUnit* TurnSequenceUILayer::UnitOf(const GarrisonCellUILayer* cell) const {
    if (!m_owner || !cell) return nullptr;
    for (int i = 0; i < kCells; ++i) {
        // An unbound slot is null while the cell sought is not, so it cannot match.
        if (Cell(i) != cell) continue;
        bool later = false;
        return m_owner->GetBattleUnitByIdx(i, later);
    }
    return nullptr;
}

void TurnSequenceUILayer::onGarrisonCellCellMouseEntered(GarrisonCellUILayer* cell) {
    iBattleUnit* unit = UnitOf(cell);
    if (!unit) return;
    cell->select();
    if (m_delegate) m_delegate->onTurnSequenceUnitSelected(unit);
}

void TurnSequenceUILayer::onGarrisonCellCellMouseLeft(GarrisonCellUILayer* cell) {
    iBattleUnit* unit = UnitOf(cell);
    if (!unit) return;
    cell->unselect();
    if (m_delegate) m_delegate->onTurnSequenceUnitUnselected(unit);
}

bool TurnSequenceUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    for (int n = 1; n <= kCells; ++n) {
        // n = 1 to 19 gives the small cells, and n = 20 wraps to 0, the large one.
        const int index = n % kCells;
        if (BindLayoutMember(name, node, CellName(index).c_str(), m_cells[static_cast<size_t>(index)], VD_LAYOUT_PLACE))
            return true;
    }
    return true;
}
