// Town constructions: which a castle gets, their build states, prerequisites, names and
// descriptions, and which the list's hooks reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objects/TownTestBed.h"
#include "support/LogCapture.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::CnstRow;
using testing_support::LogCapture;
using testing_support::Minerals;
using testing_support::SetCnstRow;
using testing_support::SetCreature;

// Each castle type is one bit, so a mask can name several types at once. The same masks serve in
// two places: a row's castles field limits which castles get the construction, and the second
// value of a depends entry limits where that prerequisite counts.
constexpr uint16_t kCitadel = 1u << CTLT_CITADEL;
constexpr uint16_t kTower = 1u << CTLT_TOWER;

// Every test sets its construction rows first and places castles afterwards, because a castle
// draws its list from the rows while it is being placed. A row set later would not be in the list
// that the test looks at.
class TownCnstsTest : public testing_support::TownTest {
protected:
    // Starts from an empty list, so the result holds only what this one call found, in the order
    // it was found. The id should be one the castle has, since the lookup's result is handed
    // straight on.
    std::vector<uint16_t> Depends(const iCastle* castle, CTL_CONSTR id) {
        std::vector<uint16_t> out;
        castle->Cnsts().DependsList(castle->Cnsts().GetCnst(id), out);
        return out;
    }
    // Gives the states in list order, which is id order, whatever order the rows were set in. In
    // the expected vectors 0 is built, 1 is ready to build, 2 is held back by its cost alone, and
    // 3 is NOT_AVAILABLE.
    std::vector<int32_t> States(const iCastle* castle) {
        std::vector<int32_t> out;
        for (const auto& cnst : castle->Cnsts().Items()) out.push_back(cnst->GetState());
        return out;
    }
};

TEST_F(TownCnstsTest, ACastleGetsTheConstructionsOfItsTypeAndSizeInIdOrder) {
    // The rows are set out of id order on purpose to this check: the tavern goes in first and
    // still comes last in the list. It names neither castles nor sizes, and so turns up in both
    // castles below.
    SetCnstRow(CTLCNST_COMMON_TAVERN, {.kind = CCNST_TAVERN});
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.kind = CCNST_DWELLING, .param1 = CREAT_PEASANT, .castles = kCitadel});
    SetCnstRow(CTLCNST_DWEL_TOWR_L1, {.kind = CCNST_DWELLING, .param1 = CREAT_PEASANT, .castles = kTower});
    // The sizes field is a bit mask like castles, here with the CTLSZ_G bit alone. The medium
    // citadel therefore misses this guild, and the CTLSZ_G tower gets it.
    SetCnstRow(CTLCNST_COMMON_MGUILD5, {.kind = CCNST_MAGEGUILD, .param1 = 5, .sizes = 1u << CTLSZ_G});
    SetCnstRow(CTLCNST_COMMON_MGUILD1, {.kind = CCNST_MAGEGUILD, .param1 = 1});

    const iCastle* citadel = PlaceCastle({1, 1}, PID_NEUTRAL, CTLT_CITADEL, CTLSZ_M);
    // Of the five rows, the tower dwelling fails on type and the level 5 guild on size, which
    // leaves three. The count is asserted because the indexes below rely on it.
    ASSERT_EQ(citadel->Cnsts().Count(), 3u);
    EXPECT_EQ(citadel->Cnsts().At(0)->Id(), CTLCNST_DWEL_CITD_L1);
    EXPECT_EQ(citadel->Cnsts().At(1)->Id(), CTLCNST_COMMON_MGUILD1);
    EXPECT_EQ(citadel->Cnsts().At(2)->Id(), CTLCNST_COMMON_TAVERN);
    // The row's kind decides the class of the object made from it, so each construction is also
    // looked up as the class that belongs to its kind.
    EXPECT_NE(Cnst<iDwellCtlCnst>(citadel, CTLCNST_DWEL_CITD_L1), nullptr);
    EXPECT_NE(Cnst<iMGuildCtlCnst>(citadel, CTLCNST_COMMON_MGUILD1), nullptr);
    EXPECT_NE(Cnst<iTavernCtlCnst>(citadel, CTLCNST_COMMON_TAVERN), nullptr);
    // A neutral castle never had its states computed.
    EXPECT_EQ(States(citadel), (std::vector<int32_t>{3, 3, 3}));

    const iCastle* grandTower = PlaceCastle({5, 5}, PID_NEUTRAL, CTLT_TOWER, CTLSZ_G);
    // Four of the five rows fit here, and only the citadel dwelling drops out. With the dwelling
    // at 0 and the level 1 guild at 1, the level 5 guild lands at 2 and the tavern at 3.
    ASSERT_EQ(grandTower->Cnsts().Count(), 4u);
    EXPECT_EQ(grandTower->Cnsts().At(0)->Id(), CTLCNST_DWEL_TOWR_L1);
    EXPECT_EQ(grandTower->Cnsts().At(2)->Id(), CTLCNST_COMMON_MGUILD5);
}

