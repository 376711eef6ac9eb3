/*
 * Shows a creature's offer by pushing the stored values into whichever widgets the layout bound.
 * Setters change only the stored values, so update must follow them before the cell shows the
 * change.
 */
#include "ui/CreatCellUI.h"

#include "core/WideString.h"
#include "resources/DeviceMgr.h"
#include "resources/UnitCache.h"
#include "ui/UICommon.h"

void CreatCellUILayer::update() {
    const bool full = m_creature != CREAT_UNKNOWN;
    if (m_availLbl) m_availLbl->SetString(iFormat(L"%d", m_available).View());
    if (m_unitCostBar) m_unitCostBar->updateResources(m_unitCost, false);
    if (m_btn) m_btn->SetSticky(true);
    // Without a creature the sprite keeps its last frame, which is harmless as it is hidden below.
    // A null cache gives a null frame.
    if (full && m_creatSprite) {
        const UnitCache* cache = UnitCache::cache();
        m_creatSprite->SetSpriteFrame(cache ? cache->getSpriteFrame(m_creature, CFT_STAY, gDeviceMgr.MaxScale(), 0)
                                            : nullptr);
    }
    // The casts give the list a single element type; unbound members are skipped.
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_availLbl.Get()), static_cast<engine::Node*>(m_unitCostBar.Get()),
          static_cast<engine::Node*>(m_btn.Get()), static_cast<engine::Node*>(m_creatSprite.Get())})
        if (node) node->SetVisible(full);
}

void CreatCellUILayer::unselect() {
    if (!m_btn) return;
    // The on state and the pressed look are cleared by separate calls.
    m_btn->SetOn(false);
    m_btn->unselected();
}

bool CreatCellUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "availlbl", m_availLbl, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "creatsprite", m_creatSprite, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "unitcost", m_unitCostBar, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "btn", m_btn, VD_LAYOUT_PLACE);
}
