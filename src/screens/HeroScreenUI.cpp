/*
 * Shows a hero on pages for army, skills, spells, artifacts and dismissal, or as an overview on
 * large screens. m_state names the page, and a change of page or hero goes through
 * DialogViews::ReloadView: ReloadNode drops the old widgets, loads the page's layout, which binds
 * members by name, and Fill puts the hero's data into whichever members that layout has. Widgets
 * then report back through delegates. Artifact moves change the hero's container first and redraw
 * the widgets from it in updateArtifacts, so the hero stays the one source of truth.
 */
#include "screens/HeroScreenUI.h"

#include <algorithm>
#include <memory>

#include "battle/Spell.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "platform/engine/Director.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "ui/ResourceNaming.h"
#include "ui/SpellbookDialog.h"
#include "ui/TargetCallback.h"
#include "ui/UICommon.h"
#include "world/Army.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/SecSkills.h"

namespace {

// The answer picks the starting page in the constructor, keeps SetTabs away from the spell button
// and makes onSpells open a dialog instead of a page.
bool LargeScreen() {
    return gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen;
}

// Accepts null because a page's layout need not hold every member, which lets Fill treat the pages
// alike.
template <class T>
void ShowIf(T* node, bool shown) {
    if (node) node->SetVisible(shown);
}

}  // namespace

// A null hero is allowed here and gives "hero screen of nobody".
iWideString DialogController_HeroScreen::Describe() const {
    return iFormat(L"hero screen of %s", m_hero ? m_hero->Name() : iWideString(L"nobody"));
}

// Large screens start on the overview, others on the skills page. The hero is a plain pointer that
// must stay valid while the screen is open.
HeroScreenUIController::HeroScreenUIController(DialogController_HeroScreen& model)
    : DialogViewController(model),
      m_hero(model.Hero()),
      m_debug(model.Debug()),
      m_state(LargeScreen() ? kLargeOverview : kSkills) {}

// Both overview states share one layout. A value outside the enum falls through to the empty name,
// which ReloadNode treats like a layout that failed to load.
const wchar_t* HeroScreenUIController::LayoutOf(HeroScreenState state) {
    switch (state) {
        case kOverview:
        case kLargeOverview:
            return L"heroscreen/heroscreen";
        case kArmy:
            return L"heroscreen/heroscreen-army";
        case kSkills:
            return L"heroscreen/heroscreen-skills";
        case kSpellbook:
            return L"heroscreen/heroscreen-spellbook";
        case kArtifacts:
            return L"heroscreen/heroscreen-arts";
        case kDismiss:
            return L"heroscreen/heroscreen-dismiss";
    }
    return L"";
}

void HeroScreenUIController::ClearMembers() {
    // Widgets of an old tree must not report to a screen that has moved on.
    if (m_garrison) m_garrison->SetDelegate(nullptr);
    if (m_heroInfo) m_heroInfo->SetDelegate(nullptr);
    if (m_spellbook) m_spellbook->SetDelegate(nullptr);
    if (m_backpack) m_backpack->delegate = nullptr;
    for (auto& cell : m_cells)
        if (cell) cell->delegate = nullptr;
    // The delegate is cut before the sequences are stopped, so the end of an old fade cannot reach
    // completedAnimationSequenceNamed and finish the dialog.
    if (m_animations) {
        m_animations->SetDelegate(nullptr);
        m_animations->StopRunning();
    }
    m_animations.Reset();
    m_root.Reset();
    m_armyBtn.Reset();
    m_skillsBtn.Reset();
    m_artifactsBtn.Reset();
    m_spellsBtn.Reset();
    m_dismissBtn.Reset();
    m_splitBtn.Reset();
    m_dismissTxt.Reset();
    m_creatureInfo.Reset();
    m_garrison.Reset();
    m_spellbook.Reset();
    m_spellName.Reset();
    m_spellDesc.Reset();
    m_heroInfo.Reset();
    m_heroSelect.Reset();
    m_backpack.Reset();
    m_resources.Reset();
    for (auto& cell : m_cells) cell.Reset();
    for (auto& member : m_rowBtns) member.Reset();
    for (auto& member : m_rowLbls) member.Reset();
    for (auto& member : m_rowLevels) member.Reset();
    for (auto& member : m_rowLevelTexts) member.Reset();
    // FillSkills only appends, so rows left here would come before the new ones and the skills
    // would be written into widgets of the old page.
    m_rows.clear();
}

