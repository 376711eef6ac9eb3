// What the map reader refuses in a file it otherwise reads: numbers outside what their
// fields hold and write back, a slot or a cell given twice, a hero in another player's
// castle and a file without a map size. Each refusal is one warning that names the
// file, the element and the value.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/HeroDesc.h"
#include "game/MapReader.h"
#include "game/MapReaderTestBed.h"
#include "objects/Castle.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/Ship.h"
#include "support/LogCapture.h"
#include "support/WorldFixtures.h"

namespace {

using testing_support::LogCapture;

// ReadSave puts this in front of a case's own elements, so the players stand in the file before
// any hero or castle whose OwnerId names them.
constexpr const char* kPlayers = testing_support::kReaderPlayers;

// A save on the test bed's map unless asked otherwise, with Red and Blue in it.
class MapReaderChecksTest : public testing_support::MapReaderTestBed {
protected:
    // The base fixture is set up first and the catalogue entries go on top of it. The documents
    // below name PEASANT and ARCHER as creature types, and both get a level and a power here
    // before any file is read.
    void SetUp() override {
        MapReaderTestBed::SetUp();
        testing_support::SetCreature(CREAT_PEASANT, {.level = 1, .power = 100});
        testing_support::SetCreature(CREAT_ARCHER, {.level = 1, .power = 100});
        // Basic offence is worth 5 attack points. That is the second addend of the 3 + 5 checked
        // further down, so changing it here breaks that sum.
        SEKSKILL_DESC[SECSK_OFFENCE].levels[SSLVL_BASIC] = {FSK_ATTACK, 5};
        CastleProto();
    }

    // The result tells whether the file as a whole was accepted. A refused number, slot or object
    // still gives true and shows up only in the log and in the world, so the tests check those as
    // well.
    bool ReadSave(const std::string& inside) { return Read(kPlayers + inside, false); }
    // A warning of the file: its path, a colon, the message.
    std::string Of(const std::string& message) const { return FilePath() + ": " + message; }