// What param1 means depends on the kind: a creature, a guild level, a mineral, a skill or another
// construction. Each kind has its own valid range, and a value outside it drops the row with a
// warning instead of giving a half-made construction.
TEST_F(TownCnstsTest, RowsThatNameNothingOfTheirKindGiveNoConstruction) {
    struct Case {
        CTL_CONSTR id;
        CnstRow row;
        const char* warning;
    };
    // The values sit mostly just past an edge of their range: guild levels 0 and 6 around 1..5,
    // mineral -1 below 0, and the COUNT constants one past the last valid number. Each case has
    // its own id, so all the rows can be set together.
    const Case cases[] = {
        {CTLCNST_DWEL_CITD_L1,
         {.kind = CCNST_DWELLING, .param1 = CREAT_COUNT},
         "town construction DWEL_CITD_L1: creature 137 names nothing (0..136), construction left out"},
        {CTLCNST_COMMON_MGUILD1,
         {.kind = CCNST_MAGEGUILD, .param1 = 6},
         "town construction COMMON_MGUILD1: guild level 6 names nothing (1..5), construction left out"},
        {CTLCNST_COMMON_MGUILD2,
         {.kind = CCNST_MAGEGUILD, .param1 = 0},
         "town construction COMMON_MGUILD2: guild level 0 names nothing (1..5), construction left out"},
        {CTLCNST_COMMON_OREMINE,
         {.kind = CCNST_MINE, .param1 = -1},
         "town construction COMMON_OREMINE: mineral -1 names nothing (0..6), construction left out"},
        {CTLCNST_HALLOFVALHALLA,
         {.kind = CCNST_PERM_FSK_MOD, .param1 = FSK_COUNT},
         "town construction HALLOFVALHALLA: further skill 48 names nothing (0..47), construction left out"},
        {CTLCNST_CAVERN,
         {.kind = CCNST_DWEL_ENC, .param1 = CTLCNST_COUNT},
         "town construction CAVERN: dwelling 125 names nothing (0..124), construction left out"},
        {CTLCNST_DWEL_CITD_L1_UPG,
         {.kind = CCNST_DWEL_UPG, .param1 = -3},
         "town construction DWEL_CITD_L1_UPG: base dwelling -3 names nothing (0..124), construction left out"},
        {CTLCNST_ALTAR, {.kind = CCNST_COUNT}, "town construction ALTAR: kind 18 names nothing, left out"},
    };
    for (const Case& c : cases) SetCnstRow(c.id, c.row);
    // The capture has to be open before the castle is placed, because the warnings come out while
    // its list is being made.
    LogCapture log;
    const iCastle* castle = PlaceCastle({1, 1});
    EXPECT_EQ(castle->Cnsts().Count(), 0u);
    // Exactly one match per message shows both that no bad row is dropped silently and that none
    // is reported twice.
    for (const Case& c : cases) EXPECT_EQ(log.CountContaining(c.warning), 1u) << c.warning << "\n" << log.Dump();
}

