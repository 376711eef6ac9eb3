/*
 * Turns a finished battle into the texts and loss lists of its result dialog. The constructor does
 * the work in one pass: it takes the outcome and the human's side, picks the title and the
 * experience line, then fills both side views from the battle members and armies. HumanWon is
 * called inside that constructor and relies on the winner and human sides already set by the
 * initialiser list.
 */
#include "game/BattleResultDialog.h"

#include "battle/BattleArmy.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleResult.h"
#include "core/Format.h"
#include "core/TextMgr.h"

void iCasualtList::Add(CREATURE_TYPE type, int32_t count) {
    // Counts of one type add up in a single entry: 5 and then 3 of the same creature give one
    // entry of 8, at the place where the type first appeared.
    for (iCreatGroup& entry : m_entries) {
        if (entry.Type() == type) {
            entry.SetCount(entry.Count() + count);
            return;
        }
    }
    m_entries.emplace_back(type, count);
}

DialogController_BattleResult::DialogController_BattleResult(const iBattleResult& result, const iBattleEngine& engine)
    : m_winnerSide(result.winnerSide),
      m_resultKind(result.resultKind),
      m_experience(result.experience),
      m_humanSide(engine.Info().InteractorSide()) {
    const iBattleInfo& info = engine.Info();
    const iBattleMember* human = m_humanSide == 0 ? info.assaulter : info.defender;
    const auto* heroSide = DynamicCast<iBattleMember_Hero>(human);
    const iWideString heroName = heroSide ? heroSide->Name() : iWideString();
    // This guards the index into both title tables, whose entries must stay in the order of the
    // result kinds: destroyed, retreated, surrendered. Any other kind leaves those titles empty.
    const bool known = m_resultKind >= iBattleResult::DESTROYED && m_resultKind <= iBattleResult::SURRENDERED;

    if (HumanWon()) {
        static constexpr const wchar_t* kTitles[] = {L"MSG_BAT_VICTORY", L"MSG_BAT_ENEMY_FLEES",
                                                     L"MSG_BAT_ENEMY_SURREND"};
        if (known) m_title = gTextMgr[kTitles[m_resultKind]];
        if (heroSide) m_resultText = iFormat(gTextMgr[L"MSG_BAT_RECEXP"].CStr(), heroName, m_experience);
    } else if (!heroSide) {
        // A defeated side without a hero gets this one title whatever the result kind, as there is
        // no hero name to put into the others.
        m_title = gTextMgr[L"MSG_BAT_FORCES_DEFEAT"];
    } else if (known) {
        static constexpr const wchar_t* kTitles[] = {L"MSG_BAT_HERO_DEFEAT", L"MSG_BAT_FLEES", L"MSG_BAT_SURREND"};
        m_title = iFormat(gTextMgr[kTitles[m_resultKind]].CStr(), heroName);
    }

    for (int32_t s = 0; s < 2; ++s) {
        SideView& view = m_sides[s];
        view.title = gTextMgr[s == 0 ? L"BAT_ATTACKER" : L"BAT_DEFENDER"];
        if (const iBattleMember* member = s == 0 ? info.assaulter : info.defender) {
            view.name = member->Name();
            view.desc = member->Desc();
            view.icon = member->Icon();
        }
        const iBattleArmy& army = engine.ArmyOf(s == 0 ? iBattleMember::ASSAULTER : iBattleMember::DEFENDER);
        for (size_t i = 0; i < army.Count(); ++i) {
            const iBattleGroup* group = army.At(i);
            // Groups without losses add no entry, and several groups of one type in the army are
            // joined by Add.
            if (group->Casualties() != 0) view.casualties.Add(group->Type(), group->Casualties());
        }
    }
}

// The two numbers count differently: the human side starts at 0 and the winner at 1, so human side
// 1 has won when the winner is 2. Any other winner value counts as not won.
bool DialogController_BattleResult::HumanWon() const {
    return (m_humanSide == 0 && m_winnerSide == 1) || (m_humanSide == 1 && m_winnerSide == 2);
}

iWideString DialogController_BattleResult::Describe() const {
    return iFormat(L"BattleResult: %s / %s", m_title, m_resultText);
}