    // Searches only the heroes that players hold, so a hero that was refused and went back to the
    // pool is not found and gives nullptr. The pointer is borrowed from the player's list and must
    // not be used after the world is cleaned up.
    const iHero* Hero(const wchar_t* sid) const {
        for (const auto& player : game.World().Players())
            for (const auto& hero : player->Heroes())
                if (hero->Proto()->Sid() == iWideString(sid)) return hero.get();
        return nullptr;
    }
};

// ---- Numbers --------------------------------------------------------------------------------

TEST_F(MapReaderChecksTest, NumbersOutsideTheirFieldsAreRefusedWithOneWarningAndADefaultTaken) {
    // What a hero keeps for a refused value: what it has without the attribute.
    using Kept = int32_t (*)(const iHero&);
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // type and sit in the case table.
    const Kept experience = [](const iHero& h) { return h.Experience(); };
    const Kept moves = [](const iHero& h) { return h.Moves(); };
    struct Case {
        const char* what;
        std::string inside;
        std::string warning;  // after the file's name; "{}" stands for what the hero kept
        // Set exactly when the warning contains "{}". A getter without the placeholder would make
        // the replace below throw, and a placeholder without a getter would stay in the text and
        // match no log line.
        Kept kept = nullptr;
    };
    // The attributes land inside the opening tag and the children between the tags, so a case can
    // spoil either one while the rest of the hero stays valid.
    const auto hero = [](const std::string& attributes, const std::string& inside = "") {
        return R"(<Heroes><Hero ProtoId="knight" OwnerId="Red" x="2" y="2" )" + attributes + ">" + inside +
               "</Hero></Heroes>";
    };
    // The count is passed as text because some cases need numbers that no 32-bit integer can hold.
    const auto army = [&](const std::string& count) {
        return hero("", R"(<Army><Creature Slot="1" Type="PEASANT" Count=")" + count + R"("/></Army>)");
    };
    // The values are picked so that a plain conversion would hide the fault. Cut to 32 bits,
    // 4294967296 becomes 0 and 4294967295 becomes -1 as a signed number; cut to 16 bits, 111730
    // becomes 46194, a believable guard. The warnings must therefore quote the number as written
    // in the file, not what is left of it after narrowing.
    const Case cases[] = {
        {"a negative count", army("-5"), "creature PEASANT count -5 out of 0 to 2147483647: a random count taken"},
        {"a count past 32 bits", army("4294967296"),
         "creature PEASANT count 4294967296 out of 0 to 2147483647: a random count taken"},
        {"negative experience", hero(R"(Experience="-1")"),
         "hero knight experience -1 out of 0 to 2147483647: {} taken", experience},
        {"experience past 32 bits", hero(R"(Experience="4294967295")"),
         "hero knight experience 4294967295 out of 0 to 2147483647: {} taken", experience},
        {"negative moves", hero(R"(Moves="-3")"), "hero knight moves -3 out of 0 to 2147483647: {} taken", moves},
        {"a further skill no sum can hold",
         hero("", R"(<FurtSkills><FurtSkill Skill="ATTACK" Value="2147483647"/></FurtSkills>)"),
         "hero knight further skill ATTACK value 2147483647 out of -1000000 to 1000000: 0 taken"},
        {"a variable further skill far below",
         hero("", R"(<FurtSkills><FurtSkill Skill="LUCK" VarValue="-5000000"/></FurtSkills>)"),
         "hero knight further skill LUCK variable value -5000000 out of -1000000 to 1000000: 0 taken"},
        {"day 0", R"(<MapProperties Day="0"/>)", "day 0 out of 1 to 2147483647: 1 taken"},
        {"a negative day", R"(<MapProperties Day="-1"/>)", "day -1 out of 1 to 2147483647: 1 taken"},
        {"a day past the signed range", R"(<MapProperties Day="4294967295"/>)",
         "day 4294967295 out of 1 to 2147483647: 1 taken"},
        {"a negative guard",
         R"(<Guards><Guard Type="PEASANT" Count="-12" Disposition="SAVAGE" JoinVal="1" x="5" y="5"/></Guards>)",
         "guard at (5,5) count -12 out of 0 to 65535: a random count taken"},
        {"a guard past 16 bits",
         R"(<Guards><Guard Type="PEASANT" Count="111730" Disposition="SAVAGE" JoinVal="1" x="5" y="5"/></Guards>)",
         "guard at (5,5) count 111730 out of 0 to 65535: a random count taken"},
        {"a slot given twice",
         hero(
             "",
             R"(<Army><Creature Slot="2" Type="ARCHER" Count="4"/><Creature Slot="2" Type="PEASANT" Count="9"/></Army>)"),
         "army slot 2 given twice: creature PEASANT refused, the first one kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty world, a new 12 x 12 grid and a refilled hero pool. Many
        // cases place the same knight on the same cell, so leftovers from the case before would
        // add refusals of their own.
        World().CleanupGameWorld();
        ASSERT_TRUE(testing_support::WorldBuilder::Uniform(12, 12, 'g').Build(World()));
        ItemMgr().HeroesMgr().InitObjects();
        // A day other than 1 is set beforehand, so that "1 taken" in the day cases can't be the
        // world's current day reported back.
        World().SetDay(9);
        // Created after the world is prepared, so the count below covers the read and not the
        // preparation.
        LogCapture log;
        ASSERT_TRUE(ReadSave(c.inside)) << log.Dump();
        // Exactly one problem: the refusal must not be reported twice, and the default taken in
        // its place must not raise a complaint of its own.
        EXPECT_EQ(log.Problems(), 1u) << log.Dump();
        std::string warning = c.warning;
        if (c.kept) {
            const iHero* knight = Hero(L"knight");
            ASSERT_NE(knight, nullptr);
            // The expected text is filled in from the hero itself, so without this check a reader
            // that stored -1 and logged "-1 taken" would pass.
            EXPECT_GE(c.kept(*knight), 0);
            warning.replace(warning.find("{}"), 2, std::to_string(c.kept(*knight)));
        }
        EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "vd", Of(warning))) << log.Dump();
    }
}

