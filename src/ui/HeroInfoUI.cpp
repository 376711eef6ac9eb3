/*
 * Shows one hero's figures in whichever labels, buttons and bars the layout supplied, and explains
 * a figure when its button is tapped. Nodes are bound by name into tables indexed by the Label and
 * Button enums, and a null entry means the layout has no such member. updateHero() keeps the hero
 * pointer and copies its values into the widgets, so later changes to the hero appear only after
 * another call. Explain() reads the hero afresh at the tap, so its notice can be newer than the
 * panel. Portrait and previous/next taps go straight to the delegate.
 */
#include "ui/HeroInfoUI.h"

#include <algorithm>
#include <memory>

#include "catalogue/HeroProtos.h"
#include "core/TextMgr.h"
#include "core/WideString.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "resources/SpriteFrameMgr.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

namespace {

// Indexed by Label, so the order must follow the enum exactly. A name inserted in one place only
// would send values to the wrong labels without a compile error.
constexpr const char* kLabelNames[HeroInfoUILayer::LBL_COUNT] = {
    "attacklbl",   "defenselbl", "spellpowerlbl", "knowledgelbl",  "moralelbl", "lucklbl",
    "spellptslbl", "moveptslbl", "manaptslbl",    "maxmanaptslbl", "lvllbl",    "explbl",
    "expnumlbl",   "dsulbl",     "heronamelbl",   "heroclasslbl",
};
// Indexed by Button under the same rule; onPrSkill() also turns a position in this order back into
// a Button.
constexpr const char* kButtonNames[HeroInfoUILayer::BTN_COUNT] = {
    "attackbtn", "defensebtn", "powerbtn",     "knowledgebtn", "moralebtn",
    "luckbtn",   "manaptsbtn", "travelptsbtn", "expbtn",       "herotitlebtn",
};
// The buttons SetActive switches: all but the title.
constexpr HeroInfoUILayer::Button kStatButtons[] = {
    HeroInfoUILayer::BTN_ATTACK,    HeroInfoUILayer::BTN_DEFENSE,   HeroInfoUILayer::BTN_POWER,
    HeroInfoUILayer::BTN_KNOWLEDGE, HeroInfoUILayer::BTN_MORALE,    HeroInfoUILayer::BTN_LUCK,
    HeroInfoUILayer::BTN_MANAPTS,   HeroInfoUILayer::BTN_TRAVELPTS, HeroInfoUILayer::BTN_EXP,
};

// A label the layout left out is null and is skipped, which lets updateHero() list every value
// without checks.
void SetText(engine::LabelBMFont* label, const iWideString& text) {
    if (label) label->SetString(text.View());
}

// The value is narrowed to 32 bits to match %d, so callers must pass numbers that fit.
iWideString Number(int64_t value) {
    return iFormat(L"%d", static_cast<int32_t>(value));
}

// The explanation of a morale or luck value by its sign.
const wchar_t* ByValue(int value, const wchar_t* good, const wchar_t* neutral, const wchar_t* bad) {
    return value > 0 ? good : value == 0 ? neutral : bad;
}

}  // namespace

// Keeps morale and luck within -3 to 3, the range used for their icons and signed texts: 5 becomes
// 3 and -7 becomes -3. The sign survives, so choosing a text by the clamped value gives the same
// answer as the raw one.
int HeroInfoUILayer::Clamp3(int value) {
    return std::clamp(value, -3, 3);
}

