/*
 * Runs the castle screen by rebuilding it whole: a change of view or castle updates m_state or
 * m_castle and reloads, and ReloadNode then derives the rest from those two. During the load the
 * layout's nodes come in by name through onAssignLayoutMember and its buttons' selectors through
 * onResolveMenuSelector, so the fill steps run after it and must cope with nodes the layout lacks.
 * A registered CastleStateView is made before the load, sees the names left over, and fills after
 * the screen's own step. The state also indexes the tab and layout tables, which must stay in the
 * enum's order.
 */
#include "screens/CastleScreenUI.h"

#include <map>
#include <utility>

#include "core/CastleDesc.h"
#include "core/Log.h"
#include "game/DialogManager.h"
#include "objects/Castle.h"
#include "objects/CtlCnstKinds.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// The map is built on the first call, so a view may register itself during static initialization
// of another source file without depending on the order in which files are initialized.
std::map<int, CastleScreenUIController::StateViewFactory>& StateViews() {
    static std::map<int, CastleScreenUIController::StateViewFactory> factories;
    return factories;
}

// Indexed by CastleScreenState. A null entry is a view without a tab of its own (home, tavern and
// build confirm); its slot in m_tabs stays null and ShowTabs skips it.
constexpr const char* kTabNames[CSS_COUNT] = {nullptr,      "buildbtn",  nullptr,     "recruitbtn",
                                              "upgradebtn", "marketbtn", "mguildbtn", nullptr};

}  // namespace

std::function<void(iHero&)> CastleScreenUIController::sm_heroScreenOpener;

// Affects the next rebuild that enters the state; a view already on screen stays as it is. A
// second registration for the same state replaces the first.
void CastleScreenUIController::RegisterStateView(CastleScreenState state, StateViewFactory factory) {
    if (factory)
        StateViews()[state] = std::move(factory);
    else
        StateViews().erase(state);
}

CastleScreenUIController::CastleScreenUIController(DialogController_CastleScreen& model)
    : DialogViewController(model), m_castle(model.Castle()), m_debug(&model.Debug()), m_state(model.State()) {
    // The state indexes fixed arrays of CSS_COUNT entries, so a value outside the enum falls back
    // to the home view.
    if (m_state < CSS_HOME || m_state >= CSS_COUNT) m_state = CSS_HOME;
}

CastleScreenUIController::~CastleScreenUIController() = default;

// Gives null for a state out of range, which ReloadNode takes as a reason to close the screen.
const wchar_t* CastleScreenUIController::LayoutBase(CastleScreenState state) {
    static constexpr const wchar_t* kBases[CSS_COUNT] = {
        L"castle/castle-home",    L"castle/castle-build",  L"castle/castle-tavern", L"castle/castle-recruit",
        L"castle/castle-academy", L"castle/castle-market", L"castle/castle-mguild", L"castle/castle-build-confirm"};
    return state >= CSS_HOME && state < CSS_COUNT ? kBases[state] : nullptr;
}

iPlayer* CastleScreenUIController::Owner() const {
    return m_castle ? m_castle->OwnerPlayer() : nullptr;
}

// The state is stored before the reload because ReloadNode chooses the layout, the state view and
// the fill step by m_state. Node pointers taken from the getters before this call belong to the
// old layout.
void CastleScreenUIController::setState(CastleScreenState state) {
    m_state = state;
    DialogViews::ReloadView(this);
}

std::vector<iWideString> CastleScreenUIController::RequiredFrames() const {
    return {constructPlistName(iWideString(L"sprites/castlescreen"), false)};
}

std::vector<iWideString> CastleScreenUIController::RequiredTextures() const {
    return {constructTextureName(iWideString(L"sprites/castlescreen"), false)};
}

