// The computer player: a player whose turns the computer plays, one unit of work a
// frame (one decision of the current hero, one hiring, or the end of the turn), so the
// map view can show every visible move. It waits while a hero walks or the view plays
// a blocking animation, and passes the turn itself when it is done.
//
// It keeps a budget, an admiral, a danger map, the plans of its castles for the turn, a
// commander (its strongest hero) and the cell where its heroes dig for the ultimate
// artifact. None of it is saved: a loaded computer player starts them empty and
// rebuilds them at its next turn start. The choices a visit hands to the computer
// where a human player sees a dialog are its own as well.
#pragma once

#include <memory>
#include <vector>

#include "ai/AI_Admiral.h"
#include "ai/AI_Castle.h"
#include "ai/AI_Paymaster.h"
#include "ai/DangerMap.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "world/Player.h"

class iCastle;
class iCreatGroup;
class iHero;
class iMapItem_Chest;
class iTavernCtlCnst;

class iAI_Player : public iPlayer {
public:
    IMPLEMENT_TYPE_AWARE(iAI_Player)

    // Takes one draw of the game generator, as every computer player's making does.
    iAI_Player(PLAYER_TYPE_MASK typeMask, PLAYER_ID id, NATION_TYPE nation, const iSize& mapSize);
    // The computer takes a player over, with everything it holds.
    explicit iAI_Player(iPlayer& other);
    ~iAI_Player() override;

    PLAYER_TYPE PlayerType() const override { return PT_COMPUTER; }

    // ---- The turn.
    // The start of the turn: the date, the dig site, the commander, the first hero, the
    // sight, the danger map and a plan for every castle.
    void OnSelect(bool newWeek, bool flag) override;
    // One unit of the turn; the last one passes the turn on.
    void Process(float dt) override;
    // A castle taken during the turn gets its plan when it may still build today.
    void OnCaptureCastle(iCastle* castle) override;
    // A walking hero stops whenever something new comes into view, and decides anew.
    bool NeedStopHero() const override;
    bool EncounteredHero() const override { return false; }
    // One decision of the current hero: non-zero while it walks, waits on an animation
    // or has a task; 0 when it is done for the turn.
    int32_t StepHero();
    // As many heroes as castles and one, but no more than the map's size class and two.
    uint32_t OptimalHeroesCount() const;
    // The strongest hero by 10 attack + 8 defence + 8 power + 6 knowledge (its own
    // skills, no bonuses); a tie keeps the commander, then the earlier hero.
    void DefineCommander();
    iHero* Commander() const { return m_pCommander; }
    const std::vector<std::unique_ptr<iAI_Castle>>& CastlePlans() const { return m_castlePlans; }

    // The budget over the player's own minerals.
    iAI_Paymaster& Budget() { return m_budget; }
    const iAI_Paymaster& Budget() const { return m_budget; }
    iAI_Admiral& Admiral() { return m_admiral; }
    const iAI_Admiral& Admiral() const { return m_admiral; }
    const iDangerMap& DangerMap() const { return m_dangerMap; }
    // The danger map anew from where the enemy heroes stand now.
    void PrepareDangerMap() { m_dangerMap.UpdateDangerMap(); }

    // ---- Judgements the heroes' decisions share.
    // How much the player lacks of the mineral against what its budget reserved: the
    // shortfall in thousands of gold, in pairs of ore or wood, in units of the rest.
    int32_t MineralValue(MINERAL_TYPE mineral) const;
    // Whether the commander and another of the player's heroes should meet: the
    // commander would come away stronger from pooling the two armies, or could wear
    // something the other carries. The heroes themselves are not changed.
    bool NeedMeeting(const iHero* a, const iHero* b) const;
    // Two of the player's heroes met: when the meeting is needed, the commander takes
    // the best of both armies (up to four fifths of them, leaving the other hero one
    // creature) and what it would wear of the other's artifacts.
    void MeetHeroes(iHero* a, iHero* b);
    // Of this turn's castle plans, the tavern whose hire the unreserved minerals pay and
    // whose castle has the richest surroundings for the visitor (the earlier on a tie);
    // null for none.
    iTavernCtlCnst* SelectBestTavernToRecruit();
    // Where a hero fleeing a battle goes: of the player's castles that no hero visits,
    // the one with the richest surroundings for the hero (the earlier in the castle list
    // on a tie); null when every castle has a visitor or there is none. The sight and
    // the danger map are brought up to date first.
    iCastle* SelectBestCastleForEscape(const iHero* hero);
    // Where the heroes dig for the ultimate artifact; cInvalidPoint for nowhere.
    const iPoint& UltSeekPoint() const { return m_ultSeekPoint; }
    void SetUltSeekPoint(const iPoint& cell) { m_ultSeekPoint = cell; }

    // ---- Choices a visit hands to the computer where a human player sees a dialog.
    // Purchases spend only what the budget's reservations leave over.
    // Objects came into view of a walking hero: the computer's plans do not change
    // for that.
    virtual void ProcessItemChanges() {}
    // The stack joins the hero's army: in a slot of its type or a free one, in one that
    // merging equal stacks frees, or in place of the weakest stack when it is stronger.
    // True when it joined.
    virtual bool ProcessJoinCreatures(iHero* hero, const iCreatGroup& group);
    // Buys as many creatures of the offer as the unreserved minerals pay for and has them
    // join; the offer's count becomes the number bought. True when any were bought.
    virtual bool ProcessRecruitCreatures(iHero* hero, iCreatGroup& offer);
    // Upgrades, and pays for, the first stack whose upgrade the unreserved minerals pay
    // for in full; true when one was upgraded.
    virtual bool ProcessUpgradeCreatures(iHero* hero);
    // The dig site follows the share of the puzzle the player has opened: with enough of
    // the obelisks (by difficulty) a diggable cell drawn from the square around the
    // artifact, narrower the more is open; nowhere otherwise, or when no cell of the
    // square can be dug.
    virtual void UpdateUltSeekPoint();
    // A chest's experience for a hero below level 15, its gold otherwise: the amounts a
    // human is offered. The chest is left where it is: it removes itself.
    void ProcessChest(iHero* hero, iMapItem_Chest* chest);

private:
    // The hero takes its turn from its own cell, with no path kept.
    static void SelectHero(iHero* hero, bool flag);
    // The end of the turn: payments, ships, plans dropped, the turn passed on.
    void EndTurn();

    // The castle plans unsubscribe from the budget when they go, so they are declared
    // after it.
    iAI_Paymaster m_budget{Minerals()};
    iAI_Admiral m_admiral{*this};
    iDangerMap m_dangerMap;
    std::vector<std::unique_ptr<iAI_Castle>> m_castlePlans;
    iHero* m_pCommander = nullptr;
    iPoint m_ultSeekPoint = cInvalidPoint;
};
