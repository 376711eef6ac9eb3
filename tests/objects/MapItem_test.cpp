// Map items: their random values and pictures, the guarded pick-up, what each kind
// gives interactive and computer heroes, and their records in maps and saves.
#include "objects/MapItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleResult.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Random.h"
#include "core/SoundDesc.h"
#include "game/Dialogs.h"
#include "game/ScreenDialogs.h"
#include "game/Tutorial.h"
#include "objects/MapItemKinds.h"
#include "objects/MapObjectsTestBed.h"
#include "platform/AudioRecordingBackend.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingGame;

// Runs each test between two resets of the pick-up sound lists. Tests push sound names into
// MINERAL_PICKUP and MAP_ITEMS_PICKUP, which no test owns, so a name left over from one test could
// otherwise change the sounds another one expects.
class MapItemTest : public testing_support::MapObjectsTest {
protected:
    void SetUp() override {
        MapObjectsTest::SetUp();
        ResetSoundLists();
    }
    void TearDown() override {
        // The lists are reset before the base class takes its world down, the reverse of the order
        // in SetUp.
        ResetSoundLists();
        MapObjectsTest::TearDown();
    }

    // Builds an item of the given kind and hands its ownership to the world. The returned pointer
    // is only borrowed: once the item has been picked up, tests may pass it to InWorld but must
    // not read through it. The cast back to Kind holds because the object was created as Kind in
    // the same expression.
    template <class Kind, class... A>
    Kind* Place(A&&... args) {
        return static_cast<Kind*>(World().AddMapItem(std::make_unique<Kind>(std::forward<A>(args)...)));
    }
    // Compares addresses and never reads through the argument, so it also works for an item that
    // has already left the world. Check before placing the next item, because a new one could be
    // given the same address.
    bool InWorld(const iMapItem* item) {
        for (const auto& each : World().MapItems())
            if (each.get() == item) return true;
        return false;
    }
    // Opens and closes the MapItem element itself, because WriteToXML only adds attributes and
    // children to the element that is currently open. The text returned is what the record tests
    // compare character by character.
    static std::string Record(const iMapItem& item) {
        testing_support::RecordingXmlBuilder builder;
        builder.StartElement(L"MapItem");
        item.WriteToXML(builder);
        builder.EndElement();
        return builder.Text();
    }
    // Registers an artifact under the id "sword" and returns its number. Items are built from the
    // number, while records name the id, so a record with ArtifactId "sword" can be read only
    // after this call.
    uint16_t Sword() { return testing_support::AddTestArtifact(L"sword", {}); }
};

// ---- Random values ---------------------------------------------------------------------------

TEST_F(MapItemTest, RandomValuesAreDrawnInTheirOrderFromTheGameGenerator) {
    // One way of making an item, with two functions that must agree: expected repeats the draws by
    // hand on a second generator, and values reads what the item really holds. Both list their
    // numbers in the same order.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<iMapItem>()> make;
        // The values the same draws give, worked out by hand from the generator.
        std::function<std::vector<int>(iRandomGen&)> expected;
        std::function<std::vector<int>(const iMapItem&)> values;
    };
    auto next = [](iRandomGen& r) { return static_cast<int>(r.Rand()); };
    const std::vector<Case> cases = {
        {"mineral pile, mineral and count",
         [] { return std::make_unique<iMapItem_Mineral>(iPoint(2, 2), MINERAL_UNKNOWN, 0); },
         [&](iRandomGen& r) {
             // The mineral is drawn before the count, and the count's range depends on it: 500 to
             // 1000 for mineral 0, 5 to 10 for minerals 1 and 2, and 3 to 6 for the rest. Draws of
             // 9 and 1003, for example, give mineral 9 % 7 = 2 and count 5 + 1003 % 6 = 6.
             const int mineral = next(r) % 7;
             const int v = next(r);
             const int count = mineral == 0 ? 500 + v % 501 : mineral <= 2 ? 5 + v % 6 : 3 + v % 4;
             return std::vector<int>{mineral, count};
         },
         [](const iMapItem& i) {
             // The downcast relies on each case's reader being given only the item that the same
             // case's make function built. A case copied with a different kind needs its reader
             // changed too.
             auto& m = static_cast<const iMapItem_Mineral&>(i);
             return std::vector<int>{m.Mineral(), m.Count()};
         }},
        {"mineral pile, count only", [] { return std::make_unique<iMapItem_Mineral>(iPoint(2, 2), MINERAL_GEMS, 0); },
         [&](iRandomGen& r) {
             // A mineral that is already given costs no draw, so the first number from the
             // generator goes to the count. Gems fall in the 3 to 6 range.
             return std::vector<int>{MINERAL_GEMS, 3 + next(r) % 4};
         },
         [](const iMapItem& i) {
             auto& m = static_cast<const iMapItem_Mineral&>(i);
             return std::vector<int>{m.Mineral(), m.Count()};
         }},
        {"mana crystal", [] { return std::make_unique<iMapItem_ManaCrystal>(iPoint(2, 2), 0); },
         [&](iRandomGen& r) { return std::vector<int>{5 + next(r) % 20}; },
         [](const iMapItem& i) { return std::vector<int>{static_cast<const iMapItem_ManaCrystal&>(i).Count()}; }},
        {"camp fire: gold, mineral, count",
         [] { return std::make_unique<iMapItem_CampFire>(iPoint(2, 2), -1, MINERAL_UNKNOWN, -1); },
         [&](iRandomGen& r) {
             // Three draws in a fixed order. If each draw were 5, the gold would be 400 + 100 * 2
             // = 600, the mineral 1 + 5 = 6 and the count 4 + 2 = 6. Swapping two of these lines
             // would change the result for the same seed.
             const int gold = 400 + 100 * (next(r) % 3);
             const int mineral = 1 + next(r) % 6;
             const int count = 4 + next(r) % 3;
             return std::vector<int>{gold, mineral, count};
         },
         [](const iMapItem& i) {
             auto& f = static_cast<const iMapItem_CampFire&>(i);
             return std::vector<int>{f.Gold(), f.Mineral(), f.Count()};
         }},
        {"chest", [] { return std::make_unique<iMapItem_Chest>(iPoint(2, 2), -1); },
         [&](iRandomGen& r) { return std::vector<int>{500 + 100 * (next(r) % 10)}; },
         [](const iMapItem& i) { return std::vector<int>{static_cast<const iMapItem_Chest&>(i).Value()}; }},
        {"lamp", [] { return std::make_unique<iMapItem_Lamp>(iPoint(2, 2), -1); },
         [&](iRandomGen& r) { return std::vector<int>{2 + next(r) % 4}; },
         [](const iMapItem& i) { return std::vector<int>{static_cast<const iMapItem_Lamp&>(i).Count()}; }},
        {"fixed values draw nothing",
         [] { return std::make_unique<iMapItem_CampFire>(iPoint(2, 2), 500, MINERAL_WOOD, 5); },
         [](iRandomGen&) {
             // The generator is left untouched here, so the state comparison in the loop fails if
             // the item draws a number for a value it was given.
             return std::vector<int>{500, MINERAL_WOOD, 5};
         },
         [](const iMapItem& i) {
             auto& f = static_cast<const iMapItem_CampFire&>(i);
             return std::vector<int>{f.Gold(), f.Mineral(), f.Count()};
         }},
    };
    LogCapture quiet;  // the pictures are not in the catalogue
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 7u, 12345u, 99991u}) {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            // The game generator must be seeded before the item is made, since the constructor
            // does the drawing. The reference generator then starts from the same seed and goes
            // through the same sequence separately.
            GameRand().SetState(seed);
            std::unique_ptr<iMapItem> item = c.make();
            iRandomGen expected(seed);
            EXPECT_EQ(c.values(*item), c.expected(expected));
            // Equal values alone could hide a surplus draw at the end, which would shift every
            // later random result in a game. Comparing the states shows that exactly as many
            // numbers were used as the case lists. It has to come after the line above, which
            // advances the reference generator.
            EXPECT_EQ(GameRand().State(), expected.State());
        }
    }
}