// Lets go of the nodes of the current layout, both on cleanup and before a new load. The next
// layout may lack some of them, and a pointer left here would then still lead to a node of the old
// one. A new layout member must be added here as well as in onAssignLayoutMember.
void CastleScreenUIController::ClearMembers() {
    for (auto& tab : m_tabs) tab.Reset();
    m_content.Reset();
    for (auto* label : {&m_cnstName, &m_cnstDesc, &m_cnstNameInfo, &m_cnstDescInfo, &m_heroName, &m_castleName,
                        &m_requiresLbl, &m_marketLeftLbl, &m_marketRightLbl, &m_marketLbl})
        label->Reset();
    for (auto* bar : {&m_cnstCost, &m_cnstCostInfo, &m_playerResources, &m_marketLeft, &m_marketRight}) bar->Reset();
    for (auto* sprite : {&m_buildingCard, &m_buildingCardInfo, &m_buildStateIcn, &m_marketLeftRes, &m_marketRightRes})
        sprite->Reset();
    m_castleGarrison.Reset();
    m_heroGarrison.Reset();
    m_buildings.Reset();
    m_cnfmLayer.Reset();
    m_advisorLayer.Reset();
    m_buildListBtn.Reset();
    m_marketControl.Reset();
    for (auto& side : m_marketArrows)
        for (auto& arrow : side) arrow.Reset();
    for (auto& button : m_cnstButtons) button.Reset();
    for (int row = 0; row < kReqRows; ++row) {
        m_reqLbl[row].Reset();
        m_reqIcn[row].Reset();
        m_reqBack[row].Reset();
    }
    // Clears the full 5 by 5 square, though only the first 6 - level slots of a level are bound.
    for (int level = 0; level < kGuildLevels; ++level)
        for (int slot = 0; slot < kGuildLevels; ++slot) {
            m_scrolls[level][slot].Reset();
            m_spellIcons[level][slot].Reset();
            m_spellLabels[level][slot].Reset();
        }
}

// The order matters: the old nodes and the old state view go first, then the new state view is
// made, the layout is loaded, and only then is anything filled. An unknown state, a missing castle
// or a failed load asks for the screen to close and returns the base class's node instead.
engine::RefPtr<engine::Layer> CastleScreenUIController::ReloadNode() {
    Preload();
    ClearMembers();
    m_stateView.reset();
    const wchar_t* base = LayoutBase(m_state);
    if (!base || !m_castle) {
        LOG_ERROR("vd", "unsupported Castle ui state");
        CloseUnansweredLater();
        return DialogViewController::ReloadNode();
    }
    if (m_state == CSS_BUILD) m_castle->UpdateCnsts();
    const auto factory = StateViews().find(m_state);
    // Made before the layout loads because onAssignLayoutMember offers it nodes during the load. A
    // factory may return null, and the later uses check for that.
    if (factory != StateViews().end()) m_stateView = factory->second(*this);
    const iWideString path = constructLayoutName(iWideString(base), true, true, true);
    engine::RefPtr<engine::Node> node = LoadNodeFromLayout(path, this, m_animations);
    engine::RefPtr<engine::Layer> view(dynamic_cast<engine::Layer*>(node.Get()));
    // Null both when nothing was loaded and when the layout's root is not a Layer.
    if (!view) {
        LOG_ERROR("vd", "the castle screen's layout %s is missing: the screen closes", path);
        CloseUnansweredLater();
        return DialogViewController::ReloadNode();
    }
    ShowTabs();
    if (m_playerResources)
        if (iPlayer* owner = Owner()) m_playerResources->updateResources(owner->Minerals(), true);
    // Tavern and recruit have no step of their own here and depend on their state view for
    // content.
    switch (m_state) {
        case CSS_HOME:
            FillHome();
            break;
        case CSS_BUILD:
            FillBuildList();
            break;
        case CSS_ACADEMY:
            // In the academy a selected garrison cell is a choice passed on to the state view, so
            // moving troops between the strips is switched off.
            if (m_castleGarrison) m_castleGarrison->SetMoveAllowed(false);
            if (m_heroGarrison) m_heroGarrison->SetMoveAllowed(false);
            break;
        case CSS_MARKET:
            FillMarket();
            break;
        case CSS_MGUILD:
            updateSpells();
            break;
        case CSS_BUILD_CONFIRM:
            updateBuildingInfo(false);
            break;
        default:
            break;
    }
    // Runs before the common tail, so the names and the strips' owners, delegates and recruit
    // button that a state view sets here are overwritten by ShowCommonTail when those nodes exist.
    if (m_stateView) m_stateView->Fill(*this);
    ShowCommonTail();
    return view;
}

