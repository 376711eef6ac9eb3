// What every kind of visitable construction adds to the common record and what a new
// week does to it: tables of cases over the 18 kinds.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/VisitTestBed.h"
#include "support/LogCapture.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordChild;

// Registers one prototype for each kind before every test, so that a case picks its kind through
// the ProtoId attribute alone. The constructor arguments are part of the expected results: the hut
// breeds peasants, for instance, so its stock depends on their growth.
class VisCnstKindsTest : public testing_support::VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // Growth 12 is behind two results below: a hut holding 1 peasant has 1 + 12 = 13 after a
        // normal week, and a hut in a new game starts with 12. Archers get 3 for the table of week
        // kinds.
        testing_support::SetCreature(CREAT_PEASANT, {.level = 1, .growth = 12});
        testing_support::SetCreature(CREAT_ARCHER, {.level = 2, .growth = 3});
        Proto(L"well");
        Proto<iVisCnstT_Stable>(L"stable", int16_t{4});
        Proto<iVisCnstT_Gazebo>(L"gazebo");
        Proto<iVisCnstT_ManaSource>(L"spring", int16_t{2});
        Proto<iVisCnstT_MLModifier>(L"idol", int8_t{1}, int8_t{2});
        Proto<iVisCnstT_PSModifier>(L"arena", std::array<int32_t, PRSKILL_COUNT>{1, 0, 2, 0});
        Proto<iVisCnstT_Obelisk>(L"obelisk");
        Proto<iVisCnstT_Sign>(L"sign");
        Proto<iVisCnstT_Dwelling>(L"hut", CREAT_PEASANT);
        Proto<iVisCnstT_WitchHut>(L"witch");
        Proto<iVisCnstT_Shrine>(L"shrine", uint8_t{0});
        Proto<iVisCnstT_Treasury>(L"crypt");
        Proto<iVisCnstT_Keymaster>(L"keys", uint8_t{PID_BLUE});
        Proto<iVisCnstT_TreeOfKnowledge>(L"tree");
        Proto<iVisCnstT_Windmill>(L"mill");
        Proto<iVisCnstT_WeeklyMin>(L"pit");
        Proto<iVisCnstT_NewTeleport>(L"portal");
        Proto<iVisCnstT_Harbor>(L"harbor");
        Proto<iVisCnstT_WarAcademy>(L"academy");
    }
};

// Builds the attributes of an object on cell (5,5), which is why the expected records repeat x=5
// and y=5 and the teleport warning names that cell. Values are text, as a record holds them.
Attributes At55(const wchar_t* proto, std::initializer_list<Attributes::value_type> extra = {}) {
    Attributes attrs{{L"ProtoId", proto}, {L"x", L"5"}, {L"y", L"5"}};
    for (const auto& entry : extra) attrs.insert(entry);
    return attrs;
}

const RecordChild kVisitedByKnight{L"VisitedBy", {{L"ProtoId", L"knight"}}};

// The dot in the child's name stands for nesting: PlayerVisited goes inside PlayerVisitors. The
// colour is passed on as plain text, so the test of bad values can give the number 9 instead of a
// name.
RecordChild Visitor(const wchar_t* colour) {
    return {L"PlayerVisitors.PlayerVisited", {{L"PlayerId", colour}}};
}

// ---- Records ---------------------------------------------------------------------------------