// Puts several refusals into one file, next to values that are good, to show that a refused number
// costs only its own field and that reading goes on behind it.
TEST_F(MapReaderChecksTest, RefusedNumbersLeaveWhatTheFieldsHoldWithoutThem) {
    LogCapture log;
    ASSERT_TRUE(ReadSave(R"(<MapProperties Day="-1"/><Heroes>
        <Hero ProtoId="knight" OwnerId="Red" x="2" y="2" Experience="-1" ManaPts="-100" Moves="70">
          <FurtSkills><FurtSkill Skill="ATTACK" Value="3" VarValue="2147483647"/></FurtSkills>
          <SecSkills><SecSkill Skill="OFFENCE" Level="BASIC"/></SecSkills>
          <Army><Creature Slot="0" Type="PEASANT" Count="-5"/><Creature Slot="0" Type="ARCHER" Count="8"/>
                <Creature Slot="1" Type="ARCHER" Count="2147483647"/></Army>
        </Hero></Heroes>
        <Guards><Guard Type="PEASANT" Count="-12" Disposition="SAVAGE" JoinVal="1" x="5" y="5"/></Guards>)"))
        << log.Dump();
    EXPECT_EQ(World().Day(), 1u);
    const iHero* knight = Hero(L"knight");
    ASSERT_NE(knight, nullptr);
    // The default itself is not pinned to a number. It only has to be in range, and the warning
    // has to name the same value that the hero really holds.
    EXPECT_GE(knight->Experience(), 0);
    EXPECT_TRUE(log.Logged(
        logkit::LEVEL_WARN, "vd",
        Of("hero knight experience -1 out of 0 to 2147483647: " + std::to_string(knight->Experience()) + " taken")))
        << log.Dump();
    EXPECT_GE(knight->ManaPts(), 0);
    EXPECT_TRUE(
        log.Logged(logkit::LEVEL_WARN, "vd",
                   Of("hero knight mana -100 out of 0 to 2147483647: " + std::to_string(knight->ManaPts()) + " taken")))
        << log.Dump();
    // A good attribute of the same element, following two refused ones, is still taken as written.
    EXPECT_EQ(knight->Moves(), 70);
    // The variable part is refused, and the skill read after it adds to what is left.
    EXPECT_EQ(knight->FurtSkill(FSK_ATTACK), 3 + 5);
    // The peasants' count of -5 is refused but the creature is not, so it still occupies slot 0.
    // The archers that follow for slot 0 are then the duplicate and are dropped, although their
    // own count of 8 is fine.
    const iCreatGroup& first = knight->Army()[0];
    EXPECT_EQ(first.Type(), CREAT_PEASANT) << "the first creature of a slot is kept";
    EXPECT_GT(first.Count(), 0) << "a refused count is drawn";
    // 2147483647 is the upper end of the accepted range and belongs to it, so this slot must pass
    // without a warning.
    EXPECT_EQ(knight->Army()[1], iCreatGroup(CREAT_ARCHER, INT32_MAX)) << "the largest count is a count";
    ASSERT_EQ(World().MapGuards().size(), 1u);
    EXPECT_GT(World().MapGuards().front()->Creatures().Count(), 0);
    // One each for the day, the experience, the mana, the variable part of the further skill, the
    // peasants' count, the second creature in slot 0 and the guard's count. The moves and the
    // largest archer count add none.
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 7u) << log.Dump();
}

