// An ownerable construction: captured by a player's hero and flying its owner's flag
// while it serves that player. A visit runs in steps like a visitable's: the guard,
// the introduction, the requirements with their rewards, then the capture; a hero of
// the owner exchanges creatures with the guard instead. Unowned it lives in the world's
// list, owned in its owner's.
//
// The record in maps and saves: "ProtoId", "x", "y", "OwnerId" (owned only), the four
// messages, the "Reqs", "OKRewards" and "PermFailRewards" children, the two behaviours,
// the players' introduction and done marks ("SeenIntro") and the disabled state
// ("Disabled"), and a "Guard" child while a guard stands.
#pragma once

#include <cstdint>
#include <memory>

#include "core/Enums.h"
#include "core/WideString.h"
#include "objects/CnstVisitTerms.h"
#include "objects/MapObject.h"
#include "objects/RewardGiver.h"
#include "world/ArmyOwner.h"

class iOwnCnstT;
struct iWeekDesc;

class iOwnCnst : public iMapCnst, public iArmyOwner, public RewardGiver, public iCnstVisitTerms {
public:
    // Shared by the further-skill kind, which has no cookie of its own.
    IMPLEMENT_TYPE_AWARE(iOwnCnst)

    // The visit's steps.
    enum Step : int32_t {
        STEP_GUARD = 0,
        STEP_FIGHT = 1,
        STEP_INTRO = 2,
        STEP_REQS = 3,
        STEP_REWARDS = 4,
        STEP_CAPTURE = 5,
    };

    // Unowned, with an empty guard army (random guard sizes drawn for typed slots of 0).
    iOwnCnst(iOwnCnstT* proto, const iPoint& pos);
    ~iOwnCnst() override;

    // An ownerable from its record: its prototype's kind at "x", "y", with the record's
    // messages, behaviours, marks and children read, owned by "OwnerId". Null, with a
    // warning in "vd", when "ProtoId" names no ownerable prototype. newGame draws the
    // guard's random sizes.
    static std::unique_ptr<iOwnCnst> createFromXML(const Attributes& attributes, bool newGame);
    // "Guard...", "Reqs...", "OKRewards..." and "PermFailRewards..." elements.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

    iOwnCnstT* Proto() const { return m_pProto; }
    PLAYER_ID Owner() const { return m_owner; }
    // Stores the owner, tells the game (the flag is redrawn), then OnOwnerChanged. No
    // list changes. An owner outside -1 .. 5 is refused with a warning.
    void SetOwner(PLAYER_ID owner);
    iPlayer* GetArmyOwnerPlayer() override;
    bool CanBeEmpty() const override { return true; }

    // Not empty: the map holds an introduction text for this object.
    const iWideString& IntroMessage() const { return m_introMsg; }
    // The permanent-failure message under the name of its record's attribute.
    const iWideString& PermFailRewardMessage() const { return m_permFailMsg; }

    // ---- The visit.
    // interactive: the hero belongs to the player at the screen. Nothing while disabled.
    void Activate(iHero* hero, bool interactive) override;
    void Callback(iHero* hero, bool interactive, bool carried, DialogController* dialog) override;
    // The capture message, for an interactive visit.
    virtual void OnActivate(iHero* hero, bool interactive);
    // The construction vanishes through the hero (behaviour DISAPPEAR).
    virtual void Disappear(iHero* hero);

    // ---- Owner changes, days and weeks.
    // The capture sound for the player at the screen.
    virtual void OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner);
    virtual void NewDay() {}
    // An unowned construction's guard grows.
    virtual void NewWeek(const iWeekDesc& week);
    // Typed guard slots of 0 get random sizes.
    virtual void InitFirstTime();

protected:
    // The next step at once, with no dialog.
    void GoOn(int32_t step, iHero* hero, bool interactive, bool carried);
    void StepGuard(iHero* hero, bool interactive, bool carried);
    void StepRequirements(iHero* hero, bool interactive, bool carried);
    void StepRewards(iHero* hero, bool interactive, bool carried);
    void StepCapture(iHero* hero, bool interactive);
    // automatic: the player chose to fight automatically.
    void BeginGuardBattle(iHero* hero, bool automatic);
    // The rewards of the branch with their map text, else the text, else the done mark.
    void GiveRewards(const iRewardsCtr& rewards, TextEntryType text, int32_t stepWithout, iHero* hero, bool interactive,
                     bool carried);

    iOwnCnstT* m_pProto;  // not owned
    PLAYER_ID m_owner = PID_NEUTRAL;
    iWideString m_introMsg;
};

// Gives its owner the further-skill bonuses of its prototype.
class iOwnCnst_FurtSkill : public iOwnCnst {
public:
    using iOwnCnst::iOwnCnst;

    // The prototype's skills move from the old owner to the new one; no sound.
    void OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) override;
};
