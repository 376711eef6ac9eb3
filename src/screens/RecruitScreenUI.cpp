/*
 * Lets a hero recruit from an offered group of creatures. Fill sets up the widgets once per build,
 * and updateInfo recomputes what depends on the chosen number: the slider's range, costs, counts
 * and the info panel. Slider changes, the max button and a purchase lead back to updateInfo
 * through sliderDidChanged. A purchase puts creatures into the army, takes the minerals from the
 * hero's owner and lowers the dialog's own offer.
 */
#include "screens/RecruitScreenUI.h"

#include <algorithm>
#include <memory>

#include "core/CreatureDesc.h"
#include "core/TextMgr.h"
#include "core/WideString.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "resources/DeviceMgr.h"
#include "screens/WaracademyUI.h"
#include "ui/UICommon.h"
#include "ui/UpgradeUI.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

const iMineralSet& BuyCost(CREATURE_TYPE creature) {
    // Static because a reference to it is returned. Types outside the table, negative ones
    // included, get this default-made set.
    static const iMineralSet kNothing;
    if (creature < 0 || creature >= CREAT_COUNT) return kNothing;
    return CREAT_DESC[creature].buycost;
}

void SetCount(engine::LabelBMFont* label, int32_t count) {
    if (label) label->SetString(iFormat(L"%d", count).View());
}

}  // namespace

RecruitScreenUIController::RecruitScreenUIController(DialogController_Recruit& model)
    : LayoutDialogView(model, kLayout, {"onOk"}), m_hero(model.Hero()) {}

// The scarcest mineral decides: owning 1000 and 5 against prices of 300 and 1 allows 3 and 5, so
// the answer is 3. A cost with no positive price gives 0, not an unlimited number.
int RecruitScreenUIController::Affordable(const iMineralSet& owned, const iMineralSet& cost) {
    int affordable = 0;
    for (int mineral = 0; mineral < MINERAL_COUNT; ++mineral) {
        const int32_t price = cost[mineral];
        if (owned[mineral] < price) return 0;
        if (price <= 0) continue;
        const int can = owned[mineral] / price;
        // Here 0 can stand for "no limit found yet": can is at least 1, since the check above has
        // already returned when too little is owned.
        if (affordable == 0 || can < affordable) affordable = can;
    }
    return affordable;
}

bool RecruitScreenUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // Two layout names, "playerresources" and "resources", fill the same member.
    return BindLayoutMember(name, node, "playerresources", m_resources, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "resources", m_resources, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "curherogarrison", m_army, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "text", m_text, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "curheronamelbl", m_heroName, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "creatinfo", m_info, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "cell1", m_cell1, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "cell2", m_cell2, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "slider", m_slider, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "curcost", m_curCost, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "singlecost", m_singleCost, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "available_qty", m_available, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "recruit_qty", m_chosen, VD_LAYOUT_PLACE) ||
           LayoutDialogView::onAssignLayoutMember(name, node);
}

engine::MenuHandler RecruitScreenUIController::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&RecruitScreenUIController::onOk);
    if (name == "onMax") return engine::MakeMenuHandler(&RecruitScreenUIController::onMax);
    if (name == "onBuy") return engine::MakeMenuHandler(&RecruitScreenUIController::onBuy);
    return nullptr;
}

void RecruitScreenUIController::ClearMembers() {
    LayoutDialogView::ClearMembers();
    // Widgets of an old tree must not call back into a view that has moved on.
    if (m_slider) m_slider->SetDelegate(nullptr);
    if (m_army) m_army->SetOwner(nullptr);
    m_resources.Reset();
    m_army.Reset();
    m_title.Reset();
    m_text.Reset();
    m_heroName.Reset();
    m_info.Reset();
    m_cell1.Reset();
    m_cell2.Reset();
    m_slider.Reset();
    m_curCost.Reset();
    m_singleCost.Reset();
    m_available.Reset();
    m_chosen.Reset();
}

iMineralSet RecruitScreenUIController::Owned() const {
    const iPlayer* owner = m_hero ? m_hero->Owner() : nullptr;
    // A missing hero or owner yields a default-made set, so callers need no null check of their
    // own.
    return owner ? owner->Minerals() : iMineralSet();
}

