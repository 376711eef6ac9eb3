// A visitable construction: a map object that any hero may enter for an effect. Each
// of the 18 kinds (VisCnstKinds.h) shares this data and its visit.
//
// The visit is a state machine on a step number; every dialog it opens carries a
// callback that re-enters it at the step it left:
//   0 the guard: fought at once by a computer hero, asked about in a dialog otherwise;
//   1 the guard dialog's answer;
//   2 the introduction, once per player (a computer hero gets the kind's effect here
//     and nothing else);
//   3 the requirements: the rewards for meeting them, or for failing them for good;
//   4 the realised rewards finished one by one, then the reward behaviour;
//   5 the standard message (kinds with dialogs of their own skip it);
//   6 the kind's effect (OnActivate); 7 the visit is over;
//   8 rewards that the kind's effect handed out are finished one by one.
// One path serves every hero: only heroes of the player at the screen see dialogs.
//
// The record in maps and saves: "ProtoId", "x", "y", the players' marks ("SeenIntro")
// and the disabled state ("Disabled"), a "Guard" child while a guard stands, the four
// messages (the permanent failure's written "PermFailMessage" and also read from
// "PermFailRewardMessage"), the "Reqs", "OKRewards" and "PermFailRewards" children, the two
// behaviours and one "VisitedBy" child per hero template that visited; the kinds add
// their own after these.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "core/Enums.h"
#include "core/WideString.h"
#include "objects/CnstVisitTerms.h"
#include "objects/MapObject.h"
#include "objects/RewardGiver.h"
#include "world/ArmyOwner.h"

class iHero;
class iVisCnstT;
struct iWeekDesc;

class iVisCnst : public iMapCnst, public iArmyOwner, public RewardGiver, public iCnstVisitTerms {
public:
    // The kinds have no cookie of their own: every kind answers to this one and is
    // told apart by the class of its prototype.
    IMPLEMENT_TYPE_AWARE(iVisCnst)

    enum Step : int32_t {
        STEP_GUARD = 0,
        STEP_FIGHT = 1,
        STEP_INTRO = 2,
        STEP_REQS = 3,
        STEP_REWARDS = 4,
        STEP_MESSAGE = 5,
        STEP_EFFECT = 6,
        STEP_DONE = 7,
        STEP_EFFECT_REWARDS = 8,
    };

    // ownDialogs: the kind's effect shows its own dialogs, so the visit skips the
    // standard message with the construction's name. The guard army starts empty.
    iVisCnst(iVisCnstT* proto, const iPoint& pos, bool ownDialogs);
    ~iVisCnst() override;

    // A visitable from its record: its prototype's kind at "x", "y", with the record's
    // messages and behaviours; newGame draws the kind's random contents; then the
    // element's own attributes go to LoadFromXML. Null, with a warning in "vd", when
    // "ProtoId" names no visitable prototype.
    static std::unique_ptr<iVisCnst> createFromXML(const Attributes& attributes, bool newGame);
    // The element itself (empty path), "VisitedBy", "Guard...", "Reqs...", "OKRewards..."
    // and "PermFailRewards..."; other paths are ignored.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

    iVisCnstT* Proto() const { return m_pProto; }
    bool OwnDialogs() const { return m_bOwnDialogs; }
    // Not empty: the map holds an introduction text for this object.
    const iWideString& CustomMessage() const { return m_customMsg; }
    bool CanBeEmpty() const override { return true; }

    // ---- The visit.
    // interactive: the hero belongs to the player at the screen. Nothing while disabled;
    // a hero of no player is refused with a warning.
    void Activate(iHero* hero, bool interactive) override;
    void Callback(iHero* hero, bool interactive, bool carried, DialogController* dialog) override;
    // The kind's effect; the base records the visitor.
    virtual void OnActivate(iHero* hero, bool interactive);
    // The construction vanishes through the hero (behaviour DISAPPEAR); nothing may
    // touch it afterwards.
    virtual void Disappear(iHero* hero);

    // Numeric ids of the hero templates whose heroes completed a visit.
    const std::set<uint16_t>& VisitedBy() const { return m_visitedBy; }
    // A hero of the same template visited.
    virtual bool Visited(const iHero* hero) const;
    // The hero's visit is forgotten (a hero put into play again visits anew).
    virtual void Unvisit(const iHero* hero);

    // ---- Days, weeks and the first set-up.
    virtual void NewDay() {}
    // The guard's stacks grow by one step.
    virtual void NewWeek(const iWeekDesc& week);
    // A new game's first placement: kinds draw their random contents here.
    virtual void InitFirstTime() {}

    // ---- What the map screen's info bar shows.
    // A text of the kind's own after the name; false without one.
    virtual bool CustomPopupText(const iHero* hero, iWideString& text) const;
    // Whether the visited or not-visited label follows.
    virtual bool ShowVisitedLabel() const { return true; }

protected:
    // The next step at once, with no dialog.
    void GoOn(int32_t step, iHero* hero, bool interactive, bool carried);
    // The prototype's localised name, the title of the visit's dialogs.
    iWideString Title() const;
    // The map's text of the kind for this object; empty without one.
    iWideString MapText(TextEntryType type) const;
    void BeginGuardBattle(iHero* hero, int variant, bool automatic);

    void StepGuard(iHero* hero, bool interactive, bool carried);
    void StepFight(iHero* hero, const DialogController* dialog);
    void StepIntro(iHero* hero, bool interactive, bool carried);
    void StepRequirements(iHero* hero, bool interactive, bool carried);
    void StepRewards(iHero* hero, bool interactive, bool carried);
    void StepMessage(iHero* hero, bool interactive, bool carried);
    // The rewards of a branch with their map text, else the text, else the done mark.
    void GiveRewards(const iRewardsCtr& rewards, TextEntryType text, iHero* hero, bool interactive, bool carried);
    // Rewards handed out by the kind's effect: the visit waits at step 8 for the
    // rewards dialog (for a hero not at the screen it goes on at once) and then
    // finishes each realised item, as step 4 does.
    void GiveEffectRewards(const iRewardsCtr& rewards, const iWideString& title, const iWideString& text, iHero* hero,
                           bool interactive);

    bool m_bOwnDialogs;
    iWideString m_customMsg;
    std::set<uint16_t> m_visitedBy;
    iVisCnstT* m_pProto;  // not owned
};
