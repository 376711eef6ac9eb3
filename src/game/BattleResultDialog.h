// The battle result dialog as a model: the outcome of a battle in which a human player
// took part, told from that player's side, the experience gained, and for each side its
// name, description, picture and the creatures it lost. The drivers open it when a
// battle ends; the automatic driver cleans the battle up while the dialog is still open,
// so the dialog copies everything it shows when it is built and keeps no link to the
// battle.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "world/Army.h"

class iBattleEngine;
struct iBattleResult;
namespace engine {
class SpriteFrame;
}

// One side's losses by creature type, in the order the types first appear.
class iCasualtList {
public:
    // Joins an entry of the same type, or appends a new one.
    void Add(CREATURE_TYPE type, int32_t count);
    const std::vector<iCreatGroup>& Entries() const { return m_entries; }

private:
    std::vector<iCreatGroup> m_entries;
};

class DialogController_BattleResult : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_BattleResult)

    // What the dialog shows of one side.
    struct SideView {
        iWideString title;  // "BAT_ATTACKER" or "BAT_DEFENDER"
        iWideString name;
        iWideString desc;
        // The side's picture, owned by the sprite-frame cache; null for a side without
        // one, which is shown with the event layout.
        engine::SpriteFrame* icon = nullptr;
        iCasualtList casualties;
    };

    // Reads the result and the engine's sides and groups now; neither is kept.
    DialogController_BattleResult(const iBattleResult& result, const iBattleEngine& engine);

    // 1 side A won, 2 side B won.
    int32_t WinnerSide() const { return m_winnerSide; }
    // 0 the loser was destroyed, 1 it retreated, 2 it surrendered.
    int32_t ResultKind() const { return m_resultKind; }
    int32_t Experience() const { return m_experience; }
    // The side the outcome is told from: 0 when side A is a human player's, else 1.
    int32_t HumanSide() const { return m_humanSide; }
    bool HumanWon() const;
    // Empty for a result kind outside the three.
    const iWideString& Title() const { return m_title; }
    // The experience line of a winning hero; empty otherwise.
    const iWideString& ResultText() const { return m_resultText; }
    // s: 0 side A, 1 side B.
    const SideView& Side(int32_t s) const { return m_sides[s == 0 ? 0 : 1]; }

    iWideString Describe() const override;

private:
    int32_t m_winnerSide;
    int32_t m_resultKind;
    int32_t m_experience;
    int32_t m_humanSide;
    iWideString m_title;
    iWideString m_resultText;
    std::array<SideView, 2> m_sides;
};
