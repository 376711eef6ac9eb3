// The castle screen's construction views: the town picture (home), the build list, the
// construction card and the build itself.
#include <algorithm>
#include <vector>

#include "core/CastleDesc.h"
#include "core/EnumNames.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "objects/Castle.h"
#include "platform/engine/CompositeActions.h"
#include "platform/engine/IntervalActions.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/CastleScreenUI.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"

namespace {

// Every state other than built or buildable takes the disabled layout, including NO_MINERALS,
// whose icon FillBuildList() then exchanges.
const wchar_t* ElementLayout(int32_t state) {
    switch (state) {
        case iCtlCnst::BUILT:
            return L"castle/castle-buildlistelem-built";
        case iCtlCnst::CAN_BUILD:
            return L"castle/castle-buildlistelem";
        default:
            return L"castle/castle-buildlistelem-disabled";
    }
}

iWideString ElementPath(const wchar_t* base) {
    return constructLayoutName(iWideString(base), true, false, true);
}

// A missing frame leaves the sprite with the picture it has.
void ShowFrame(engine::Sprite* sprite, engine::SpriteFrame* frame) {
    if (sprite && frame) sprite->SetSpriteFrame(frame);
}

void SetText(engine::LabelBMFont* label, const iWideString& text) {
    if (label) label->SetString(text.View());
}

// The cost shown without the minerals it does not take.
void ShowCost(ResourcesUILayer* bar, const iCtlCnst& cnst) {
    if (bar) bar->updateResourcesAndCenter(cnst.Row().cost, false);
}

}  // namespace

// Shared by all instances; zero means not measured yet. It is taken once, before
// updateBuildingInfo() first moves the icons, because afterwards their positions are computed ones
// and no longer the layout's.
float CastleScreenUIController::sm_reqSpacing = 0.0f;

void CastleScreenUIController::FillHome() {
    if (!m_buildings) return;
    // The old town goes before the type is checked, so an unknown type leaves the picture empty.
    m_buildings->RemoveAllChildren(true);
    const int32_t type = m_castle->CastleType();
    // The type indexes castlenames below, so it has to be in range.
    if (type < 0 || type >= CTLT_COUNT) return;
    const iWideString base = iWideString(L"castle/castle-") + castlenames[type];
    engine::RefPtr<engine::Node> town = LoadNodeFromLayout(constructLayoutName(base, true, true, true), this);
    if (town) m_buildings->AddChild(town.Get());
    // Runs after the load, so that it sets the buttons of the new town. The index doubles as the
    // CTL_CONSTR value; a construction this castle lacks comes back null and its button is hidden.
    for (int id = 0; id < kCnstButtons; ++id) {
        engine::MenuItemImage* button = m_cnstButtons[static_cast<size_t>(id)].Get();
        if (!button) continue;
        const iCtlCnst* cnst = m_castle->Cnsts().GetCnst(static_cast<CTL_CONSTR>(id));
        button->SetVisible(cnst && cnst->IsBuilt());
    }
}

void CastleScreenUIController::FillBuildList() {
    // The construction card is closed first, even when there is no list to fill.
    updateBuildingInfo(true);
    if (!m_content) return;
    engine::Node* container = m_content->GetContainer();
    if (!container) return;
    container->RemoveAllChildren(true);
    const engine::Size view = m_content->GetViewSize();
    float h = 0.0f;
    // One element is loaded only to be measured. Its height serves for every row, whatever layout
    // that row uses, and stays 0 if the load fails.
    if (engine::RefPtr<engine::Node> probe = LoadNodeFromLayout(ElementPath(ElementLayout(iCtlCnst::CAN_BUILD)), this))
        h = probe->GetContentSize().height;
    const iCtlCnsts& cnsts = m_castle->Cnsts();
    const size_t n = cnsts.Count();
    const float height = static_cast<float>(n) * h;
    m_content->SetContainerSize(engine::Size{view.width, height});
    const auto type = static_cast<CTL_TYPE>(m_castle->CastleType());
    // Counts down with an unsigned index: the test comes before the decrement, so the loop ends
    // after item 0 without wrapping. Item 0 is added last.
    for (size_t i = n; i-- > 0;) {
        iCtlCnst* cnst = cnsts.At(i);
        // Loading an element assigns only the members its layout has. Without these resets, a row
        // lacking one of them would write into the row made before it, or into the probe.
        m_buildListBtn.Reset();
        m_cnstCost.Reset();
        m_buildStateIcn.Reset();
        engine::RefPtr<engine::Node> element = LoadNodeFromLayout(ElementPath(ElementLayout(cnst->GetState())), this);
        if (!element) continue;
        if (cnst->GetState() == iCtlCnst::NO_MINERALS && m_buildStateIcn)
            ShowFrame(m_buildStateIcn.Get(),
                      engine::SpriteFrameCache::Instance().SpriteFrameByName("buildlist-noresource.png"));
        // Positions count up from the bottom, so item 0 goes on top: with 5 items of height 100,
        // item 0 lies at 400 and item 4 at 0.
        element->SetPosition(engine::Point{0.0f, height - static_cast<float>(i + 1) * h});
        container->AddChild(element.Get());
        SetText(m_cnstName.Get(), cnst->Name());
        ShowCost(m_cnstCost.Get(), *cnst);
        ShowFrame(m_buildingCard.Get(), gSpriteFrameMgr.getBuildingThumb(type, cnst->Id(), true));
        // The button carries the construction's plain pointer, which onBuildingCnfrm() casts back
        // to iCtlCnst*; the type stored here must stay the same.
        if (m_buildListBtn) m_buildListBtn->SetUserData(cnst);
    }
    // Starts at the top of the list: a view 300 high over 500 of content gives -200. Content of
    // 200 gives +100, which keeps a short list at the top as well.
    m_content->SetContentOffset(engine::Point{0.0f, view.height - height}, false);
}

