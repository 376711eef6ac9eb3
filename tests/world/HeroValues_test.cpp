// What a hero's further skills make of it: move points on land and at sea, mana,
// sight, vision of foreign armies, the ultimate artifact's abilities, and whether
// losing the hero loses the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CreatureDesc.h"
#include "core/HeroDesc.h"
#include "core/TextMgr.h"
#include "objects/Castle.h"
#include "objects/Ship.h"
#include "support/TempDir.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::HeroTestBed;

// Each test puts heroes into play through the test bed, gives them skills, creatures, charms or
// artifacts, and compares what the hero computes with hand-worked numbers. A skill total is the
// hero's constant part plus its variable part plus the owner's player-wide part, and move points,
// mana and sight are derived from such totals. Percentages are cut to whole numbers, so several
// cases use values that do not divide evenly. The creature speeds are set before each test,
// because the descriptor tables start empty. Tests that compare the recorded calls clear the
// record after their setup, since the setup itself may be recorded.
class HeroValuesTest : public HeroTestBed {
protected:
    void SetUp() override {
        HeroTestBed::SetUp();
        testing_support::SetCreature(CREAT_PEASANT, {.speed = 5});
        testing_support::SetCreature(CREAT_ARCHER, {.speed = 7});
    }
    // The castle has no prototype and goes straight to the player rather than through the world.
    // That is enough for the tests here, which only need the player to own one.
    iCastle* GiveCastle(iPlayer* player) {
        bool result = false;
        return player->AddCastle(
            std::make_unique<iCastle>(nullptr, iPoint(6, 6), L"CASTLE_NAME_01", iWideString(), false), result, false);
    }
};

// The expected values fit a base of 60 plus twice the speed of the slowest creature: speed 5 gives
// 70 and speed 21 gives 102. Logistics 10 then adds 7, which makes 77.
TEST_F(HeroValuesTest, MovePointsFollowTheSlowestCreatureLogisticsAndTheSea) {
    struct Case {
        const char* what;
        bool army;
        int32_t logistics, seafaring, actPts;
        bool atSea;
        HERO_TYPE type;
        bool ultimate;
        int32_t expected;
    };
    // The bonus itself is truncated, not the sum: -15% of 70 is -10.5, cut to -10, which leaves 60
    // and not 59. At sea the artifact's 40% works on the value after seafaring: 77 plus 30 (30.8
    // cut) is 107, whereas adding the two percentages first would give 105.
    const Case cases[] = {
        {"speed 5, logistics 10", true, 10, 0, 0, false, HERO_TYPE_KNIGHT, false, 77},
        {"no creatures count as speed 21", false, 0, 0, 0, false, HERO_TYPE_KNIGHT, false, 102},
        {"logistics truncates toward zero", true, -15, 0, 0, false, HERO_TYPE_KNIGHT, false, 60},
        {"action points add at the end", true, 10, 0, -7, false, HERO_TYPE_KNIGHT, false, 70},
        {"at sea seafaring replaces logistics", true, 50, 10, 0, true, HERO_TYPE_KNIGHT, false, 77},
        {"a varangian's ultimate artifact adds 40% at sea", true, 0, 10, 0, true, HERO_TYPE_VARIAG, true, 107},
        {"and nothing on land", true, 10, 10, 0, false, HERO_TYPE_VARIAG, true, 77},
        {"another type's ultimate artifact adds nothing", true, 0, 10, 0, true, HERO_TYPE_WARLOCK, true, 77},
    };
    iShip ship(iPoint(1, 1), SHIP_SINGLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iHero* hero = LooseHero(human, c.type);
        if (c.army) {
            // The faster archers come first, so taking the first group's speed instead of the
            // lowest would show: speed 7 gives 74, and 81 with logistics 10.
            hero->AddGroupToArmy(CREAT_ARCHER, 3);
            hero->AddGroupToArmy(CREAT_PEASANT, 10);
        }
        SetSkill(hero, FSK_LOGISTICS, c.logistics);
        SetSkill(hero, FSK_SEAFARING, c.seafaring);
        SetSkill(hero, FSK_ACTPTS, c.actPts);
        if (c.ultimate) WearUltimate(hero);
        if (c.atSea) hero->SetShip(&ship);
        EXPECT_EQ(hero->TotalMoves(), c.expected);
        // The heroes stay in the test bed until TearDown, but the ship is a local of this test, so
        // no hero may keep a pointer to it.
        hero->SetShip(nullptr);
    }
}

