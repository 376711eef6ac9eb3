// The artifacts a hero carries: where Push and SmartPush put them, what taking them off
// gives back, and the queries over the worn ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/ArtCtr.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::AddTestArtifact;
using testing_support::ArtifactRow;
using testing_support::OneSkill;
using Ids = std::vector<uint16_t>;

// Fixture for a human-owned hero in a freshly reset world. A second, computer-owned player stands
// by for the test that switches the hero's owner.
class ArtCtrTest : public testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that the catalogue, players and hero built below start from
        // clean state and not from what an earlier test left.
        ResetGameState();
        ItemMgr().ArtifactMgr().Init();
        human = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        computer =
            game.World().AddPlayer(game.World().CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        hero = testing_support::MakeTestHero(L"h");
        hero->Init(human, iPoint(1, 1), 0, true);
        // Setting up the players and the hero may itself call into the game, so the recording is
        // cleared last. The counts from winChecks then start at zero for the test body.
        game.ClearCalls();
    }
    void TearDown() override {
        // The hero was initialised with a player of this world, so it is destroyed before the
        // world is reset under it.
        hero.reset();
        ResetGameState();
    }

    iArtCtr& arts() { return hero->Artifacts(); }
    size_t winChecks() const { return game.CallsOf("CheckPlayerWinAndLose").size(); }
    uint16_t Cell(HERO_ART_CELL cell) { return arts().DressedItem(cell).artId; }
    static constexpr uint16_t kNone = iArtifactMgr::kNoArtifact;

    testing_support::SeededRandom seeded{1};
    testing_support::RecordingGame game;
    // Both pointers are borrowed from the world, which is why TearDown deletes neither; they must
    // not be used after ResetGameState.
    iPlayer* human = nullptr;
    iPlayer* computer = nullptr;
    std::unique_ptr<iHero> hero;
};

// A cell knows its own id and its place on the body even while it holds nothing, so AssignType can
// be asked before anything is worn. Hands and fingers have two cells for one place.
TEST_F(ArtCtrTest, CellsTakeTheirPlacesAndAnEmptyContainerHasNothing) {
    const std::vector<std::pair<HERO_ART_CELL, ART_ASSIGN_TYPE>> places = {
        {HAC_HEAD, AAT_HEAD},        {HAC_NECK, AAT_NECK},           {HAC_TORSO, AAT_TORSO},
        {HAC_LHAND, AAT_HANDS},      {HAC_RHAND, AAT_HANDS},         {HAC_LFINGERS, AAT_FINGERS},
        {HAC_RFINGERS, AAT_FINGERS}, {HAC_SHOULDERS, AAT_SHOULDERS}, {HAC_LEGS, AAT_LEGS},
        {HAC_FEET, AAT_FEET},        {HAC_MISC1, AAT_MISC},          {HAC_MISC4, AAT_MISC},
    };
    for (const auto& [cell, place] : places) {
        EXPECT_EQ(arts().DressedItem(cell).cell, cell);
        EXPECT_EQ(arts().DressedItem(cell).AssignType(), place) << cell;
        EXPECT_TRUE(arts().DressedItem(cell).IsEmpty());
    }
    EXPECT_EQ(arts().TotalCount(), 0u);
    EXPECT_EQ(arts().Owner(), hero.get());
    // Asking for the no-artifact id must not be answered by the empty cells.
    EXPECT_FALSE(arts().HasArtifact(kNone));
}

// One ring is pushed three times: left fingers, right fingers, backpack. The win checks add up as
// 1 + 1 + 2 = 4, and luck stops at 2 because the third copy is not worn.
TEST_F(ArtCtrTest, PushWearsRingsOnTheFreeFingersThenPacksThem) {
    const uint16_t ring = AddTestArtifact(L"ring", {.assign = AAT_FINGERS, .skills = OneSkill(FSK_LUCK, 1)});
    arts().Push(ring);
    EXPECT_EQ(Cell(HAC_LFINGERS), ring);
    EXPECT_EQ(winChecks(), 1u);
    arts().Push(ring);
    EXPECT_EQ(Cell(HAC_RFINGERS), ring);
    EXPECT_EQ(hero->FurtSkill(FSK_LUCK), 2) << "both worn rings act";
    arts().Push(ring);
    EXPECT_EQ(arts().BackPack(), Ids{ring});
    EXPECT_EQ(hero->FurtSkill(FSK_LUCK), 2) << "the backpack does nothing";
    EXPECT_EQ(winChecks(), 4u) << "a packed artifact is tested twice";
    EXPECT_EQ(arts().TotalCount(), 3u);
    EXPECT_EQ(arts().DressedItem(HAC_LFINGERS).AssignType(), AAT_FINGERS);
}