TEST_F(VisCnstKindsTest, EveryKindWritesItsOwnRecordAfterTheCommonOneAndReadsItBack) {
    // The same string is checked on the object read from attrs and children and on its copy read
    // back, so record must spell out what is written, which is not always what was given.
    struct Case {
        const char* name;
        Attributes attrs;
        std::vector<RecordChild> children;
        std::string record;
    };
    // Ends inside the open quote of ProtoId, so each expected record goes on with the prototype's
    // name and its closing quote.
    const std::string head = "<Visitable ProtoId=\"";
    // Several rows pin rules of the writers. Visiting players come out in a fixed order and once
    // each: Blue, Red, Blue is written as Red, Blue. Without visitors the shrine still writes an
    // empty PlayerVisitors element, while the obelisk and the witch hut leave it out. A dwelling
    // writes a stock of 0, but an empty dock gets no attribute. A treasury has its Rewards element
    // even with nothing in it. A portal given InIndex 3 without an OutIndex keeps neither and
    // writes 255 for both.
    const Case cases[] = {
        {"plain",
         At55(L"well"),
         {kVisitedByKnight},
         head + "well\" x=\"5\" y=\"5\"><VisitedBy ProtoId=\"knight\"/></Visitable>"},
        {"stable",
         At55(L"stable"),
         {kVisitedByKnight},
         head + "stable\" x=\"5\" y=\"5\"><VisitedBy ProtoId=\"knight\"/></Visitable>"},
        {"gazebo", At55(L"gazebo", {{L"SeenIntro", L"1"}}), {}, head + "gazebo\" x=\"5\" y=\"5\" SeenIntro=\"1\"/>"},
        {"mana source", At55(L"spring"), {}, head + "spring\" x=\"5\" y=\"5\"/>"},
        {"morale and luck", At55(L"idol"), {}, head + "idol\" x=\"5\" y=\"5\"/>"},
        {"primary skills",
         At55(L"arena"),
         {kVisitedByKnight},
         head + "arena\" x=\"5\" y=\"5\"><VisitedBy ProtoId=\"knight\"/></Visitable>"},
        {"sign", At55(L"sign", {{L"CustomMessage", L"1"}}), {}, head + "sign\" x=\"5\" y=\"5\" CustomMessage=\"1\"/>"},
        {"keymaster", At55(L"keys"), {}, head + "keys\" x=\"5\" y=\"5\"/>"},
        {"tree of knowledge", At55(L"tree"), {}, head + "tree\" x=\"5\" y=\"5\"/>"},
        {"war academy",
         At55(L"academy"),
         {kVisitedByKnight},
         head + "academy\" x=\"5\" y=\"5\"><VisitedBy ProtoId=\"knight\"/></Visitable>"},
        {"obelisk unopened", At55(L"obelisk"), {}, head + "obelisk\" x=\"5\" y=\"5\"/>"},
        {"obelisk opened",
         At55(L"obelisk"),
         {Visitor(L"Blue"), Visitor(L"Red")},
         head + "obelisk\" x=\"5\" y=\"5\"><PlayerVisitors><PlayerVisited PlayerId=\"Red\"/>"
                "<PlayerVisited PlayerId=\"Blue\"/></PlayerVisitors></Visitable>"},
        {"shrine unvisited",
         At55(L"shrine", {{L"Spell", L"BLESS"}}),
         {},
         head + "shrine\" x=\"5\" y=\"5\" Spell=\"BLESS\"><PlayerVisitors/></Visitable>"},
        {"shrine visited",
         At55(L"shrine", {{L"Spell", L"BLESS"}}),
         {Visitor(L"Green")},
         head + "shrine\" x=\"5\" y=\"5\" Spell=\"BLESS\"><PlayerVisitors><PlayerVisited PlayerId=\"Green\"/>"
                "</PlayerVisitors></Visitable>"},
        {"witch hut unvisited",
         At55(L"witch", {{L"SecondarySkill", L"LUCK"}}),
         {},
         head + "witch\" x=\"5\" y=\"5\" SecondarySkill=\"LUCK\"/>"},
        {"witch hut visited",
         At55(L"witch", {{L"SecondarySkill", L"LUCK"}}),
         {Visitor(L"Blue"), Visitor(L"Red"), Visitor(L"Blue")},
         head + "witch\" x=\"5\" y=\"5\" SecondarySkill=\"LUCK\"><PlayerVisitors><PlayerVisited PlayerId=\"Red\"/>"
                "<PlayerVisited PlayerId=\"Blue\"/></PlayerVisitors></Visitable>"},
        {"dwelling", At55(L"hut", {{L"CreatCount", L"7"}}), {}, head + "hut\" x=\"5\" y=\"5\" CreatCount=\"7\"/>"},
        {"dwelling emptied",
         At55(L"hut", {{L"CreatCount", L"0"}}),
         {},
         head + "hut\" x=\"5\" y=\"5\" CreatCount=\"0\"/>"},
        {"weekly minerals", At55(L"pit"), {}, head + "pit\" x=\"5\" y=\"5\"/>"},
        {"weekly minerals taken",
         At55(L"pit", {{L"Visited", L"1"}}),
         {},
         head + "pit\" x=\"5\" y=\"5\" Visited=\"1\"/>"},
        {"windmill",
         At55(L"mill", {{L"Visited", L"1"}, {L"Mineral", L"GEMS"}, {L"MineralCount", L"5"}}),
         {},
         head + "mill\" x=\"5\" y=\"5\" Visited=\"1\" Mineral=\"GEMS\" MineralCount=\"5\"/>"},
        {"treasury untouched", At55(L"crypt"), {}, head + "crypt\" x=\"5\" y=\"5\"><Rewards/></Visitable>"},
        {"treasury",
         At55(L"crypt", {{L"Visited", L"1"}}),
         {{L"Guard.Creature", {{L"Slot", L"0"}, {L"Type", L"ARCHER"}, {L"Count", L"9"}}},
          {L"Rewards.Reward", {{L"Type", L"MINERAL"}, {L"MineralType", L"GOLD"}, {L"Quantity", L"500"}}}},
         head + "crypt\" x=\"5\" y=\"5\" Visited=\"1\"><Guard><Creature Slot=\"0\" Type=\"ARCHER\" Count=\"9\"/>"
                "</Guard><Rewards><Reward Type=\"MINERAL\" MineralType=\"GOLD\" Quantity=\"500\"/></Rewards>"
                "</Visitable>"},
        {"teleport",
         At55(L"portal", {{L"InIndex", L"3"}, {L"OutIndex", L"4"}}),
         {},
         head + "portal\" x=\"5\" y=\"5\" InIndex=\"3\" OutIndex=\"4\"/>"},
        {"teleport of one channel",
         At55(L"portal", {{L"InIndex", L"3"}}),
         {},
         head + "portal\" x=\"5\" y=\"5\" InIndex=\"255\" OutIndex=\"255\"/>"},
        {"harbour without ships", At55(L"harbor"), {}, head + "harbor\" x=\"5\" y=\"5\"/>"},
        {"harbour", At55(L"harbor", {{L"Dock1Ships", L"1"}}), {}, head + "harbor\" x=\"5\" y=\"5\" Dock1Ships=\"1\"/>"},
        {"disabled", At55(L"gazebo", {{L"Disabled", L"1"}}), {}, head + "gazebo\" x=\"5\" y=\"5\" Disabled=\"1\"/>"},
    };
    // Each case makes the full round trip: read, write, read the written form, write again. The
    // capture is created inside the loop, so the problem count at the end covers both reads of
    // this one case. The null checks are assertions because the pointer is dereferenced right
    // after them.
    for (const Case& c : cases) {
        LogCapture log;
        std::unique_ptr<iVisCnst> cnst = Read(c.attrs, c.children);
        ASSERT_NE(cnst, nullptr) << c.name;
        EXPECT_EQ(Record(*cnst), c.record) << c.name;
        std::unique_ptr<iVisCnst> again = ReadBack(*cnst);
        ASSERT_NE(again, nullptr) << c.name;
        EXPECT_EQ(Record(*again), c.record) << c.name;
        EXPECT_EQ(log.Problems(), 0u) << c.name << "\n" << log.Dump();
    }
}