// With hide set it only switches layers; otherwise it fills the card from m_selected, which the
// caller must have set.
void CastleScreenUIController::updateBuildingInfo(bool hide) {
    if (m_advisorLayer) m_advisorLayer->SetVisible(false);
    if (m_cnfmLayer) m_cnfmLayer->SetVisible(!hide);
    if (hide || !m_selected) return;
    const auto type = static_cast<CTL_TYPE>(m_castle->CastleType());
    SetText(m_cnstNameInfo.Get(), m_selected->Name());
    ShowCost(m_cnstCostInfo.Get(), *m_selected);
    ShowFrame(m_buildingCardInfo.Get(), gSpriteFrameMgr.getBuildingThumb(type, m_selected->Id(), false));
    SetText(m_cnstDescInfo.Get(), m_selected->Desc());

    std::vector<uint16_t> missing;
    m_castle->Cnsts().DependsList(m_selected, missing);
    // Requirements beyond kReqRows are not shown, and the row is laid out for the number that is.
    const int k = std::min(static_cast<int>(missing.size()), kReqRows);
    if (m_requiresLbl) m_requiresLbl->SetVisible(!missing.empty());
    // The row's spacing is the layout's own: the gap between its first two icons.
    if (sm_reqSpacing == 0.0f && m_reqIcn[0] && m_reqIcn[1])
        sm_reqSpacing = m_reqIcn[1]->GetPosition().x - m_reqIcn[0]->GetPosition().x;
    // Goes through all the rows, not just the first k, so that those filled for an earlier
    // construction are hidden again.
    for (int row = 0; row < kReqRows; ++row) {
        engine::LabelBMFont* label = m_reqLbl[row].Get();
        engine::Sprite* icon = m_reqIcn[row].Get();
        engine::Scale9Sprite* back = m_reqBack[row].Get();
        const iCtlCnst* req = row < k ? m_castle->Cnsts().GetCnst(static_cast<CTL_CONSTR>(missing[row])) : nullptr;
        if (!req) {
            for (engine::Node* part : {static_cast<engine::Node*>(label), static_cast<engine::Node*>(icon),
                                       static_cast<engine::Node*>(back)})
                if (part) part->SetVisible(false);
            continue;
        }
        SetText(label, req->Name());
        ShowFrame(icon, gSpriteFrameMgr.getBuildingThumb(type, req->Id(), true));
        // Positions are worked out from the title label; without it the parts are neither moved
        // nor made visible.
        if (!m_requiresLbl) continue;
        const float x = getXPos(m_requiresLbl->GetPosition().x, sm_reqSpacing, row, k);
        for (engine::Node* part : {static_cast<engine::Node*>(label), static_cast<engine::Node*>(icon)}) {
            if (!part) continue;
            // Only x is computed; the height within the card stays as the layout has it.
            part->SetPosition(engine::Point{x, part->GetPosition().y});
            part->SetVisible(true);
        }
        if (back) {
            // Shifted left by half its width, unlike the label and icon: at x 200 a back 80 wide
            // is placed at 160.
            back->SetPosition(engine::Point{x - 0.5f * back->GetContentSize().width, back->GetPosition().y});
            back->SetVisible(true);
        }
    }
}

void CastleScreenUIController::onBuildingCnfrm(engine::Object* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // The selection is replaced on every press, and becomes null when the sender is no node or
    // carries no construction.
    m_selected = item ? static_cast<iCtlCnst*>(item->GetUserData()) : nullptr;
    if (!m_selected || m_selected->IsBuilt()) return;
    // Large screens open the card within the current state; the others switch to a state of their
    // own for it.
    if (gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen)
        updateBuildingInfo(false);
    else
        setState(CSS_BUILD_CONFIRM);
}

void CastleScreenUIController::onBuildingBuild(engine::Object* sender) {
    (void)sender;
    if (!m_selected || !m_castle) return;
    // The castle builds whatever it is handed: only what can stand today may go to it.
    m_castle->UpdateCnsts();
    // The update above comes first so that the state tested is today's and not the one the list
    // was drawn with. The selection must also belong to the castle now shown.
    if (m_selected->Castle() != m_castle || m_selected->GetState() != iCtlCnst::CAN_BUILD) {
        LOG_INFO("vd", "the construction %d cannot be built now (state %d): nothing is built",
                 static_cast<int>(m_selected->Id()), m_selected->GetState());
        return;
    }
    // Copied now, so that finding the button below does not depend on m_selected after the build
    // and the change of state.
    const CTL_CONSTR id = m_selected->Id();
    m_castle->Build(m_selected, *m_debug);
    // Comes before the button is looked up: FillHome() replaces the town's nodes, and an animation
    // started on an old button would be lost with it.
    setState(CSS_HOME);
    if (engine::MenuItemImage* button = CnstButton(id)) {
        auto fade = engine::FadeIn::Create(1.0f);
        auto grey = engine::TintTo::Create(1.0f, engine::Color3B{128, 128, 128});
        // The fade and the tint to grey run together for one second, then the colour returns over
        // another, so the new building appears in two seconds and ends in its normal colours.
        auto both = engine::Spawn::Create({fade.Get(), grey.Get()});
        auto back = engine::TintTo::Create(1.0f, engine::Color3B{255, 255, 255});
        button->RunAction(engine::Sequence::Create({both.Get(), back.Get()}).Get());
    }
}