void RecruitScreenUIController::Fill() {
    if (!Recruit()) return;
    const CREATURE_TYPE creature = Recruit()->Offer().Type();
    if (Present(m_title.Get(), "title")) m_title->SetString(Recruit()->Title().View());
    if (m_heroName && m_hero) m_heroName->SetString(m_hero->Name().View());
    if (Present(m_resources.Get(), "playerresources")) m_resources->updateResources(Owned(), true);
    if (Present(m_slider.Get(), "slider")) {
        m_slider->SetDelegate(this);
        // Every build starts from 0, so a choice made before a rebuild is not kept.
        m_slider->SetValue(0);
    }
    if (Present(m_text.Get(), "text"))
        m_text->SetString(iFormat(L"%s %s", gTextMgr[L"CREAT_RECRUIT"], gTextMgr.GetCreatureName(creature, 3)).View());
    for (GarrisonCellUILayer* cell : {m_cell1.Get(), m_cell2.Get()}) {
        if (!cell) continue;
        cell->SetCreature(creature);
        cell->SetDisplayStyle(GarrisonCellUILayer::DS_UNIT);
    }
    if (m_army) {
        m_army->SetMoveAllowed(false);
        m_army->setBig(gDeviceMgr.InterfaceIdiom() != DeviceMgr::kIdiomLargeScreen);
        m_army->SetOwner(m_hero);
    }
    // Comes last, because it sets the slider's range and writes the quantities into the cells
    // prepared above.
    updateInfo();
}

void RecruitScreenUIController::updateInfo() {
    if (!Recruit()) return;
    const iCreatGroup& offer = Recruit()->Offer();
    const iMineralSet& cost = BuyCost(offer.Type());
    const iMineralSet owned = Owned();
    const int chosen = Chosen();
    if (m_resources) m_resources->updateResources(owned, true);
    if (m_singleCost) m_singleCost->updateResources(cost, false);
    if (m_curCost) m_curCost->updateResources(cost * chosen, false);
    if (m_slider) {
        m_slider->SetMin(0);
        // Limited by both means and stock: with minerals for 7 and 4 on offer the maximum is 4. A
        // negative stock counts as 0.
        m_slider->SetMax(std::min(Affordable(owned, cost), std::max(offer.Count(), 0)));
        // A value left above a lowered maximum comes down to it. std::clamp needs a lower bound no
        // greater than the upper one, hence the floor of 0 on the maximum.
        m_slider->SetValue(std::clamp(m_slider->Value(), 0, std::max(m_slider->Max(), 0)));
        m_slider->update();
    }
    const int32_t shown = Chosen();
    for (auto [cell, count] : {std::pair{m_cell1.Get(), offer.Count()}, std::pair{m_cell2.Get(), shown}}) {
        if (!cell) continue;
        cell->SetQuantityText(iFormat(L"%d", count));
        cell->update();
    }
    SetCount(m_available.Get(), offer.Count());
    SetCount(m_chosen.Get(), shown);
    if (m_info) {
        m_info->SetHero(m_hero);
        m_info->SetCreature(offer.Type(), shown);
        m_info->SetComparison(CREAT_UNKNOWN);
        m_info->SetBattleStack(nullptr);
        m_info->update();
    }
}

// The argument is not used, so onBuy can call this even when the layout has no slider.
void RecruitScreenUIController::sliderDidChanged(SliderUILayer* slider) {
    (void)slider;
    updateInfo();
}

void RecruitScreenUIController::onOk(engine::Object* sender) {
    (void)sender;
    Finish();
}

void RecruitScreenUIController::onMax(engine::Object* sender) {
    (void)sender;
    if (!m_slider) return;
    m_slider->SetValue(m_slider->Max());
    m_slider->update();
    // The new value is reported by hand; Fill made this view the delegate, so updateInfo then
    // redraws the figures.
    if (m_slider->GetDelegate()) m_slider->GetDelegate()->sliderDidChanged(m_slider.Get());
}

void RecruitScreenUIController::onBuy(engine::Object* sender) {
    (void)sender;
    if (!Recruit() || !m_hero) return;
    iCreatGroup& offer = Recruit()->Offer();
    const int32_t count = Chosen();
    // Tried before anything is paid: if the army does not take the group, the message appears and
    // this method has changed neither minerals nor offer.
    if (!m_hero->AddGroupToArmy(offer.Type(), count)) {
        gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), gTextMgr[L"MSG_NO_ROOM"]));
        return;
    }
    // Payment and stock both use the count read before the slider goes back to 0: 3 creatures at
    // 300 cost 900 and lower the offer by 3.
    if (iPlayer* owner = m_hero->Owner()) owner->AddMineralSet(-(BuyCost(offer.Type()) * count));
    offer.SetCount(offer.Count() - count);
    if (m_slider) {
        m_slider->SetValue(0);
        m_slider->update();
    }
    // Recomputes the slider's range from the lowered minerals and stock.
    sliderDidChanged(m_slider.Get());
    // Buying 0 leaves the dialog's result as it was; one real purchase is enough to set it to yes.
    if (count > 0) Recruit()->SetResult(DialogController::RESULT_YES);
    if (m_army) m_army->UpdateCells();
}

// One call registers the recruit view and also the upgrade information and academy views.
void AddRecruitingDialogViews(DialogViews& views) {
    views.AddView<DialogController_Recruit, RecruitScreenUIController>();
    AddUpgradeInfoDialogView(views);
    AddWaracademyScreenView(views);
}
