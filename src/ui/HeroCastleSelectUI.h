// The adventure map's selectors of the heroes and castles of the player at the screen.
// StaticHeroCastleSelectUILayer is a strip of nine castle buttons with their marks
// (everything built, or nothing more to build today) and nine hero buttons with their
// travel and mana bars; HeroCastleSelectUILayer is a paged scroll view ("switcher")
// of buttons its layout carries, with its page dots ("switcherindicator") following
// the pages. Both report taps to an HCSelectDelegate: a first tap on a button selects
// its hero or castle, a tap on the button tapped last enters it (the castle screen).
// Each button carries the hero or castle it stands for as its user data.
#pragma once

#include <array>
#include <string>

#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "ui/ProgressBarUI.h"
#include "ui/RootLayers.h"
#include "ui/SwitcherIndicatorUI.h"

class iCastle;
class iHero;
class iPlayer;

class HCSelectDelegate {
public:
    virtual void onHCSelectHeroSelected(iHero* hero) = 0;
    virtual void onHCSelectCastleSelected(iCastle* castle) = 0;
    virtual void onHCSelectHeroEntered(iHero* hero) = 0;
    virtual void onHCSelectCastleEntered(iCastle* castle) = 0;
    virtual ~HCSelectDelegate() = default;
};

// The select-then-enter rule both selectors share.
class HCSelectTaps {
public:
    void SetDelegate(HCSelectDelegate* delegate) { m_delegate = delegate; }
    HCSelectDelegate* GetDelegate() const { return m_delegate; }
    void ForgetLastSelected() { m_lastSelected = nullptr; }
    engine::MenuItem* LastSelected() const { return m_lastSelected; }
    void onSwitcherHeroSingle(engine::MenuItem* button);
    void onSwitcherCastleSingle(engine::MenuItem* button);

private:
    HCSelectDelegate* m_delegate = nullptr;
    engine::MenuItem* m_lastSelected = nullptr;
};

class StaticHeroCastleSelectUILayer : public engine::Layer,
                                      public engine::LayoutMemberAssigner,
                                      public engine::LayoutSelectorResolver,
                                      public HCSelectTaps {
public:
    static constexpr int kSlots = 9;
    static constexpr const char* kEverythingBuilt = "dialogs/switcher-ok.png";
    static constexpr const char* kNothingToday = "dialogs/switcher-no.png";

    static engine::RefPtr<StaticHeroCastleSelectUILayer> create() {
        return engine::MakeRef<StaticHeroCastleSelectUILayer>();
    }

    void SetPlayer(iPlayer* player) { m_player = player; }
    iPlayer* Player() const { return m_player; }
    // Redraws the strip for the player; the first tap after it selects. A player with
    // more castles or heroes than slots shows the first nine of each.
    void update();

    engine::MenuItem* CastleButton(int i) const { return m_castleButtons[i].Get(); }
    engine::Sprite* CastleMark(int i) const { return m_castleMarks[i].Get(); }
    engine::MenuItem* HeroButton(int i) const { return m_heroButtons[i].Get(); }
    ProgressBarUILayer* TravelBar(int i) const { return m_travelBars[i].Get(); }
    ProgressBarUILayer* ManaBar(int i) const { return m_manaBars[i].Get(); }

    void onSwitcherCastle(engine::Object* sender);
    void onSwitcherHero(engine::Object* sender);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

private:
    std::array<engine::RefPtr<engine::MenuItem>, kSlots> m_castleButtons;
    std::array<engine::RefPtr<engine::Sprite>, kSlots> m_castleMarks;
    std::array<engine::RefPtr<engine::MenuItem>, kSlots> m_heroButtons;
    std::array<engine::RefPtr<ProgressBarUILayer>, kSlots> m_travelBars;
    std::array<engine::RefPtr<ProgressBarUILayer>, kSlots> m_manaBars;
    iPlayer* m_player = nullptr;
};

using StaticHeroCastleSelectUILoader = UILayerLoader<StaticHeroCastleSelectUILayer>;