bool HeroScreenUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // The rows' members carry the row's number, 1 to 8: "secskillbtn1", ...
    for (int k = 1; k <= kSkillRows; ++k) {
        const std::string n = std::to_string(k);
        // Names count from 1 and arrays from 0: "secskillbtn3" is kept in m_rowBtns[2].
        const size_t at = size_t(k - 1);
        if (name == "secskillbtn" + n)
            return BindLayoutMember(name, node, name.c_str(), m_rowBtns[at], VD_LAYOUT_PLACE);
        if (name == "secskilllbl" + n)
            return BindLayoutMember(name, node, name.c_str(), m_rowLbls[at], VD_LAYOUT_PLACE);
        if (name == "secskilllevel" + n)
            return BindLayoutMember(name, node, name.c_str(), m_rowLevels[at], VD_LAYOUT_PLACE);
        if (name == "secskillleveltext" + n)
            return BindLayoutMember(name, node, name.c_str(), m_rowLevelTexts[at], VD_LAYOUT_PLACE);
    }
    for (int c = 0; c < HAC_COUNT; ++c) {
        // The cell's index is its HERO_ART_CELL value. Later loops cast c straight to that enum,
        // so m_cells and ARTCELL_ID must keep its order.
        const std::string cell = "cell_" + ARTCELL_ID[c].toUTF().Std();
        if (name == cell) return BindLayoutMember(name, node, cell.c_str(), m_cells[size_t(c)], VD_LAYOUT_PLACE);
    }
    return BindLayoutMember(name, node, "armybtn", m_armyBtn, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "skillsbtn", m_skillsBtn, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "artifactsbtn", m_artifactsBtn, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "spellsbtn", m_spellsBtn, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "dismissbtn", m_dismissBtn, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "splitbtn", m_splitBtn, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "dismisstxt", m_dismissTxt, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "creatureinfo", m_creatureInfo, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "garrison", m_garrison, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "spellbook", m_spellbook, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "spellnamelbl", m_spellName, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "spelldesclbl", m_spellDesc, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "heroinfo", m_heroInfo, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "heroselect", m_heroSelect, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "backpack", m_backpack, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "playerresources", m_resources, VD_LAYOUT_PLACE) ||
           DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler HeroScreenUIController::onResolveMenuSelector(const std::string& name) {
    using H = HeroScreenUIController;
    if (name == "onExit") return engine::MakeMenuHandler(&H::onExit);
    if (name == "onArmy") return engine::MakeMenuHandler(&H::onArmy);
    if (name == "onSkills") return engine::MakeMenuHandler(&H::onSkills);
    if (name == "onArtifacts") return engine::MakeMenuHandler(&H::onArtifacts);
    if (name == "onSpells") return engine::MakeMenuHandler(&H::onSpells);
    if (name == "onDismiss") return engine::MakeMenuHandler(&H::onDismiss);
    // The skill rows share this one selector; onSecSkill tells them apart by the sender.
    if (name == "onSecSkill") return engine::MakeMenuHandler(&H::onSecSkill);
    if (name == "onSpellBookNext") return engine::MakeMenuHandler(&H::onSpellBookNext);
    if (name == "onSpellBookPrev") return engine::MakeMenuHandler(&H::onSpellBookPrev);
    return nullptr;
}