// The hero is stored, not copied, and must outlive its use here or be replaced by another call. A
// null hero still updates the cost bar and clears the army strip's owner; the labels then keep
// their former texts, and Explain() does nothing.
void HeroInfoUILayer::updateHero(iHero* hero, const iMineralSet& cost) {
    m_hero = hero;
    if (m_cost) m_cost->updateResources(cost, false);
    if (m_garrison) m_garrison->SetOwner(hero);
    if (!hero) return;
    const int morale = Clamp3(hero->FurtSkill(FSK_MORALE));
    const int luck = Clamp3(hero->FurtSkill(FSK_LUCK));
    const uint32_t level = hero->Level();
    SetText(LabelOf(LBL_ATTACK), Number(hero->FurtSkill(FSK_ATTACK)));
    SetText(LabelOf(LBL_DEFENSE), Number(hero->FurtSkill(FSK_DEFENCE)));
    SetText(LabelOf(LBL_SPELLPOWER), Number(hero->FurtSkill(FSK_POWER)));
    SetText(LabelOf(LBL_KNOWLEDGE), Number(hero->FurtSkill(FSK_KNOWLEDGE)));
    // The format depends on whether the layout has the morale button. With it, the label shows the
    // clamped, signed value that matches the icon, so 5 reads "+3" and 0 reads "+0". Without it,
    // the raw value is shown, so 5 reads "5". Luck below works alike.
    SetText(LabelOf(LBL_MORALE), ButtonOf(BTN_MORALE) ? iFormat(L"%+2d", morale) : Number(hero->FurtSkill(FSK_MORALE)));
    SetText(LabelOf(LBL_LUCK), ButtonOf(BTN_LUCK) ? iFormat(L"%+2d", luck) : Number(hero->FurtSkill(FSK_LUCK)));
    // Current mana goes to two labels, this one and LBL_MANAPTS, so a layout may use either name.
    SetText(LabelOf(LBL_SPELLPTS), Number(hero->ManaPts()));
    SetText(LabelOf(LBL_MOVEPTS), Number(hero->Moves()));
    SetText(LabelOf(LBL_MANAPTS), Number(hero->ManaPts()));
    SetText(LabelOf(LBL_MAXMANAPTS), Number(hero->MaxManaPts()));
    SetText(LabelOf(LBL_LVL), Number(level));
    SetText(LabelOf(LBL_EXP), iFormat(L"%s %d", gTextMgr[L"LVL"], static_cast<int32_t>(level)));
    SetText(LabelOf(LBL_EXPNUM), Number(hero->Experience()));
    // The experience bound of the next level: a level 4 hero shows LevelBound(5).
    SetText(LabelOf(LBL_DSU), Number(iHero::LevelBound(level + 1)));
    SetText(LabelOf(LBL_HERONAME), hero->Name());
    SetText(LabelOf(LBL_HEROCLASS), hero->Title());
    if (m_portrait) {
        m_portrait->SetNormalSpriteFrame(hero->Proto() ? gSpriteFrameMgr.getHeroIcon(hero->Proto()->Portrait())
                                                       : nullptr);
        // The double press is attached here in code, while the single press arrives through the
        // layout's "onHeroIcon" selector. A portrait therefore has no double press from this panel
        // until a hero has been shown.
        m_portrait->SetDoublePressTarget(this, engine::MakeMenuHandler(&HeroInfoUILayer::onHeroIconDouble));
    }
    ShowSkillIcon(BTN_MORALE, gSpriteFrameMgr.getMoraleIcon(morale, false),
                  gSpriteFrameMgr.getMoraleIcon(morale, true));
    ShowSkillIcon(BTN_LUCK, gSpriteFrameMgr.getLuckIcon(luck, false), gSpriteFrameMgr.getLuckIcon(luck, true));
}

// A layout without the button makes the cast yield null, and the icons are dropped.
void HeroInfoUILayer::ShowSkillIcon(Button button, engine::SpriteFrame* normal, engine::SpriteFrame* pressed) {
    auto* item = dynamic_cast<engine::MenuItemImage*>(ButtonOf(button));
    if (!item) return;
    item->SetNormalSpriteFrame(normal);
    item->SetSelectedSpriteFrame(pressed);
}

// Affects only buttons already bound when it is called, so it belongs after the layout has loaded.
void HeroInfoUILayer::SetActive(bool active) {
    m_active = active;
    for (const Button button : kStatButtons)
        if (engine::MenuItem* item = ButtonOf(button)) item->SetEnabled(active);
}

void HeroInfoUILayer::onPrevHero(engine::Object* sender) {
    (void)sender;
    if (m_delegate) m_delegate->onHeroInfoPrevHero(this);
}

void HeroInfoUILayer::onNextHero(engine::Object* sender) {
    (void)sender;
    if (m_delegate) m_delegate->onHeroInfoNextHero(this);
}

// The delegate gets the stored pointer as it is, which is null until a hero has been set; the same
// holds for the double press.
void HeroInfoUILayer::onHeroIcon(engine::Object* sender) {
    (void)sender;
    if (m_delegate) m_delegate->onHeroInfoHeroSelected(m_hero);
}

void HeroInfoUILayer::onHeroIconDouble(engine::Object* sender) {
    (void)sender;
    if (m_delegate) m_delegate->onHeroInfoHeroEntered(m_hero);
}

// The statistic is found by comparing the sender with the bound buttons, so one selector serves
// them all. The sender check matters because absent buttons are null and would otherwise match a
// null sender.
void HeroInfoUILayer::onPrSkill(engine::Object* sender) {
    for (int b = 0; b < BTN_COUNT; ++b)
        if (sender && m_buttons[b].Get() == sender) Explain(static_cast<Button>(b));
}