TEST_F(MapReaderChecksTest, AFileWithoutADayStartsOnTheFirst) {
    // Starting from 40 proves that the read sets the day when the attribute is missing, instead of
    // leaving the world's old one.
    World().SetDay(40);
    LogCapture log;
    ASSERT_TRUE(ReadSave(R"(<MapProperties Author="A"/>)")) << log.Dump();
    EXPECT_EQ(World().Day(), 1u);
    // A missing day takes the same default as a refused one, but silently: only a value that is
    // present and out of range is worth a warning.
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// ---- Cells ----------------------------------------------------------------------------------

TEST_F(MapReaderChecksTest, TheSecondOfTwoObjectsThatCannotShareACellIsRefused) {
    struct Case {
        const char* what;
        std::string inside;
        std::string warning;  // "": none
        // What must be left in the world after the read, in the order the rows below list it.
        // Owned and unowned castles are counted together.
        size_t heroes, ships, guards, items, castles;
    };
    const std::string knight = R"(<Hero ProtoId="knight" OwnerId="Red" x="3" y="3"/>)";
    const std::string squire = R"(<Hero ProtoId="squire" OwnerId="Red" x="3" y="3"/>)";
    const std::string robot = R"(<Hero ProtoId="robot" OwnerId="Blue" x="3" y="3"/>)";
    const std::string ship = R"(<Ship Proto="ship1" x="3" y="3"/>)";
    const std::string guard = R"(<Guard Type="PEASANT" Count="5" Disposition="SAVAGE" JoinVal="1" x="3" y="3"/>)";
    const std::string item = R"(<MapItem Type="CHEST" x="3" y="3" Count="800"/>)";
    // The owner is passed as a whole attribute, and an empty string leaves it out, which makes the
    // castle neutral.
    const auto castle = [](const std::string& owner, int x) {
        return R"(<Castle ProtoId="m0" ProtoType="CITADEL" )" + owner + R"( x=")" + std::to_string(x) +
               R"(" y="3" NameKey="CASTLE_NAME_01"/>)";
    };
    // Between heroes, guards and map items the first one read keeps the cell, which is why the
    // hero and guard pair appears in both orders with opposite outcomes. A castle of another owner
    // is different: the hero gives way whether it is read before or after the castle. A ship and
    // one hero may share a cell in either order, but a second of either kind is refused.
    const Case cases[] = {
        {"two heroes", "<Heroes>" + knight + squire + "</Heroes>",
         "hero squire at (3,3) refused: the cell holds a hero already", 1, 0, 0, 0, 0},
        {"two guards", "<Guards>" + guard + guard + "</Guards>",
         "guard at (3,3) refused: the cell holds a guard already", 0, 0, 1, 0, 0},
        {"a guard on a hero", "<Heroes>" + knight + "</Heroes><Guards>" + guard + "</Guards>",
         "guard at (3,3) refused: the cell holds a hero already", 1, 0, 0, 0, 0},
        {"a hero on a guard", "<Guards>" + guard + "</Guards><Heroes>" + knight + "</Heroes>",
         "hero knight at (3,3) refused: the cell holds a guard already", 0, 0, 1, 0, 0},
        {"a map item on a guard", "<Guards>" + guard + "</Guards><MapItems>" + item + "</MapItems>",
         "map item at (3,3) refused: the cell holds a guard already", 0, 0, 1, 0, 0},
        {"two ships", "<Ships>" + ship + ship + "</Ships>", "ship at (3,3) refused: the cell holds a ship already", 0,
         1, 0, 0, 0},
        {"a second hero on a sailed ship", "<Ships>" + ship + "</Ships><Heroes>" + knight + squire + "</Heroes>",
         "hero squire at (3,3) refused: the cell holds a hero already", 1, 1, 0, 0, 0},
        {"a second ship under a sailing hero", "<Heroes>" + knight + "</Heroes><Ships>" + ship + ship + "</Ships>",
         "ship at (3,3) refused: the cell holds a ship already", 1, 1, 0, 0, 0},
        {"two castles", "<Castles>" + castle(R"(OwnerId="Red")", 3) + castle("", 3) + "</Castles>",
         "castle at (3,3) refused: its cell (3,3) holds the castle at (3,3) already", 0, 0, 0, 0, 1},
        {"Red's hero in Blue's castle",
         "<Heroes>" + knight + "</Heroes><Castles>" + castle(R"(OwnerId="Blue")", 3) + "</Castles>",
         "hero knight at (3,3) refused: the castle there is Blue's", 0, 0, 0, 0, 1},
        {"Blue's castle before Red's hero",
         "<Castles>" + castle(R"(OwnerId="Blue")", 3) + "</Castles><Heroes>" + knight + "</Heroes>",
         "hero knight at (3,3) refused: the castle there is Blue's", 0, 0, 0, 0, 1},
        {"a hero in a neutral castle", "<Heroes>" + robot + "</Heroes><Castles>" + castle("", 3) + "</Castles>",
         "hero robot at (3,3) refused: the castle there is no player's", 0, 0, 0, 0, 1},
        // What may share a cell.
        {"a hero in its own castle",
         "<Heroes>" + knight + "</Heroes><Castles>" + castle(R"(OwnerId="Red")", 3) + "</Castles>", "", 1, 0, 0, 0, 1},
        {"a hero on a ship", "<Heroes>" + knight + "</Heroes><Ships>" + ship + "</Ships>", "", 1, 1, 0, 0, 0},
        {"a ship, then its hero", "<Ships>" + ship + "</Ships><Heroes>" + knight + "</Heroes>", "", 1, 1, 0, 0, 0},
        {"castles side by side", "<Castles>" + castle("", 3) + castle("", 4) + "</Castles>", "", 0, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World().CleanupGameWorld();
        ASSERT_TRUE(testing_support::WorldBuilder::Uniform(12, 12, 'g').Build(World()));
        ItemMgr().HeroesMgr().InitObjects();
        // Taken after the refill and before the read, as the baseline for the hero count at the
        // end.
        const size_t pooled = ItemMgr().HeroesMgr().PoolCount();
        LogCapture log;
        ASSERT_TRUE(ReadSave(c.inside)) << log.Dump();
        // The test bed has no sprites for the items' pictures; nothing else may be amiss.
        const size_t problems = log.Count(logkit::LEVEL_WARN, "vd") + log.Count(logkit::LEVEL_ERROR);
        if (c.warning.empty()) {
            EXPECT_EQ(problems, 0u) << log.Dump();
        } else {
            EXPECT_EQ(problems, 1u) << log.Dump();
            EXPECT_TRUE(log.Logged(logkit::LEVEL_WARN, "vd", Of(c.warning))) << log.Dump();
        }
        // Neutral castles are in the world's own list and owned ones in their player's, so both
        // have to be added up. Two neutral castles side by side, for example, come from the first
        // list alone, while Red's castle comes from the second.
        size_t heroes = 0, castles = World().Castles().size();
        for (const auto& player : World().Players()) {
            heroes += player->Heroes().size();
            castles += player->Castles().size();
        }
        EXPECT_EQ(heroes, c.heroes);
        EXPECT_EQ(World().Ships().size(), c.ships);
        EXPECT_EQ(World().MapGuards().size(), c.guards);
        EXPECT_EQ(World().MapItems().size(), c.items);
        EXPECT_EQ(castles, c.castles);
        // With knight accepted and squire refused, one hero is with Red and the pool must be
        // exactly one short. A refused squire that was lost would leave it two short.
        EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount() + heroes, pooled) << "a refused hero goes back to the pool";
        // Whatever was kept holds the cell.
        const iBaseMapObject* holder = World().CellObjects().GetAt(3, 3);
        if (c.heroes + c.ships + c.guards + c.items + c.castles > 0) {
            EXPECT_NE(holder, nullptr);
        }
        // Castle cases are left out because this test does not settle whether the hero or the
        // castle is the holder there. On a ship's cell it must be the hero and not the ship.
        if (c.heroes == 1 && c.castles == 0) {
            EXPECT_NE(dynamic_cast<const iHero*>(holder), nullptr);
        }
        if (c.heroes == 1 && c.ships == 1) {
            // The cast gives null for a null holder or for another kind of object, and the next
            // line tests for that before it asks for the ship. Both reading orders must end with
            // this link made.
            const iHero* hero = dynamic_cast<const iHero*>(holder);
            EXPECT_TRUE(hero && hero->Ship()) << "the hero on the cell sails the ship";
        }
    }
}

