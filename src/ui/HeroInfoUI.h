// The hero info panel: one hero's primary skills, morale and luck, level and
// experience, move and mana points, name, title and portrait, an optional cost and the
// hero's army. It sits in the adventure-map screen and its info bar, the hero screen
// and, twice, the meeting screen. A tap on a statistic opens its explanation (an icon
// notice); the portrait and the previous and next buttons are told to the owner
// through HeroInfoDelegate.
//
//   panel->SetDelegate(this);                  // a HeroInfoDelegate; may stay null
//   panel->updateHero(hero, iMineralSet());    // at every refresh of the owner
//   panel->Garrison()->SetMoveAllowed(false);  // the army strip is the owner's to set up
//
// Layout members, each optional (a layout names those it shows): the labels
// "attacklbl", "defenselbl", "spellpowerlbl", "knowledgelbl", "moralelbl", "lucklbl",
// "spellptslbl", "moveptslbl", "manaptslbl", "maxmanaptslbl", "lvllbl", "explbl",
// "expnumlbl", "dsulbl", "heronamelbl", "heroclasslbl"; the buttons "heroicon" (the
// portrait), "attackbtn", "defensebtn", "powerbtn", "knowledgebtn", "moralebtn",
// "luckbtn" (showing the clamped values' icons), "manaptsbtn", "travelptsbtn",
// "expbtn", "herotitlebtn"; "costlbl" (a resources bar) and "garrison" (an army
// strip). Selectors: "onPrevHero", "onNextHero", "onPrSkill", "onHeroIcon".
#pragma once

#include <string>

#include "core/MineralSet.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/ResourcesUI.h"
#include "ui/RootLayers.h"
#include "ui/SingleGarrisonUI.h"

class HeroInfoUILayer;
class iHero;

class HeroInfoDelegate {
public:
    virtual void onHeroInfoPrevHero(HeroInfoUILayer* panel) = 0;
    virtual void onHeroInfoNextHero(HeroInfoUILayer* panel) = 0;
    // The portrait tapped.
    virtual void onHeroInfoHeroSelected(iHero* hero) = 0;
    // The portrait tapped twice.
    virtual void onHeroInfoHeroEntered(iHero* hero) = 0;
    virtual ~HeroInfoDelegate() = default;
};

class HeroInfoUILayer : public engine::Layer,
                        public engine::LayoutMemberAssigner,
                        public engine::LayoutSelectorResolver {
public:
    static engine::RefPtr<HeroInfoUILayer> create() { return engine::MakeRef<HeroInfoUILayer>(); }

    HeroInfoDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(HeroInfoDelegate* delegate) { m_delegate = delegate; }
    iHero* Hero() const { return m_hero; }
    bool IsActive() const { return m_active; }

    // Shows the hero; the cost (all zero when there is nothing to pay) goes to the cost bar.
    void updateHero(iHero* hero, const iMineralSet& cost);
    // The nine statistic buttons' enabled state; the portrait and the title keep theirs.
    void SetActive(bool active);

    void onPrevHero(engine::Object* sender);
    void onNextHero(engine::Object* sender);
    void onHeroIcon(engine::Object* sender);
    void onHeroIconDouble(engine::Object* sender);
    // The explanation of the statistic whose button was tapped.
    void onPrSkill(engine::Object* sender);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    // The members, by their layout names' order.
    enum Label {
        LBL_ATTACK,
        LBL_DEFENSE,
        LBL_SPELLPOWER,
        LBL_KNOWLEDGE,
        LBL_MORALE,
        LBL_LUCK,
        LBL_SPELLPTS,
        LBL_MOVEPTS,
        LBL_MANAPTS,
        LBL_MAXMANAPTS,
        LBL_LVL,
        LBL_EXP,
        LBL_EXPNUM,
        LBL_DSU,
        LBL_HERONAME,
        LBL_HEROCLASS,
        LBL_COUNT,
    };
    enum Button {
        BTN_ATTACK,
        BTN_DEFENSE,
        BTN_POWER,
        BTN_KNOWLEDGE,
        BTN_MORALE,
        BTN_LUCK,
        BTN_MANAPTS,
        BTN_TRAVELPTS,
        BTN_EXP,
        BTN_HEROTITLE,
        BTN_COUNT,
    };
    engine::LabelBMFont* LabelOf(Label label) const { return m_labels[label].Get(); }
    engine::MenuItem* ButtonOf(Button button) const { return m_buttons[button].Get(); }
    engine::MenuItemImage* Portrait() const { return m_portrait.Get(); }
    ResourcesUILayer* CostBar() const { return m_cost.Get(); }
    SingleGarrisonUILayer* Garrison() const { return m_garrison.Get(); }

private:
    static int Clamp3(int value);
    void ShowSkillIcon(Button button, engine::SpriteFrame* normal, engine::SpriteFrame* pressed);
    void Explain(Button button);

    HeroInfoDelegate* m_delegate = nullptr;
    iHero* m_hero = nullptr;
    bool m_active = true;
    engine::RefPtr<engine::LabelBMFont> m_labels[LBL_COUNT];
    engine::RefPtr<engine::MenuItem> m_buttons[BTN_COUNT];
    engine::RefPtr<engine::MenuItemImage> m_portrait;
    engine::RefPtr<ResourcesUILayer> m_cost;
    engine::RefPtr<SingleGarrisonUILayer> m_garrison;
};

using HeroInfoUILoader = UILayerLoader<HeroInfoUILayer>;
