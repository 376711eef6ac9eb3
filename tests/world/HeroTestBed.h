// A small world for hero tests: a recording game object, a human and a computer
// player, and heroes of their own prototypes put into play for one of them. Every
// descriptor table starts empty; each test fills what it reads. HeroMapTestBed adds
// move costs and the map objects heroes walk to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/Enums.h"
#include "core/MapDesc.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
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

// The test bed for heroes moving over the map: every surface costs 10 to cross (water
// 15), and castles, constructions and ships are put on the map by their position, each
// construction of a prototype of its own whose anchor cell a hero can stand on.
class HeroMapTestBed : public HeroTestBed {
protected:
    void SetUp() override {
        HeroTestBed::SetUp();
        for (int s = 0; s < SURF_COUNT; ++s) SURF_MOVE_COST[s] = 10;
        SURF_MOVE_COST[SURF_WATER] = 15;
        anchor = AddTestAvatar(L"anchor", {{0, 0, 10}});
    }
    iGameWorld& World() { return game.World(); }
    iCastle* Castle(const iPoint& pos, PLAYER_ID owner) {
        iCastleT* proto = AddTestCastleProto((L"castle" + std::to_wstring(protos++)).c_str(), {{anchor, 0, 0}});
        auto castle = std::make_unique<iCastle>(proto, pos, L"CASTLE_NAME_01", iWideString(), false);
        castle->SetOwner(owner);
        return World().AddCastle(std::move(castle), false);
    }
    iOwnCnst* Ownerable(const iPoint& pos) {
        iOwnCnstT* proto = AddTestOwnProto((L"own" + std::to_wstring(protos++)).c_str(), {{anchor, 0, 0}});
        return World().AddOwnCnst(proto->CreateObject(pos), false);
    }
    iVisCnst* Visitable(const iPoint& pos) {
        iVisCnstT* proto = AddTestVisProto((L"vis" + std::to_wstring(protos++)).c_str(), {{anchor, 0, 0}});
        return World().AddVisCnst(proto->CreateObject(pos));
    }
    iShip* Ship(const iPoint& pos) { return World().AddShip(std::make_unique<iShip>(pos, SHIP_SINGLE)); }

    uint16_t anchor = 0;
    int protos = 0;
};

}  // namespace testing_support
