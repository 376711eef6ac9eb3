// A wandering guard: one stack of neutral creatures standing on a cell of the
// adventure map, met by the heroes who walk into it. Unless told not to, the stack
// grows every week. Guards come from maps and saved games, and the world places new
// ones at the start of some months.
//
// How a guard meets a hero depends on their strengths, the guard's disposition and,
// for an aggressive guard, the hero's diplomacy: it flees, offers to join, or fights.
// The player at the screen meets it in steps (the introduction, the requirements and
// their rewards, the join offer, the flight with the pursue question, the battle); a
// computer hero takes a willing guard or fights it at once. A guard that flees, joins,
// is beaten or gives its rewards with DISAPPEAR leaves the world, which frees it.
//
// The record in maps and saves ("Guard"): "Type", "Count", "Disposition", "NotGrow",
// "JoinVal", "x", "y", the four messages, the "Reqs", "OKRewards" and "PermFailRewards"
// children, the two behaviours, and the players' introduction marks ("SeenIntro") and
// the disabled state ("Disabled") when set.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"
#include "objects/CnstVisitTerms.h"
#include "objects/MapObject.h"
#include "objects/RewardGiver.h"
#include "world/Army.h"

class iHero;
struct iWeekDesc;

class iMapGuard : public iBaseMapObject, public RewardGiver, public XMLSavable, public iCnstVisitTerms {
public:
    IMPLEMENT_TYPE_AWARE(iMapGuard)

    // How the guard meets a hero.
    enum MeetResult : int32_t {
        MEET_FLEE = 0,
        MEET_FIGHT = 1,
        MEET_JOIN_OR_FLEE = 2,
        MEET_JOIN_OR_FIGHT = 3,
    };

    // The meeting's steps.
    enum Step : int32_t {
        STEP_START = 0,
        STEP_REQS = 1,
        STEP_REWARDS = 2,
        STEP_JOIN_OFFER = 3,
        STEP_JOIN_ANSWER = 4,
        STEP_FLIGHT = 5,
        STEP_PURSUE_ANSWER = 6,
        STEP_BATTLE = 7,
    };

    // The largest stack a guard's record keeps: its count is read back in 16 bits, so
    // a guard grows no further and a record holding more is refused.
    static constexpr int32_t kMaxCount = 65535;

    // A compliant guard of a stack whose creature is already decided.
    iMapGuard(const iPoint& pos, const iCreatGroup& creatures);
    // The creature's random placeholders are resolved first, then a count of 0 gets a
    // random guard size: those draws in that order. joinValue: the lower, the readier
    // an aggressive guard is to join a hero (normally 0 to 99).
    iMapGuard(const iPoint& pos, CREATURE_TYPE type, int32_t count, int32_t joinValue, GUARD_DISPOS disposition,
              bool noGrowth, bool disabled);
    ~iMapGuard() override;

    // ---- The record.
    // Makes the guard of a "Guard" element and adds it to the world itself; null when
    // the world refuses it (a cell outside the map), or, with a warning in "vd", when
    // its creature names none. A count below 0 or above kMaxCount is refused with a
    // warning and drawn as for "RANDOM". Draws, in order: the join value when the
    // record has none (or -1), the creature of a random placeholder, a count of 0.
    static iMapGuard* createFromXML(const Attributes& attributes, bool newGame);
    // "Reqs...", "OKRewards..." and "PermFailRewards..." elements; others are ignored.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

    const iCreatGroup& Creatures() const { return m_creatures; }
    int32_t JoinValue() const { return m_joinVal; }
    GUARD_DISPOS Disposition() const { return m_disposition; }
    bool NoGrowth() const { return m_bNotGrow; }
    // Not empty: the map holds an introduction text (MAPGUARD_INTROMSG) for the guard.
    const iWideString& IntroMessage() const { return m_introMsg; }
    // Set while the pursue question's automatic answer stands.
    bool PursueAutomatically() const { return m_bPursueAuto; }

    // ---- The meeting.
    // How the guard meets the hero now (MeetResult), from the two armies' powers.
    int32_t CheckMeetResult(const iHero* hero) const;
    // interactive: the hero's owner is the player at the screen; firstTouch: the
    // introduction may be shown. A disabled guard does nothing.
    void Activate(iHero* hero, bool interactive, bool firstTouch);
    void Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) override;
    // The guard leaves the map through the hero; it is gone when this returns.
    virtual void Disappear(iHero* hero);

    // The weekly growth of one step, unless the guard does not grow, up to kMaxCount;
    // the kind of week does not matter.
    void NewWeek(const iWeekDesc& week);
    // A guard that won a battle keeps its survivors; the creature stays.
    void SetCount(int32_t count) { m_creatures.SetCount(count); }

protected:
    // The next step at once, with no dialog.
    void GoOn(int32_t step, iHero* hero, bool interactive, bool firstTouch);
    void StepRequirements(iHero* hero, bool interactive, bool firstTouch);
    void StepRewards(iHero* hero, bool interactive, bool firstTouch);
    void StepJoinOffer(iHero* hero, bool interactive, bool firstTouch);
    void StepJoinAnswer(iHero* hero, bool interactive, bool firstTouch, const DialogController* dialog);
    void StepFlight(iHero* hero, bool interactive, bool firstTouch);
    void StepPursueAnswer(iHero* hero, bool interactive, bool firstTouch, const DialogController* dialog);
    // variant: the battlefield's background; automatic asks for the automatic driver.
    void BeginBattle(iHero* hero, int variant, bool automatic);

    int32_t m_joinVal = 0;
    iCreatGroup m_creatures;
    iWideString m_introMsg;
    GUARD_DISPOS m_disposition = GDISP_COMPLIANT;
    bool m_bNotGrow = false;
    bool m_bPursueAuto = false;
};