// The base class supplies the dialog's root and the page is hung into it as a child. ClearMembers
// has to run before the load, since loading fills the members through onAssignLayoutMember.
engine::RefPtr<engine::Layer> HeroScreenUIController::ReloadNode() {
    engine::RefPtr<engine::Layer> root = DialogViewController::ReloadNode();
    ClearMembers();
    const wchar_t* base = LayoutOf(m_state);
    if (!*base) LOG_ERROR("vd", "unsupported hero ui state");
    const iWideString path = constructLayoutName(iWideString(base), true, false, true);
    engine::RefPtr<engine::AnimationManager> animations;
    engine::RefPtr<engine::Node> loaded =
        *base ? LoadNodeFromLayout(path, this, animations) : engine::RefPtr<engine::Node>();
    // An unknown state and a failed load end the same way: the root is returned without a page and
    // the dialog is closed without an answer.
    if (!loaded) {
        LOG_ERROR("vd", "the hero screen's layout %s is missing: the screen closes", path);
        CloseUnansweredLater();
        return root;
    }
    m_root = loaded;
    m_animations = animations;
    // Random fillings change the hero before Fill reads it, so the page shows them at once.
    ApplyDebugFillings();
    Fill();
    root->AddChild(loaded.Get());
    const engine::Size& rootSize = root->GetContentSize();
    const engine::Size& size = loaded->GetContentSize();
    // Half the difference of the sizes centres the page. In a root 1000 wide, a page of 800 gets x
    // = 500 - 400 = 100, and one of 1200 gets -100, overlapping both sides equally.
    loaded->SetPosition(
        engine::Point{rootSize.width * 0.5f - size.width * 0.5f, rootSize.height * 0.5f - size.height * 0.5f});
    return root;
}

// The overview states have no tab of their own and give null, as does a tab whose button the
// layout lacks.
engine::MenuItemImage* HeroScreenUIController::TabButton(HeroScreenState state) const {
    switch (state) {
        case kArmy:
            return m_armyBtn.Get();
        case kSkills:
            return m_skillsBtn.Get();
        case kSpellbook:
            return m_spellsBtn.Get();
        case kArtifacts:
            return m_artifactsBtn.Get();
        case kDismiss:
            return m_dismissBtn.Get();
        default:
            return nullptr;
    }
}

// Marks the button of the current page and clears the others. In an overview state no tab equals
// m_state, so the buttons handled here are all shown as off.
void HeroScreenUIController::SetTabs() {
    for (HeroScreenState tab : {kArmy, kSkills, kArtifacts, kDismiss, kSpellbook}) {
        engine::MenuItemImage* button = TabButton(tab);
        // On a large screen the spell button opens a dialog and leads to no page, so it is not
        // made a toggle.
        if (!button || (tab == kSpellbook && LargeScreen())) continue;
        button->SetToggle(true);
        button->SetOn(tab == m_state);
        if (tab == m_state)
            button->selected();
        else
            button->unselected();
    }
}

// Runs on freshly bound members after each load. Without a hero it still sets the tabs and hides
// the hero choice and the dismiss controls, then stops; the helpers called further down rely on
// that check.
void HeroScreenUIController::Fill() {
    SetTabs();
    ShowIf(m_heroSelect.Get(), false);
    // A crucial hero cannot be dismissed, so neither the button nor its text appears.
    const bool dismissable = m_hero && !m_hero->IsCrucial();
    ShowIf(m_dismissBtn.Get(), dismissable);
    ShowIf(m_dismissTxt.Get(), dismissable);
    if (!m_hero) return;
    if (m_heroInfo) {
        m_heroInfo->SetDelegate(this);
        m_heroInfo->updateHero(m_hero, iMineralSet());
    }
    // The resources belong to the hero's player; a hero without one leaves the bar as the layout
    // made it.
    if (m_resources && m_hero->Owner()) m_resources->updateResources(m_hero->Owner()->Minerals(), true);
    if (m_garrison) {
        const engine::Size window = engine::Director::Instance().DesignSize();
        // The strip's style follows the shape of the design area: 1024 by 768 gives cards, 768 by
        // 1024 gives units, and a square counts as wide.
        m_garrison->SetDisplayStyle(window.width >= window.height ? GarrisonCellUILayer::DS_CARD
                                                                  : GarrisonCellUILayer::DS_UNIT);
        m_garrison->SetDelegate(this);
        m_garrison->setBig(true);
        m_garrison->SetOwner(m_hero);
    }
    // The creature panel stays hidden until onGarrisonCellSelected has a stack to show.
    if (m_state == kArmy) ShowIf(m_creatureInfo.Get(), false);
    if (m_state == kOverview || m_state == kSkills || m_state == kLargeOverview) FillSkills();
    if (m_state == kSpellbook) {
        // The labels are emptied so that the layout's own text does not show before a spell is
        // chosen; ShowSpell fills them.
        if (m_spellName) m_spellName->SetString("");
        if (m_spellDesc) m_spellDesc->SetString("");
        if (m_spellbook) {
            m_spellbook->SetDelegate(this);
            m_spellbook->SetHero(m_hero);
            m_spellbook->updateSpells();
        }
    }
    if (m_state == kOverview || m_state == kArtifacts || m_state == kLargeOverview) LinkArtifacts();
}

