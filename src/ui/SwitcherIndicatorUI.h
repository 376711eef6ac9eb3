// The row of page dots under the paged hero and castle selector: an advisor tab first,
// a heroes tab last and plain tabs between them, one marked as the current page. The
// layout gives the three model tabs ("tab1" the advisor, "tab2" the plain one whose
// width spaces the row, "tab3" the heroes tab); setCentralTabsCount makes the plain
// tabs between them and lays the row out centred in the layer.
//
// The row has 10 slots: "tab1" in slot 0, "tab2" in slot 1, the heroes tab after the
// plain ones (slot 9 from the layout). Only slots 0 to 8 are drawn, placed and marked,
// so a heroes tab pushed to slot 9 is neither placed nor marked.
#pragma once

#include <array>
#include <string>

#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/RootLayers.h"

class SwitcherIndicatorUILayer : public engine::Layer, public engine::LayoutMemberAssigner {
public:
    static constexpr int kSlots = 10;
    static constexpr int kShownSlots = 9;

    static engine::RefPtr<SwitcherIndicatorUILayer> create() { return engine::MakeRef<SwitcherIndicatorUILayer>(); }

    // Marks the tab of the slot index selected, every other shown tab plain.
    void setCurrentTab(int index);
    // n - 1 plain tabs made between "tab2" and the heroes tab, which moves to slot n + 1.
    void setCentralTabsCount(int n);
    void setFirstTabVisible(bool flag);
    void setLastTabVisible(bool flag);

    engine::Sprite* Tab(int slot) const { return slot >= 0 && slot < kSlots ? m_tabs[slot].Get() : nullptr; }
    // The frame name a shown slot gets from setCurrentTab.
    std::string TabFrameName(int slot, bool selected) const;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

private:
    int LastTabSlot() const;

    std::array<engine::RefPtr<engine::Sprite>, kSlots> m_tabs;
    engine::RefPtr<engine::Sprite> m_last;
};

using SwitcherIndicatorUILoader = UILayerLoader<SwitcherIndicatorUILayer>;
