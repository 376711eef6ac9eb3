// The dialogs the rules open, as models: what a dialog shows and how the player
// answered it. The rules never draw anything; the presentation shows each kind of
// model (and tests answer them), then closes it through the dialog manager, which
// fires its callbacks. The kinds are told apart by the exact-type test.
//
// Result words: -1 none yet, 0 no, 1 yes or ok (gold in the chest dialog), 2
// experience (chest dialog), 3 fight automatically (guard-fight and pursue dialogs).
// The value word is the second answer (a slot, an amount, an offer); each dialog that
// uses it sets it before it finishes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "core/Geometry.h"
#include "core/Helpers.h"
#include "core/TypeAware.h"
#include "core/WideString.h"
#include "game/Callback.h"
#include "world/Army.h"
#include "world/Rewards.h"

class iArmyOwner;
class iHero;

class DialogController : public TypeAware {
public:
    IMPLEMENT_TYPE_AWARE(DialogController)

    static constexpr int32_t kNoResult = -1;
    enum Result : int32_t { RESULT_NO = 0, RESULT_YES = 1, RESULT_EXPERIENCE = 2, RESULT_AUTO = 3 };

    DialogController() = default;
    DialogController(const DialogController&) = delete;
    DialogController& operator=(const DialogController&) = delete;
    // Callbacks still queued are freed without firing.
    ~DialogController() override;

    int32_t Result() const { return m_result; }
    void SetResult(int32_t result) { m_result = result; }
    int32_t Value() const { return m_value; }
    void SetValue(int32_t value) { m_value = value; }

    // Queued callbacks fire in the order they were added.
    void AddCallback(std::unique_ptr<Callback> callback);
    size_t PendingCallbacks() const { return m_callbacks.size(); }
    // Fires the queued callbacks, first in first out; one added while they run fires
    // in the same run.
    void ExecuteCallbacks();

    // One line for logs and test messages: the kind and what it shows.
    virtual iWideString Describe() const { return iWideString(L"Dialog"); }

private:
    std::deque<std::unique_ptr<Callback>> m_callbacks;
    int32_t m_result = kNoResult;
    int32_t m_value = 0;
};

// A message with an OK button.
class DialogController_Text : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Text)
    DialogController_Text(const iWideString& title, const iWideString& text) : m_title(title), m_text(text) {}
    const iWideString& Title() const { return m_title; }
    const iWideString& Text() const { return m_text; }
    iWideString Describe() const override;

private:
    iWideString m_title;
    iWideString m_text;
};

// A question: result 1 yes, 0 no. The icon is an interface frame name (empty for none).
class DialogController_YesNo : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_YesNo)
    DialogController_YesNo(const iWideString& title, const iWideString& text, const iWideString& icon = iWideString(),
                           const iWideString& text2 = iWideString(), const iPoint& iconOffset = iPoint(),
                           float iconScale = 1.0f)
        : m_title(title),
          m_text(text),
          m_icon(icon),
          m_text2(text2),
          m_iconOffset(iconOffset),
          m_iconScale(iconScale) {}
    const iWideString& Title() const { return m_title; }
    const iWideString& Text() const { return m_text; }
    const iWideString& Icon() const { return m_icon; }
    const iWideString& Text2() const { return m_text2; }
    const iPoint& IconOffset() const { return m_iconOffset; }
    float IconScale() const { return m_iconScale; }
    iWideString Describe() const override;

private:
    iWideString m_title;
    iWideString m_text;
    iWideString m_icon;
    iWideString m_text2;
    iPoint m_iconOffset;
    float m_iconScale;
};

// An icon-and-text notice with an OK button.
class DialogController_Glyph : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Glyph)
    DialogController_Glyph(const iWideString& icon, const iWideString& title, const iWideString& text,
                           const iWideString& text2 = iWideString(), const iPoint& iconOffset = iPoint(),
                           float iconScale = 1.0f)
        : m_icon(icon),
          m_title(title),
          m_text(text),
          m_text2(text2),
          m_iconOffset(iconOffset),
          m_iconScale(iconScale) {}
    const iWideString& Icon() const { return m_icon; }
    const iWideString& Title() const { return m_title; }
    const iWideString& Text() const { return m_text; }
    const iWideString& Text2() const { return m_text2; }
    const iPoint& IconOffset() const { return m_iconOffset; }
    float IconScale() const { return m_iconScale; }
    iWideString Describe() const override;

