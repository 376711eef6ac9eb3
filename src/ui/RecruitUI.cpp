/*
 * Keeps a count between 0 and the available stock and shows it with its cost and the creature's
 * picture. The buttons change the count and refresh the labels themselves, while the setters only
 * store values, so an owner calls updateLabel after them. Buying passes the row to the delegate
 * and then starts again from 0.
 */
#include "ui/RecruitUI.h"

#include <algorithm>

#include "core/TextMgr.h"
#include "core/WideString.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "ui/UICommon.h"

void RecruitUILayer::SetCount(int count) {
    m_count = std::clamp(count, 0, std::max(m_available, 0));
}

void RecruitUILayer::SetAvailable(int available) {
    m_available = std::max(available, 0);
    // Clamps the old count against the new bound: a count of 8 with 5 now available becomes 5.
    SetCount(m_count);
}

bool RecruitUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "countlbl", m_countLabel, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "totalcost", m_totalCost, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "unitsprite", m_unitSprite, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "unitname", m_unitName, VD_LAYOUT_PLACE);
}

engine::MenuHandler RecruitUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onUp") return engine::MakeMenuHandler(&RecruitUILayer::onUp);
    if (name == "onDown") return engine::MakeMenuHandler(&RecruitUILayer::onDown);
    if (name == "onMax") return engine::MakeMenuHandler(&RecruitUILayer::onMax);
    if (name == "onBuy") return engine::MakeMenuHandler(&RecruitUILayer::onBuy);
    return nullptr;
}

void RecruitUILayer::updateCreatureInfo(CREATURE_TYPE creature) {
    m_creature = creature;
    if (m_unitName) m_unitName->SetString(gTextMgr.GetCreatureName(creature, 2).View());
    if (!m_unitSprite) return;
    // The layout's place is recorded once, because the code below moves the picture. Reading the
    // position again for the next creature would add one anchor offset to another.
    if (!m_placeTaken) {
        m_place = m_unitSprite->GetPosition();
        m_placeTaken = true;
    }
    const UnitCache* cache = UnitCache::cache();
    const int32_t id = cache ? cache->getSpriteId(creature, CFT_STAY, gDeviceMgr.MaxScale(), 0) : -1;
    // Without a cache or a sprite the old creature's picture is removed and the button goes back
    // to its recorded place.
    if (id < 0) {
        m_unitSprite->SetNormalSpriteFrame(nullptr);
        m_unitSprite->SetPosition(m_place);
        return;
    }
    const auto sprite = static_cast<uint32_t>(id);
    m_unitSprite->SetNormalSpriteFrame(gSpriteMgr.getFrame(sprite));
    const engine::Point anchor = gSpriteMgr.getAnchor(sprite, iSpriteMgr::FOR_INTERFACE);
    m_unitSprite->SetPosition(engine::Point{m_place.x + anchor.x, m_place.y + anchor.y});
    if (anchor.x != 0.0f || anchor.y != 0.0f) m_unitSprite->SetIgnoreAnchorPointForPosition(true);
}

void RecruitUILayer::updateLabel() {
    if (m_countLabel) m_countLabel->SetString(iFormat(L"%d", m_count).View());
    // With false, minerals that cost nothing are hidden, so a count of 0 hides them all.
    if (m_totalCost) m_totalCost->updateResources(m_unitCost * m_count, false);
}

void RecruitUILayer::onUp(engine::Object* sender) {
    (void)sender;
    if (m_count < m_available) ++m_count;
    updateLabel();
}

void RecruitUILayer::onDown(engine::Object* sender) {
    (void)sender;
    if (m_count > 0) --m_count;
    updateLabel();
}

void RecruitUILayer::onMax(engine::Object* sender) {
    (void)sender;
    m_count = m_available;
    updateLabel();
}

void RecruitUILayer::onBuy(engine::Object* sender) {
    (void)sender;
    if (!m_delegate) return;
    // Held: the delegate may rebuild the view this row is on.
    engine::RefPtr<RecruitUILayer> self(this);
    // The count is reset only after this call, so the delegate can still read from the row how
    // many to buy.
    m_delegate->onRecruitCreaturesRecruited(this);
    m_count = 0;
    updateLabel();
}