// Needs a hero and an empty m_rows, which Fill and ClearMembers provide. Row k shows entry k of
// the hero's skills, and onSecSkill depends on that same pairing.
void HeroScreenUIController::FillSkills() {
    // Rows count from the first until one lacks a member.
    for (size_t i = 0; i < size_t(kSkillRows); ++i) {
        // A gap ends the list: if row 4 has no label, only rows 1 to 3 are used, even when row 5
        // is complete.
        if (!m_rowBtns[i] || !m_rowLbls[i] || !m_rowLevels[i] || !m_rowLevelTexts[i]) break;
        m_rows.push_back(SkillRow{m_rowBtns[i], m_rowLbls[i], m_rowLevels[i], m_rowLevelTexts[i]});
    }
    const auto& skills = m_hero->SecSkills().Entries();
    for (size_t k = 0; k < m_rows.size(); ++k) {
        SkillRow& row = m_rows[k];
        // With 8 rows and 3 skills, rows 0 to 2 are filled and 3 to 7 hidden. Skills beyond the
        // last row are not shown.
        const bool shown = k < skills.size();
        ShowIf(row.btn.Get(), shown);
        ShowIf(row.lbl.Get(), shown);
        ShowIf(row.level.Get(), shown);
        ShowIf(row.levelText.Get(), shown);
        if (!shown) continue;
        const iSecSkillEntry& entry = skills[k];
        row.lbl->SetString(gTextMgr.GetSecondarySkillName(entry.m_skill).View());
        // When no icon is found, the button keeps the picture it already has.
        if (engine::SpriteFrame* icon = gSpriteFrameMgr.getSecSkillIcon(entry.m_skill))
            row.btn->SetNormalSpriteFrame(icon);
        if (engine::SpriteFrame* level = gSpriteFrameMgr.getSecSkillLevelIcon(entry.m_level))
            row.level->SetSpriteFrame(level);
        row.levelText->SetString(gTextMgr[iWideString(L"HSKILL_LEVEL_") + SECSKILL_LEVEL_ID[entry.m_level]].View());
    }
}

// Tells every artifact widget where its artifact may be dropped: a cell on the other cells and the
// backpack, the backpack on the cells. With 3 cells and a backpack, each of the four holders gets
// 3 receivers. The lists hold plain pointers to widgets of the current page.
void HeroScreenUIController::LinkArtifacts() {
    std::vector<ArtifactHolder*> cells;
    for (auto& cell : m_cells)
        if (cell) cells.push_back(cell.Get());
    for (auto& cell : m_cells) {
        if (!cell) continue;
        cell->delegate = this;
        // Emptied first so that linking again does not list a receiver twice.
        cell->receivers.clear();
        for (ArtifactHolder* other : cells)
            if (other != cell.Get()) cell->receivers.push_back(other);
        if (m_backpack) cell->receivers.push_back(m_backpack.Get());
    }
    if (m_backpack) {
        m_backpack->delegate = this;
        m_backpack->receivers = cells;
    }
    updateArtifacts();
}

