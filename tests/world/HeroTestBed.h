// A small world for hero tests: a recording game object, a human and a computer
// player, and heroes of their own prototypes put into play for one of them. Every
// descriptor table starts empty; each test fills what it reads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/Enums.h"
#include "game/GameState.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace testing_support {

class HeroTestBed : public testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        ItemMgr().ArtifactMgr().Init();
        ASSERT_TRUE(game.World().InitMap(8, 8));
        AddPlayers();
    }
    void AddPlayers() {
        human = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        computer =
            game.World().AddPlayer(game.World().CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        ASSERT_NE(human, nullptr);
        ASSERT_NE(computer, nullptr);
    }
    // Replaces the world by the built one: its terrain first, then the two players
    // again (their fog maps of its size), then its objects, then the world pass map.
    // The placers may use the players.
    void UseWorld(const WorldBuilder& builder) {
        loose.clear();
        game.World().CleanupGameWorld();
        ASSERT_TRUE(game.World().InitMap(builder.Width(), builder.Height()));
        AddPlayers();
        ASSERT_TRUE(builder.Build(game.World()));
        game.World().InitPassMap();
    }
    void TearDown() override {
        loose.clear();
        ResetGameState();
    }

    // A hero of its own prototype in play for the owner at (1, 1), facing 0, with an
    // empty army; kept by the test bed, not by the player.
    iHero* LooseHero(iPlayer* owner, HERO_TYPE type = HERO_TYPE_KNIGHT, const std::wstring& sid = L"h") {
        std::unique_ptr<iHero> hero = MakeTestHero(sid + std::to_wstring(loose.size()), type);
        hero->Init(owner, iPoint(1, 1), 0, true);
        loose.push_back(std::move(hero));
        return loose.back().get();
    }
    // The same hero in the owner's hero list and on the map.
    iHero* PlacedHero(iPlayer* owner, const iPoint& pos, HERO_TYPE type = HERO_TYPE_KNIGHT,
                      const std::wstring& sid = L"p") {
        std::unique_ptr<iHero> hero = MakeTestHero(sid + std::to_wstring(placed++), type);
        hero->Init(owner, pos, 0, true);
        return game.World().AddHero(std::move(hero), owner, pos, 0, false, false);
    }
    // Gives the hero's further skill the value (through its constant part).
    static void SetSkill(iHero* hero, FURTHER_SKILLS skill, int32_t value) {
        hero->AddConstFurtSkill(skill, value - hero->FurtSkill(skill));
    }
    // Puts the ultimate artifact on the hero.
    static void WearUltimate(iHero* hero) { hero->Artifacts().PushDressed(iArtifactMgr::kUltimateId, HAC_HEAD); }

    SeededRandom seeded{1};
    RecordingGame game;
    iPlayer* human = nullptr;
    iPlayer* computer = nullptr;
    std::vector<std::unique_ptr<iHero>> loose;
    int placed = 0;
};

}  // namespace testing_support
