// A small world for the tests of map items, wandering guards and map events: a
// recording game on a 12 x 12 map of grass with the texts of these objects, a human
// player at the screen (red), a second human player (green) and a computer player
// (blue), one hero for each, scripted dialogs and a fixed game generator.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TextMgr.h"
#include "game/GameState.h"
#include "support/RecordingGame.h"
#include "support/ScriptedDialogs.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapTextMgr.h"
#include "world/Player.h"

namespace testing_support {

class MapObjectsTest : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;

    void SetUp() override {
        ResetGameState();
        gTextMgr.Reset();
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("mapobjects/texts.txt"), true, false));
        ASSERT_TRUE(WorldBuilder::Uniform(12, 12, 'g').Build(World()));
        red = AddPlayer(PID_RED, PT_HUMAN);
        green = AddPlayer(PID_GREEN, PT_HUMAN);
        blue = AddPlayer(PID_BLUE, PT_COMPUTER);
        World().SetActor(red);
        knight = PlaceHero(L"knight", red, {1, 1});
        ranger = PlaceHero(L"ranger", green, {1, 5});
        robot = PlaceHero(L"robot", blue, {1, 3});
        game.ClearCalls();
    }
    void TearDown() override {
        gTextMgr.Reset();
        ResetGameState();
    }

    iGameWorld& World() { return game.World(); }

    iPlayer* AddPlayer(PLAYER_ID id, PLAYER_TYPE type) {
        return World().AddPlayer(World().CreatePlayer(PTM_HUMAN_OR_COMPUTER, id, NATION_HIGHMEN, type));
    }
    iHero* PlaceHero(const std::wstring& sid, iPlayer* player, const iPoint& pos) {
        std::unique_ptr<iHero> hero = MakeTestHero(sid);
        hero->Init(player, pos, 0, true);
        return World().AddHero(std::move(hero), player, pos, 0, false, false);
    }
    // The map's text of a kind for an object.
    void AddText(TextEntryType type, const iBaseMapObject* object, const wchar_t* text) {
        LocalizedString localized;
        localized.texts[L"EN"] = text;
        localized.texts[L"RU"] = text;
        World().TextMgr().Add(iMapTextMgr::MakeTextEntryName(type, object), localized, type);
    }

    SeededRandom seeded{1};
    RecordingGame game;
    ScriptedDialogs dialogs;
    iPlayer* red = nullptr;
    iPlayer* green = nullptr;
    iPlayer* blue = nullptr;
    iHero* knight = nullptr;
    iHero* ranger = nullptr;
    iHero* robot = nullptr;
};

}  // namespace testing_support