TEST_F(VisCnstKindsTest, SavedStateSurvivesTheRecord) {
    // What the record keeps shows in the kind's behaviour after reading back.
    std::unique_ptr<iVisCnst> harbor = Read(At55(L"harbor", {{L"Dock0Ships", L"1"}}));
    std::unique_ptr<iVisCnst> owned = ReadBack(*harbor);
    auto* docks = dynamic_cast<iVisCnst_Harbor*>(owned.get());
    ASSERT_NE(docks, nullptr);
    EXPECT_EQ(docks->ShipsAvailable(0), 1);
    EXPECT_EQ(docks->ShipsAvailable(1), 0);
    // One ship at dock 0 is enough for the harbour to count as unvisited; it counts as visited
    // when neither dock has a ship left.
    EXPECT_FALSE(docks->Visited(knight));

    // The object returned by Read is a temporary that lives until the end of this statement, long
    // enough for ReadBack to use it. The record names Red, the knight's player, so the knight's
    // popup gives the skill and the one for the robot, who plays for Blue, does not.
    std::unique_ptr<iVisCnst> hut = ReadBack(*Read(At55(L"witch", {{L"SecondarySkill", L"LUCK"}}), {Visitor(L"Red")}));
    iWideString text;
    EXPECT_TRUE(hut->CustomPopupText(knight, text));
    EXPECT_EQ(text, iWideString(L"Luck"));
    EXPECT_FALSE(hut->CustomPopupText(robot, text));

    // A well switched off in its record must still be off after the round trip, which shows in a
    // visit at the screen that opens no dialog.
    std::unique_ptr<iVisCnst> shut = ReadBack(*Read(At55(L"well", {{L"Disabled", L"1"}})));
    shut->Activate(knight, true);
    EXPECT_TRUE(dialogs.Opened().empty());
}