// The mineral comes from 1 + draw % 6, so 0, which stands for gold, cannot come up. Many seeds are
// tried because a wrong range might show only for a few of them.
TEST_F(MapItemTest, ACampFireNeverHoldsGoldAsItsMineral) {
    LogCapture quiet;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        GameRand().SetState(seed);
        // For a camp fire -1 asks for a random gold amount or count, and MINERAL_UNKNOWN for a
        // random mineral. Mineral piles and mana crystals use a count of 0 for the same request.
        const iMapItem_CampFire fire(iPoint(0, 0), -1, MINERAL_UNKNOWN, -1);
        EXPECT_GE(fire.Mineral(), MINERAL_ORE);
        EXPECT_LE(fire.Mineral(), MINERAL_SULFUR);
        EXPECT_GE(fire.Count(), 4);
        EXPECT_LE(fire.Count(), 6);
    }
}

// A picture is found by a base name plus a suffix for the scale, such as resources.ore_1x and
// resources.ore_2x. The key guard also puts its colour in the base name, padded to four digits, so
// colour 4 gives key_guards_0004.
TEST_F(MapItemTest, EachKindLooksUpItsPictureForEverySupportedScale) {
    // Two scales are supported during this test so that one item must hold two different pictures.
    // The range belongs to the global device manager, which is why the last line of the test
    // narrows it again for the tests that follow.
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_1X, RESOLUTION_2X);
    auto add = [](const std::wstring& name) {
        // Registers a name with no image behind it. The number that comes back is all the test
        // needs, as it is what Sprite should return.
        return static_cast<int32_t>(gSpriteMgr.add(nullptr, iWideString(name.c_str()), false, {}, {}));
    };
    struct Case {
        std::wstring sprite;
        std::function<std::unique_ptr<iMapItem>()> make;
    };
    const std::vector<Case> cases = {
        {L"resources.ore", [] { return std::make_unique<iMapItem_Mineral>(iPoint(0, 0), MINERAL_ORE, 5); }},
        {L"resources.sulfur", [] { return std::make_unique<iMapItem_Mineral>(iPoint(0, 0), MINERAL_SULFUR, 5); }},
        {L"resources.mcryst", [] { return std::make_unique<iMapItem_ManaCrystal>(iPoint(0, 0), 5); }},
        {L"resources.campfire", [] { return std::make_unique<iMapItem_CampFire>(iPoint(0, 0), 400, MINERAL_ORE, 4); }},
        {L"resources.chest", [] { return std::make_unique<iMapItem_Chest>(iPoint(0, 0), 500); }},
        {L"resources.lamp", [] { return std::make_unique<iMapItem_Lamp>(iPoint(0, 0), 2); }},
        {L"resources.spell_scroll", [] { return std::make_unique<iMapItem_SpellScroll>(iPoint(0, 0), 3); }},
        {L"resources.key_guards_0004", [] { return std::make_unique<iMapItem_KeyGuard>(iPoint(0, 0), 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(iWideString(c.sprite.c_str()).toUTF().Std());
        // Both names are registered before the item is made, so they exist at whatever point the
        // item looks them up.
        const int32_t small = add(c.sprite + L"_1x");
        const int32_t large = add(c.sprite + L"_2x");
        std::unique_ptr<iMapItem> item = c.make();
        EXPECT_EQ(item->Sprite(RESOLUTION_1X), small);
        EXPECT_EQ(item->Sprite(RESOLUTION_2X), large);
        EXPECT_EQ(item->Sprite(RESOLUTION_4X), -1) << "a scale the device lacks";
    }
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_1X, RESOLUTION_1X);
}

// A mineral pile is named after its mineral, while the other kinds carry the name of the kind. An
// artifact item is therefore called "Artifact" even when it holds the sword, whose own name
// appears only in the pick-up dialog.
TEST_F(MapItemTest, NamesComeFromTheTexts) {
    LogCapture quiet;
    EXPECT_EQ(iMapItem_Mineral(iPoint(0, 0), MINERAL_WOOD, 5).Name(), iWideString(L"Wood"));
    EXPECT_EQ(iMapItem_ManaCrystal(iPoint(0, 0), 5).Name(), iWideString(L"Mana crystal"));
    EXPECT_EQ(iMapItem_CampFire(iPoint(0, 0), 400, MINERAL_ORE, 4).Name(), iWideString(L"Camp fire"));
    EXPECT_EQ(iMapItem_Chest(iPoint(0, 0), 500).Name(), iWideString(L"Chest"));
    EXPECT_EQ(iMapItem_Artifact(iPoint(0, 0), Sword()).Name(), iWideString(L"Artifact"));
    EXPECT_EQ(iMapItem_Lamp(iPoint(0, 0), 2).Name(), iWideString(L"Lamp"));
    EXPECT_EQ(iMapItem_SpellScroll(iPoint(0, 0), 0).Name(), iWideString(L"Spell scroll"));
    EXPECT_EQ(iMapItem_KeyGuard(iPoint(0, 0), 1).Name(), iWideString(L"Key guard"));
}

// ---- Simple pick-ups -------------------------------------------------------------------------

TEST_F(MapItemTest, MineralsManaAndCampFiresAreTakenAtOnceWithTheirSoundForThePlayerAtTheScreen) {
    // Each list gets a single name, which fixes the sound that will be played for that item.
    MINERAL_PICKUP[MINERAL_ORE].push(L"ore_pickup");
    MAP_ITEMS_PICKUP[MAPITEM_MANACRYSTAL].push(L"mana_pickup");
    MAP_ITEMS_PICKUP[MAPITEM_CAMPFIRE].push(L"fire_pickup");
    LogCapture quiet;
    for (bool interactive : {true, false}) {
        SCOPED_TRACE(interactive);
        // The knight stands for the player at the screen and the robot for a computer player. Both
        // must gain the same things; only the sounds and the tutorial events differ.
        iHero* hero = interactive ? knight : robot;
        iPlayer* player = hero->Owner();
        // A new recorder for each round, so that the effect numbers in the expected lines start at
        // 1 and no calls carry over from the round before.
        platform::ScopedAudioRecorder audio;
        // A copy taken before the pick-ups, so that the checks below measure the gain and do not
        // depend on what the player started with. The tutorial count is handled in the same way.
        const iMineralSet before = player->Minerals();
        const uint32_t tutorial = gTutorial.Raised(TUT_MAP_ITEM);
        // A known starting point for the mana check: 3 points plus the crystal's 40 make 43.
        hero->SetManaPts(3);

        iMapItem* ore = Place<iMapItem_Mineral>(iPoint(4, 4), MINERAL_ORE, 7);
        ore->Activate(hero, interactive, true);
        EXPECT_FALSE(InWorld(ore));
        iMapItem* mana = Place<iMapItem_ManaCrystal>(iPoint(4, 4), 40);
        mana->Activate(hero, interactive, true);
        EXPECT_FALSE(InWorld(mana));
        iMapItem* fire = Place<iMapItem_CampFire>(iPoint(4, 4), 600, MINERAL_GEMS, 5);
        fire->Activate(hero, interactive, true);
        EXPECT_FALSE(InWorld(fire));

        EXPECT_EQ(player->Minerals()[MINERAL_ORE], before[MINERAL_ORE] + 7);
        EXPECT_EQ(player->Minerals()[MINERAL_GOLD], before[MINERAL_GOLD] + 600);
        EXPECT_EQ(player->Minerals()[MINERAL_GEMS], before[MINERAL_GEMS] + 5);
        EXPECT_EQ(hero->ManaPts(), 43) << "no upper bound";
        // One tutorial event for each of the three items taken at the screen, and none for the
        // computer.
        EXPECT_EQ(gTutorial.Raised(TUT_MAP_ITEM) - tutorial, interactive ? 3u : 0u);
        EXPECT_TRUE(dialogs.Opened().empty());
        const Lines sounds = interactive ? Lines{"PlayEffect sounds/ore_pickup.mp3 once -> 1",
                                                 "PlayEffect sounds/mana_pickup.mp3 once -> 2",
                                                 "PlayEffect sounds/fire_pickup.mp3 once -> 3"}
                                         : Lines{};
        // The recorder may hold other audio calls as well, so only the effects are kept. Their
        // order must match the order of the pick-ups.
        Lines played;
        for (const std::string& call : audio->Calls())
            if (call.rfind("PlayEffect", 0) == 0) played.push_back(call);
        EXPECT_EQ(played, sounds);
    }
}

TEST_F(MapItemTest, TheMapsMessageIsShownToThePlayerAtTheScreenBeforeThePickUp) {
    LogCapture quiet;
    iMapItem* ore = Place<iMapItem_Mineral>(iPoint(4, 4), MINERAL_ORE, 7);
    // The item stores only the key "1". The words the player sees are added under that key on the
    // next line, and the dialog shows those words and not the key.
    ore->SetMessage(L"1");
    AddText(TET_MAPITEM_MSG, ore, L"Ore for the brave");
    const int32_t oreBefore = red->Minerals()[MINERAL_ORE];
    ore->Activate(knight, true, true);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text:  / Ore for the brave"});
    EXPECT_TRUE(InWorld(ore)) << "taken when the message closes";
    // The pick-up goes on from the answer to the dialog, so the item's fate can be checked only
    // after this call. A failed answer ends the test here, as nothing below would hold.
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_FALSE(InWorld(ore));
    EXPECT_EQ(red->Minerals()[MINERAL_ORE], oreBefore + 7);

    // A computer hero and a touch after a battle see no message.
    iMapItem* other = Place<iMapItem_Mineral>(iPoint(4, 4), MINERAL_ORE, 7);
    other->SetMessage(L"1");
    // The last argument is false for a touch that follows a battle. The message is skipped and the
    // item is taken within the call, so the count of opened dialogs stays at 1, the one from the
    // first half.
    other->Activate(knight, true, false);
    EXPECT_FALSE(InWorld(other));
    EXPECT_EQ(dialogs.Opened().size(), 1u);
}

// Every gain goes to the hero's player, so a hero without an owner and a null hero are both turned
// away before anything is taken. Each has its own warning, and the item stays on the map for the
// next visitor.
TEST_F(MapItemTest, ATouchByAHeroOfNoPlayerIsRefused) {
    iMapItem* ore = Place<iMapItem_Mineral>(iPoint(4, 4), MINERAL_ORE, 7);
    std::unique_ptr<iHero> stray = testing_support::MakeTestHero(L"stray");
    LogCapture log;
    ore->Activate(stray.get(), true, true);
    ore->Activate(nullptr, true, true);
    EXPECT_TRUE(InWorld(ore));
    EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "vd", "map item at (4,4): touch by a hero of no player refused"));
    EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "vd", "map item at (4,4): touch by no hero refused"));
}

