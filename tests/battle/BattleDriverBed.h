// The common ground of the battle driver tests: a game object that owns the running
// driver as the game does, sides that report what becomes of them, a human and a
// computer player with the human at the screen, and the armies of a short battle.
//
// The game lets the driver go when the driver's clean-up ends the battle. Strict, it
// deletes the driver at once, still inside the driver's own call chain, so that a touch
// of the driver after its clean-up shows under the address sanitizer; otherwise it
// deletes it after the frame, once the outermost call has returned, as the game does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleAIBed.h"
#include "battle/BattleEngine.h"
#include "battle/BattleInfo.h"
#include "battle/BattleResult.h"
#include "battle/BattleWrapper.h"
#include "core/CreatureDesc.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "platform/AudioRecordingBackend.h"
#include "resources/MusicMgr.h"
#include "support/BattleDoubles.h"
#include "support/RecordingGame.h"
#include "support/ScriptedDialogs.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace testing_support {

class BattleGame : public RecordingGame {
public:
    ~BattleGame() override { retired.reset(); }

    // Stores the driver as the running battle and begins the battle in it.
    template <class Driver>
    Driver* Begin(std::unique_ptr<Driver> made, const iBattleInfo& info) {
        Driver* raw = made.get();
        driver = std::move(made);
        raw->BeginBattle(info);
        retired.reset();
        return raw;
    }
    void EndBattle() override {
        RecordingGame::EndBattle();
        if (strict)
            driver.reset();
        else
            retired = std::move(driver);
    }
    // One frame of the battle: the driver's update, then what was let go meanwhile.
    void Frame() {
        if (driver) driver->update(1.f / 60.f);
        retired.reset();
    }
    // Frames until the driver is gone or the limit is reached; the frames run.
    int RunWhileDriver(int limit) {
        int frames = 0;
        while (driver && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<iBattleWrapper> driver;
    std::unique_ptr<iBattleWrapper> retired;
    bool strict = true;
};

// A side that writes what becomes of it into a log the test keeps: "A wins", "B loses",
// "A gone". The battle's clean-up deletes it.
class TrackedSide : public TestBattleMember {
public:
    // type: the kind the side passes for (a castle's garrison fights behind walls).
    TrackedSide(Side side, PLAYER_ID owner, std::vector<std::string>& log, Type type = Hero)
        : TestBattleMember(side, iFurtSkills(), owner, type), m_log(log) {}
    ~TrackedSide() override { m_log.push_back(Letter() + " gone"); }
    void OnWin(iBattleResult& result) override {
        (void)result;
        m_log.push_back(Letter() + " wins");
    }
    void OnLose(iBattleResult& result) override {
        (void)result;
        m_log.push_back(Letter() + " loses");
    }

private:
    std::string Letter() const { return GetSide() == ASSAULTER ? "A" : "B"; }
    std::vector<std::string>& m_log;
};

class BattleDriverBed : public BattleAIBed {
protected:
    void SetUp() override {
        BattleAIBed::SetUp();
        SetCreature(CREAT_PIKEMAN, {.speed = 9, .hp = 10});
        SetCreature(CREAT_PEASANT, {.speed = 4, .hp = 10});
        human = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        computer =
            game.World().AddPlayer(game.World().CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        game.World().SetActor(human);
        gMusicMgr.playMusic(L"battle", true);
    }
    void TearDown() override {
        // A battle still running keeps its sides; they go with it.
        if (game.driver) {
            iBattleInfo info = game.driver->Engine().Info();
            game.driver.reset();
            info.Cleanup();
        }
        game.retired.reset();
        gMusicMgr.Reset();
        BattleAIBed::TearDown();
    }

    // Two new sides for the game's battle: many pikemen against few peasants, the
    // stronger side given by strongA.
    iBattleInfo Sides(PLAYER_ID ownerA, PLAYER_ID ownerB, bool strongA = true) {
        auto* a = new TrackedSide(iBattleMember::ASSAULTER, ownerA, sides);
        auto* b = new TrackedSide(iBattleMember::DEFENDER, ownerB, sides);
        a->Owned().SetArmyGroup(0, iCreatGroup(strongA ? CREAT_PIKEMAN : CREAT_PEASANT, strongA ? 50 : 1));
        b->Owned().SetArmyGroup(0, iCreatGroup(strongA ? CREAT_PEASANT : CREAT_PIKEMAN, strongA ? 1 : 50));
        return iBattleInfo(a, b);
    }

    // The effects played, by the name of their sound.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const std::string& call : audio->Calls()) {
            if (call.compare(0, 11, "PlayEffect ") != 0) continue;
            for (const char* name : {"battle/combat_win", "battle/combat_lose"})
                if (call.find(name) != std::string::npos) out.push_back(name);
        }
        return out;
    }

    platform::ScopedAudioRecorder audio;
    BattleGame game;
    ScriptedDialogs dialogs;
    iPlayer* human = nullptr;
    iPlayer* computer = nullptr;
    std::vector<std::string> sides;  // what became of the tracked sides
};

}  // namespace testing_support