TEST_F(TownCnstsTest, BuildStatesFollowPrerequisitesTheDayAndTheOwnersMinerals) {
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.kind = CCNST_GENERIC, .cost = Minerals({{MINERAL_GOLD, 100}})});
    SetCnstRow(CTLCNST_DWEL_CITD_L2, {.cost = Minerals({{MINERAL_GOLD, 200}})});
    // This one is cheap enough from the start, so only the unbuilt L1 holds it back. That makes it
    // the one to watch once L1 stands.
    SetCnstRow(CTLCNST_DWEL_CITD_L3,
               {.cost = Minerals({{MINERAL_GOLD, 10}}), .depends = {{CTLCNST_DWEL_CITD_L1, kCitadel}}});
    SetCnstRow(CTLCNST_DWEL_CITD_L4, {});  // costs nothing
    // Its prerequisite holds in towers only.
    SetCnstRow(CTLCNST_DWEL_CITD_L5,
               {.cost = Minerals({{MINERAL_WOOD, 5}}), .depends = {{CTLCNST_DWEL_CITD_L2, kTower}}});
    // The owner has gold enough for this but only 2 of the 3 ore. One mineral falling short is
    // enough to hold a construction back.
    SetCnstRow(CTLCNST_DWEL_CITD_L6, {.cost = Minerals({{MINERAL_GOLD, 50}, {MINERAL_ORE, 3}})});
    // The player and the minerals must be there before the castle is placed, since the first
    // states are read without any call to UpdateState.
    iPlayer* red = AddPlayer(PID_RED);
    red->AddMineralSet(Minerals({{MINERAL_GOLD, 150}, {MINERAL_WOOD, 5}, {MINERAL_ORE, 2}}));

    iCastle* castle = PlaceCastle({1, 1}, PID_RED);
    // With 150 gold, L1 at 100 is ready and L2 at 200 is too dear. L3 waits for L1. L4 costs
    // nothing and yet counts as 2, not 1. L5's prerequisite does not count in a citadel and its 5
    // wood are there, so it is ready. L6 lacks ore.
    EXPECT_EQ(States(castle), (std::vector<int32_t>{1, 2, 3, 2, 1, 2}));

    // With false, everything unbuilt becomes unavailable whatever its cost or prerequisites. No 0
    // shows, because nothing has been built yet.
    castle->Cnsts().UpdateState(false);
    EXPECT_EQ(States(castle), (std::vector<int32_t>{3, 3, 3, 3, 3, 3}));

    // Building does not by itself refresh the other constructions, so UpdateState follows. L1 is
    // then 0, and L3, with its prerequisite met and costing 10 gold, moves from 3 to 1. The rest
    // return to what they were before the call with false.
    castle->Cnsts().GetCnst(CTLCNST_DWEL_CITD_L1)->Build();
    castle->Cnsts().UpdateState(true);
    EXPECT_EQ(States(castle), (std::vector<int32_t>{0, 2, 1, 2, 1, 2}));
}

TEST_F(TownCnstsTest, StatesStayWithoutAnOwnerInTheGame) {
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.cost = Minerals({{MINERAL_GOLD, 1}})});
    iCastle* neutral = PlaceCastle({1, 1});
    // Without an owner there are no minerals to compare the cost with, so even a call that allows
    // building leaves the first state in place.
    neutral->Cnsts().UpdateState(true);
    EXPECT_EQ(neutral->Cnsts().At(0)->GetState(), iCtlCnst::NOT_AVAILABLE);

    // The owner's colour is set but no such player plays.
    auto orphan = std::make_unique<iCastle>(CastleProto(), iPoint(4, 4), L"CASTLE_NAME_01", iWideString(), false);
    orphan->SetOwner(PID_GREEN);
    // A colour alone is not enough: the update has to find the player behind it, and when there is
    // none it leaves the state as it was.
    orphan->Cnsts().UpdateState(true);
    EXPECT_EQ(orphan->Cnsts().At(0)->GetState(), iCtlCnst::NOT_AVAILABLE);
}

