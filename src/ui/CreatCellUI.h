// A recruitable creature's cell (the castle's recruit view): the creature's picture,
// the number available and the cost of one, on a colour button that stays pressed
// once tapped. The cell resolves no handler of its own: its button's selector is its
// layout owner's (the castle screen's "onCreatureSelected"), which reads the model
// object a screen attaches to the cell as user data (its dwelling).
//
//   cell->SetCreature(CREAT_ARCHER);
//   cell->SetAvailable(14);
//   cell->SetUnitCost(CREAT_DESC[CREAT_ARCHER].buycost);
//   cell->update();      // and unselect() when another cell is chosen
//
// Layout members: "creatsprite" (sprite), "unitcost" (resources bar), "availlbl"
// (label), "btn" (colour menu item). Without a creature the four are hidden.
#pragma once

#include <string>

#include "core/Enums.h"
#include "core/MineralSet.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItemColor.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/ResourcesUI.h"
#include "ui/RootLayers.h"

class CreatCellUILayer : public engine::Layer, public engine::LayoutMemberAssigner {
public:
    static engine::RefPtr<CreatCellUILayer> create() { return engine::MakeRef<CreatCellUILayer>(); }

    // CREAT_UNKNOWN for none.
    CREATURE_TYPE Creature() const { return m_creature; }
    void SetCreature(CREATURE_TYPE creature) { m_creature = creature; }
    int32_t Available() const { return m_available; }
    void SetAvailable(int32_t available) { m_available = available; }
    const iMineralSet& UnitCost() const { return m_unitCost; }
    void SetUnitCost(const iMineralSet& cost) { m_unitCost = cost; }

    // Redraws the cell; the button becomes sticky.
    void update();
    // The button switched off and shown released.
    void unselect();

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    engine::Sprite* CreatureSprite() const { return m_creatSprite.Get(); }
    ResourcesUILayer* UnitCostBar() const { return m_unitCostBar.Get(); }
    engine::LabelBMFont* AvailableLabel() const { return m_availLbl.Get(); }
    engine::MenuItemColor* Button() const { return m_btn.Get(); }

private:
    CREATURE_TYPE m_creature = CREAT_UNKNOWN;
    int32_t m_available = 0;
    iMineralSet m_unitCost;

    engine::RefPtr<engine::Sprite> m_creatSprite;
    engine::RefPtr<ResourcesUILayer> m_unitCostBar;
    engine::RefPtr<engine::LabelBMFont> m_availLbl;
    engine::RefPtr<engine::MenuItemColor> m_btn;
};

using CreatCellUILoader = UILayerLoader<CreatCellUILayer>;
