// The view of the rules' new-level dialog (DialogController_NewLevel): the hero who
// rose a level, the primary skill that grew and up to two secondary skills on offer,
// loaded from "dialog/dialog-levelup-skill<offers>" (per idiom). "onSecSk1" and
// "onOk" take the first offer shown, "onSecSk2" the second; each closes with result 1
// and the offer's number (0 or 1) in the value word. With no offer a tap outside
// closes with value -1; with offers such taps do nothing, the player must pick.
//
// A lone second offer shows in the members numbered 1 of the one-offer layout and its
// buttons answer 1, so the skill the player sees is the skill the hero gets.
#pragma once

#include <array>
#include <string>

#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/DialogViews.h"
#include "ui/LayoutDialogView.h"

class iHero;

class DialogView_NewLevel : public LayoutDialogView {
public:
    static constexpr const wchar_t* kLayouts[3] = {L"dialog/dialog-levelup-skill0", L"dialog/dialog-levelup-skill1",
                                                   L"dialog/dialog-levelup-skill2"};

    explicit DialogView_NewLevel(DialogController_NewLevel& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onEmptySpaceClicked() override;
    void onSecSk1(engine::Object*) { Choose(m_shown[0]); }
    void onSecSk2(engine::Object*) { Choose(m_shown[1]); }

    // The offers' parts by the number in their names (0 for 1, 1 for 2).
    struct OfferMembers {
        engine::RefPtr<engine::LabelBMFont> title;
        engine::RefPtr<engine::LabelBMFont> desc;
        engine::RefPtr<engine::Sprite> icon;
    };
    const OfferMembers& Offer(int k) const { return m_offers[size_t(k)]; }
    engine::LabelBMFont* TitleLabel() const { return m_title.Get(); }
    engine::LabelBMFont* HeroNameLabel() const { return m_heroName.Get(); }
    engine::LabelBMFont* HeroLevelLabel() const { return m_heroLevel.Get(); }
    engine::LabelBMFont* HeroClassLabel() const { return m_heroClass.Get(); }
    engine::Sprite* PrimaryIcon() const { return m_primaryIcon.Get(); }
    engine::MenuItemImage* HeroIcon() const { return m_heroIcon.Get(); }

    // The level text key and the description key of a skill offered to a hero whose
    // current level of it is given (-1 when it lacks it).
    static const wchar_t* LevelKey(int32_t currentLevel);
    static iWideString DescKey(SECONDARY_SKILLS skill, int32_t currentLevel);

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    void Choose(int32_t value);

    iHero* m_hero;
    int32_t m_primary;
    // The skills of the members numbered 1 and 2, and the value word each answers.
    std::array<int32_t, 2> m_skills{};
    std::array<int32_t, 2> m_shown{};
    int m_count;
    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<engine::MenuItemImage> m_heroIcon;
    engine::RefPtr<engine::LabelBMFont> m_heroName;
    engine::RefPtr<engine::LabelBMFont> m_heroLevel;
    engine::RefPtr<engine::LabelBMFont> m_heroClass;
    engine::RefPtr<engine::LabelBMFont> m_primaryLabel;
    engine::RefPtr<engine::Sprite> m_primaryIcon;
    std::array<OfferMembers, 2> m_offers;
};

// The view's row of the dialog presenter.
void AddNewLevelDialogView(DialogViews& views);