TEST_F(TownCnstsTest, DependsListHoldsEveryMissingPrerequisiteOnceThroughBuiltOnesToo) {
    // L6 needs L5 and L4; L5 needs L3; L4 needs L3 and L2; L3 needs L1.
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {});
    SetCnstRow(CTLCNST_DWEL_CITD_L2, {});
    SetCnstRow(CTLCNST_DWEL_CITD_L3, {.depends = {{CTLCNST_DWEL_CITD_L1, kCitadel}}});
    // The prerequisite on L2 names both types in one mask. A citadel needs only its own bit to be
    // among them.
    SetCnstRow(CTLCNST_DWEL_CITD_L4,
               {.depends = {{CTLCNST_DWEL_CITD_L3, kCitadel}, {CTLCNST_DWEL_CITD_L2, kCitadel | kTower}}});
    SetCnstRow(CTLCNST_DWEL_CITD_L5, {.depends = {{CTLCNST_DWEL_CITD_L3, kCitadel}}});
    SetCnstRow(CTLCNST_DWEL_CITD_L6, {.depends = {{CTLCNST_DWEL_CITD_L5, kCitadel}, {CTLCNST_DWEL_CITD_L4, kCitadel}}});
    const iCastle* castle = PlaceCastle({1, 1});

    // The walk goes depth first and lists a prerequisite before what that one needs. From L5 it
    // goes down to L3 and L1, then turns to L4. L3 is already listed and is not repeated, so only
    // L2 follows.
    EXPECT_EQ(Depends(castle, CTLCNST_DWEL_CITD_L6),
              (std::vector<uint16_t>{CTLCNST_DWEL_CITD_L5, CTLCNST_DWEL_CITD_L3, CTLCNST_DWEL_CITD_L1,
                                     CTLCNST_DWEL_CITD_L4, CTLCNST_DWEL_CITD_L2}));
    EXPECT_TRUE(Depends(castle, CTLCNST_DWEL_CITD_L1).empty());

    // A built prerequisite is left out, but what it needs is still looked at.
    castle->Cnsts().GetCnst(CTLCNST_DWEL_CITD_L5)->Build();
    // L5 itself is gone, but L3 and L1 still stand ahead of L4, because the walk reaches them
    // through L5 first.
    EXPECT_EQ(Depends(castle, CTLCNST_DWEL_CITD_L6),
              (std::vector<uint16_t>{CTLCNST_DWEL_CITD_L3, CTLCNST_DWEL_CITD_L1, CTLCNST_DWEL_CITD_L4,
                                     CTLCNST_DWEL_CITD_L2}));

    // Appends to what the list held.
    std::vector<uint16_t> out = {CTLCNST_DWEL_CITD_L1};
    // L3 lacks only L1, which the caller's list already holds, so nothing is added. Entries from
    // before the call count as duplicates too, and a caller who wants the full answer must pass an
    // empty list.
    castle->Cnsts().DependsList(castle->Cnsts().GetCnst(CTLCNST_DWEL_CITD_L3), out);
    EXPECT_EQ(out, (std::vector<uint16_t>{CTLCNST_DWEL_CITD_L1}));
}

TEST_F(TownCnstsTest, APrerequisiteOfAnotherCastleTypeIsIgnored) {
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {});
    // L1 names no castle type, so both castles have it unbuilt. Only the mask on the prerequisite
    // can make their answers differ.
    SetCnstRow(CTLCNST_DWEL_CITD_L2, {.depends = {{CTLCNST_DWEL_CITD_L1, kTower}}});
    const iCastle* citadel = PlaceCastle({1, 1}, PID_NEUTRAL, CTLT_CITADEL);
    const iCastle* tower = PlaceCastle({5, 5}, PID_NEUTRAL, CTLT_TOWER);
    EXPECT_TRUE(Depends(citadel, CTLCNST_DWEL_CITD_L2).empty());
    EXPECT_EQ(Depends(tower, CTLCNST_DWEL_CITD_L2), (std::vector<uint16_t>{CTLCNST_DWEL_CITD_L1}));
}