// A requirement the hero does not meet sends the artifact to the backpack even though a fitting
// cell is free, and this holds for Push and SmartPush alike.
TEST_F(ArtCtrTest, ArtifactsTheHeroMayNotWearGoToTheBackpack) {
    const uint16_t crown = AddTestArtifact(L"crown", {.assign = AAT_HEAD, .reqLevel = 5});
    const uint16_t tome = AddTestArtifact(L"tome", {.assign = AAT_MISC, .reqSkill = SECSK_WISDOM});
    arts().Push(crown);
    arts().SmartPush(tome);
    EXPECT_EQ(arts().BackPack(), (Ids{crown, tome}));
    EXPECT_TRUE(arts().DressedItem(HAC_HEAD).IsEmpty());
    // The head cell is empty, so it is the required level of 5 that refuses the crown here.
    EXPECT_FALSE(arts().CanSmartPush(crown));
    hero->SecSkills().Set(SECSK_WISDOM, SSLVL_BASIC);
    EXPECT_TRUE(arts().CanSmartPush(tome));
    // This pushes a second tome; the one packed earlier is not put on by learning the skill. With
    // Wisdom known, the new copy goes to the first free misc cell.
    arts().SmartPush(tome);
    EXPECT_EQ(Cell(HAC_MISC1), tome);
}

// Replacement needs a strictly lower level. Against a new helmet of level 3, a worn 2 gives way,
// while a worn 3 or 4 stays and the new one is packed.
TEST_F(ArtCtrTest, SmartPushReplacesOnlyAWeakerHelmet) {
    struct Case {
        uint32_t worn;
        bool replaced;
    };
    for (const Case c : {Case{2, true}, Case{3, false}, Case{4, false}}) {
        SCOPED_TRACE(c.worn);
        hero->Init(human, iPoint(1, 1), 0, true);  // takes the last helmet off
        Ids packed;
        // Without this the entry packed in the previous round would still be there, and the exact
        // comparison of the backpack below would fail.
        arts().PopBackPack(packed);  // the backpack outlives Init
        const std::wstring n = std::to_wstring(c.worn);
        const uint16_t old = AddTestArtifact((L"old" + n).c_str(),
                                             {.assign = AAT_HEAD, .level = c.worn, .skills = OneSkill(FSK_ATTACK, 5)});
        const uint16_t fresh = AddTestArtifact((L"new" + n).c_str(), {.assign = AAT_HEAD, .level = 3});
        arts().PushDressed(old, HAC_HEAD);
        // Read after the old helmet is on, so the value already includes its 5 attack. The new
        // helmet has no skills, so a swap must lower it by exactly 5.
        const int32_t attack = hero->FurtSkill(FSK_ATTACK);
        EXPECT_EQ(arts().CanSmartPush(fresh), c.replaced);
        arts().SmartPush(fresh);
        EXPECT_EQ(Cell(HAC_HEAD), c.replaced ? fresh : old);
        EXPECT_EQ(arts().BackPack(), Ids{c.replaced ? old : fresh});
        EXPECT_EQ(hero->FurtSkill(FSK_ATTACK), c.replaced ? attack - 5 : attack) << "the old helmet came off";
    }
}

// The misc cells fill up with levels 2, 1, 3 and 1. The next level 3 artifact finds no empty cell
// and replaces the first level 1, in MISC2, giving 2, 3, 3, 1. A further level 1 artifact finds
// nothing below its own level and is packed.
TEST_F(ArtCtrTest, SmartPushTakesAnEmptyCellBeforeAWeakerOneAndTheWeakestOtherwise) {
    const uint16_t weak1 = AddTestArtifact(L"weak1", {.assign = AAT_MISC, .level = 2});
    const uint16_t weakest = AddTestArtifact(L"weakest", {.assign = AAT_MISC, .level = 1});
    const uint16_t strong = AddTestArtifact(L"strong", {.assign = AAT_MISC, .level = 3});
    arts().PushDressed(weak1, HAC_MISC1);
    arts().PushDressed(weakest, HAC_MISC2);
    testing_support::LogCapture log;
    arts().SmartPush(strong);
    EXPECT_EQ(Cell(HAC_MISC3), strong) << "an empty cell wins over a weaker occupied one";
    // A fatal assertion, so that the index below is not reached when the message is missing.
    ASSERT_EQ(log.Find(80, "vd").size(), 1u);
    EXPECT_EQ(log.Find(80, "vd")[0].message,
              "Artifact id=" + std::to_string(strong) + " assigned to cell id=" + std::to_string(HAC_MISC3));

    arts().PushDressed(weakest, HAC_MISC4);  // all four cells taken now
    arts().SmartPush(strong);
    EXPECT_EQ(Cell(HAC_MISC2), strong) << "the first of the weakest";
    EXPECT_EQ(Cell(HAC_MISC4), weakest);
    EXPECT_EQ(arts().BackPack(), Ids{weakest});
    arts().SmartPush(weakest);
    EXPECT_EQ(arts().BackPack(), (Ids{weakest, weakest})) << "nothing weaker to replace";
}

