// The hero screen: one hero of the player at the screen, as a modal screen on the
// map screen's stack. Large screens show one overview (primary and secondary skills,
// army, the fourteen equipment cells and the backpack) and open the spell book as a
// dialog; phones show one page at a time (army, skills, spell book, artifacts,
// dismissal) behind tab buttons and open on the skills.
//
//   gDialogMgr.DoModal(std::make_unique<DialogController_HeroScreen>(hero));   // OpenHeroScreen(hero)
//
// Layouts "heroscreen/heroscreen" (overview), "-army", "-skills", "-spellbook", "-arts"
// and "-dismiss" (per idiom). Members: the tab buttons "armybtn", "skillsbtn",
// "artifactsbtn", "spellsbtn", "dismissbtn", "splitbtn"; "dismisstxt";
// "creatureinfo", "garrison", "spellbook", "spellnamelbl", "spelldesclbl", "heroinfo",
// "heroselect", "backpack", "playerresources"; up to eight rows of "secskillbtn<k>",
// "secskilllbl<k>", "secskilllevel<k>", "secskillleveltext<k>" (k = 1 .. 8: the
// layout reader binds a name once);
// the cells "cell_<ARTCELL_ID>". Selectors "onExit", "onArmy", "onSkills",
// "onArtifacts", "onSpells", "onDismiss", "onSecSkill", "onSpellBookNext",
// "onSpellBookPrev".
//
// Artifacts move only by the player's drops: between two cells of the same place
// (swapped), or between a cell and the backpack's selected entry when it fits the
// cell (swapped, or worn from the backpack into an empty cell); with nothing selected
// in the backpack a worn artifact goes to its end. An empty cell dropped on a backpack
// with no selection adds nothing, and a selection past the backpack's end counts as
// none. The dismissal page only shows its text: nothing here removes the hero.
//
// Exit plays the layout's "animate disappearance" sequence, when it has one, and the
// screen closes as it ends. Debug switches 2, 3 and 5 fill the hero for trying the
// pages: a random army, eight random expert skills, random backpack artifacts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/DebugMgr.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/AnimationManager.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/ArtCellUI.h"
#include "ui/ArtCtrUI.h"
#include "ui/ArtifactHolder.h"
#include "ui/CreatInfoUI.h"
#include "ui/Dialog.h"
#include "ui/DialogViews.h"
#include "ui/HeroInfoUI.h"
#include "ui/ResourcesUI.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/SpellbookUI.h"
#include "ui/ViewController.h"

class iHero;

// The screen's model: the hero shown, who must outlive it, and the debug switches the
// screen reads (the program's own unless a test gives others; they must outlive it too).
class DialogController_HeroScreen : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_HeroScreen)
    explicit DialogController_HeroScreen(iHero* hero, const DebugMgr& debug = gDebugMgr)
        : m_hero(hero), m_debug(&debug) {}
    iHero* Hero() const { return m_hero; }
    const DebugMgr& Debug() const { return *m_debug; }
    iWideString Describe() const override;

private:
    iHero* m_hero;
    const DebugMgr* m_debug;
};