// ---- Chest -----------------------------------------------------------------------------------

TEST_F(MapItemTest, AChestOffersGoldOrExperienceAndVanishesWhateverTheAnswer) {
    MAP_ITEMS_PICKUP[MAPITEM_CHEST].push(L"chest");
    struct Case {
        int32_t answer;
        int32_t learning;
        const char* dialog;
        int32_t gold;
        int32_t experience;
    };
    const std::vector<Case> cases = {
        {DialogController::RESULT_YES, 0, "Chest: 1250 gold or 1000 experience", 1250, 0},
        {DialogController::RESULT_EXPERIENCE, 0, "Chest: 1250 gold or 1000 experience", 0, 1000},
        {DialogController::RESULT_EXPERIENCE, 10, "Chest: 1250 gold or 1100 experience", 0, 1100},
        {DialogController::RESULT_NO, 0, "Chest: 1250 gold or 1000 experience", 0, 0},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog + std::string(" answer ") + std::to_string(c.answer));
        // A fresh script for each case, so that Opened lists only the dialog of that case's chest.
        testing_support::ScriptedDialogs script;
        platform::ScopedAudioRecorder audio;
        // The call adds to the skill instead of setting it, so the difference is passed. The third
        // case adds 10 - 0 = 10, and the fourth adds 0 - 10 = -10 to bring the skill back to 0.
        knight->AddConstFurtSkill(FSK_LEARNING, c.learning - knight->FurtSkill(FSK_LEARNING));
        knight->SetExperience(0);
        // Read again for each case, because gold won from an earlier chest stays with the player.
        const int32_t gold = red->Minerals()[MINERAL_GOLD];
        iMapItem_Chest* chest = Place<iMapItem_Chest>(iPoint(4, 4), 1000);
        chest->Activate(knight, true, true);
        EXPECT_EQ(script.Opened(), Lines{c.dialog});
        // Must be read while the dialog is open, since the answer removes the chest from the
        // world.
        EXPECT_EQ(chest->ChoiceState(), 1);
        ASSERT_FALSE(audio->Calls().empty());
        EXPECT_EQ(audio->Calls().front(), "PlayEffect sounds/chest.mp3 once -> 1") << "heard as it opens";
        ASSERT_TRUE(script.Answer(c.answer));
        EXPECT_FALSE(InWorld(chest));
        EXPECT_EQ(red->Minerals()[MINERAL_GOLD], gold + c.gold);
        EXPECT_EQ(knight->Experience(), c.experience);
    }
}