void CastleScreenUIController::ShowTabs() {
    for (int state = 0; state < CSS_COUNT; ++state) {
        engine::MenuItemImage* tab = m_tabs[state].Get();
        if (!tab) continue;
        // Build confirm has no tab, so the build tab stays lit while it is shown.
        const bool current = m_state == state || (state == CSS_BUILD && m_state == CSS_BUILD_CONFIRM);
        tab->SetSticky(true);
        tab->SetOn(current);
        if (current)
            tab->selected();
        else
            tab->unselected();
    }
}

// Uses m_castle without a check; ReloadNode has already turned back if it is null. The names are
// set even when the strips are missing.
void CastleScreenUIController::ShowCommonTail() {
    iHero* visitor = m_castle->Visitor();
    if (m_heroName) m_heroName->SetString(visitor ? visitor->Name().View() : std::wstring_view());
    if (m_castleName) m_castleName->SetString(m_castle->Name().View());
    // The strips are wired up as a pair, since each needs the other as its partner; with one
    // missing, the other is left as loaded.
    if (!m_castleGarrison || !m_heroGarrison) return;
    m_castleGarrison->SetOwner(m_castle);
    m_heroGarrison->SetOwner(visitor);
    // A hero can be hired from the strip only while no visitor holds the place and the castle has
    // a tavern.
    const bool canHire = !visitor && m_castle->GetTavern(true);
    m_heroGarrison->SetRecruitButtonState(canHire ? SingleGarrisonUILayer::RBS_TOGGLE
                                                  : SingleGarrisonUILayer::RBS_DISABLED);
    m_castleGarrison->SetDelegate(this);
    m_heroGarrison->SetDelegate(this);
    m_castleGarrison->SetPartner(m_heroGarrison.Get());
    m_heroGarrison->SetPartner(m_castleGarrison.Get());
}

// Finishes the dialog once the layout's closing animation has played; the ends of other animations
// are ignored.
void CastleScreenUIController::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "animate disappearance") Finish();
}

engine::MenuItemImage* CastleScreenUIController::TabButton(CastleScreenState state) const {
    return state >= CSS_HOME && state < CSS_COUNT ? m_tabs[state].Get() : nullptr;
}

engine::MenuItemImage* CastleScreenUIController::CnstButton(int id) const {
    return id >= 0 && id < kCnstButtons ? m_cnstButtons[static_cast<size_t>(id)].Get() : nullptr;
}

// The first index is 0 for left and 1 for right, the second 0 for down and 1 for up, as
// onAssignLayoutMember binds them.
engine::MenuItemImage* CastleScreenUIController::MarketArrow(bool left, bool up) const {
    return m_marketArrows[left ? 0 : 1][up ? 1 : 0].Get();
}

// Takes level and slot counted from 1 and answers null outside the triangle of slots: level 2 has
// slots 1 to 4, so (2, 4) reads m_scrolls[1][3] and (2, 5) gives null. SpellIcon and SpellLabel
// keep the same bounds.
engine::MenuItemImage* CastleScreenUIController::Scroll(int level, int slot) const {
    return level >= 1 && level <= kGuildLevels && slot >= 1 && slot <= 6 - level ? m_scrolls[level - 1][slot - 1].Get()
                                                                                 : nullptr;
}

engine::Sprite* CastleScreenUIController::SpellIcon(int level, int slot) const {
    return level >= 1 && level <= kGuildLevels && slot >= 1 && slot <= 6 - level
               ? m_spellIcons[level - 1][slot - 1].Get()
               : nullptr;
}

engine::LabelBMFont* CastleScreenUIController::SpellLabel(int level, int slot) const {
    return level >= 1 && level <= kGuildLevels && slot >= 1 && slot <= 6 - level
               ? m_spellLabels[level - 1][slot - 1].Get()
               : nullptr;
}