class HeroScreenUIController : public DialogViewController,
                               public GarrisonDelegate,
                               public SpellbookDelegate,
                               public HeroInfoDelegate,
                               public ArtDelegate {
public:
    enum HeroScreenState : int {
        kOverview = 0,
        kArmy = 1,
        kSkills = 2,
        kSpellbook = 3,
        kArtifacts = 4,
        kDismiss = 5,
        kLargeOverview = 6,
    };
    static constexpr int kSkillRows = 8;
    // Debug switches: every reload replaces the army, the skills, or adds artifacts.
    static constexpr int kRandomArmySwitch = 2;
    static constexpr int kRandomSkillsSwitch = 3;
    static constexpr int kRandomArtifactsSwitch = 5;
    static constexpr const char* kDisappearance = "animate disappearance";

    explicit HeroScreenUIController(DialogController_HeroScreen& model);

    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override { ClearMembers(); }
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    void setState(HeroScreenState state);
    void updateArtifacts();

    // The exit button's handler stands beside the view's own exit, not in its place.
    using ViewController::onExit;
    void onExit(engine::Object* sender);
    void onArmy(engine::Object*) { setState(kArmy); }
    void onSkills(engine::Object*) { setState(kSkills); }
    void onArtifacts(engine::Object*) { setState(kArtifacts); }
    void onDismiss(engine::Object*) { setState(kDismiss); }
    void onSpells(engine::Object* sender);
    void onSecSkill(engine::Object* sender);
    void onSpellBookNext(engine::Object* sender);
    void onSpellBookPrev(engine::Object* sender);
    void onSpellbookDialogFinished(DialogController* dialog);

    void onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) override;
    void onGarrisonTavern(SingleGarrisonUILayer*) override {}
    void onGarrisonHero(SingleGarrisonUILayer*) override {}
    void onGarrisonCastle(SingleGarrisonUILayer*) override {}
    bool isSplittingGarrison(SingleGarrisonUILayer* strip) override;

    void onSpellbookSpellSelected(SpellbookUILayer* book, MAGIC_SPELL spell) override;

    void onHeroInfoPrevHero(HeroInfoUILayer* panel) override;
    void onHeroInfoNextHero(HeroInfoUILayer* panel) override;
    void onHeroInfoHeroSelected(iHero*) override {}
    void onHeroInfoHeroEntered(iHero*) override {}

    bool onArtPressed(ArtifactHolder*) override { return false; }
    void onArtReceiversSwapped(ArtifactHolder* from, ArtifactHolder* to) override;
    void onArtReadyToSend(ArtifactHolder* holder) override;
    void onArtNotReadyToSend(ArtifactHolder* holder) override;

    HeroScreenState State() const { return m_state; }
    iHero* Hero() const { return m_hero; }
    // The base name of a state's layout; empty for a state outside the table.
    static const wchar_t* LayoutOf(HeroScreenState state);

    ArtCellUILayer* Cell(HERO_ART_CELL cell) const { return m_cells[size_t(cell)].Get(); }
    ArtCtrUILayer* Backpack() const { return m_backpack.Get(); }
    SingleGarrisonUILayer* Garrison() const { return m_garrison.Get(); }
    HeroInfoUILayer* HeroInfo() const { return m_heroInfo.Get(); }
    CreatInfoUILayer* CreatureInfo() const { return m_creatureInfo.Get(); }
    SpellbookUILayer* Spellbook() const { return m_spellbook.Get(); }
    engine::LabelBMFont* SpellName() const { return m_spellName.Get(); }
    engine::LabelBMFont* SpellDesc() const { return m_spellDesc.Get(); }
    engine::MenuItemImage* TabButton(HeroScreenState state) const;
    engine::MenuItemImage* DismissButton() const { return m_dismissBtn.Get(); }
    engine::LabelBMFont* DismissText() const { return m_dismissTxt.Get(); }
    ResourcesUILayer* PlayerResources() const { return m_resources.Get(); }
    engine::Node* Root() const { return m_root.Get(); }
    // The current layout's sequences; null when it failed to load.
    engine::AnimationManager* Animations() const { return m_animations.Get(); }

    // One row of the secondary skills.
    struct SkillRow {
        engine::RefPtr<engine::MenuItemImage> btn;
        engine::RefPtr<engine::LabelBMFont> lbl;
        engine::RefPtr<engine::Sprite> level;
        engine::RefPtr<engine::LabelBMFont> levelText;
    };
    // The rows the layout bound in full.
    const std::vector<SkillRow>& SkillRows() const { return m_rows; }

private:
    void ClearMembers();
    void Fill();
    void FillSkills();
    void LinkArtifacts();
    // The artifact a holder offers: a cell's, or the backpack's selected one.
    uint16_t OfferedBy(ArtifactHolder* holder) const;
    ArtCellUILayer* AsCell(ArtifactHolder* holder) const;
    // Whether the artifact belongs in the cell and the hero may wear it.
    bool Fits(uint16_t art, HERO_ART_CELL cell) const;
    void SwapCells(ArtCellUILayer* a, ArtCellUILayer* b);
    void DropBetween(ArtCellUILayer* cell);
    void ShowSpell(MAGIC_SPELL spell);
    void SetTabs();
    void ApplyDebugFillings();

    iHero* m_hero;
    const DebugMgr& m_debug;
    HeroScreenState m_state;
    engine::RefPtr<engine::Node> m_root;
    engine::RefPtr<engine::AnimationManager> m_animations;
    engine::RefPtr<engine::MenuItemImage> m_armyBtn, m_skillsBtn, m_artifactsBtn, m_spellsBtn, m_dismissBtn, m_splitBtn;
    engine::RefPtr<engine::LabelBMFont> m_dismissTxt;
    engine::RefPtr<CreatInfoUILayer> m_creatureInfo;
    engine::RefPtr<SingleGarrisonUILayer> m_garrison;
    engine::RefPtr<SpellbookUILayer> m_spellbook;
    engine::RefPtr<engine::LabelBMFont> m_spellName, m_spellDesc;
    engine::RefPtr<HeroInfoUILayer> m_heroInfo;
    engine::RefPtr<engine::Node> m_heroSelect;
    engine::RefPtr<ArtCtrUILayer> m_backpack;
    engine::RefPtr<ResourcesUILayer> m_resources;
    std::array<engine::RefPtr<ArtCellUILayer>, HAC_COUNT> m_cells;
    // Each row's members by its number; a row is whole when all four are bound.
    std::array<engine::RefPtr<engine::MenuItemImage>, kSkillRows> m_rowBtns;
    std::array<engine::RefPtr<engine::LabelBMFont>, kSkillRows> m_rowLbls;
    std::array<engine::RefPtr<engine::Sprite>, kSkillRows> m_rowLevels;
    std::array<engine::RefPtr<engine::LabelBMFont>, kSkillRows> m_rowLevelTexts;
    std::vector<SkillRow> m_rows;
};

// The screen's row of the dialog presenter, and how the map screen opens it.
void AddHeroScreenView(DialogViews& views);
void OpenHeroScreen(iHero* hero);
