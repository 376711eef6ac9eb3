// The battle's turn strip: the acting unit in a large cell ("active") and up to 19 of
// the units after it in small ones ("next1" .. "next19"), read from the battle's turn
// order. A defender's creature faces left, units that act only after this round's
// first list are darkened, and each cell's band takes its side's player colour. The
// pointer entering or leaving a filled cell is told to the TurnSequenceDelegate (the
// battle field outlines that unit's stack); taps do nothing.
//
//   strip->SetDelegate(field);
//   strip->SetOwner(&engine.GetTurnSeq());  // and UpdateCells() on every group change
#pragma once

#include <array>
#include <string>

#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/GarrisonCellUI.h"
#include "ui/RootLayers.h"
#include "ui/TurnSequenceDelegate.h"

class iBattleUnit;
class iTurnSeq;

class TurnSequenceUILayer : public engine::Layer,
                            public engine::LayoutMemberAssigner,
                            public engine::LayoutSelectorResolver,
                            public GarrisonCellDelegate {
public:
    static constexpr int kCells = 20;

    TurnSequenceUILayer() = default;
    static engine::RefPtr<TurnSequenceUILayer> create() { return engine::MakeRef<TurnSequenceUILayer>(); }

    TurnSequenceDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(TurnSequenceDelegate* delegate) { m_delegate = delegate; }
    const iTurnSeq* Owner() const { return m_owner; }
    // Keeps the turn order (not owned) and refills the cells.
    void SetOwner(const iTurnSeq* owner);
    // Refills every bound cell from the turn order.
    void UpdateCells();

    // 0 the active unit's cell, n the n-th after it; null when the layout bound none.
    GarrisonCellUILayer* Cell(int index) const;

    void onGarrisonCellCellClicked(GarrisonCellUILayer*) override {}
    void onGarrisonCellCellDoubleClicked(GarrisonCellUILayer*) override {}
    void onGarrisonCellCellSelected(GarrisonCellUILayer*, bool) override {}
    void onGarrisonCellCellMouseEntered(GarrisonCellUILayer* cell) override;
    void onGarrisonCellCellMouseLeft(GarrisonCellUILayer* cell) override;

    // Every member is taken; only the cells are bound.
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string&) override { return nullptr; }

private:
    // The unit shown at a cell's position, or null (for an unbound or empty one).
    iBattleUnit* UnitOf(const GarrisonCellUILayer* cell) const;

    std::array<engine::RefPtr<GarrisonCellUILayer>, kCells> m_cells;
    TurnSequenceDelegate* m_delegate = nullptr;
    const iTurnSeq* m_owner = nullptr;
};

using TurnSequenceUILoader = UILayerLoader<TurnSequenceUILayer>;