TEST_F(HeroValuesTest, ManaScoutingAndTheMoveCostBonusComeFromTheirSkills) {
    iHero* hero = LooseHero(human);
    SetSkill(hero, FSK_KNOWLEDGE, 3);
    SetSkill(hero, FSK_INTELLIGENCE, 25);
    // Knowledge 3 gives 30 points and 25% more makes 37.5, cut to 37.
    EXPECT_EQ(hero->MaxManaPts(), 37);
    SetSkill(hero, FSK_KNOWLEDGE, 0);
    EXPECT_EQ(hero->MaxManaPts(), 0);

    // The radius is the skill plus 4, held between 1 and 128. Both ends are tried at the limit and
    // beyond it: -3 gives exactly 1 and -10 is raised to 1, 124 gives exactly 128 and 200 is
    // lowered to it.
    const std::pair<int32_t, int32_t> scouting[] = {{-10, 1}, {-3, 1}, {-2, 2}, {0, 4}, {124, 128}, {200, 128}};
    for (const auto& [skill, radius] : scouting) {
        SetSkill(hero, FSK_SCOUTING, skill);
        EXPECT_EQ(hero->Scouting(), radius) << skill;
    }
    SetSkill(hero, FSK_PATHFINDING, 25);
    EXPECT_EQ(hero->MoveCostBonus(), 25);
}

TEST_F(HeroValuesTest, TheOwnersPlayerWideSkillsJoinEveryValue) {
    iHero* hero = LooseHero(human);
    hero->AddConstFurtSkill(FSK_KNOWLEDGE, 3);
    hero->AddVarFurtSkill(FSK_KNOWLEDGE, 1);
    human->FurtSkills()[FSK_KNOWLEDGE] = 2;
    human->FurtSkills()[FSK_INTELLIGENCE] = 50;
    // 3 constant, 1 variable and 2 from the owner. With the owner's intelligence of 50 the mana
    // below is 60 plus half of it, 90.
    EXPECT_EQ(hero->FurtSkill(FSK_KNOWLEDGE), 6);
    EXPECT_EQ(hero->GetFullFurtSkills()[FSK_INTELLIGENCE], 50);
    EXPECT_EQ(hero->MaxManaPts(), 90);
    // FSK_COUNT is one past the last skill and must read as 0 instead of reaching beyond the
    // tables.
    EXPECT_EQ(hero->FurtSkill(static_cast<FURTHER_SKILLS>(FSK_COUNT)), 0);

    iHero* ownerless = LooseHero(nullptr);
    ownerless->AddConstFurtSkill(FSK_KNOWLEDGE, 3);
    EXPECT_EQ(ownerless->FurtSkill(FSK_KNOWLEDGE), 3) << "no owner, no player-wide part";

    iPrSkills primary;
    primary.values = {1, 2, 3, 4};
    game.ClearCalls();
    hero->AddPrSkillsToConstFurt(primary);
    EXPECT_EQ(hero->ConstFurtSkills()[FSK_ATTACK], 1);
    EXPECT_EQ(hero->ConstFurtSkills()[FSK_DEFENCE], 2);
    EXPECT_EQ(hero->ConstFurtSkills()[FSK_POWER], 3);
    // The primary skills are added to what is there: 3 from before plus 4. The variable and the
    // player-wide parts are not in this table.
    EXPECT_EQ(hero->ConstFurtSkills()[FSK_KNOWLEDGE], 7);
    // Four skills change, yet the game is told once.
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"OnHeroChanged hero:h0"}));
}