// Called with a node's name while the layout loads. The groups are tried in turn and the first to
// take the name ends the search, so a name used in two groups would reach just the earlier one.
bool CastleScreenUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    for (int state = 0; state < CSS_COUNT; ++state)
        if (kTabNames[state] && BindLayoutMember(name, node, kTabNames[state], m_tabs[state], VD_LAYOUT_PLACE))
            return true;
    const LayoutPlace place = VD_LAYOUT_PLACE;
    if (BindLayoutMember(name, node, "content", m_content, place) ||
        BindLayoutMember(name, node, "cnstname", m_cnstName, place) ||
        BindLayoutMember(name, node, "cnstdesc", m_cnstDesc, place) ||
        BindLayoutMember(name, node, "cnstcost", m_cnstCost, place) ||
        BindLayoutMember(name, node, "cnstname_info", m_cnstNameInfo, place) ||
        BindLayoutMember(name, node, "cnstdesc_info", m_cnstDescInfo, place) ||
        BindLayoutMember(name, node, "cnstcost_info", m_cnstCostInfo, place) ||
        BindLayoutMember(name, node, "buildingcard_info", m_buildingCardInfo, place) ||
        BindLayoutMember(name, node, "castlegarrison", m_castleGarrison, place) ||
        BindLayoutMember(name, node, "herogarrison", m_heroGarrison, place) ||
        BindLayoutMember(name, node, "heronamelbl", m_heroName, place) ||
        BindLayoutMember(name, node, "castlenamelbl", m_castleName, place) ||
        BindLayoutMember(name, node, "buildings", m_buildings, place) ||
        BindLayoutMember(name, node, "playerresources", m_playerResources, place) ||
        BindLayoutMember(name, node, "buildingcard", m_buildingCard, place) ||
        BindLayoutMember(name, node, "buildstateicn", m_buildStateIcn, place) ||
        BindLayoutMember(name, node, "cnfmlayer", m_cnfmLayer, place) ||
        BindLayoutMember(name, node, "advisorlayer", m_advisorLayer, place) ||
        BindLayoutMember(name, node, "requireslbl", m_requiresLbl, place) ||
        BindLayoutMember(name, node, "buildlistbtn", m_buildListBtn, place) ||
        BindLayoutMember(name, node, "marketleft", m_marketLeft, place) ||
        BindLayoutMember(name, node, "marketright", m_marketRight, place) ||
        BindLayoutMember(name, node, "marketcontrol", m_marketControl, place) ||
        BindLayoutMember(name, node, "marketleftup", m_marketArrows[0][1], place) ||
        BindLayoutMember(name, node, "marketleftdown", m_marketArrows[0][0], place) ||
        BindLayoutMember(name, node, "marketrightup", m_marketArrows[1][1], place) ||
        BindLayoutMember(name, node, "marketrightdown", m_marketArrows[1][0], place) ||
        BindLayoutMember(name, node, "marketleftres", m_marketLeftRes, place) ||
        BindLayoutMember(name, node, "marketrightres", m_marketRightRes, place) ||
        BindLayoutMember(name, node, "marketleftlbl", m_marketLeftLbl, place) ||
        BindLayoutMember(name, node, "marketrightlbl", m_marketRightLbl, place) ||
        BindLayoutMember(name, node, "marketlbl", m_marketLbl, place))
        return true;
    // The construction buttons go by the sprite names of this castle's own type.
    const int32_t type = m_castle ? m_castle->CastleType() : -1;
    // Without a castle the type is -1, and the range check keeps it from indexing the sprite
    // table.
    if (type >= 0 && type < CTLT_COUNT)
        for (int id = 0; id < kCnstButtons; ++id) {
            const iWideString& sprite = CTL_CONST_SPRITES[type][id];
            // A matching name is settled here: the result is returned even if the binding fails,
            // and the groups below are not tried. Entries without a sprite name are passed over,
            // so they cannot match a node.
            if (!sprite.Empty() && name == sprite.toUTF().Std())
                return BindLayoutMember(name, node, name.c_str(), m_cnstButtons[static_cast<size_t>(id)], place);
        }
    for (int row = 0; row < kReqRows; ++row) {
        // Layout names count rows from 1 while the arrays count from 0: "req1lbl" goes to
        // m_reqLbl[0].
        const int n = row + 1;
        if (BindLayoutMember(name, node, iFormat(L"req%dlbl", n).toUTF().Std().c_str(), m_reqLbl[row], place) ||
            BindLayoutMember(name, node, iFormat(L"req%dicn", n).toUTF().Std().c_str(), m_reqIcn[row], place) ||
            BindLayoutMember(name, node, iFormat(L"req%dback", n).toUTF().Std().c_str(), m_reqBack[row], place))
            return true;
    }
    for (int level = 1; level <= kGuildLevels; ++level)
        for (int slot = 1; slot <= 6 - level; ++slot) {
            // The name carries level and then slot, one digit each: "scroll23" is level 2, slot 3
            // and goes to m_scrolls[1][2]. This stays unambiguous while both are below 10.
            auto& scroll = m_scrolls[level - 1][slot - 1];
            auto& icon = m_spellIcons[level - 1][slot - 1];
            auto& label = m_spellLabels[level - 1][slot - 1];
            if (BindLayoutMember(name, node, iFormat(L"scroll%d%d", level, slot).toUTF().Std().c_str(), scroll,
                                 place) ||
                BindLayoutMember(name, node, iFormat(L"spellicn%d%d", level, slot).toUTF().Std().c_str(), icon,
                                 place) ||
                BindLayoutMember(name, node, iFormat(L"spelllbl%d%d", level, slot).toUTF().Std().c_str(), label, place))
                return true;
        }
    // The state view gets just the names the screen has not taken, and must return true to keep
    // one from going on to the base class.
    if (m_stateView && m_stateView->onAssignLayoutMember(name, node)) return true;
    // Names of nothing here (another castle type's buttons among them) are ignored.
    return DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler CastleScreenUIController::onResolveMenuSelector(const std::string& name) {
    using C = CastleScreenUIController;
    // Ties the selector names written in the layouts to their handlers, so a new button needs a
    // row here. The member pointer type also picks the onExit that takes an Object* over the one
    // brought in from ViewController.
    static const std::pair<const char*, void (C::*)(engine::Object*)> kSelectors[] = {
        {"onExit", &C::onExit},
        {"onHome", &C::onHome},
        {"onBuild", &C::onBuild},
        {"onRecruit", &C::onRecruit},
        {"onUpgrade", &C::onUpgrade},
        {"onMarket", &C::onMarket},
        {"onMguild", &C::onMguild},
        {"onTavern", &C::onTavern},
        {"onRecruitHero", &C::onRecruitHero},
        {"onInfo", &C::onInfo},
        {"onCreatureSelected", &C::onCreatureSelected},
        {"onBuildingBuild", &C::onBuildingBuild},
        {"onBuildingCnfrm", &C::onBuildingCnfrm},
        {"onCancelBuild", &C::onCancelBuild},
        {"onMarketUp", &C::onMarketUp},
        {"onMarketDown", &C::onMarketDown},
        {"onMarketMax", &C::onMarketMax},
        {"onMarketChange", &C::onMarketChange},
        {"onSpellScroll", &C::onSpellScroll},
        {"onTavernInfo", &C::onTavernInfo},
        {"onPrevCastle", &C::onPrevCastle},
        {"onNextCastle", &C::onNextCastle},
    };
    for (const auto& [selector, handler] : kSelectors)
        if (name == selector) return engine::MakeMenuHandler(handler);
    // An unlisted selector gets no handler; neither the base class nor the state view is asked.
    return nullptr;
}