// Redraws the hero panel, the backpack and the cells from the hero's container. It runs after
// linking and after an attempted move, and changes nothing on the hero.
void HeroScreenUIController::updateArtifacts() {
    if (!m_hero) return;
    if (m_heroInfo) m_heroInfo->updateHero(m_hero, iMineralSet());
    if (m_backpack) m_backpack->updateCtr(m_hero->Artifacts().BackPack());
    for (int c = 0; c < HAC_COUNT; ++c)
        if (m_cells[size_t(c)])
            m_cells[size_t(c)]->updateArtifact(m_hero->Artifacts().DressedItem(static_cast<HERO_ART_CELL>(c)).artId);
}

// The reload replaces the page's widgets, so pointers to them taken before this call must not be
// used after it.
void HeroScreenUIController::setState(HeroScreenState state) {
    m_state = state;
    DialogViews::ReloadView(this);
}

// With a fade-out in the layout the dialog stays open until that sequence ends and
// completedAnimationSequenceNamed finishes it; without one it closes here.
void HeroScreenUIController::onExit(engine::Object* sender) {
    (void)sender;
    if (m_animations && m_animations->HasSequence(kDisappearance)) {
        // A second tap while the screen fades must not start the fade again.
        if (m_animations->RunningSequenceName() != kDisappearance)
            m_animations->RunAnimationsForSequenceNamed(kDisappearance);
        return;
    }
    Finish();
}

void HeroScreenUIController::completedAnimationSequenceNamed(const std::string& name) {
    // Other sequences also end up here, and they must not close the screen.
    if (name == kDisappearance) Finish();
}

// Writes to the hero itself, not to a copy, and runs on every load of a page, so a switch that is
// on fills again after a change of page or hero.
void HeroScreenUIController::ApplyDebugFillings() {
    if (!m_hero) return;
    // One draw per statement, so the order of draws is fixed.
    iRandomGen& rand = GameRand();
    if (m_debug.IsOn(kRandomArmySwitch)) {
        iArmy army;
        for (uint32_t slot = 0; slot < 6; ++slot) {
            const auto type = static_cast<CREATURE_TYPE>(rand.Rand(137));
            const auto count = static_cast<int32_t>(rand.Rand(100));
            // A stack of none is no stack: the slot stays empty.
            if (count > 0) army.SetGroup(slot, type, count);
        }
        // The army was built from empty, so the hero's former stacks are replaced as a whole and
        // not mixed with the random ones.
        m_hero->SetArmy(army);
    }
    if (m_debug.IsOn(kRandomSkillsSwitch)) {
        iSecSkillsCtr& skills = m_hero->SecSkills();
        skills.Reset();
        for (int k = 0; k < 8; ++k) skills.Set(static_cast<SECONDARY_SKILLS>(rand.Rand(22)), SSLVL_EXPERT);
    }
    // Limited to the states in which Fill links the artifact widgets. These artifacts are added to
    // the backpack and replace nothing.
    if (m_debug.IsOn(kRandomArtifactsSwitch) &&
        (m_state == kOverview || m_state == kArtifacts || m_state == kLargeOverview)) {
        const uint32_t count = rand.Rand(15);
        // An id that names no artifact is refused by the container.
        for (uint32_t k = 0; k < count; ++k) m_hero->Artifacts().PushToBackPack(static_cast<uint16_t>(rand.Rand(50)));
    }
}

void HeroScreenUIController::onSpells(engine::Object* sender) {
    (void)sender;
    if (!LargeScreen()) {
        setState(kSpellbook);
        return;
    }
    // The book opens above this screen, and the chosen spell comes back as the dialog's value in
    // onSpellbookDialogFinished.
    gDialogMgr.DoModal(std::make_unique<DialogController_Spellbook>(m_hero, SpellbookUILayer::kBothKinds),
                       MakeTargetCallback(this, &HeroScreenUIController::onSpellbookDialogFinished));
}