// For a computer hero the sum of power and knowledge is weighed against half the sum of attack and
// defence. SmartPush follows the answer of NeedArtifact: a declined sphere goes to the backpack
// although the neck is free.
TEST_F(ArtCtrTest, AComputerHeroWearsANegationSphereOnlyWhenItReliesOnMagic) {
    struct Case {
        bool computer;
        int32_t power, knowledge, attack, defence;
        bool worn;
    };
    // The rows sit on the edges of the rule. 2+1 would beat half of nothing, so only the lower
    // limit refuses it. 11+10 makes 21, which is not above (40+40)/2 = 40, so only the upper limit
    // accepts it.
    const Case cases[] = {
        {false, 0, 0, 0, 0, true},     // a human hero always wants it
        {true, 2, 1, 0, 0, false},     // 3 or less: never
        {true, 3, 1, 0, 0, true},      // 4 above half of nothing
        {true, 5, 5, 10, 12, false},   // 10 not above 11
        {true, 6, 6, 10, 12, true},    // 12 above 11
        {true, 11, 10, 40, 40, true},  // above 20: always
    };
    const uint16_t sphere = AddTestArtifact(L"sphere", {.assign = AAT_NECK, .type = ARTT_NEGSPHERE});
    const uint16_t amulet = AddTestArtifact(L"amulet", {.assign = AAT_NECK});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.computer << " " << c.power << "+" << c.knowledge);
        hero->Init(c.computer ? computer : human, iPoint(1, 1), 0, true);
        iFurtSkills skills;
        // AddConstFurtSkills adds to what the hero already has, so each entry is the target minus
        // the current value. A hero starting with 2 power, for example, gets 3 to reach 5.
        skills[FSK_POWER] = c.power - hero->FurtSkill(FSK_POWER);
        skills[FSK_KNOWLEDGE] = c.knowledge - hero->FurtSkill(FSK_KNOWLEDGE);
        skills[FSK_ATTACK] = c.attack - hero->FurtSkill(FSK_ATTACK);
        skills[FSK_DEFENCE] = c.defence - hero->FurtSkill(FSK_DEFENCE);
        hero->AddConstFurtSkills(skills);
        EXPECT_EQ(hero->NeedArtifact(sphere), c.worn);
        EXPECT_TRUE(hero->NeedArtifact(amulet)) << "only the sphere is declined";
        arts().SmartPush(sphere);
        EXPECT_EQ(Cell(HAC_NECK) == sphere, c.worn);
        EXPECT_EQ(arts().BackPack().size(), c.worn ? 0u : 1u);
        // SmartPop finds the sphere whether it was worn or packed. A packed one would otherwise
        // survive the next Init and spoil the backpack size checked there.
        arts().SmartPop(sphere);
    }
}

// SmartPop removes the worn copy and both packed ones and returns 3, keeping the boots between
// them. The sword's attack is taken back once, for the worn copy, so the skills match the starting
// ones.
TEST_F(ArtCtrTest, TakingArtifactsOffUndoesThemAndCountsEveryCopy) {
    const uint16_t sword = AddTestArtifact(L"sword", {.assign = AAT_HANDS, .skills = OneSkill(FSK_ATTACK, 3)});
    const uint16_t boots = AddTestArtifact(L"boots", {.assign = AAT_FEET});
    const iFurtSkills before = hero->GetFullFurtSkills();
    arts().Push(sword);
    arts().PushToBackPack(sword);
    arts().PushToBackPack(boots);
    arts().PushToBackPack(sword);
    EXPECT_TRUE(arts().HasArtifact(boots));
    EXPECT_EQ(arts().SmartPop(sword), 3u);
    EXPECT_FALSE(arts().HasArtifact(sword));
    EXPECT_EQ(arts().BackPack(), Ids{boots});
    EXPECT_EQ(hero->GetFullFurtSkills(), before);
    EXPECT_EQ(arts().SmartPop(sword), 0u);

    arts().Push(sword);
    // With true, the second argument of Pop is a cell; with false, it is an index into the
    // backpack. Called with no arguments, Pop takes from the backpack.
    EXPECT_EQ(arts().Pop(true, HAC_LHAND), sword);
    EXPECT_EQ(hero->GetFullFurtSkills(), before);
    arts().PushToBackPack(sword);
    EXPECT_EQ(arts().Pop(false, 0), boots) << "the rest move up";
    EXPECT_EQ(arts().BackPack(), Ids{sword});
    EXPECT_EQ(arts().Pop(), sword);
    EXPECT_TRUE(arts().BackPack().empty());
}

