/*
 * Keeps a row of tab sprites in step with a page count and a current page. The layout first offers
 * the three model sprites, which onAssignLayoutMember binds; setCentralTabsCount then rebuilds the
 * plain tabs and spaces the row, and setCurrentTab swaps sprite frames to mark a page. Call
 * setCurrentTab after a change of count, since new tabs are made with the plain frame. The heroes
 * tab is referenced both by m_last and by its slot, and comparing the two is how the code tells it
 * apart.
 */
#include "ui/SwitcherIndicatorUI.h"

#include <algorithm>

#include "core/WideString.h"
#include "platform/engine/SpriteFrameCache.h"
#include "ui/UICommon.h"

// The slot indexes m_tabs unchecked, so it must be 0 to 9. Slot 0 selected gives
// "dialogs/switcher-tab-advisor-selected.png".
std::string SwitcherIndicatorUILayer::TabFrameName(int slot, bool selected) const {
    const char* kind = "";
    if (slot == 0)
        kind = "-advisor";
    else if (m_last && m_tabs[slot] == m_last)
        kind = "-heroes";
    return std::string("dialogs/switcher-tab") + kind + (selected ? "-selected" : "") + ".png";
}

void SwitcherIndicatorUILayer::setCurrentTab(int index) {
    for (int i = 0; i < kShownSlots; ++i) {
        if (!m_tabs[i]) continue;
        m_tabs[i]->SetSpriteFrame(engine::SpriteFrameCache::Instance().SpriteFrameByName(TabFrameName(i, i == index)));
    }
}

void SwitcherIndicatorUILayer::setCentralTabsCount(int n) {
    for (int i = 2; i < kShownSlots; ++i) {
        // The heroes tab stays in the layer because it is used again below; only its slot is
        // emptied.
        if (m_tabs[i] && m_tabs[i] != m_last) m_tabs[i]->RemoveFromParent(true);
        m_tabs[i].Reset();
    }
    // Room for the model tabs and the heroes tab within the shown slots; a larger count
    // would write past the row.
    n = std::clamp(n, 0, kSlots - 2);
    const float a = m_tabs[1] ? m_tabs[1]->GetContentSize().width : 0.0f;
    const engine::Point centre{GetContentSize().width * 0.5f, m_tabs[0] ? m_tabs[0]->GetPosition().y : 0.0f};
    // With n = 3 the full row has five tabs, so the first stands 4 * a / 2 = 2a left of the centre
    // and the last 2a right of it.
    const float firstX = centre.x - static_cast<float>(n % 2 ? n + 1 : n + 2) * a * 0.5f;
    int slot = 2;
    for (int k = 2; k <= n; ++k) {
        engine::RefPtr<engine::Sprite> tab = engine::Sprite::CreateWithSpriteFrame(
            engine::SpriteFrameCache::Instance().SpriteFrameByName("dialogs/switcher-tab.png"));
        AddChild(tab.Get());
        m_tabs[slot++] = tab;
    }
    if (m_last) {
        // Going from n = 8 to fewer, slot 9 lies outside the clearing loop and would keep a second
        // reference to the heroes tab.
        if (m_tabs[kSlots - 1] == m_last && n + 1 != kSlots - 1) m_tabs[kSlots - 1].Reset();
        m_tabs[n + 1] = m_last;
    }
    int k = 0;
    for (int i = 0; i < kShownSlots; ++i) {
        if (!m_tabs[i]) continue;
        // k counts filled slots only, so an empty slot leaves no gap in the row.
        m_tabs[i]->SetPosition(engine::Point{firstX + static_cast<float>(k++) * a, centre.y});
    }
}

int SwitcherIndicatorUILayer::LastTabSlot() const {
    for (int i = 0; i < kSlots; ++i)
        if (m_last && m_tabs[i] == m_last) return i;
    return -1;
}

void SwitcherIndicatorUILayer::setFirstTabVisible(bool flag) {
    if (m_tabs[0]) m_tabs[0]->SetVisible(flag);
}

void SwitcherIndicatorUILayer::setLastTabVisible(bool flag) {
    const int slot = LastTabSlot();
    // In slot 9 the heroes tab keeps the visibility it had.
    if (slot >= 0 && slot < kShownSlots) m_last->SetVisible(flag);
}

bool SwitcherIndicatorUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (BindLayoutMember(name, node, "tab1", m_tabs[0], VD_LAYOUT_PLACE)) return true;
    if (BindLayoutMember(name, node, "tab2", m_tabs[1], VD_LAYOUT_PLACE)) return true;
    if (BindLayoutMember(name, node, "tab3", m_last, VD_LAYOUT_PLACE)) {
        m_tabs[kSlots - 1] = m_last;
        return true;
    }
    return false;
}
