// A game object for tests: it records every world event, the end-of-turn request, the
// battle and autosave requests and every victory test as one readable line each, in
// order, then does what the game object itself does. Installed for its lifetime, it is
// the Game() the rules see, with a world of its own.
//
//   RecordingGame game;                 // installed until the end of the scope
//   ... act on game.World() ...
//   EXPECT_EQ(game.Calls(), (std::vector<std::string>{"OnAddHero hero:knight_1"}));
//
// Objects are named by kind and identity: "hero:<prototype id>" (or "hero@x,y" without
// a prototype), "castle@x,y", "own@x,y", "ship@x,y", "obj@x,y", "player:<PLAYER_ID>",
// minerals as [gold,ore,wood,mercury,gems,crystal,sulfur], "null" for none.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "battle/AutoBattle.h"
#include "battle/BattleInfo.h"
#include "battle/BattleResult.h"
#include "catalogue/HeroProtos.h"
#include "core/EnumNames.h"
#include "core/MineralSet.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "world/Hero.h"
#include "world/Path.h"
#include "world/Player.h"

namespace testing_support {

class RecordingGame : public iGame {
public:
    RecordingGame() : m_previous(InstallGame(this)) {}
    ~RecordingGame() override {
        // The world empties itself while this object still answers Game().
        World().CleanupGameWorld();
        InstallGame(m_previous);
    }
    RecordingGame(const RecordingGame&) = delete;
    RecordingGame& operator=(const RecordingGame&) = delete;