// A visions charm decides first, with its value as the radius, then rogues with radius 5, then a
// castle of the owner, which gives the basic level with radius 0. Scouting replaces that result
// only when its own level is higher, which is why advanced scouting brings its radius of 5 to a
// player without a castle but not to one with a castle.
TEST_F(HeroValuesTest, VisionComesFromVisionsRoguesCastlesAndScouting) {
    struct Case {
        const char* what;
        int32_t visions;  // the charm's value, -1 for none
        bool rogues;
        bool castle;
        int32_t scoutingLevel;  // -1: not known
        VISION_LEVEL level;
        int32_t radius;
    };
    const Case cases[] = {
        {"nothing", -1, false, false, -1, VL_NONE, 0},
        {"a castle", -1, false, true, -1, VL_BASIC, 0},
        {"a visions charm without a castle", 7, false, false, -1, VL_EXPERT, 7},
        {"rogues in the army", -1, true, true, -1, VL_EXPERT, 5},
        {"visions before rogues", 3, true, false, -1, VL_EXPERT, 3},
        {"expert scouting", -1, false, false, SSLVL_EXPERT, VL_EXPERT, 5},
        {"basic scouting is not above none", -1, false, false, SSLVL_BASIC, VL_NONE, 0},
        {"advanced scouting without a castle", -1, false, false, SSLVL_ADVANCED, VL_BASIC, 5},
        {"advanced scouting is not above a castle", -1, false, true, SSLVL_ADVANCED, VL_BASIC, 0},
        {"expert scouting is not above visions", 9, false, false, SSLVL_EXPERT, VL_EXPERT, 9},
    };
    testing_support::SetCreature(CREAT_ROGUE, {.speed = 6});
    // Only the computer gets a castle, so a case picks "castle" or "no castle" by the owner it
    // gives its hero.
    GiveCastle(computer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        iHero* hero = LooseHero(c.castle ? computer : human);
        if (c.visions >= 0) {
            // The haste charm shows that the search goes by spell and not by position. The second
            // visions charm of 99 must not displace the first one's value.
            hero->AddCharm(MSP_HASTE, 1);
            hero->AddCharm(MSP_VISIONS, c.visions);
            hero->AddCharm(MSP_VISIONS, 99);
        }
        if (c.rogues) hero->AddGroupToArmy(CREAT_ROGUE, 2);
        if (c.scoutingLevel >= 0) hero->SecSkills().Set(SECSK_SCOUTING, static_cast<SECSKILL_LEVEL>(c.scoutingLevel));
        // Starting from -1 shows that the radius is written even when there is no vision and the
        // answer is 0.
        int32_t radius = -1;
        EXPECT_EQ(hero->VisionLevel(radius), c.level);
        EXPECT_EQ(radius, c.radius);
    }
}

TEST_F(HeroValuesTest, TheUltimateArtifactGivesEachHeroTypeItsOwnAbility) {
    // Indexed by the HERO_TYPE value, so the order of the entries matters. The first two types
    // share one ability.
    const SPEC_HERO_FLAGS expected[HERO_TYPE_COUNT] = {SHF_ABILITY0, SHF_ABILITY0,     SHF_ABILITY1, SHF_MANARESTORE,
                                                       SHF_ABILITY3, SHF_NECRVAMPIRES, SHF_SEAMOVES};
    for (int type = 0; type < HERO_TYPE_COUNT; ++type) {
        iHero* hero = LooseHero(human, static_cast<HERO_TYPE>(type));
        for (int flag = 0; flag < SHF_COUNT; ++flag)
            EXPECT_FALSE(hero->HasSpecFlag(static_cast<SPEC_HERO_FLAGS>(flag))) << "not worn";
        hero->Artifacts().PushToBackPack(iArtifactMgr::kUltimateId);
        EXPECT_FALSE(hero->HasSpecFlag(expected[type])) << "carried in the backpack";
        WearUltimate(hero);
        for (int flag = 0; flag < SHF_COUNT; ++flag)
            EXPECT_EQ(hero->HasSpecFlag(static_cast<SPEC_HERO_FLAGS>(flag)), flag == expected[type]) << type << flag;
    }
}