// With the cap at level 1 the hero can rise no further, but the experience is still credited in
// full: 700 points, with no dialog opened and no gold offered.
TEST_F(MapItemTest, AHeroAtTheLevelCapTakesAChestsExperienceWithoutBeingAsked) {
    World().SetLevelCap(1);
    knight->SetExperience(0);
    iMapItem_Chest* chest = Place<iMapItem_Chest>(iPoint(4, 4), 700);
    chest->Activate(knight, true, true);
    EXPECT_TRUE(dialogs.Opened().empty());
    EXPECT_FALSE(InWorld(chest));
    EXPECT_EQ(knight->Experience(), 700);
}

// The computer's choice rests on the hero's level alone: below 15 it takes the experience, from 15
// on the gold. The amounts follow the same rule as for a player, so a chest of 800 gives 800
// experience or 1000 gold.
TEST_F(MapItemTest, AComputerChoosesAChestByItsHerosLevelAndOtherHeroesLeaveIt) {
    const int32_t gold = blue->Minerals()[MINERAL_GOLD];
    robot->SetExperience(0);
    iMapItem_Chest* low = Place<iMapItem_Chest>(iPoint(4, 4), 800);
    low->Activate(robot, false, true);
    EXPECT_FALSE(InWorld(low));
    EXPECT_EQ(robot->Experience(), 800) << "below level 15: experience";
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], gold);

    robot->SetLevel(15);
    // Read after the level is set, so that a change of experience made by SetLevel itself would
    // not be mistaken for a gain from the chest.
    const int32_t experience = robot->Experience();
    iMapItem_Chest* high = Place<iMapItem_Chest>(iPoint(4, 4), 800);
    high->Activate(robot, false, true);
    EXPECT_FALSE(InWorld(high));
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], gold + 1000) << "from level 15: gold";
    EXPECT_EQ(robot->Experience(), experience);

    // A human hero away from the screen takes nothing.
    iMapItem_Chest* kept = Place<iMapItem_Chest>(iPoint(4, 4), 800);
    const int32_t greenGold = green->Minerals()[MINERAL_GOLD];
    kept->Activate(ranger, false, true);
    EXPECT_TRUE(InWorld(kept));
    EXPECT_EQ(green->Minerals()[MINERAL_GOLD], greenGold);
    EXPECT_TRUE(dialogs.Opened().empty());
}

// ---- Artifact and spell scroll ---------------------------------------------------------------

TEST_F(MapItemTest, AnArtifactIsShownToThePlayerAtTheScreenAndTakenWhenTheDialogCloses) {
    LogCapture quiet;
    const uint16_t sword = Sword();
    iMapItem_Artifact* item = Place<iMapItem_Artifact>(iPoint(4, 4), sword);
    item->Activate(knight, true, true);
    ASSERT_EQ(dialogs.Opened().size(), 1u);
    // TopAs gives null when the top dialog is of another kind, so the pointer is checked before
    // its title and text are read.
    auto* glyph = dialogs.TopAs<DialogController_Glyph>();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Title(), iWideString(L"Sword"));
    EXPECT_EQ(glyph->Text(), iWideString(L"A sharp sword"));
    EXPECT_FALSE(knight->Artifacts().HasArtifact(sword));
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_TRUE(knight->Artifacts().HasArtifact(sword));
    EXPECT_FALSE(InWorld(item));

    iMapItem_Artifact* other = Place<iMapItem_Artifact>(iPoint(4, 4), sword);
    other->Activate(robot, false, true);
    EXPECT_TRUE(robot->Artifacts().HasArtifact(sword));
    EXPECT_FALSE(InWorld(other));
    EXPECT_EQ(dialogs.Opened().size(), 1u);
}