TEST_F(VisCnstKindsTest, BadValuesInAKindsRecordAreWarnedAboutAndLeaveItsDefaults) {
    // Here record holds what is left once the bad value has been dropped or replaced, and warnings
    // holds pieces of the messages, not whole lines.
    struct Case {
        const char* name;
        Attributes attrs;
        std::vector<RecordChild> children;
        std::string record;
        std::vector<std::string> warnings;
    };
    const std::string head = "<Visitable ProtoId=\"";
    // A value passes two steps, and each can warn. JUGGLING is not in the table, becomes 0 and is
    // in range, so it gives one warning and the record says ESTATES. The text 40 is no name
    // either, becomes the number 40 and then fails the range 0..21, so there are two warnings and
    // no attribute. Some bad values take a good neighbour with them: mineral 12 also drops the
    // count of 4, and channel 300 also drops channel 2. A bad visitor is skipped alone and Blue
    // stays.
    const Case cases[] = {
        // A name missing from its table is read as a number: 0 here.
        {"unknown skill",
         At55(L"witch", {{L"SecondarySkill", L"JUGGLING"}}),
         {},
         head + "witch\" x=\"5\" y=\"5\" SecondarySkill=\"ESTATES\"/>",
         {"invalid array value: JUGGLING, assigning int value"}},
        {"skill out of range",
         At55(L"witch", {{L"SecondarySkill", L"40"}}),
         {},
         head + "witch\" x=\"5\" y=\"5\"/>",
         {"invalid array value: 40, assigning int value", "value out of range: 40 (40 not in 0..21), skipped"}},
        {"spell out of range",
         At55(L"shrine", {{L"Spell", L"99"}}),
         {},
         head + "shrine\" x=\"5\" y=\"5\"><PlayerVisitors/></Visitable>",
         {"invalid array value: 99, assigning int value", "value out of range: 99 (99 not in 0..45), skipped"}},
        {"visitor out of range",
         At55(L"obelisk"),
         {Visitor(L"Blue"), Visitor(L"9")},
         head + "obelisk\" x=\"5\" y=\"5\"><PlayerVisitors><PlayerVisited PlayerId=\"Blue\"/></PlayerVisitors>"
                "</Visitable>",
         {"invalid array value: 9, assigning int value", "value out of range: 9 (9 not in 0..5), skipped"}},
        {"mineral out of range",
         At55(L"mill", {{L"Mineral", L"12"}, {L"MineralCount", L"4"}}),
         {},
         head + "mill\" x=\"5\" y=\"5\"/>",
         {"invalid array value: 12, assigning int value", "value out of range: 12 (12 not in 0..6), skipped"}},
        {"channel out of range",
         At55(L"portal", {{L"InIndex", L"300"}, {L"OutIndex", L"2"}}),
         {},
         head + "portal\" x=\"5\" y=\"5\" InIndex=\"255\" OutIndex=\"255\"/>",
         {"teleport at (5,5): channels 300 and 2, not both 0..255, kept as they were"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::unique_ptr<iVisCnst> cnst = Read(c.attrs, c.children);
        ASSERT_NE(cnst, nullptr) << c.name;
        EXPECT_EQ(Record(*cnst), c.record) << c.name;
        // Each piece has to turn up exactly once, and the total on the next line must match the
        // list, so a repeated or additional warning fails the case.
        for (const std::string& w : c.warnings) EXPECT_EQ(log.CountContaining(w), 1u) << w << "\n" << log.Dump();
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), c.warnings.size()) << c.name << "\n" << log.Dump();
    }
}

