// The computer player: a player whose turns the computer plays. What the world needs
// of it so far is that it exists, answers to its own class and tells its kind; the
// turn itself and the choices the map objects hand to it are the computer player's
// own work. It keeps a budget, an admiral and a danger map, none of which is saved: a
// loaded computer player starts them empty.
#pragma once

#include "ai/AI_Admiral.h"
#include "ai/AI_Paymaster.h"
#include "ai/DangerMap.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "world/Player.h"

class iCastle;
class iCreatGroup;
class iHero;
class iMapItem_Chest;

class iAI_Player : public iPlayer {
public:
    IMPLEMENT_TYPE_AWARE(iAI_Player)

    iAI_Player(PLAYER_TYPE_MASK typeMask, PLAYER_ID id, NATION_TYPE nation, const iSize& mapSize);
    // The computer takes a player over, with everything it holds.
    explicit iAI_Player(iPlayer& other);
    ~iAI_Player() override;

    PLAYER_TYPE PlayerType() const override { return PT_COMPUTER; }

    // The budget over the player's own minerals.
    iAI_Paymaster& Budget() { return m_budget; }
    const iAI_Paymaster& Budget() const { return m_budget; }
    iAI_Admiral& Admiral() { return m_admiral; }
    const iDangerMap& DangerMap() const { return m_dangerMap; }
    // The danger map anew from where the enemy heroes stand now.
    void PrepareDangerMap() { m_dangerMap.UpdateDangerMap(); }

    // Objects came into view of a walking hero: the computer's plans do not change
    // for that.
    virtual void ProcessItemChanges() {}

    // Where a hero fleeing a battle goes: of the player's castles that no hero visits,
    // the nearest to the hero in map steps (diagonal steps count one), the earlier in
    // the castle list on a tie; null when every castle has a visitor or there is none.
    iCastle* SelectBestCastleForEscape(const iHero* hero) const;

    // ---- Choices a visit hands to the computer where a human player sees a dialog.
    // Purchases spend only what the budget's reservations leave over.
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
    // An obelisk was opened: where the computer digs for the ultimate artifact follows
    // the share of the puzzle it has. The computer's turn, which digs, keeps that cell;
    // until it does there is nothing to renew.
    virtual void UpdateUltSeekPoint() {}
    // A chest's experience for a hero below level 15, its gold otherwise: the amounts a
    // human is offered. The chest is left where it is: it removes itself.
    void ProcessChest(iHero* hero, iMapItem_Chest* chest);

private:
    iAI_Paymaster m_budget{Minerals()};
    iAI_Admiral m_admiral{*this};
    iDangerMap m_dangerMap;
};