TEST_F(TownCnstsTest, APrerequisiteTheCastleCannotHaveKeepsTheConstructionUnavailable) {
    // The prerequisite exists for towers only, yet a citadel's construction asks for it.
    SetCnstRow(CTLCNST_DWEL_TOWR_L1, {.castles = kTower});
    // The owner has 10 gold for a cost of 1, so the cost cannot be what keeps this construction
    // unavailable.
    SetCnstRow(CTLCNST_DWEL_CITD_L1,
               {.cost = Minerals({{MINERAL_GOLD, 1}}), .depends = {{CTLCNST_DWEL_TOWR_L1, kCitadel}}});
    iPlayer* red = AddPlayer(PID_RED);
    red->AddMineralSet(Minerals({{MINERAL_GOLD, 10}}));
    LogCapture log;
    const iCastle* castle = PlaceCastle({1, 1}, PID_RED);
    // The warning is given once, as the castle is made, and names the prerequisite by its number:
    // CTLCNST_DWEL_TOWR_L1 is 12.
    EXPECT_EQ(
        log.CountContaining(
            "castle at (1,1): DWEL_CITD_L1 needs construction 12, which this castle cannot have; it never stands"),
        1u)
        << log.Dump();
    // The missing prerequisite is listed even though the castle has no such construction. Skipping
    // it would leave the list empty and let L1 be built.
    EXPECT_EQ(Depends(castle, CTLCNST_DWEL_CITD_L1), (std::vector<uint16_t>{CTLCNST_DWEL_TOWR_L1}));
    EXPECT_EQ(castle->Cnsts().GetCnst(CTLCNST_DWEL_CITD_L1)->GetState(), iCtlCnst::NOT_AVAILABLE);
}

TEST_F(TownCnstsTest, PrerequisitesThatLoopEndCleanly) {
    // L1 and L2 need each other; L3 needs L4, and L4 and L5 are built and need each other.
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.depends = {{CTLCNST_DWEL_CITD_L2, kCitadel}}});
    SetCnstRow(CTLCNST_DWEL_CITD_L2, {.depends = {{CTLCNST_DWEL_CITD_L1, kCitadel}}});
    SetCnstRow(CTLCNST_DWEL_CITD_L3, {.depends = {{CTLCNST_DWEL_CITD_L4, kCitadel}}});
    SetCnstRow(CTLCNST_DWEL_CITD_L4, {.depends = {{CTLCNST_DWEL_CITD_L5, kCitadel}}});
    SetCnstRow(CTLCNST_DWEL_CITD_L5, {.depends = {{CTLCNST_DWEL_CITD_L4, kCitadel}}});
    AddPlayer(PID_RED);
    iCastle* castle = PlaceCastle({1, 1}, PID_RED);
    castle->Cnsts().GetCnst(CTLCNST_DWEL_CITD_L4)->Build();
    castle->Cnsts().GetCnst(CTLCNST_DWEL_CITD_L5)->Build();

    // From L1 the walk lists L2, then L1 itself as L2's prerequisite, and stops because L2 is
    // already listed. In a loop a construction can thus appear among its own prerequisites.
    EXPECT_EQ(Depends(castle, CTLCNST_DWEL_CITD_L1),
              (std::vector<uint16_t>{CTLCNST_DWEL_CITD_L2, CTLCNST_DWEL_CITD_L1}));
    // L4 and L5 are built and never enter the list, so the list cannot be what ends the walk
    // between them. The walk has to remember the built ones it has visited as well.
    EXPECT_TRUE(Depends(castle, CTLCNST_DWEL_CITD_L3).empty());
    castle->UpdateCnsts();
    // L1 and L2 block each other for good. L3 has all it needs but costs nothing, which gives 2,
    // and the two built ones are 0.
    EXPECT_EQ(States(castle), (std::vector<int32_t>{3, 3, 2, 0, 0}));
}