void HeroScreenUIController::onSecSkill(engine::Object* sender) {
    if (!m_hero) return;
    const auto& skills = m_hero->SecSkills().Entries();
    // Both bounds are needed: there may be more rows than skills or more skills than rows.
    for (size_t k = 0; k < m_rows.size() && k < skills.size(); ++k) {
        if (m_rows[k].btn.Get() != sender) continue;
        const iSecSkillEntry& entry = skills[k];
        const iWideString icon = SpriteFrameMgr::SecSkillIconName(entry.m_skill);
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Glyph>(icon, gTextMgr.GetSecondarySkillName(entry.m_skill),
                                                     gTextMgr.GetSecondarySkillDesc(entry.m_skill, entry.m_level),
                                                     gTextMgr.GetSecondarySkillLevel(entry.m_level), iPoint(), -1.0f));
        return;
    }
}

// The page buttons belong to this screen's layout, so their taps are handed on to the book, if the
// page has one.
void HeroScreenUIController::onSpellBookNext(engine::Object* sender) {
    if (m_spellbook) m_spellbook->onNextPage(sender);
}

void HeroScreenUIController::onSpellBookPrev(engine::Object* sender) {
    if (m_spellbook) m_spellbook->onPrevPage(sender);
}

// Describes a spell at the level this hero has in its school. The page's labels are used only when
// both exist; otherwise the same text opens in a dialog, which also serves the overview after its
// spellbook dialog.
void HeroScreenUIController::ShowSpell(MAGIC_SPELL spell) {
    const iBaseSpell* proto = ItemMgr().SpellMgr().Spell(spell);
    if (!proto) return;
    const iWideString desc = proto->Desc(iBaseSpell::GetSchoolLevel(spell, m_hero));
    if (m_spellName && m_spellDesc) {
        m_spellName->SetString(proto->Name().View());
        m_spellDesc->SetString(desc.View());
        return;
    }
    gDialogMgr.DoModal(
        std::make_unique<DialogController_Glyph>(SpriteFrameMgr::SpellIconName(spell, SpriteFrameMgr::SIT_LARGE),
                                                 proto->Name(), desc, proto->Name(), iPoint(), -1.0f));
}

void HeroScreenUIController::onSpellbookSpellSelected(SpellbookUILayer* book, MAGIC_SPELL spell) {
    (void)book;
    ShowSpell(spell);
}

void HeroScreenUIController::onSpellbookDialogFinished(DialogController* dialog) {
    // The value is checked before the cast to the enum: a negative one means that no spell was
    // chosen, and MSP_COUNT is already one past the last.
    if (!dialog || dialog->Value() < 0 || dialog->Value() >= MSP_COUNT) return;
    ShowSpell(static_cast<MAGIC_SPELL>(dialog->Value()));
}

void HeroScreenUIController::onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) {
    (void)strip;
    if (!m_creatureInfo) return;
    // A negative index means that no cell is selected, so the panel is hidden. The test also has
    // to come before the cast to unsigned below.
    if (index < 0 || !m_hero) {
        m_creatureInfo->SetVisible(false);
        return;
    }
    const iCreatGroup& group = m_hero->Army()[static_cast<uint32_t>(index)];
    m_creatureInfo->SetVisible(true);
    m_creatureInfo->SetHero(m_hero);
    m_creatureInfo->SetCreature(group.Type(), group.Count());
    m_creatureInfo->update();
}

// The strip asks this to learn whether splitting is on; without a split button the answer is no.
bool HeroScreenUIController::isSplittingGarrison(SingleGarrisonUILayer* strip) {
    (void)strip;
    return m_splitBtn && m_splitBtn->IsOn();
}

// Moves the player's current hero back and then follows it, so the choice also holds outside this
// screen. When PrevHero reports no change, nothing is reloaded. m_state is untouched, so the new
// hero appears on the same page.
void HeroScreenUIController::onHeroInfoPrevHero(HeroInfoUILayer* panel) {
    (void)panel;
    iPlayer* player = m_hero ? m_hero->Owner() : nullptr;
    if (!player || !player->PrevHero()) return;
    m_hero = player->CurHero();
    DialogViews::ReloadView(this);
}

