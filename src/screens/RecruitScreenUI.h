// The recruit screen: the view of DialogController_Recruit (src/game/ScreenDialogs.h),
// opened by a map dwelling or the lamp to sell one stack to a hero. Loaded from
// "dialog/dialog-recruit" (root RecruitScreenUILayer). Members: "playerresources" (or
// "resources"), "curherogarrison", "title", "text", "curheronamelbl", "creatinfo",
// "cell1", "cell2", "slider", "curcost", "singlecost", "available_qty",
// "recruit_qty"; selectors "onOk" (closes), "onMax", "onBuy".
//
// The slider never goes past what the owner can pay for nor past the offer. A purchase
// adds the creatures to the hero's army, charges the owner and lowers the offer's count,
// so the opener reads back what is left when the screen closes; the result becomes 1
// once at least one creature was bought. An army without room shows "MSG_NO_ROOM" and
// buys nothing.
#pragma once

#include <string>

#include "core/MineralSet.h"
#include "game/ScreenDialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/CreatInfoUI.h"
#include "ui/DialogViews.h"
#include "ui/GarrisonCellUI.h"
#include "ui/LayoutDialogView.h"
#include "ui/ResourcesUI.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/SliderUI.h"

class iHero;

class RecruitScreenUIController : public LayoutDialogView, public SliderDelegate {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-recruit";

    explicit RecruitScreenUIController(DialogController_Recruit& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void sliderDidChanged(SliderUILayer* slider) override;

    void onOk(engine::Object* sender);
    void onMax(engine::Object* sender);
    void onBuy(engine::Object* sender);

    // How many creatures of a cost the minerals pay for; 0 when any falls short.
    static int Affordable(const iMineralSet& owned, const iMineralSet& cost);

    ResourcesUILayer* PlayerResources() const { return m_resources.Get(); }
    SingleGarrisonUILayer* Army() const { return m_army.Get(); }
    engine::LabelBMFont* TitleLabel() const { return m_title.Get(); }
    engine::LabelBMFont* TextLabel() const { return m_text.Get(); }
    engine::LabelBMFont* HeroNameLabel() const { return m_heroName.Get(); }
    CreatInfoUILayer* CreatureInfo() const { return m_info.Get(); }
    GarrisonCellUILayer* AvailableCell() const { return m_cell1.Get(); }
    GarrisonCellUILayer* ChosenCell() const { return m_cell2.Get(); }
    SliderUILayer* Slider() const { return m_slider.Get(); }
    ResourcesUILayer* TotalCost() const { return m_curCost.Get(); }
    ResourcesUILayer* SingleCost() const { return m_singleCost.Get(); }
    engine::LabelBMFont* AvailableLabel() const { return m_available.Get(); }
    engine::LabelBMFont* ChosenLabel() const { return m_chosen.Get(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    void updateInfo();
    DialogController_Recruit* Recruit() const { return static_cast<DialogController_Recruit*>(Model()); }
    iMineralSet Owned() const;
    int Chosen() const { return m_slider ? m_slider->Value() : 0; }

    iHero* m_hero;
    engine::RefPtr<ResourcesUILayer> m_resources;
    engine::RefPtr<SingleGarrisonUILayer> m_army;
    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<engine::LabelBMFont> m_text;
    engine::RefPtr<engine::LabelBMFont> m_heroName;
    engine::RefPtr<CreatInfoUILayer> m_info;
    engine::RefPtr<GarrisonCellUILayer> m_cell1;
    engine::RefPtr<GarrisonCellUILayer> m_cell2;
    engine::RefPtr<SliderUILayer> m_slider;
    engine::RefPtr<ResourcesUILayer> m_curCost;
    engine::RefPtr<ResourcesUILayer> m_singleCost;
    engine::RefPtr<engine::LabelBMFont> m_available;
    engine::RefPtr<engine::LabelBMFont> m_chosen;
};

// The rows of the dialog presenter for buying and upgrading creatures: the recruit
// screen, the upgrade info dialog and the war academy screen.
void AddRecruitingDialogViews(DialogViews& views);
