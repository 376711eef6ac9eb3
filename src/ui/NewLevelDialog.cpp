/*
 * Shows a hero's new level and turns the player's pick into the model's value word. The
 * constructor packs the offers into slots: m_skills says which skill a slot shows and m_shown
 * which offer number its button answers. Fill draws the slots from m_skills, and the buttons pass
 * m_shown to Choose, so the two arrays must stay in step. The hero is read again on each build,
 * while the offers stay as they were at construction.
 */
#include "ui/NewLevelDialog.h"

#include "catalogue/HeroProtos.h"
#include "core/EnumNames.h"
#include "core/TextMgr.h"
#include "core/WideString.h"
#include "resources/SpriteFrameMgr.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

DialogView_NewLevel::DialogView_NewLevel(DialogController_NewLevel& model)
    : LayoutDialogView(model, kLayouts[model.OfferCount()], {model.OfferCount() == 0 ? "onOk" : "onSecSk1"}),
      m_hero(model.Hero()),
      m_primary(model.Primary()),
      m_count(model.OfferCount()) {
    // The offers fill the numbered members in order; a lone second offer takes the first.
    int k = 0;
    // -1 marks an empty slot: Fill skips it, and its button would answer -1.
    m_skills = {-1, -1};
    m_shown = {-1, -1};
    if (model.FirstOffer() != -1) {
        m_skills[size_t(k)] = model.FirstOffer();
        m_shown[size_t(k++)] = 0;
    }
    // With no first offer and skill 7 as the second, k is still 0, so m_skills becomes {7, -1} and
    // m_shown {1, -1}: the first button shows skill 7 and answers 1.
    if (model.SecondOffer() != -1) {
        m_skills[size_t(k)] = model.SecondOffer();
        m_shown[size_t(k)] = 1;
    }
}

// Names the level the hero would reach, one above the current: -1 gives basic, 0 advanced, and 1
// or more expert.
const wchar_t* DialogView_NewLevel::LevelKey(int32_t currentLevel) {
    if (currentLevel < 0) return L"HSKILL_LEVEL_BASIC";
    return currentLevel == 0 ? L"HSKILL_LEVEL_ADVANCED" : L"HSKILL_LEVEL_EXPERT";
}

iWideString DialogView_NewLevel::DescKey(SECONDARY_SKILLS skill, int32_t currentLevel) {
    // Uses the same steps as LevelKey; the two must agree, or the title and the description would
    // speak of different levels. A current level of 0 gives a key ending in "_ADV_DESC".
    const wchar_t* suffix = currentLevel < 0 ? L"_BAS" : currentLevel == 0 ? L"_ADV" : L"_EXP";
    return iFormat(L"HSKILL_%s%s_DESC", SECSKILL_ID[skill], suffix);
}

// The numbers in the names start at 1 and the slots at 0, so "secsk1icon" belongs to m_offers[0].
bool DialogView_NewLevel::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "heroicon", m_heroIcon, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "heronamelbl", m_heroName, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "herolvllbl", m_heroLevel, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "heroclasslbl", m_heroClass, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "prskilllbl", m_primaryLabel, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "prskillicon", m_primaryIcon, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "secsk1title", m_offers[0].title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "secsk1desc", m_offers[0].desc, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "secsk1icon", m_offers[0].icon, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "secsk2title", m_offers[1].title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "secsk2desc", m_offers[1].desc, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "secsk2icon", m_offers[1].icon, VD_LAYOUT_PLACE) ||
           LayoutDialogView::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_NewLevel::Handler(const std::string& name) {
    // Without offers m_shown[0] is -1, so "onOk" can share this handler and answers that nothing
    // was chosen.
    if (name == "onSecSk1" || name == "onOk") return engine::MakeMenuHandler(&DialogView_NewLevel::onSecSk1);
    if (name == "onSecSk2") return engine::MakeMenuHandler(&DialogView_NewLevel::onSecSk2);
    return nullptr;
}