// The forward counterpart of onHeroInfoPrevHero, with the same rules.
void HeroScreenUIController::onHeroInfoNextHero(HeroInfoUILayer* panel) {
    (void)panel;
    iPlayer* player = m_hero ? m_hero->Owner() : nullptr;
    if (!player || !player->NextHero()) return;
    m_hero = player->CurHero();
    DialogViews::ReloadView(this);
}

// Null means that the holder is no cell of this page; callers take that as the sign of the
// backpack.
ArtCellUILayer* HeroScreenUIController::AsCell(ArtifactHolder* holder) const {
    for (const auto& cell : m_cells)
        if (cell && static_cast<ArtifactHolder*>(cell.Get()) == holder) return cell.Get();
    return nullptr;
}

// Gives the artifact a holder would send: what a cell shows, or the selected entry of the
// backpack. An unknown holder, no selection or an index past the end gives kNoArtifact; in a
// backpack of 3 entries, index 3 is already too far.
uint16_t HeroScreenUIController::OfferedBy(ArtifactHolder* holder) const {
    if (ArtCellUILayer* cell = AsCell(holder)) return cell->Artifact();
    if (!m_backpack || holder != m_backpack.Get() || !m_hero) return iArtifactMgr::kNoArtifact;
    const int selected = m_backpack->selectedCell();
    const auto& pack = m_hero->Artifacts().BackPack();
    return selected >= 0 && size_t(selected) < pack.size() ? pack[size_t(selected)] : iArtifactMgr::kNoArtifact;
}

// The artifact's kind must match the kind of the cell, and the hero's container must agree to
// attach it. The temporary iArtCell serves only to turn a cell into its kind.
bool HeroScreenUIController::Fits(uint16_t art, HERO_ART_CELL cell) const {
    const iArtT* proto = ItemMgr().ArtifactMgr()[art];
    if (!proto || !m_hero) return false;
    iArtCell place;
    place.cell = cell;
    return proto->Assign() == place.AssignType() && m_hero->Artifacts().CanAttach(art);
}

void HeroScreenUIController::onArtReadyToSend(ArtifactHolder* holder) {
    const uint16_t art = OfferedBy(holder);
    if (art == iArtifactMgr::kNoArtifact) return;
    for (int c = 0; c < HAC_COUNT; ++c) {
        ArtCellUILayer* cell = m_cells[size_t(c)].Get();
        // The sending cell is not offered as its own target. For the backpack AsCell gives null,
        // so no cell is skipped.
        if (!cell || cell == AsCell(holder)) continue;
        if (Fits(art, static_cast<HERO_ART_CELL>(c))) cell->highlight();
    }
}

void HeroScreenUIController::onArtNotReadyToSend(ArtifactHolder* holder) {
    (void)holder;
    for (auto& cell : m_cells)
        if (cell) cell->unhighlight();
    if (m_backpack) m_backpack->unhighlight();
}

// The direction of the drag does not matter. Two cells trade places, while a cell and the backpack
// go to DropBetween, which decides by the backpack's selection.
void HeroScreenUIController::onArtReceiversSwapped(ArtifactHolder* from, ArtifactHolder* to) {
    if (!m_hero) return;
    ArtCellUILayer* a = AsCell(from);
    ArtCellUILayer* b = AsCell(to);
    if (a && b)
        SwapCells(a, b);
    else if (a || b)
        DropBetween(a ? a : b);
    // Also runs after a refused move, so the widgets return to what the hero really has.
    updateArtifacts();
}