// ---- The map --------------------------------------------------------------------------------

TEST_F(MapReaderChecksTest, AFileWithoutAMapSizeIsRefusedWithOneError) {
    // The second document does have a MapHeader with a MapSize, but only after the heroes and
    // guards. Objects that need the grid come first, so the file is refused like the two that
    // never give a size.
    const std::string cases[] = {
        kPlayers,
        std::string(kPlayers) + R"(<Heroes><Hero ProtoId="knight" OwnerId="Red" x="2" y="2"/></Heroes>
            <Guards><Guard Type="PEASANT" Count="5" Disposition="SAVAGE" JoinVal="1" x="5" y="5"/></Guards>
            <MapHeader FileVersion="38" MapSize="0"/>)",
        std::string(kPlayers) +
            R"(<Castles><Castle ProtoId="m0" ProtoType="CITADEL" x="3" y="3" NameKey="CASTLE_NAME_01"/></Castles>)",
    };
    for (const std::string& inside : cases) {
        SCOPED_TRACE(inside);
        World().CleanupGameWorld();
        // Guards the last check of the loop: zero cells afterwards mean something only if there
        // were none before.
        ASSERT_EQ(World().CellCount(), 0u);
        ItemMgr().HeroesMgr().InitObjects();
        const size_t pooled = ItemMgr().HeroesMgr().PoolCount();
        // A fresh header for each document, so nothing read from the previous file can stand in
        // for what this one lacks.
        header = iMapHeader();
        header.m_fileName = iWideString(dir.Write(kFile, "<Map>" + inside + "</Map>"));
        // Reading the header alone succeeds without a map size. The refusal has to come from the
        // full read below.
        ASSERT_TRUE(xmlMapReadHeader(header));
        LogCapture log;
        EXPECT_FALSE(xmlMapRead(World(), header, false));
        EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 1u) << log.Dump();
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 0u) << log.Dump();
        EXPECT_TRUE(log.Logged(logkit::LEVEL_ERROR, "vd",
                               Of("the file gives no map size (no MapHeader with a MapSize); it is refused")))
            << log.Dump();
        // Matters most for the second document, where the knight is named ahead of the late size.
        EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), pooled) << "no hero is lost";
        // In the second document the late MapHeader would have created a grid if reading had gone
        // on.
        EXPECT_EQ(World().CellCount(), 0u) << "nothing after the refusal is read";
    }
}

}  // namespace