private:
    iWideString m_icon;
    iWideString m_title;
    iWideString m_text;
    iWideString m_text2;
    iPoint m_iconOffset;
    float m_iconScale;
};

// Reward items under a title and a text; it keeps its own copy of the items.
class DialogController_Rewards : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Rewards)
    DialogController_Rewards(const iWideString& title, const iWideString& text, const iRewardsCtr& rewards)
        : m_title(title), m_text(text), m_rewards(rewards) {}
    const iWideString& Title() const { return m_title; }
    const iWideString& Text() const { return m_text; }
    const iRewardsCtr& Rewards() const { return m_rewards; }
    iWideString Describe() const override;

private:
    iWideString m_title;
    iWideString m_text;
    iRewardsCtr m_rewards;
};

// A guard army and the question whether to fight it: result 1 fight, 0 no, 3 fight
// automatically. The army owner must outlive the dialog.
class DialogController_Fightguard : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Fightguard)
    DialogController_Fightguard(const iWideString& title, iArmyOwner* guard, VISION_LEVEL vision)
        : m_title(title), m_guard(guard), m_vision(vision) {}
    const iWideString& Title() const { return m_title; }
    iArmyOwner* Guard() const { return m_guard; }
    VISION_LEVEL Vision() const { return m_vision; }
    iWideString Describe() const override;

private:
    iWideString m_title;
    iArmyOwner* m_guard;
    VISION_LEVEL m_vision;
};

// A fleeing guard's stack: result 1 pursue, 0 let them go, 3 pursue automatically.
class DialogController_Pursue : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Pursue)
    explicit DialogController_Pursue(const iCreatGroup& fleeing) : m_fleeing(fleeing) {}
    const iCreatGroup& Fleeing() const { return m_fleeing; }
    iWideString Describe() const override;

private:
    iCreatGroup m_fleeing;
};

// A chest: result 1 takes the gold, 2 the experience.
class DialogController_Chest : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Chest)
    DialogController_Chest(int32_t gold, int32_t experience) : m_gold(gold), m_experience(experience) {}
    int32_t Gold() const { return m_gold; }
    int32_t Experience() const { return m_experience; }
    iWideString Describe() const override;

private:
    int32_t m_gold;
    int32_t m_experience;
};

// A stack joins an army with no free slot: the value word is the slot given up, 6 for
// the newcomer. The army owner must outlive the dialog.
class DialogController_Armyroom : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Armyroom)
    static constexpr int32_t kNewcomer = 6;
    DialogController_Armyroom(iArmyOwner* owner, const iCreatGroup& newcomer) : m_owner(owner), m_newcomer(newcomer) {}
    iArmyOwner* Owner() const { return m_owner; }
    const iCreatGroup& Newcomer() const { return m_newcomer; }
    iWideString Describe() const override;

private:
    iArmyOwner* m_owner;
    iCreatGroup m_newcomer;
};

// The exchange of creatures between a hero's army and a construction's guard.
class DialogController_Leaveguards : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Leaveguards)
    DialogController_Leaveguards(iArmyOwner* hero, iArmyOwner* guard) : m_hero(hero), m_guard(guard) {}
    iArmyOwner* Hero() const { return m_hero; }
    iArmyOwner* Guard() const { return m_guard; }
    iWideString Describe() const override;

private:
    iArmyOwner* m_hero;
    iArmyOwner* m_guard;
};

// A hero's new level: the primary skill that rose and up to two secondary skills on
// offer (-1 for none). The value word is the choice: 0 the first offer, 1 the second,
// -1 (the value until answered) none. The hero must outlive the dialog.
class DialogController_NewLevel : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_NewLevel)
    DialogController_NewLevel(iHero* hero, int32_t primary, int32_t first, int32_t second)
        : m_hero(hero), m_primary(primary), m_first(first), m_second(second) {
        SetValue(-1);
    }
    iHero* Hero() const { return m_hero; }
    int32_t Primary() const { return m_primary; }
    int32_t FirstOffer() const { return m_first; }
    int32_t SecondOffer() const { return m_second; }
    // 0 to 2.
    int32_t OfferCount() const { return (m_first != -1 ? 1 : 0) + (m_second != -1 ? 1 : 0); }
    iWideString Describe() const override;

private:
    iHero* m_hero;
    int32_t m_primary;
    int32_t m_first;
    int32_t m_second;
};