// Each case fills in the icon name, title, text and value, and the single modal notice at the end
// shows them. A new Button needs its own case here, or the notice opens empty.
void HeroInfoUILayer::Explain(Button button) {
    if (!m_hero) return;
    const iHero& hero = *m_hero;
    iWideString icon, title, text, value;
    switch (button) {
        case BTN_ATTACK:
        case BTN_DEFENSE:
        case BTN_POWER:
        case BTN_KNOWLEDGE: {
            struct Row {
                const wchar_t* title;
                const wchar_t* text;
                FURTHER_SKILLS skill;
            };
            static constexpr Row kRows[] = {{L"SKILL_ATTACK", L"INFO_ATTACK", FSK_ATTACK},
                                            {L"SKILL_DEFENCE", L"INFO_DEFENCE", FSK_DEFENCE},
                                            {L"SKILL_SPOWER", L"INFO_POWER", FSK_POWER},
                                            {L"SKILL_KNOWLEDGE", L"INFO_KNOWLEDGE", FSK_KNOWLEDGE}};
            // Relies on the four primary skills being consecutive in Button and in the same order
            // as kRows and PRSKILL_TYPE. BTN_POWER, for example, gives index 2, the SKILL_SPOWER
            // row.
            const Row& row = kRows[button - BTN_ATTACK];
            icon = SpriteFrameMgr::PrskillIconName(static_cast<PRSKILL_TYPE>(button - BTN_ATTACK));
            title = gTextMgr[row.title];
            text = gTextMgr[row.text];
            value = Number(hero.FurtSkill(row.skill));
            break;
        }
        case BTN_MORALE: {
            const int morale = Clamp3(hero.FurtSkill(FSK_MORALE));
            icon = SpriteFrameMgr::MoraleIconName(morale, false);
            title = gTextMgr[L"SKILL_MORALE"];
            text = gTextMgr[ByValue(morale, L"INFO_GOOD_MORALE", L"INFO_NEUT_MORALE", L"INFO_BAD_MORALE")];
            value = iFormat(L"%+2d", morale);
            break;
        }
        case BTN_LUCK: {
            const int luck = Clamp3(hero.FurtSkill(FSK_LUCK));
            icon = SpriteFrameMgr::LuckIconName(luck, false);
            title = gTextMgr[L"SKILL_LUCK"];
            text = gTextMgr[ByValue(luck, L"INFO_GOOD_LUCK", L"INFO_NEUT_LUCK", L"INFO_BAD_LUCK")];
            value = iFormat(L"%+2d", luck);
            break;
        }
        case BTN_TRAVELPTS:
            icon = SpriteFrameMgr::TravelPtsIconName();
            title = gTextMgr[L"TRAVELPTS"];
            text = gTextMgr[L"INFO_TRAVELPTS"];
            value = iFormat(L"%d/%d", hero.Moves(), hero.TotalMoves());
            break;
        case BTN_MANAPTS:
            icon = SpriteFrameMgr::ManaIconName();
            title = gTextMgr[L"MANA"];
            text = gTextMgr[L"INFO_MANA"];
            value = iFormat(L"%d/%d", hero.ManaPts(), hero.MaxManaPts());
            break;
        // With 1500 experience and a next bound of 2000, the text is formatted with the 500 still
        // needed and the value reads "1500/2000". The translated message serves as the format
        // string, so it must take exactly one integer.
        case BTN_EXP: {
            const int64_t bound = iHero::LevelBound(hero.Level() + 1);
            icon = SpriteFrameMgr::ExpIconName();
            title = iFormat(L"%s %d", gTextMgr[L"LEVEL"], static_cast<int32_t>(hero.Level()));
            text = gTextMgr[L"INFO_EXPERIENCE"] + iWideString(L"\n\n") +
                   iFormat(gTextMgr[L"MSG_EXP_TO_NEXT_LEVEL"].CStr(), static_cast<int32_t>(bound - hero.Experience()));
            value = iFormat(L"%d/%d", hero.Experience(), static_cast<int32_t>(bound));
            break;
        }
        case BTN_HEROTITLE:
        case BTN_COUNT:
            // The title has nothing to explain.
            return;
    }
    gDialogMgr.DoModal(std::make_unique<DialogController_Glyph>(icon, title, text, value, iPoint(0, 0), -1.0f));
}

bool HeroInfoUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    for (int l = 0; l < LBL_COUNT; ++l)
        if (BindLayoutMember(name, node, kLabelNames[l], m_labels[l], VD_LAYOUT_PLACE)) return true;
    // Has to come before the general button loop, which would accept a plain MenuItem under these
    // names. The slot takes over whatever the local image holds, so a null there also switches the
    // label in updateHero() to the raw number.
    if (name == kButtonNames[BTN_MORALE] || name == kButtonNames[BTN_LUCK]) {
        // Their pictures are the values' icons: only an image button can show them.
        engine::RefPtr<engine::MenuItemImage> image;
        const bool taken = BindLayoutMember(name, node, name.c_str(), image, VD_LAYOUT_PLACE);
        m_buttons[name == kButtonNames[BTN_MORALE] ? BTN_MORALE : BTN_LUCK] = image;
        return taken;
    }
    for (int b = 0; b < BTN_COUNT; ++b)
        if (BindLayoutMember(name, node, kButtonNames[b], m_buttons[b], VD_LAYOUT_PLACE)) return true;
    return BindLayoutMember(name, node, "heroicon", m_portrait, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "costlbl", m_cost, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "garrison", m_garrison, VD_LAYOUT_PLACE);
}

// These strings are the contract with the layout files; an unknown name yields a null handler.
// onHeroIconDouble is absent because updateHero() attaches it directly.
engine::MenuHandler HeroInfoUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onPrevHero") return engine::MakeMenuHandler(&HeroInfoUILayer::onPrevHero);
    if (name == "onNextHero") return engine::MakeMenuHandler(&HeroInfoUILayer::onNextHero);
    if (name == "onPrSkill") return engine::MakeMenuHandler(&HeroInfoUILayer::onPrSkill);
    if (name == "onHeroIcon") return engine::MakeMenuHandler(&HeroInfoUILayer::onHeroIcon);
    return nullptr;
}