// The pushes run cloak, ring, helm, but the result follows the cells: head, fingers, shoulders,
// and the packed ring last. GetAll only copies, so the count is still 4 afterwards, while PopAll
// empties the container and undoes the skills.
TEST_F(ArtCtrTest, TheWholeContainerComesOutInCellOrderThenTheBackpack) {
    const uint16_t helm = AddTestArtifact(L"helm", {.assign = AAT_HEAD, .skills = OneSkill(FSK_DEFENCE, 2)});
    const uint16_t cloak = AddTestArtifact(L"cloak", {.assign = AAT_SHOULDERS});
    const uint16_t ring = AddTestArtifact(L"ring", {.assign = AAT_FINGERS});
    const iFurtSkills before = hero->GetFullFurtSkills();
    arts().PushToBackPack(ring);
    arts().Push(cloak);
    arts().Push(ring);
    arts().Push(helm);
    Ids all;
    arts().GetAll(all);
    EXPECT_EQ(all, (Ids{helm, ring, cloak, ring}));
    EXPECT_EQ(arts().TotalCount(), 4u);

    // The 99 is a marker already in the vector, there to show that PopAll adds behind existing
    // content and does not clear it.
    Ids taken{99};
    arts().PopAll(taken);
    EXPECT_EQ(taken, (Ids{99, helm, ring, cloak, ring})) << "appended";
    EXPECT_EQ(arts().TotalCount(), 0u);
    EXPECT_EQ(hero->GetFullFurtSkills(), before);

    arts().PushToBackPack(cloak);
    Ids packed;
    arts().PopBackPack(packed);
    EXPECT_EQ(packed, Ids{cloak});
    EXPECT_TRUE(arts().BackPack().empty());
}

// Update and DropDressed both empty the cells and differ in whether the skills are undone. From a
// defence of d, the first Push gives d+2 and Update leaves it so; the second Push gives d+4 and
// DropDressed brings it back to d+2, the value saved here.
TEST_F(ArtCtrTest, UpdateEmptiesTheCellsWithoutDetachingAndKeepsTheBackpack) {
    const uint16_t helm = AddTestArtifact(L"helm", {.assign = AAT_HEAD, .skills = OneSkill(FSK_DEFENCE, 2)});
    arts().Push(helm);
    arts().PushToBackPack(helm);
    const int32_t defence = hero->VarFurtSkills()[FSK_DEFENCE];
    arts().Update(hero.get());
    EXPECT_TRUE(arts().DressedItem(HAC_HEAD).IsEmpty());
    EXPECT_EQ(arts().BackPack(), Ids{helm});
    EXPECT_EQ(hero->VarFurtSkills()[FSK_DEFENCE], defence) << "dropped without the detach hook";

    arts().Push(helm);
    arts().DropDressed();
    EXPECT_TRUE(arts().DressedItem(HAC_HEAD).IsEmpty());
    EXPECT_EQ(hero->VarFurtSkills()[FSK_DEFENCE], defence) << "dropped with it";
    EXPECT_EQ(arts().BackPack(), Ids{helm});
}