// ---- Weeks -----------------------------------------------------------------------------------

TEST_F(VisCnstKindsTest, ANewWeekRefillsEachKindAsItsOwn) {
    // Each case reads an object, sets a state, runs a normal week and looks at it.
    struct Case {
        const char* name;
        Attributes attrs;
        // May be empty for kinds whose starting state comes from attrs alone; the loop then skips
        // it, since calling an empty std::function would throw.
        std::function<void(iVisCnst&)> before;
        std::function<void(const iVisCnst&)> check;
    };
    // Makes a step that puts a guard of count peasants into slot 0. The inner lambda copies count,
    // since it runs after this call has returned.
    auto guardOf = [](int32_t count) {
        return [count](iVisCnst& cnst) { cnst.SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, count)); };
    };
    auto visitedBy = [this](iVisCnst& cnst) { cnst.OnActivate(knight, false); };
    // A guard of 100 grows at the well and the treasury but must stay at exactly 100 in a
    // dwelling, where the week goes to the stock instead: 1 + 12 = 13. The last four rows part the
    // kinds that clear their visitors from those that keep them over the week, so a change to
    // shared week code shows up on either side.
    const Case cases[] = {
        {"plain guard grows", At55(L"well"), guardOf(100),
         [](const iVisCnst& c) { EXPECT_GT(c.Army()[0].Count(), 100); }},
        {"treasury guard grows", At55(L"crypt"), guardOf(100),
         [](const iVisCnst& c) { EXPECT_GT(c.Army()[0].Count(), 100); }},
        {"dwelling guard stays", At55(L"hut", {{L"CreatCount", L"1"}}), guardOf(100),
         [](const iVisCnst& c) { EXPECT_EQ(c.Army()[0].Count(), 100); }},
        {"dwelling grows", At55(L"hut", {{L"CreatCount", L"1"}}), nullptr,
         [](const iVisCnst& c) { EXPECT_EQ(dynamic_cast<const iVisCnst_Dwelling*>(&c)->Stock(), 13); }},
        {"weekly minerals again", At55(L"pit", {{L"Visited", L"1"}}), nullptr,
         [this](const iVisCnst& c) { EXPECT_FALSE(c.Visited(knight)); }},
        {"windmill again", At55(L"mill", {{L"Visited", L"1"}, {L"Mineral", L"GEMS"}, {L"MineralCount", L"9"}}), nullptr,
         [this](const iVisCnst& c) {
             EXPECT_FALSE(c.Visited(knight));
             EXPECT_NE(dynamic_cast<const iVisCnst_Windmill*>(&c)->Mineral(), MINERAL_UNKNOWN);
             // The record starts at 9, above the 3 to 6 that a windmill can draw, so an amount of
             // at most 6 proves that the week drew afresh and did not merely clear the visited
             // flag.
             EXPECT_LE(dynamic_cast<const iVisCnst_Windmill*>(&c)->Amount(), 6);
         }},
        {"harbour docks refill", At55(L"harbor"), nullptr,
         [](const iVisCnst& c) {
             auto* harbor = const_cast<iVisCnst_Harbor*>(dynamic_cast<const iVisCnst_Harbor*>(&c));
             EXPECT_EQ(harbor->ShipsAvailable(0), 1);
             EXPECT_EQ(harbor->ShipsAvailable(1), 1);
         }},
        {"war academy forgets", At55(L"academy"), visitedBy,
         [this](const iVisCnst& c) { EXPECT_FALSE(c.Visited(knight)); }},
        {"stable forgets", At55(L"stable"), visitedBy, [](const iVisCnst& c) { EXPECT_TRUE(c.VisitedBy().empty()); }},
        {"primary skills remember", At55(L"arena"), visitedBy,
         [this](const iVisCnst& c) { EXPECT_TRUE(c.Visited(knight)); }},
        {"gazebo remembers", At55(L"gazebo"), visitedBy, [this](const iVisCnst& c) { EXPECT_TRUE(c.Visited(knight)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<iVisCnst> cnst = Read(c.attrs);
        ASSERT_NE(cnst, nullptr);
        if (c.before) c.before(*cnst);
        cnst->NewWeek(iWeekDesc());
        c.check(*cnst);
    }
}

TEST_F(VisCnstKindsTest, ADwellingsStockFollowsTheKindOfWeek) {
    // Worked through for growth 3: a normal week takes 4 to 4 + 3 = 7. A plague brings no growth
    // and leaves 3 of 7, half rounded down. A plus week for this very creature adds 5 more, 4 + 3
    // + 5 = 12. A doubling week doubles stock and growth together, (4 + 3) * 2 = 14, not 4 + 6 =
    // 10. If the week names another creature, the dwelling grows as in a normal one, to 7.
    struct Case {
        int32_t kind;
        CREATURE_TYPE creature;
        int32_t before;
        int32_t after;
    };
    // Growth 3 (archers).
    const Case cases[] = {
        {iWeekDesc::NORMAL, CREAT_UNKNOWN, 4, 7},           {iWeekDesc::PLAGUE, CREAT_UNKNOWN, 7, 3},
        {iWeekDesc::CREATURE_PLUS, CREAT_ARCHER, 4, 12},    {iWeekDesc::CREATURE_PLUS, CREAT_PEASANT, 4, 7},
        {iWeekDesc::CREATURE_DOUBLES, CREAT_ARCHER, 4, 14}, {iWeekDesc::CREATURE_DOUBLES, CREAT_PEASANT, 4, 7},
    };
    Proto<iVisCnstT_Dwelling>(L"range", CREAT_ARCHER);
    for (const Case& c : cases) {
        std::unique_ptr<iVisCnst> cnst = Read(At55(L"range", {{L"CreatCount", iFormat(L"%d", c.before)}}));
        auto* dwelling = dynamic_cast<iVisCnst_Dwelling*>(cnst.get());
        ASSERT_NE(dwelling, nullptr);
        iWeekDesc week;
        week.wkType = c.kind;
        week.crType = c.creature;
        dwelling->NewWeek(week);
        EXPECT_EQ(dwelling->Stock(), c.after) << c.kind << " " << c.creature;
    }
}

TEST_F(VisCnstKindsTest, ANewGameDrawsEachKindsContents) {
    testing_support::SeededRandom seed(7);
    // The third argument makes this the start of a new game; without it, as in the next two reads,
    // the object counts as saved. This record has no CreatCount, so the stock comes from the first
    // set-up.
    std::unique_ptr<iVisCnst> hut = Read(At55(L"hut"), {}, true);
    EXPECT_EQ(dynamic_cast<iVisCnst_Dwelling*>(hut.get())->Stock(), 12) << "a week's growth";
    // A saved game keeps its own values and draws nothing.
    const uint32_t state = GameRand().State();
    std::unique_ptr<iVisCnst> saved = Read(At55(L"mill", {{L"Mineral", L"ORE"}, {L"MineralCount", L"3"}}));
    std::unique_ptr<iVisCnst> savedHut = Read(At55(L"witch", {{L"SecondarySkill", L"LUCK"}}));
    // Each draw moves the generator's state on, so an unchanged state shows that neither read drew
    // anything, not even a value it then threw away.
    EXPECT_EQ(GameRand().State(), state);
    EXPECT_EQ(dynamic_cast<iVisCnst_Windmill*>(saved.get())->Mineral(), MINERAL_ORE);
    EXPECT_EQ(dynamic_cast<iVisCnst_WitchHut*>(savedHut.get())->Skill(), SECSK_LUCK);
    // A map's own value wins over the draw of a new game.
    std::unique_ptr<iVisCnst> mapped = Read(At55(L"witch", {{L"SecondarySkill", L"NECROMANCY"}}), {}, true);
    EXPECT_EQ(dynamic_cast<iVisCnst_WitchHut*>(mapped.get())->Skill(), SECSK_NECROMANCY);
}

}  // namespace
