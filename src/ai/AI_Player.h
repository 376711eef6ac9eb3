// The computer player: a player whose turns the computer plays. What the world needs
// of it so far is that it exists, answers to its own class and tells its kind; the
// turn itself and the choices the map objects hand to it are the computer player's
// own work.
#pragma once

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
    explicit iAI_Player(iPlayer& other) : iPlayer(other) {}
    ~iAI_Player() override;

    PLAYER_TYPE PlayerType() const override { return PT_COMPUTER; }

    // Objects came into view of a walking hero: the computer's plans do not change
    // for that.
    virtual void ProcessItemChanges() {}

    // Where a hero fleeing a battle goes: of the player's castles that no hero visits,
    // the nearest to the hero in map steps (diagonal steps count one), the earlier in
    // the castle list on a tie; null when every castle has a visitor or there is none.
    iCastle* SelectBestCastleForEscape(const iHero* hero) const;

    // ---- Choices a visit hands to the computer where a human player sees a dialog.
    // The computer's budget reserves nothing yet, so every mineral the player holds may
    // be spent.
    // The stack joins the hero's army: in a slot of its type or a free one, in one that
    // merging equal stacks frees, or in place of the weakest stack when it is stronger.
    // True when it joined.
    virtual bool ProcessJoinCreatures(iHero* hero, const iCreatGroup& group);
    // Buys as many creatures of the offer as the player can pay for and has them join;
    // the offer's count becomes the number bought. True when any were bought.
    virtual bool ProcessRecruitCreatures(iHero* hero, iCreatGroup& offer);
    // Upgrades, and pays for, the first stack whose upgrade the player can afford; true
    // when one was upgraded.
    virtual bool ProcessUpgradeCreatures(iHero* hero);
    // An obelisk was opened: where the computer digs for the ultimate artifact follows
    // the share of the puzzle it has. The computer's turn, which digs, keeps that cell;
    // until it does there is nothing to renew.
    virtual void UpdateUltSeekPoint() {}
    // A chest's experience for a hero below level 15, its gold otherwise: the amounts a
    // human is offered. The chest is left where it is: it removes itself.
    void ProcessChest(iHero* hero, iMapItem_Chest* chest);
};