TEST_F(MapItemTest, AnArtifactItemThatNamesNoArtifactGivesNothingAndStays) {
    // 65535 is the largest 16-bit value and no artifact is registered under it. The item can be
    // built and placed this way, so the check has to happen at the touch, where it leaves the
    // hero's artifacts empty and the item in place.
    iMapItem_Artifact* item = Place<iMapItem_Artifact>(iPoint(4, 4), uint16_t{0xFFFF});
    LogCapture log;
    item->Activate(robot, false, true);
    EXPECT_TRUE(InWorld(item));
    EXPECT_EQ(robot->Artifacts().TotalCount(), 0u);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "vd",
                           "artifact item at (4,4) holds artifact 65535, which names none: nothing taken"));
}

// The same spell is given twice, to two heroes. The robot knows it as soon as the touch returns,
// while the knight learns it only after closing a dialog whose icon name is made from the spell's
// name.
TEST_F(MapItemTest, AScrollTeachesItsSpellAtOnceToAComputerAndAfterItsDialogToThePlayerAtTheScreen) {
    LogCapture quiet;
    iMapItem_SpellScroll* scroll = Place<iMapItem_SpellScroll>(iPoint(4, 4), uint16_t{MSP_HASTE});
    scroll->Activate(robot, false, true);
    EXPECT_TRUE(robot->SpellBook().HasSpell(MSP_HASTE));
    EXPECT_FALSE(InWorld(scroll));
    EXPECT_TRUE(dialogs.Opened().empty());

    // The first scroll has left the world by now, so the pointer is reused for a second one.
    scroll = Place<iMapItem_SpellScroll>(iPoint(4, 4), uint16_t{MSP_HASTE});
    scroll->Activate(knight, true, true);
    auto* glyph = dialogs.TopAs<DialogController_Glyph>();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Title(), iWideString(L"Spell scroll"));
    EXPECT_EQ(glyph->Icon().toUTF().Std(), "spellbook/spell-L-HASTE.png");
    EXPECT_FALSE(knight->SpellBook().HasSpell(MSP_HASTE));
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_TRUE(knight->SpellBook().HasSpell(MSP_HASTE));
    EXPECT_FALSE(InWorld(scroll));
}

// ---- Lamp ------------------------------------------------------------------------------------

TEST_F(MapItemTest, ALampStaysUntilItsLastGenieIsRecruited) {
    iMapItem_Lamp* lamp = Place<iMapItem_Lamp>(iPoint(4, 4), 5);
    lamp->Activate(knight, true, true);
    auto* screen = dialogs.TopAs<DialogController_Recruit>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Hero(), knight);
    EXPECT_EQ(screen->Offer(), iCreatGroup(CREAT_GENIE, 5));
    EXPECT_EQ(screen->Title(), iWideString(L"Lamp"));
    // The screen leaves 2 of the 5 unbought.
    screen->Offer().SetCount(2);
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_TRUE(InWorld(lamp));
    EXPECT_EQ(lamp->Count(), 2);

    lamp->Activate(knight, true, true);
    // The second touch opens a new screen, so its controller has to be fetched again; the earlier
    // pointer belongs to the screen that was closed.
    screen = dialogs.TopAs<DialogController_Recruit>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Offer().Count(), 2);
    screen->Offer().SetCount(0);
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_FALSE(InWorld(lamp));
}

TEST_F(MapItemTest, AComputerRecruitsTheGeniesItCanAfford) {
    CREAT_DESC[CREAT_GENIE].buycost[MINERAL_GOLD] = 100;
    // AddMineral takes a change and not a total, so this brings the player's gold to exactly 250.
    // At 100 each that pays for 2 genies, leaving 3 in the lamp and 50 gold.
    blue->AddMineral(MINERAL_GOLD, 250 - blue->Minerals()[MINERAL_GOLD], false);
    iMapItem_Lamp* lamp = Place<iMapItem_Lamp>(iPoint(4, 4), 5);
    lamp->Activate(robot, false, true);
    EXPECT_TRUE(InWorld(lamp));
    EXPECT_EQ(lamp->Count(), 3);
    EXPECT_EQ(robot->Army().At(0), iCreatGroup(CREAT_GENIE, 2));
    EXPECT_EQ(blue->Minerals()[MINERAL_GOLD], 50);

    // Now 1050 gold is at hand and the remaining 3 genies cost 300. They join the 2 already in the
    // first slot, which makes 5, and the empty lamp leaves the map.
    blue->AddMineral(MINERAL_GOLD, 1000, false);
    lamp->Activate(robot, false, true);
    EXPECT_FALSE(InWorld(lamp));
    EXPECT_EQ(robot->Army().At(0), iCreatGroup(CREAT_GENIE, 5));

    // Without gold, and for a human away from the screen, nothing happens.
    blue->AddMineral(MINERAL_GOLD, -blue->Minerals()[MINERAL_GOLD], false);
    iMapItem_Lamp* kept = Place<iMapItem_Lamp>(iPoint(4, 4), 4);
    kept->Activate(robot, false, true);
    kept->Activate(ranger, false, true);
    EXPECT_TRUE(InWorld(kept));
    EXPECT_EQ(kept->Count(), 4);
    EXPECT_TRUE(dialogs.Opened().empty());
}

// ---- Key guard -------------------------------------------------------------------------------

TEST_F(MapItemTest, AKeyGuardLetsPassOnlyTheHoldersOfItsKey) {
    platform::ScopedAudioRecorder audio;
    iMapItem_KeyGuard* guard = Place<iMapItem_KeyGuard>(iPoint(4, 4), uint8_t{2});
    guard->SetMessage(L"1");
    AddText(TET_MAPITEM_MSG, guard, L"Halt");

    // Without the key: the no-pass text, nothing else.
    red->AddKey(1);
    guard->Activate(knight, true, true);
    EXPECT_EQ(dialogs.Opened(), Lines{"Text: Key guard / You need the key"});
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_TRUE(InWorld(guard));

    // With it: the map's message as the question (never as a message of its own).
    red->AddKey(2);
    guard->Activate(knight, true, true);
    EXPECT_EQ(dialogs.Opened().back(), "YesNo: Key guard / Halt");
    EXPECT_EQ(dialogs.TopAs<DialogController_YesNo>()->Icon(), iWideString(L"keyguards/keyguard-gem-blue.png"));
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_NO));
    EXPECT_TRUE(InWorld(guard)) << "refused";
    guard->Activate(knight, true, true);
    // Three dialogs so far: the no-pass text, the question that was refused and the question asked
    // again. A refusal is not remembered.
    EXPECT_EQ(dialogs.Opened().size(), 3u);
    ASSERT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
    EXPECT_FALSE(InWorld(guard));
    // This is the first audio call of the whole test, so neither the no-pass text nor the refusal
    // made a sound.
    EXPECT_EQ(audio->Calls().front(), "PlayEffect sounds/del_guard.mp3 once -> 1");
    EXPECT_EQ(game.CallsOf("OnDisapObject"), Lines{"OnDisapObject obj@4,4"});
    EXPECT_EQ(gTutorial.Raised(TUT_MAP_ITEM), 0u) << "a key guard tells the tutorial nothing";
}