// Two separate rules are tried: being the owner's last hero while it has no castle, and being
// named by the map's lose condition.
TEST_F(HeroValuesTest, AHeroIsCrucialWhenItIsAllItsOwnerHasOrTheLoseConditionNamesIt) {
    iHero* alone = PlacedHero(human, iPoint(2, 2));
    EXPECT_TRUE(alone->IsCrucial()) << "one hero and no castle";
    iHero* second = PlacedHero(human, iPoint(3, 3));
    EXPECT_FALSE(alone->IsCrucial());
    EXPECT_FALSE(second->IsCrucial());

    iHero* guarded = PlacedHero(computer, iPoint(4, 4));
    GiveCastle(computer);
    EXPECT_FALSE(guarded->IsCrucial()) << "a castle is left";

    iGameWorld::LoseCondition& lose = game.World().Lose();
    lose.kind = LC_LOSE_HERO;
    // For this kind of condition value1 holds the hero's prototype id and value2 the player it
    // applies to. Both have to match, as the changes below show one at a time.
    lose.value1 = second->Proto()->Id();
    lose.value2 = PID_RED;
    EXPECT_TRUE(second->IsCrucial());
    EXPECT_FALSE(alone->IsCrucial());
    lose.value2 = PID_BLUE;
    EXPECT_FALSE(second->IsCrucial()) << "the condition is another player's";
    lose.value1 = guarded->Proto()->Id();
    EXPECT_TRUE(guarded->IsCrucial());
    // The values still name this hero, but under another kind they no longer refer to heroes.
    lose.kind = LC_LOSE_CASTLE;
    EXPECT_FALSE(guarded->IsCrucial());

    EXPECT_FALSE(LooseHero(nullptr)->IsCrucial()) << "a hero without an owner";
}

TEST_F(HeroValuesTest, SetMovesTellsTheGameTheOldAndNewValue) {
    iHero* hero = LooseHero(human);
    const int32_t fresh = hero->Moves();
    EXPECT_EQ(fresh, hero->TotalMoves()) << "put into play with a day's move points";
    game.ClearCalls();
    hero->SetMoves(12);
    EXPECT_EQ(hero->Moves(), 12);
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"OnHeroMovesChanged hero:h0 " + std::to_string(fresh) + " 12"}));
}

TEST_F(HeroValuesTest, TheTitleNamesTheHeroTypeAndTheMapMayNameTheHero) {
    // The text manager is global, so it is emptied before and after the test to keep texts from
    // passing between tests.
    gTextMgr.Reset();
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", testing_support::FixturePath("hero/texts.txt"), true, false));
    iHero* knight = LooseHero(human, HERO_TYPE_KNIGHT);
    EXPECT_EQ(knight->Title(), L"Knight");
    EXPECT_EQ(LooseHero(human, HERO_TYPE_VARIAG)->Title(), L"Varangian");
    EXPECT_EQ(knight->Type(), HERO_TYPE_KNIGHT);
    EXPECT_EQ(knight->Name(), L"Gerold") << "the template's name key";
    EXPECT_TRUE(knight->Message().Empty());

    LocalizedString name;
    name.texts[L"EN"] = L"Black Ulf";
    LocalizedString message;
    message.texts[L"EN"] = L"Turn back.";
    // Custom texts are looked up in the world's own text manager, not in the global one that
    // supplied the template's name.
    game.World().TextMgr().Add(L"ulf name", name, TET_HERO_CNAME);
    game.World().TextMgr().Add(L"ulf message", message, TET_HERO_CNAME);
    knight->SetCustomName(L"ulf name");
    knight->SetCustomMessage(L"ulf message");
    EXPECT_EQ(knight->Name(), L"Black Ulf");
    EXPECT_EQ(knight->Message(), L"Turn back.");
    knight->SetCustomName(L"no such text");
    // A missing custom key does not fall back to the template's name, Gerold.
    EXPECT_EQ(knight->Name(), L"nullstr") << "a custom key the map lacks";
    gTextMgr.Reset();
}

}  // namespace