// Pressing the button of the view on screen returns to home: in the market, onMarket leads to
// CSS_HOME, and from anywhere else to CSS_MARKET.
void CastleScreenUIController::Toggle(CastleScreenState state) {
    setState(m_state == state ? CSS_HOME : state);
}

void CastleScreenUIController::onExit(engine::Object* sender) {
    (void)sender;
    Finish();
}

void CastleScreenUIController::onHome(engine::Object* sender) {
    (void)sender;
    setState(CSS_HOME);
}

void CastleScreenUIController::onBuild(engine::Object* sender) {
    (void)sender;
    // Not a plain Toggle, because the build tab is also the current one in the confirm view and
    // has to lead home from there too.
    setState(m_state == CSS_BUILD || m_state == CSS_BUILD_CONFIRM ? CSS_HOME : CSS_BUILD);
}

void CastleScreenUIController::onRecruit(engine::Object* sender) {
    (void)sender;
    Toggle(CSS_RECRUIT);
}

void CastleScreenUIController::onUpgrade(engine::Object* sender) {
    (void)sender;
    Toggle(CSS_ACADEMY);
}

void CastleScreenUIController::onMarket(engine::Object* sender) {
    (void)sender;
    Toggle(CSS_MARKET);
}

void CastleScreenUIController::onMguild(engine::Object* sender) {
    (void)sender;
    Toggle(CSS_MGUILD);
}