    const std::vector<std::string>& Calls() const { return m_calls; }
    // The calls whose line starts with the prefix (a hook's name, say).
    std::vector<std::string> CallsOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : m_calls)
            if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
        return out;
    }
    void ClearCalls() { m_calls.clear(); }

    // Runs with each line as it is recorded, while the rules are still inside the call:
    // a test can look at the state the hook sees.
    std::function<void(const std::string&)> onCall;
    // Sees the sides of each battle asked for, before they are freed.
    std::function<void(const iBattleInfo&)> onBattle;
    // When set, each battle asked for is fought at once by an automatic driver of its
    // own, one act per update, up to maxBattleFrames updates; the outcome reaches the
    // world through the sides as in a game, and the driver goes when the battle is over.
    bool fightBattles = false;
    int maxBattleFrames = 100000;
    // The frames the last battle fought took, and whether it ended.
    int battleFrames = 0;
    bool battleEnded = false;
    // What OnHeroMoveTo answers (after recording) instead of the game object's own,
    // when set: false plays a map view that animates the move and leaves the hero's
    // next step to the test.
    std::function<bool(const iHero*, const iPath::iStep&)> moveToAnswer;
    // What CheckPlayerWinAndLose answers (after recording) instead of the game object's
    // own test, when set.
    std::function<bool(iPlayer*)> winLoseAnswer;

    // ---- Names of the objects in the lines.
    static std::string Name(const iHero* hero) {
        if (!hero) return "null";
        if (hero->Proto()) return "hero:" + hero->Proto()->Sid().toUTF().Std();
        return "hero" + At(hero->Pos());
    }
    static std::string Name(const iCastle* castle) { return castle ? "castle" + At(castle->Pos()) : "null"; }
    static std::string Name(const iOwnCnst* cnst) { return cnst ? "own" + At(cnst->Pos()) : "null"; }
    static std::string Name(const iShip* ship) { return ship ? "ship" + At(ship->Pos()) : "null"; }
    static std::string Name(const iBaseMapObject* object) { return object ? "obj" + At(object->Pos()) : "null"; }
    static std::string Name(const iPlayer* player) {
        return player ? "player:" + std::to_string(static_cast<int>(player->PlayerId())) : "null";
    }
    static std::string Name(const iMineralSet& set) {
        std::string out = "[";
        for (int m = 0; m < MINERAL_COUNT; ++m) out += (m ? "," : "") + std::to_string(set[m]);
        return out + "]";
    }
    static std::string Name(const iPoint& pos) {
        return "(" + std::to_string(pos.x) + "," + std::to_string(pos.y) + ")";
    }
    static std::string Flag(bool value) { return value ? "1" : "0"; }

    // ---- The hooks.
    void RequestEndOfTurn() override {
        Record("RequestEndOfTurn");
        iGame::RequestEndOfTurn();
    }
    void OnPlayerChanged(iPlayer* player, bool isActor) override {
        Record("OnPlayerChanged " + Name(player) + " " + Flag(isActor));
    }
    void OnActorChanged(iPlayer* player, bool flag) override {
        Record("OnActorChanged " + Name(player) + " " + Flag(flag));
    }
    void OnPlayerMineralsChanged(iPlayer* player, const iMineralSet& oldSet, const iMineralSet& newSet) override {
        Record("OnPlayerMineralsChanged " + Name(player) + " " + Name(oldSet) + " " + Name(newSet));
    }
    void OnPassMapUpdated(iPlayer* player) override { Record("OnPassMapUpdated " + Name(player)); }
    void OnPlayerFogMapUpdated(iPlayer* player, const std::list<FogCircle>& changes, bool all) override {
        std::string circles;
        for (const FogCircle& c : changes) circles += " " + Name(iPoint(c.x, c.y)) + "r" + std::to_string(c.radius);
        Record("OnPlayerFogMapUpdated " + Name(player) + " " + Flag(all) + circles);
    }
    void OnCurrentHeroChanged(iPlayer* player, iHero* hero) override {
        Record("OnCurrentHeroChanged " + Name(player) + " " + Name(hero));
    }
    void OnAddHero(iHero* hero) override { Record("OnAddHero " + Name(hero)); }
    void OnDelHero(iHero* hero) override { Record("OnDelHero " + Name(hero)); }
    void OnAddCastle(iCastle* castle) override { Record("OnAddCastle " + Name(castle)); }
    void OnDelCastle(iCastle* castle) override { Record("OnDelCastle " + Name(castle)); }
    void OnCastleChanged(iCastle* castle) override { Record("OnCastleChanged " + Name(castle)); }
    void OnCastleGarrisonChanged(iCastle* castle) override { Record("OnCastleGarrisonChanged " + Name(castle)); }
    void OnHeroArmyChanged(iHero* hero) override { Record("OnHeroArmyChanged " + Name(hero)); }
    void OnHeroChanged(iHero* hero) override { Record("OnHeroChanged " + Name(hero)); }
    void OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves) override {
        Record("OnHeroMovesChanged " + Name(hero) + " " + std::to_string(oldMoves) + " " + std::to_string(newMoves));
    }
    void OnHeroPosChanged(iHero* hero, const iPoint& pos) override {
        Record("OnHeroPosChanged " + Name(hero) + " " + Name(pos));
    }
    void OnHeroStopMoving(iHero* hero) override { Record("OnHeroStopMoving " + Name(hero)); }
    bool OnHeroMoveTo(iHero* hero, const iPath::iStep& step) override {
        Record("OnHeroMoveTo " + Name(hero) + " " + Name(step.Pos()) + " " + std::to_string(step.cost) + " " +
               std::to_string(step.action));
        return moveToAnswer ? moveToAnswer(hero, step) : iGame::OnHeroMoveTo(hero, step);
    }
    void OnHeroTeleport(iHero* hero, const iPoint& from, const iPoint& to) override {
        Record("OnHeroTeleport " + Name(hero) + " " + Name(from) + " " + Name(to));
    }
    void OnOwnerableOwnerChanged(iOwnCnst* cnst, PLAYER_ID oldOwner, PLAYER_ID newOwner) override {
        Record("OnOwnerableOwnerChanged " + Name(cnst) + " " + std::to_string(static_cast<int>(oldOwner)) + " " +
               std::to_string(static_cast<int>(newOwner)));
    }
    void OnAddShip(iShip* ship) override { Record("OnAddShip " + Name(ship)); }
    void OnDig(const iPoint& cell) override { Record("OnDig " + Name(cell)); }
    void OnDisapObject(iBaseMapObject* object) override {
        Record("OnDisapObject " + Name(object));
        iGame::OnDisapObject(object);
    }
    void AddMsg(const iWideString& text) override { Record("AddMsg " + text.toUTF().Std()); }
    void OnVictory(VICTORY_CONDITION_TYPE condition) override {
        Record("OnVictory " + std::to_string(static_cast<int>(condition)));
    }
    void OnDefeat(LOSE_REASON reason, bool flag) override {
        Record("OnDefeat " + std::to_string(static_cast<int>(reason)) + " " + Flag(flag));
    }
    bool CheckPlayerWinAndLose(iPlayer* player) override {
        Record("CheckPlayerWinAndLose " + Name(player));
        return winLoseAnswer ? winLoseAnswer(player) : iGame::CheckPlayerWinAndLose(player);
    }
    void Autosave() override { Record("Autosave"); }
    void BeginBattle(const iBattleInfo& info, SURF_TYPE surface, int variant, bool automatic) override {
        const std::string surf = surface >= 0 && surface < SURF_COUNT ? SURF_TYPE_ID[surface].toUTF().Std() : "NONE";
        Record("BeginBattle " + surf + " " + std::to_string(variant) + " " + Flag(automatic));
        if (onBattle) onBattle(info);
        if (fightBattles) {
            Fight(info, surface, variant);
            return;
        }
        iGame::BeginBattle(info, surface, variant, automatic);
    }
    // A battle begun without fightBattles is recorded and not fought: the game object's
    // driver would play it out and open its dialogs under the test.
    std::unique_ptr<iBattleWrapper> MakeBattleDriver(bool, SURF_TYPE, int) override { return nullptr; }
    void EndBattle() override {
        Record("EndBattle");
        battleEnded = true;
        if (!fightBattles) iGame::EndBattle();
    }

private:
    void Fight(const iBattleInfo& info, SURF_TYPE surface, int variant) {
        battleEnded = false;
        battleFrames = 0;
        auto driver = std::make_unique<iAutoBattle>(true, surface, variant);
        driver->BeginBattle(info);
        while (!battleEnded && battleFrames < maxBattleFrames) {
            driver->update(0.0f);
            ++battleFrames;
        }
        // A battle cut short by the frame limit is left without an outcome.
        if (!battleEnded) driver->EndBattle(iBattleResult());
    }

    static std::string At(const iPoint& pos) { return "@" + std::to_string(pos.x) + "," + std::to_string(pos.y); }

    void Record(std::string line) {
        m_calls.push_back(std::move(line));
        if (onCall) onCall(m_calls.back());
    }

    iGame* m_previous;
    std::vector<std::string> m_calls;
};

}  // namespace testing_support