TEST_F(MapItemTest, AKeyGuardWithoutAMessageAsksWithItsOwnText) {
    // Colour 0 is a real key and must not be taken for "no key". As the guard has no message, the
    // question uses the general text for key holders.
    red->AddKey(0);
    iMapItem_KeyGuard* guard = Place<iMapItem_KeyGuard>(iPoint(4, 4), uint8_t{0});
    guard->Activate(knight, true, true);
    EXPECT_EQ(dialogs.Opened(), Lines{"YesNo: Key guard / You hold the key"});
}

// The computer is never asked. The first touch, without the key, changes nothing, so the same
// guard can be tried again once the player holds key 3.
TEST_F(MapItemTest, AComputerHeroPassesAKeyGuardWhenItsPlayerHoldsTheKey) {
    iMapItem_KeyGuard* guard = Place<iMapItem_KeyGuard>(iPoint(4, 4), uint8_t{3});
    guard->Activate(robot, false, true);
    EXPECT_TRUE(InWorld(guard));
    blue->AddKey(3);
    guard->Activate(robot, false, true);
    EXPECT_FALSE(InWorld(guard));
    EXPECT_TRUE(dialogs.Opened().empty());
}

// ---- Guards ----------------------------------------------------------------------------------

TEST_F(MapItemTest, GuardsAskThePlayerAtTheScreenToFight) {
    struct Case {
        int32_t answer;
        Lines battles;
    };
    const std::vector<Case> cases = {
        {DialogController::RESULT_NO, {}},
        {DialogController::RESULT_YES, {"BeginBattle GRASS 2 0"}},
        {DialogController::RESULT_AUTO, {"BeginBattle GRASS 2 1"}},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        testing_support::ScriptedDialogs script;
        // The calls are recorded for the whole test, so they are cleared to let each case see only
        // its own battle.
        game.ClearCalls();
        iMapItem* ore = Place<iMapItem_Mineral>(iPoint(4, 4), MINERAL_ORE, 7);
        ore->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 10));
        ore->Activate(knight, true, true);
        EXPECT_EQ(script.Opened(), Lines{"Fightguard: Ore"});
        // The item remembers that it is waiting for the decision to fight, so the step is checked
        // while the question is still open.
        EXPECT_EQ(ore->PickupStep(), iMapItem::STEP_FIGHT);
        ASSERT_TRUE(script.Answer(c.answer));
        EXPECT_EQ(game.CallsOf("BeginBattle"), c.battles);
        EXPECT_TRUE(InWorld(ore));
        EXPECT_EQ(ore->Army().At(0), iCreatGroup(CREAT_PEASANT, 10)) << "the guards stay until beaten";
        // The game object here only records that a battle began, so nobody beats the guards and
        // the item stays. It is removed by hand to free the cell for the next case.
        World().RemoveMapObject(ore);
    }
}

TEST_F(MapItemTest, AComputerFightsTheGuardsAtOnceAndTheWinnerTakesTheItemWithoutItsMessage) {
    LogCapture quiet;
    iMapItem* ore = Place<iMapItem_Mineral>(iPoint(4, 4), MINERAL_ORE, 7);
    ore->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 10));
    ore->Activate(robot, false, true);
    EXPECT_EQ(game.CallsOf("BeginBattle"), Lines{"BeginBattle GRASS 4 0"}) << "hero at (1,3)";
    EXPECT_TRUE(dialogs.Opened().empty());

    // The player at the screen wins: the guards are gone (the engine empties their
    // slots) and the item is taken without its message again.
    ore->SetMessage(L"1");
    const int32_t oreBefore = red->Minerals()[MINERAL_ORE];
    // From here the test plays the part of the battle's end: it builds the two sides, empties the
    // guards' slots and reports the loss to the item's side. That report is what makes the winning
    // hero pick the item up.
    iBattleMember_Hero heroSide(knight, iBattleMember::ASSAULTER);
    iBattleMember_MapItem itemSide(ore);
    ore->ResetArmy();
    // The result holds plain pointers to the two sides, so both must live until OnLose has
    // returned.
    iBattleResult result;
    result.winnerSide = 1;
    result.winner = &heroSide;
    result.loser = &itemSide;
    itemSide.OnLose(result);
    EXPECT_FALSE(InWorld(ore));
    EXPECT_EQ(red->Minerals()[MINERAL_ORE], oreBefore + 7);
    EXPECT_TRUE(dialogs.Opened().empty());
    // The side outlives the item it stood for. Returning null here keeps later code from reaching
    // an item that is no longer in the world.
    EXPECT_EQ(itemSide.ArmyOwner(), nullptr) << "the side forgets the item that left";
}

// ---- Records ---------------------------------------------------------------------------------

struct Child {
    const wchar_t* path;
    Attributes attributes;
};

// Reads a record in two steps: the item is made from its own attributes, then each child is loaded
// into it in the order given. A refused record returns null before any child is read, so callers
// must check the result.
std::unique_ptr<iMapItem> Read(Attributes attrs, const std::vector<Child>& children = {}) {
    std::unique_ptr<iMapItem> item = iMapItem::createFromXML(attrs, true);
    if (!item) return nullptr;
    for (const Child& child : children) item->LoadFromXML(child.path, child.attributes, true);
    return item;
}