// Needs a hero, which onArtReceiversSwapped has checked. Either cell may be empty, in which case
// the other's artifact simply moves over.
void HeroScreenUIController::SwapCells(ArtCellUILayer* a, ArtCellUILayer* b) {
    iArtCtr& arts = m_hero->Artifacts();
    HERO_ART_CELL ca = HAC_COUNT, cb = HAC_COUNT;
    for (int c = 0; c < HAC_COUNT; ++c) {
        if (m_cells[size_t(c)].Get() == a) ca = static_cast<HERO_ART_CELL>(c);
        if (m_cells[size_t(c)].Get() == b) cb = static_cast<HERO_ART_CELL>(c);
    }
    if (ca == HAC_COUNT || cb == HAC_COUNT) return;
    // An empty cell takes the place of its own kind; a full one that of its artifact.
    iArtCell placeA, placeB;
    placeA.cell = ca;
    placeB.cell = cb;
    if (placeA.AssignType() != placeB.AssignType()) return;
    const uint16_t artA = arts.DressedItem(ca).artId;
    const uint16_t artB = arts.DressedItem(cb).artId;
    // Both cells are emptied before either is filled, so no artifact is pushed into a cell that is
    // still taken. With X in ca and Y in cb, both come off, then X goes to cb and Y to ca.
    if (artA != iArtifactMgr::kNoArtifact) arts.Pop(true, ca);
    if (artB != iArtifactMgr::kNoArtifact) arts.Pop(true, cb);
    if (artA != iArtifactMgr::kNoArtifact) arts.PushDressed(artA, cb);
    if (artB != iArtifactMgr::kNoArtifact) arts.PushDressed(artB, ca);
}

// Handles a drop between one cell and the backpack. With no entry selected the worn artifact goes
// to the end of the backpack; with one selected that entry is put on, and a worn artifact takes
// its place in the list.
void HeroScreenUIController::DropBetween(ArtCellUILayer* cellWidget) {
    iArtCtr& arts = m_hero->Artifacts();
    HERO_ART_CELL cell = HAC_COUNT;
    for (int c = 0; c < HAC_COUNT; ++c)
        if (m_cells[size_t(c)].Get() == cellWidget) cell = static_cast<HERO_ART_CELL>(c);
    if (cell == HAC_COUNT || !m_backpack) return;
    const uint16_t worn = arts.DressedItem(cell).artId;
    const int selected = m_backpack->selectedCell();
    // A selection past the end of the list is no selection.
    const bool chosen = selected >= 0 && size_t(selected) < arts.BackPack().size();
    if (!chosen) {
        // Nothing to add from an empty cell: no empty entry reaches the backpack.
        if (worn == iArtifactMgr::kNoArtifact) return;
        arts.Pop(true, cell);
        arts.PushToBackPack(worn);
        return;
    }
    // The id is read before the Pop below, after which this index no longer points to the entry.
    const uint16_t entry = arts.BackPack()[size_t(selected)];
    // Checked before anything is removed, so a refusal leaves both the cell and the backpack as
    // they were.
    if (!Fits(entry, cell)) return;
    // The first argument of Pop selects the source: false takes an index in the backpack, true a
    // worn cell.
    arts.Pop(false, static_cast<uint32_t>(selected));
    if (worn != iArtifactMgr::kNoArtifact) {
        arts.Pop(true, cell);
        // The worn artifact takes the entry's place in the backpack.
        arts.PushToBackPack(worn);
        // With A, B, C, D in the backpack, B selected (index 1) and W worn, the list is A, C, D, W
        // by now. Rotating from index 1 brings the last entry there, giving A, W, C, D, which is
        // then pushed back in that order.
        std::vector<uint16_t> pack;
        arts.PopBackPack(pack);
        std::rotate(pack.begin() + selected, pack.end() - 1, pack.end());
        for (uint16_t id : pack) arts.PushToBackPack(id);
    }
    // Comes last, when the cell has been emptied of what was worn.
    arts.PushDressed(entry, cell);
}

void AddHeroScreenView(DialogViews& views) {
    views.AddView<DialogController_HeroScreen, HeroScreenUIController>();
}

// No callback is passed, so the caller learns nothing when the screen closes.
void OpenHeroScreen(iHero* hero) {
    gDialogMgr.DoModal(std::make_unique<DialogController_HeroScreen>(hero));
}