void CastleScreenUIController::onTavern(engine::Object* sender) {
    (void)sender;
    Toggle(CSS_TAVERN);
}

void CastleScreenUIController::onCancelBuild(engine::Object* sender) {
    (void)sender;
    // Leaves the confirm view for the build list, one step back, where the build tab would go
    // home.
    setState(CSS_BUILD);
}

// Hands the selector's name to the state view, which tells commands apart by that string, so it
// must match on both sides. With no view for the state the press has no effect.
void CastleScreenUIController::Forward(const char* selector, engine::Object* sender) {
    if (m_stateView) m_stateView->onCommand(selector, sender);
}

void CastleScreenUIController::onRecruitHero(engine::Object* sender) {
    Forward("onRecruitHero", sender);
}

void CastleScreenUIController::onCreatureSelected(engine::Object* sender) {
    Forward("onCreatureSelected", sender);
}

void CastleScreenUIController::onTavernInfo(engine::Object* sender) {
    Forward("onTavernInfo", sender);
}

void CastleScreenUIController::onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) {
    // Other state views do not hear of cell selections, even though the strips report to this
    // controller in their views too.
    if (m_state == CSS_ACADEMY && m_stateView) m_stateView->onGarrisonCellSelected(strip, index);
}

void CastleScreenUIController::onGarrisonTavern(SingleGarrisonUILayer* strip) {
    (void)strip;
    // Acts as the tavern button would, so from the tavern view it goes home. The null sender is
    // fine because onTavern does not use it.
    onTavern(nullptr);
}

void CastleScreenUIController::onGarrisonHero(SingleGarrisonUILayer* strip) {
    (void)strip;
    iHero* visitor = m_castle ? m_castle->Visitor() : nullptr;
    // Calling an empty std::function throws, so the opener is tested as well as the visitor.
    if (visitor && sm_heroScreenOpener) sm_heroScreenOpener(*visitor);
}

// The old view is cleaned up while its castle is still current, and the new one is built after the
// change, in the same state. If the owner has no castle to switch to, m_castle stays and the
// reload is still needed to bring back the nodes just dropped.
void CastleScreenUIController::SwitchCastle(bool next) {
    iPlayer* owner = Owner();
    if (!owner) return;
    DialogViews::CleanupView(this);
    if (iCastle* castle = next ? owner->NextCastle() : owner->PrevCastle()) m_castle = castle;
    DialogViews::ReloadView(this);
}

void CastleScreenUIController::onPrevCastle(engine::Object* sender) {
    (void)sender;
    SwitchCastle(false);
}

void CastleScreenUIController::onNextCastle(engine::Object* sender) {
    (void)sender;
    SwitchCastle(true);
}

// The dialog keeps the addresses of the castle and the debug switches, so both must outlive the
// screen.
void OpenCastleScreen(iCastle& castle, CastleScreenState state, const DebugMgr& debug) {
    gDialogMgr.DoModal(std::make_unique<DialogController_CastleScreen>(castle, state, debug));
}

// Pairs the model type that OpenCastleScreen creates with the controller that displays it, so it
// has to run before the screen is first opened.
void AddCastleScreenView(DialogViews& views) {
    views.AddView<DialogController_CastleScreen, CastleScreenUIController>();
}