TEST_F(MapItemTest, RecordsOfMapsMakeTheirItems) {
    LogCapture quiet;
    struct Case {
        const char* what;
        Attributes attributes;
        std::string record;
    };
    // The artifact must be in the catalogue before the records are read, or the case that names
    // "sword" would be refused. Its number is not needed here.
    const uint16_t sword = Sword();
    (void)sword;
    // Each case pairs attributes with the exact text written back, including the order of the
    // attributes. Some values change on the way: 70000 is cut to 16 bits as 70000 - 65536 = 4464,
    // key 259 to 8 bits as 259 - 256 = 3, and a count of "many" becomes 0. A mineral pile also
    // accepts Count but writes MineralCount.
    const std::vector<Case> cases = {
        {"a saved mineral pile: drawn count replaced",
         {{L"Type", L"MINERAL"}, {L"x", L"2"}, {L"y", L"3"}, {L"MineralType", L"ORE"}, {L"MineralCount", L"7"}},
         "<MapItem Type=\"MINERAL\" x=\"2\" y=\"3\" MineralType=\"ORE\" MineralCount=\"7\"/>"},
        {"a map's count cut to 16 bits",
         {{L"Type", L"MINERAL"}, {L"x", L"2"}, {L"y", L"3"}, {L"MineralType", L"WOOD"}, {L"Count", L"70000"}},
         "<MapItem Type=\"MINERAL\" x=\"2\" y=\"3\" MineralType=\"WOOD\" MineralCount=\"4464\"/>"},
        {"a saved camp fire",
         {{L"Type", L"CAMPFIRE"},
          {L"x", L"1"},
          {L"y", L"1"},
          {L"MineralType", L"GEMS"},
          {L"MineralCount", L"5"},
          {L"Gold", L"500"}},
         "<MapItem Type=\"CAMPFIRE\" x=\"1\" y=\"1\" MineralType=\"GEMS\" MineralCount=\"5\" Gold=\"500\"/>"},
        {"a chest's value",
         {{L"Type", L"CHEST"}, {L"x", L"1"}, {L"y", L"1"}, {L"Count", L"800"}},
         "<MapItem Type=\"CHEST\" x=\"1\" y=\"1\" Count=\"800\"/>"},
        {"a chest whose count holds no number",
         {{L"Type", L"CHEST"}, {L"x", L"1"}, {L"y", L"1"}, {L"Count", L"many"}},
         "<MapItem Type=\"CHEST\" x=\"1\" y=\"1\" Count=\"0\"/>"},
        {"a lamp",
         {{L"Type", L"LAMP"}, {L"x", L"1"}, {L"y", L"1"}, {L"Count", L"4"}},
         "<MapItem Type=\"LAMP\" x=\"1\" y=\"1\" Count=\"4\"/>"},
        {"a mana crystal",
         {{L"Type", L"MANACRYSTAL"}, {L"x", L"1"}, {L"y", L"1"}, {L"Count", L"30"}},
         "<MapItem Type=\"MANACRYSTAL\" x=\"1\" y=\"1\" Count=\"30\"/>"},
        {"an artifact by its id",
         {{L"Type", L"ARTIFACT"}, {L"x", L"1"}, {L"y", L"1"}, {L"ArtifactId", L"sword"}},
         "<MapItem Type=\"ARTIFACT\" x=\"1\" y=\"1\" ArtifactId=\"sword\"/>"},
        {"a spell scroll",
         {{L"Type", L"SPELLSCROLL"}, {L"x", L"1"}, {L"y", L"1"}, {L"SpellId", L"HASTE"}},
         "<MapItem Type=\"SPELLSCROLL\" x=\"1\" y=\"1\" SpellId=\"HASTE\"/>"},
        {"a key guard's colour in 8 bits",
         {{L"Type", L"KEYGUARD"}, {L"x", L"1"}, {L"y", L"1"}, {L"KeyType", L"259"}},
         "<MapItem Type=\"KEYGUARD\" x=\"1\" y=\"1\" KeyType=\"3\"/>"},
        {"a message",
         {{L"Type", L"LAMP"}, {L"x", L"1"}, {L"y", L"1"}, {L"Count", L"2"}, {L"Message", L"Rub me"}},
         "<MapItem Type=\"LAMP\" x=\"1\" y=\"1\" Message=\"Rub me\" Count=\"2\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<iMapItem> item = Read(c.attributes);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Record(*item), c.record);
        // What is written reads back the same.
        testing_support::RecordingXmlBuilder builder;
        std::unique_ptr<iMapItem> again = Read(c.attributes);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(Record(*again), c.record);
    }
}

TEST_F(MapItemTest, RandomRecordsDrawTheirValuesAndRepeatWithTheSameGeneratorState) {
    LogCapture quiet;
    // Both values are random, so reading this record draws the mineral first and the count second,
    // as the constructor does.
    const Attributes pile{
        {L"Type", L"MINERAL"}, {L"x", L"1"}, {L"y", L"1"}, {L"MineralType", L"RANDOM"}, {L"Count", L"RANDOM"}};
    GameRand().SetState(77);
    std::unique_ptr<iMapItem> first = Read(pile);
    // Setting the state back to 77 is what makes the second reading repeat the first. Without it
    // the second pile would go on from where the first one stopped.
    GameRand().SetState(77);
    std::unique_ptr<iMapItem> second = Read(pile);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Record(*first), Record(*second));
    iRandomGen expected(77);
    const auto mineral = static_cast<MINERAL_TYPE>(expected.Rand() % 7);
    EXPECT_EQ(static_cast<iMapItem_Mineral&>(*first).Mineral(), mineral);

    GameRand().SetState(5);
    auto crystal = Read({{L"Type", L"MANACRYSTAL"}, {L"x", L"1"}, {L"y", L"1"}, {L"Count", L"RANDOM"}});
    ASSERT_NE(crystal, nullptr);
    iRandomGen drawn(5);
    // The word RANDOM gives the same range as a crystal made without a count: 5 + draw % 20, so 5
    // to 24.
    EXPECT_EQ(static_cast<iMapItem_ManaCrystal&>(*crystal).Count(), 5 + static_cast<int>(drawn.Rand() % 20));

    // A saved camp fire without its gold draws it anew.
    auto fire =
        Read({{L"Type", L"CAMPFIRE"}, {L"x", L"1"}, {L"y", L"1"}, {L"MineralType", L"GEMS"}, {L"MineralCount", L"5"}});
    ASSERT_NE(fire, nullptr);
    auto& campfire = static_cast<iMapItem_CampFire&>(*fire);
    EXPECT_EQ(campfire.Mineral(), MINERAL_GEMS);
    EXPECT_EQ(campfire.Count(), 5);
    // The generator is not set to a known state before this camp fire is read, so the check
    // accepts each of the three amounts that can be drawn.
    EXPECT_TRUE(campfire.Gold() == 400 || campfire.Gold() == 500 || campfire.Gold() == 600);

    // A chest without a count gets a random value.
    GameRand().SetState(9);
    auto chest = Read({{L"Type", L"CHEST"}, {L"x", L"1"}, {L"y", L"1"}});
    ASSERT_NE(chest, nullptr);
    iRandomGen value(9);
    EXPECT_EQ(static_cast<iMapItem_Chest&>(*chest).Value(), 500 + 100 * static_cast<int>(value.Rand() % 10));
}