TEST_F(TownCnstsTest, NamesAndDescriptionsComeFromTheConstructionsKeys) {
    // No castle is needed here, since the name and the description depend on the id alone.
    const iCtlCnst tavern(nullptr, CTLCNST_COMMON_TAVERN);
    EXPECT_EQ(tavern.Name(), L"Tavern");
    struct Case {
        CTL_CONSTR id;
        const wchar_t* desc;
    };
    // Two ids may share one text, as the scout tower and the observation post do. The last four
    // cases expect a dash, so a construction without a description gives that and not an empty
    // string.
    const Case cases[] = {
        {CTLCNST_COMMON_MNODE, L"Mana for every hero"},  // first of the common buildings with texts
        {CTLCNST_COMMON_MOAT, L"A moat slows attackers"},
        {CTLCNST_SCOUT_TOWER, L"Sees far"},  // the observation post's text
        {CTLCNST_OBSERVPOST, L"Sees far"},
        {CTLCNST_LODGE, L"A lodge"},
        {CTLCNST_COVEROFDARKNESS, L"Darkness"},
        {CTLCNST_SHOOTINGRANGE, L"-"},
        {CTLCNST_ADOBE, L"-"},
        {CTLCNST_COMMON_MGUILD3, L"-"},
        {CTLCNST_DWEL_KREM_L6_UPG, L"-"},
    };
    for (const Case& c : cases) EXPECT_EQ(iCtlCnst(nullptr, c.id).Desc(), c.desc) << CTL_CONSTR_ID[c.id].toUTF().Std();
}

TEST_F(TownCnstsTest, TheListsHooksReachBuiltConstructionsOnly) {
    SetCreature(CREAT_PEASANT, {.growth = 10});
    SetCnstRow(CTLCNST_DWEL_CITD_L1, {.kind = CCNST_DWELLING, .param1 = CREAT_PEASANT});
    SetCnstRow(CTLCNST_COMMON_TAVERN, {.kind = CCNST_TAVERN});
    iPlayer* red = AddPlayer(PID_RED);
    iCastle* castle = PlaceCastle({2, 2}, PID_RED);
    auto* dwelling = Cnst<iDwellCtlCnst>(castle, CTLCNST_DWEL_CITD_L1);
    ASSERT_NE(dwelling, nullptr);
    // The dwelling is not built yet, so the new week must pass it by. Growth is 10, and a week
    // that reached it would have added that to the 10 it already holds.
    castle->NewWeek(iWeekDesc());
    EXPECT_EQ(dwelling->CreatCount(), 10);

    iHero* hero = PlaceHero(L"hero_a", red, {2, 2});
    // The tavern check below relies on the hero being the castle's visitor, so a failure here
    // stops the test.
    ASSERT_EQ(castle->Visitor(), hero);
    castle->OnVisitorEnter(hero);
    EXPECT_EQ(hero->FurtSkill(FSK_MORALE), 0);

    // Built while the hero stands inside, the tavern cheers it at once.
    castle->Build(Cnst(castle, CTLCNST_COMMON_TAVERN));
    EXPECT_EQ(hero->FurtSkill(FSK_MORALE), 1);
    // Leaving takes back the one point of morale the tavern gave, so the bonus lasts no longer
    // than the visit.
    castle->OnVisitorLeave(hero);
    EXPECT_EQ(hero->FurtSkill(FSK_MORALE), 0);

    castle->Build(dwelling);
    castle->NewWeek(iWeekDesc());
    // Now that the dwelling stands, the week's growth reaches it: 10 and 10 make 20.
    EXPECT_EQ(dwelling->CreatCount(), 20);
}

}  // namespace