void DialogView_NewLevel::ClearMembers() {
    LayoutDialogView::ClearMembers();
    m_title.Reset();
    m_heroIcon.Reset();
    m_heroName.Reset();
    m_heroLevel.Reset();
    m_heroClass.Reset();
    m_primaryLabel.Reset();
    m_primaryIcon.Reset();
    // Assigning an empty value releases the title, description and icon of the slot together.
    for (OfferMembers& offer : m_offers) offer = OfferMembers{};
}

void DialogView_NewLevel::Fill() {
    // Without a hero these members keep what the layout gave them, and the offers below are shown
    // as basic.
    if (m_hero) {
        const int level = static_cast<int>(m_hero->Level());
        if (Present(m_title.Get(), "title")) m_title->SetString(iFormat(L"%d %s", level, gTextMgr[L"LEVEL"]).View());
        if (Present(m_heroIcon.Get(), "heroicon") && m_hero->Proto())
            m_heroIcon->SetNormalSpriteFrame(gSpriteFrameMgr.getHeroIcon(m_hero->Proto()->Portrait()));
        if (Present(m_heroName.Get(), "heronamelbl")) m_heroName->SetString(m_hero->Name().View());
        if (Present(m_heroLevel.Get(), "herolvllbl")) m_heroLevel->SetString(iFormat(L"%d", level).View());
        if (Present(m_heroClass.Get(), "heroclasslbl"))
            m_heroClass->SetString(gTextMgr[iFormat(L"HERO_TYPE_%s", HERO_TYPE_ID[m_hero->Type()])].View());
    }
    // Called for its warning alone; the label keeps the layout's text.
    Present(m_primaryLabel.Get(), "prskilllbl");
    if (Present(m_primaryIcon.Get(), "prskillicon")) {
        engine::SpriteFrame* frame = gSpriteFrameMgr.getPrskillIcon(static_cast<PRSKILL_TYPE>(m_primary));
        // When no frame is found, the layout's own picture stays.
        if (frame) m_primaryIcon->SetSpriteFrame(frame);
    }
    for (size_t k = 0; k < m_offers.size(); ++k) {
        // Skips empty slots and keeps the number within range before it indexes SECSKILL_ID.
        // Members of a skipped slot are not reported, so a one-offer layout may leave out the
        // second set.
        if (m_skills[k] < 0 || m_skills[k] >= SECSK_COUNT) continue;
        const auto skill = static_cast<SECONDARY_SKILLS>(m_skills[k]);
        // The level before the pick; -1 means the hero lacks the skill, so the offer reads as
        // basic.
        const int32_t current = m_hero ? m_hero->SecSkills().SkillLevel(skill) : -1;
        const iWideString name = gTextMgr[iFormat(L"HSKILL_%s", SECSKILL_ID[skill])];
        OfferMembers& offer = m_offers[k];
        const char* which = k == 0 ? "secsk1" : "secsk2";
        if (offer.icon) {
            engine::SpriteFrame* frame = gSpriteFrameMgr.getSecSkillIcon(skill);
            if (frame) offer.icon->SetSpriteFrame(frame);
        } else {
            // A null member makes Present log the full name, here "secsk1icon" or "secsk2icon".
            Present(nullptr, (std::string(which) + "icon").c_str());
        }
        if (offer.title)
            offer.title->SetString(iFormat(L"%s %s", gTextMgr[LevelKey(current)], name).View());
        else
            Present(nullptr, (std::string(which) + "title").c_str());
        // A missing description is left out without a warning.
        if (offer.desc) offer.desc->SetString(gTextMgr[DescKey(skill, current)].View());
    }
}

void DialogView_NewLevel::onEmptySpaceClicked() {
    // With offers the tap is ignored, because closing here would skip the pick.
    if (m_count != 0 || !Model()) return;
    Choose(-1);
}

void DialogView_NewLevel::Choose(int32_t value) {
    if (!Model()) return;
    Model()->SetValue(value);
    // The result is yes even when the value is -1, so a caller must read the value to learn
    // whether a skill was picked. Both are set before Finish closes the dialog.
    Model()->SetResult(DialogController::RESULT_YES);
    Finish();
}

void AddNewLevelDialogView(DialogViews& views) {
    // Ties the model type to this view, so the presenter can build it for that dialog.
    views.AddView<DialogController_NewLevel, DialogView_NewLevel>();
}