// The same artifacts are asked about first packed, then worn. HasArtifact also searches the
// backpack; the sphere, type and creature bonus queries do not.
TEST_F(ArtCtrTest, QueriesLookAtTheWornArtifactsOnly) {
    const uint16_t fire = AddTestArtifact(L"fire", {.assign = AAT_NECK, .type = ARTT_MAGICSPHERE, .school = MSCH_FIRE});
    iCreatBonus pikes;
    pikes.m_creatType = CREAT_PEASANT;
    pikes.m_kind = 1;
    pikes.m_amount = 2;
    const uint16_t banner = AddTestArtifact(L"banner", {.assign = AAT_MISC, .bonus = pikes});
    const uint16_t plain = AddTestArtifact(L"plain", {.assign = AAT_MISC});
    arts().PushToBackPack(fire);
    arts().PushToBackPack(iArtifactMgr::kUltimateId);
    EXPECT_FALSE(arts().HasMagicSphere(MSCH_FIRE));
    // The ultimate artifact is asked for by passing its id in place of a type, hence the cast.
    EXPECT_FALSE(arts().HasArtType(static_cast<ART_TYPE>(iArtifactMgr::kUltimateId)));
    EXPECT_TRUE(arts().HasArtifact(iArtifactMgr::kUltimateId));

    arts().Push(fire);
    arts().Push(iArtifactMgr::kUltimateId);
    arts().Push(plain);
    arts().Push(banner);
    arts().Push(banner);
    EXPECT_TRUE(arts().HasMagicSphere(MSCH_FIRE));
    EXPECT_FALSE(arts().HasMagicSphere(MSCH_WATER));
    EXPECT_TRUE(arts().HasArtType(ARTT_MAGICSPHERE));
    EXPECT_TRUE(arts().HasArtType(static_cast<ART_TYPE>(iArtifactMgr::kUltimateId)));
    EXPECT_FALSE(arts().HasArtType(ARTT_NEGSPHERE));

    std::vector<iCreatBonus> bonuses;
    EXPECT_TRUE(arts().HasCreatBonus(CREAT_PEASANT, bonuses));
    // Two worn banners give two entries; equal bonuses are not merged.
    EXPECT_EQ(bonuses, (std::vector<iCreatBonus>{pikes, pikes}));
    bonuses.clear();
    EXPECT_FALSE(arts().HasCreatBonus(CREAT_ARCHER, bonuses)) << "the plain artifact's bonus is for nobody";
    // The unknown creature must not match a worn artifact that carries no creature bonus.
    EXPECT_FALSE(arts().HasCreatBonus(CREAT_UNKNOWN, bonuses));
    EXPECT_TRUE(bonuses.empty());
}

// PushDressed returns true when the artifact was kept, even if it landed in the backpack and not
// in the asked cell. It returns false when the id names no artifact, and then nothing is stored.
TEST_F(ArtCtrTest, BadIdsCellsAndIndicesAreRefusedWithAWarningAndLoseNothing) {
    const uint16_t helm = AddTestArtifact(L"helm", {.assign = AAT_HEAD});
    const uint16_t cap = AddTestArtifact(L"cap", {.assign = AAT_HEAD});
    testing_support::LogCapture log;

    arts().PushDressed(helm, HAC_HEAD);
    EXPECT_TRUE(arts().PushDressed(cap, HAC_HEAD));
    EXPECT_EQ(Cell(HAC_HEAD), helm) << "an occupied cell keeps what it holds";
    EXPECT_EQ(arts().BackPack(), Ids{cap});
    EXPECT_TRUE(arts().PushDressed(cap, static_cast<HERO_ART_CELL>(14)));
    EXPECT_EQ(arts().BackPack(), (Ids{cap, cap}));
    EXPECT_EQ(log.Count(40, "vd"), 2u);
    EXPECT_EQ(log.Find(40)[0].message,
              "artifact " + std::to_string(cap) + " cannot be worn in cell 0 (occupied); it goes to the backpack");
    EXPECT_EQ(log.Find(40)[1].message,
              "artifact " + std::to_string(cap) + " cannot be worn in cell 14 (no such cell); it goes to the backpack");

    log.Clear();
    EXPECT_FALSE(arts().PushDressed(500, HAC_NECK));
    EXPECT_FALSE(arts().PushToBackPack(500));
    arts().Push(500);
    arts().SmartPush(500);
    // The three are the worn helm and the two packed caps; the four calls with id 500 added
    // nothing and logged one warning apiece.
    EXPECT_EQ(arts().TotalCount(), 3u) << "an id naming no artifact is never held";
    ASSERT_EQ(log.Count(40, "vd"), 4u);
    EXPECT_EQ(log.Find(40)[0].message, "artifact 500 names no artifact: wearing refused");

    log.Clear();
    EXPECT_EQ(arts().Pop(true, HAC_NECK), kNone);
    EXPECT_EQ(arts().Pop(true, 14), kNone);
    // The backpack holds two caps at indices 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(arts().Pop(false, 2), kNone);
    ASSERT_EQ(log.Count(40, "vd"), 3u);
    EXPECT_EQ(log.Find(40)[0].message, "no worn artifact in cell 1 to take off");
    EXPECT_EQ(log.Find(40)[2].message, "no backpack entry 2 of 2 to take");
    Ids dropped;
    arts().PopBackPack(dropped);
    // Cleared again so that the first entry found below is the warning from the Pop on the empty
    // backpack.
    log.Clear();
    EXPECT_EQ(arts().Pop(), kNone);
    EXPECT_EQ(log.Find(40)[0].message, "no backpack entry to take: the backpack is empty");
    EXPECT_EQ(Cell(HAC_HEAD), helm);
}

}  // namespace
