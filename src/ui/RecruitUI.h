// The buy row of the castle's recruit view: a count with up, down and maximum buttons,
// the total cost of that count, the creature's picture and name, and a buy button that
// hands the widget to a RecruitDelegate (which buys and pays). Layout members
// "countlbl", "totalcost" (a resources bar), "unitsprite" (an image button) and the
// optional "unitname"; selectors "onUp", "onDown", "onMax", "onBuy".
//
//   row->SetDelegate(this);
//   row->updateCreatureInfo(CREAT_ARCHER);
//   row->SetUnitCost(CREAT_DESC[CREAT_ARCHER].buycost);
//   row->SetAvailable(dwellingStock);   // the count stays within 0 .. available
//   row->updateLabel();
//
// The count is not held to what the owner can pay: the delegate caps the purchase.
#pragma once

#include <string>

#include "core/Enums.h"
#include "core/MineralSet.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/ResourcesUI.h"
#include "ui/RootLayers.h"

class RecruitUILayer;

class RecruitDelegate {
public:
    virtual void onRecruitCreaturesRecruited(RecruitUILayer* row) = 0;
    virtual ~RecruitDelegate() = default;
};

class RecruitUILayer : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver {
public:
    static engine::RefPtr<RecruitUILayer> create() { return engine::MakeRef<RecruitUILayer>(); }

    int Count() const { return m_count; }
    // Kept within 0 .. available.
    void SetCount(int count);
    int Available() const { return m_available; }
    // The count drops to the new bound if it was above it.
    void SetAvailable(int available);
    const iMineralSet& UnitCost() const { return m_unitCost; }
    void SetUnitCost(const iMineralSet& cost) { m_unitCost = cost; }
    RecruitDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(RecruitDelegate* delegate) { m_delegate = delegate; }
    CREATURE_TYPE Creature() const { return m_creature; }

    // The creature's standing picture and name.
    void updateCreatureInfo(CREATURE_TYPE creature);
    void setActive(bool active) { SetVisible(active); }
    // The count and count x unit cost (non-zero minerals only).
    void updateLabel();

    void onUp(engine::Object* sender);
    void onDown(engine::Object* sender);
    void onMax(engine::Object* sender);
    void onBuy(engine::Object* sender);

    engine::LabelBMFont* CountLabel() const { return m_countLabel.Get(); }
    ResourcesUILayer* TotalCost() const { return m_totalCost.Get(); }
    engine::MenuItemImage* UnitSprite() const { return m_unitSprite.Get(); }
    engine::LabelBMFont* UnitName() const { return m_unitName.Get(); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

private:
    int m_count = 0;
    int m_available = 0;
    iMineralSet m_unitCost;
    CREATURE_TYPE m_creature = CREAT_UNKNOWN;
    RecruitDelegate* m_delegate = nullptr;
    engine::RefPtr<engine::LabelBMFont> m_countLabel;
    engine::RefPtr<ResourcesUILayer> m_totalCost;
    engine::RefPtr<engine::MenuItemImage> m_unitSprite;
    engine::RefPtr<engine::LabelBMFont> m_unitName;
    // Where the layout put the picture, taken at its first showing.
    bool m_placeTaken = false;
    engine::Point m_place;
};

using RecruitUILoader = UILayerLoader<RecruitUILayer>;