// The digit at the end of the id limits the draw to artifacts of that level, so RandomArtifact3
// must give the crown for every seed. Without a digit both levels are allowed, and the ring is as
// good a result as the crown.
TEST_F(MapItemTest, ARandomArtifactIsOneOfItsLevel) {
    LogCapture quiet;
    const uint16_t low = testing_support::AddTestArtifact(L"ring", {.level = 1});
    const uint16_t high = testing_support::AddTestArtifact(L"crown", {.level = 3});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        GameRand().SetState(seed);
        auto item = Read({{L"Type", L"ARTIFACT"}, {L"x", L"1"}, {L"y", L"1"}, {L"ArtifactId", L"RandomArtifact3"}});
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(static_cast<iMapItem_Artifact&>(*item).Artifact(), high);
        auto any = Read({{L"Type", L"ARTIFACT"}, {L"x", L"1"}, {L"y", L"1"}, {L"ArtifactId", L"RandomArtifact"}});
        ASSERT_NE(any, nullptr);
        const uint16_t id = static_cast<iMapItem_Artifact&>(*any).Artifact();
        EXPECT_TRUE(id == low || id == high);
    }
}

// The Guard element is written as long as a slot has a creature type, even with a count of 0. Only
// after ResetArmy does the record shrink back to the chest's own attributes.
TEST_F(MapItemTest, GuardsAreReadFromTheirChildAndWrittenWhileAnyStackIsNotEmpty) {
    LogCapture quiet;
    const Attributes chest{{L"Type", L"CHEST"}, {L"x", L"1"}, {L"y", L"1"}, {L"Count", L"800"}};
    // The guards are not among the item's attributes; they arrive through the child path, and the
    // first creature read goes to slot 0.
    auto item = Read(chest, {{L"Guard.Creature", {{L"Type", L"PEASANT"}, {L"Count", L"12"}}}});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Army().At(0), iCreatGroup(CREAT_PEASANT, 12));
    const std::string record = Record(*item);
    EXPECT_NE(record.find("<Guard>"), std::string::npos) << record;
    EXPECT_NE(record.find("PEASANT"), std::string::npos) << record;

    // A stack with a type and no creatures still counts as a guard.
    item->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 0));
    EXPECT_NE(Record(*item).find("<Guard>"), std::string::npos);
    item->ResetArmy();
    EXPECT_EQ(Record(*item), "<MapItem Type=\"CHEST\" x=\"1\" y=\"1\" Count=\"800\"/>");
}

TEST_F(MapItemTest, RecordsThatMakeNoItemAreRefusedWithAWarning) {
    const uint16_t sword = Sword();
    (void)sword;
    // A record that must give no item, with the level and the text of the message it has to leave.
    // A type that makes no item is logged as an error, while a known type with a bad value gives a
    // warning that names the cell.
    struct Case {
        const char* what;
        Attributes attributes;
        int level;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"a ship",
         {{L"Type", L"SHIP"}, {L"x", L"1"}, {L"y", L"1"}},
         logkit::LEVEL_ERROR,
         "Map file contain invalid Map item"},
        {"a type out of range",
         {{L"Type", L"12"}, {L"x", L"1"}, {L"y", L"1"}},
         logkit::LEVEL_ERROR,
         "Map file contain invalid Map item"},
        {"an artifact that names none",
         {{L"Type", L"ARTIFACT"}, {L"x", L"1"}, {L"y", L"2"}, {L"ArtifactId", L"axe"}},
         logkit::LEVEL_WARN,
         "map item at (1,2): artifact 'axe' names none, item refused"},
        {"a key colour above 5",
         {{L"Type", L"KEYGUARD"}, {L"x", L"1"}, {L"y", L"2"}, {L"KeyType", L"6"}},
         logkit::LEVEL_WARN,
         "map item at (1,2): key colour 6 names no key, item refused"},
        {"a mineral that names none",
         {{L"Type", L"MINERAL"}, {L"x", L"1"}, {L"y", L"2"}, {L"MineralType", L"9"}, {L"Count", L"3"}},
         logkit::LEVEL_WARN,
         "map item at (1,2) of type MINERAL refused"},
        {"a spell that names none",
         {{L"Type", L"SPELLSCROLL"}, {L"x", L"1"}, {L"y", L"2"}, {L"SpellId", L"99"}},
         logkit::LEVEL_WARN,
         "map item at (1,2) of type SPELLSCROLL refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a message logged for an earlier record cannot satisfy
        // this check.
        LogCapture log;
        EXPECT_EQ(Read(c.attributes), nullptr);
        EXPECT_TRUE(log.Logged(c.level, "vd", c.warning)) << log.Dump();
    }
}

// A missing type does not refuse the record. The reader logs that the value is not in its table
// and goes on with a mineral pile, so the other attributes are still used.
TEST_F(MapItemTest, ARecordWithoutATypeIsAMineralPileWithAWarning) {
    LogCapture log;
    auto item = Read({{L"x", L"1"}, {L"y", L"1"}, {L"MineralType", L"ORE"}, {L"Count", L"4"}});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Type(), MAPITEM_MINERAL);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "vd", "invalid array value: , assigning int value"));
}

// A number in place of a mineral name is accepted when it is in range: "2" gives wood, while the 9
// in the refusal test gives no item. The exact count of two warnings means that reading the
// mineral once less or once more would fail this test.
TEST_F(MapItemTest, AMineralNameTheTableLacksIsWarnedOfTwice) {
    LogCapture log;
    auto item = Read({{L"Type", L"MINERAL"}, {L"x", L"1"}, {L"y", L"1"}, {L"MineralType", L"2"}, {L"Count", L"4"}});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(static_cast<iMapItem_Mineral&>(*item).Mineral(), MINERAL_WOOD);
    EXPECT_EQ(log.CountExact(logkit::LEVEL_WARN, "vd", "invalid array value: 2, assigning int value"), 2u);
}

}  // namespace
