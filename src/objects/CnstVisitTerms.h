// What a visitable or ownerable construction, or a wandering guard, asks of a visiting
// hero and gives for it: the requirements, the rewards for meeting them and for failing
// them for good, their messages and behaviours, and the state of the visit in progress.
// Each carries one, and their visits share the steps built here: the guard test, the
// players' introduction and done marks, finishing the realised rewards one by one, and
// the parts of the record they all write.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"
#include "world/Rewards.h"

class iArmy;
class iHero;
class RewardGiver;
class XmlBuilder;

class iCnstVisitTerms {
public:
    bool IsDisabled() const { return m_bDisabled; }
    int32_t VisitStep() const { return m_visitStep; }

    // Map text markers: a message that is not empty means the map holds a text of
    // its kind for this object.
    const iWideString& CurFailMessage() const { return m_curFailMsg; }
    const iWideString& OkRewardMessage() const { return m_okRewMsg; }
    const iWideString& PermFailMessage() const { return m_permFailMsg; }

    const iReqsCtr& Reqs() const { return m_reqs; }
    const iRewardsCtr& OkRewards() const { return m_okRewards; }
    const iRewardsCtr& PermFailRewards() const { return m_permFailRewards; }
    // CNST_REW_BEH values.
    int32_t OkRewBehaviour() const { return m_okRewBeh; }
    int32_t PermFailRewBehaviour() const { return m_permFailRewBeh; }

    // Bit p: the intro mark of player p; bit 8 + p: that player's done mark.
    uint16_t SeenIntroMask() const { return m_seenIntro; }
    // The marks of the players 0 .. 7; any other id has none and takes none.
    bool IntroMark(PLAYER_ID player) const;
    void SetIntroMark(PLAYER_ID player);
    bool DoneMark(PLAYER_ID player) const;
    void SetDoneMark(PLAYER_ID player);

    // A guard is present when a slot holds a creature type or a count: its record is
    // written.
    static bool GuardPresent(const iArmy& guard);
    // A guard stands in a visitor's way when a slot holds a creature with at least one
    // of it: a stack of none (a save from before its creature was drawn) fights nobody.
    static bool GuardStands(const iArmy& guard);

    // The players' introduction and done marks ("SeenIntro") and the disabled state
    // ("Disabled") in a record, each only when set: what an ownerable's and a wandering
    // guard's record keep of their visits. Absent attributes leave the values as they are.
    static void ReadVisitMarks(const Attributes& attributes, uint16_t& seenIntro, bool& disabled);
    static void WriteVisitMarks(XmlBuilder& builder, uint16_t seenIntro, bool disabled);

protected:
    // The requirements and both reward lists emptied: they are handed out once.
    void ClearTerms();
    // The second stage of the giver's first pending reward, whose completion removes it
    // and re-enters the visit; false, doing nothing, when none is pending.
    static bool FinalizeNextReward(RewardGiver& giver, iHero* hero, bool interactive, bool carried);

    // ---- Record parts.
    // "Reqs...", "OKRewards..." and "PermFailRewards..." go to their lists; false for
    // any other path.
    bool LoadTerms(const iWideString& path, const Attributes& attributes, bool flag);
    // The three lists as children, each only when it holds an item.
    void WriteTermLists(XmlBuilder& builder) const;
    // "OkRewBehaviour" and "PermFailRewBehaviour" by name; a value outside the
    // behaviours keeps USUAL, with a warning naming the object at pos.
    void ReadBehaviours(const Attributes& attributes, const char* what, const iPoint& pos);
    // Each behaviour that is not USUAL, by name.
    void WriteBehaviours(XmlBuilder& builder) const;
    // This object's marks and disabled state in its record.
    void ReadVisitMarks(const Attributes& attributes) { ReadVisitMarks(attributes, m_seenIntro, m_bDisabled); }
    void WriteVisitMarks(XmlBuilder& builder) const { WriteVisitMarks(builder, m_seenIntro, m_bDisabled); }

    iReqsCtr m_reqs;
    iWideString m_curFailMsg;
    iRewardsCtr m_okRewards;
    iWideString m_okRewMsg;
    int32_t m_okRewBeh = CRB_USUAL;
    iRewardsCtr m_permFailRewards;
    iWideString m_permFailMsg;
    int32_t m_permFailRewBeh = CRB_USUAL;
    bool m_bDisabled = false;
    uint16_t m_seenIntro = 0;
    int32_t m_visitStep = 0;
};
