// The map reader's terrain: the cell dump the writer produces, the editor's corner
// dump and avatar elements, their lengths and coordinates checked against the grid.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/GameState.h"
#include "game/MapReader.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingGame;
using testing_support::TempDir;

// In these tests a MapSize of 0 stands for 32 x 32 cells. It has to come before any dump, because
// a dump that arrives without a grid is ignored.
constexpr const char* kSized = R"(<MapHeader FileVersion="38" MapSize="0"/>)";

// Reads small documents straight through xmlMapRead, without a separate header pass, and looks at
// the cells of the resulting world. Shared game state is reset before and after each test because
// the tests register avatars and path elements and then rely on the indices these get.
class MapReaderDumpsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    iGameWorld& World() { return game.World(); }
    // Writes over the same file on each call and keeps using the same header object, in which only
    // the file name is set. A test that reads twice must clean up the world itself in between.
    bool Read(const std::string& inside) {
        header.m_fileName = iWideString(dir.Write("map.hmx", "<Map>" + inside + "</Map>"));
        return xmlMapRead(World(), header, false);
    }
    // CDATA keeps the dump's characters from being taken as markup. The text must not contain the
    // closing sequence "]]>" itself.
    static std::string Cdata(const char* element, const std::string& text) {
        return std::string("<") + element + "><![CDATA[" + text + "]]></" + element + ">";
    }
    const iCell& Cell(int x, int y) { return World().GetAt(x, y); }

    RecordingGame game;
    TempDir dir;
    iMapHeader header;
};

// Cell k of a 32 x 32 map: surface k, avatar word 0xA000 + k.
std::string FullPreparedDump() {
    std::string dump;
    // Eight digits and the terminating zero that snprintf writes.
    char cell[9];
    for (unsigned k = 0; k < 32 * 32; ++k) {
        const unsigned avatar = 0xA000 + k;
        // Both words are written low byte first. Cell 37 has surface 0x0025 and avatar 0xA025,
        // which gives "250025A0"; cell 1023 gives "FF03FFA3".
        std::snprintf(cell, sizeof cell, "%02X%02X%02X%02X", k & 0xFF, k >> 8, avatar & 0xFF, avatar >> 8);
        dump += cell;
    }
    return dump;
}

TEST_F(MapReaderDumpsTest, ThePreparedDumpFillsBothWordsOfEveryCellRowByRow) {
    LogCapture logs;
    ASSERT_TRUE(Read(kSized + Cdata("MapDumpPrepared", FullPreparedDump())));
    EXPECT_EQ(Cell(0, 0).surf, 0);
    EXPECT_EQ(Cell(0, 0).avatar, 0xA000);
    // Row 1, column 5 is cell 1 * 32 + 5 = 37, so swapped coordinates or a wrong row length would
    // show here.
    EXPECT_EQ(Cell(5, 1).surf, 37);
    EXPECT_EQ(Cell(5, 1).avatar, 0xA000 + 37);
    EXPECT_EQ(Cell(31, 31).surf, 1023) << "the high byte follows the low one";
    EXPECT_EQ(Cell(31, 31).avatar, 0xA000 + 1023);
    EXPECT_EQ(logs.Problems(), 0u) << logs.Dump();
}

// Every digit at every place of a cell, and each character just outside the digits'
// ranges at every place of a cell among good ones: the good cells around it read as
// written and only the bad character is counted.
TEST_F(MapReaderDumpsTest, EveryDigitAtEveryPlaceReadsAsItsValueAndABadOneSpoilsOnlyItsCell) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string dump;
    // Since 3 has no factor in common with 16, sixteen cells in a row bring all sixteen digits to
    // each of the eight places. Cell 0 reads "05AF49E3".
    for (unsigned k = 0; k < 32 * 32; ++k)
        for (unsigned d = 0; d < 8; ++d) dump += kDigits[(k * 3 + d * 5) % 16];
    // Works out the expected word from the text itself, independently of the reader: two digits to
    // a byte, low byte first, starting at digit 0 for the surface and 4 for the avatar. "05AF49E3"
    // gives 0xAF05 and 0xE349.
    const auto word = [&](const std::string& digits, size_t cell, size_t first) {
        const auto byte = [&](size_t at) { return std::stoul(digits.substr(cell * 8 + at, 2), nullptr, 16); };
        return static_cast<uint16_t>(byte(first) | (byte(first + 2) << 8));
    };
    {
        LogCapture logs;
        ASSERT_TRUE(Read(kSized + Cdata("MapDumpPrepared", dump)));
        for (int k = 0; k < 32 * 32; ++k) {
            ASSERT_EQ(Cell(k % 32, k / 32).surf, word(dump, k, 0)) << "cell " << k;
            ASSERT_EQ(Cell(k % 32, k / 32).avatar, word(dump, k, 4)) << "cell " << k;
        }
        EXPECT_EQ(logs.Problems(), 0u) << logs.Dump();
    }
    // '/' and ':' enclose the digits 0 to 9 in ASCII, '@' and 'G' enclose A to F, and '`' comes
    // just before the lower-case letters, which are refused too. '\xC3' is negative where char is
    // signed, so it also catches a reader that uses the character directly as an index.
    for (const char bad : {'/', ':', '@', 'G', '`', 'a', 'f', '\x7F', '\xC3'}) {
        for (size_t place = 0; place < 16; ++place) {
            SCOPED_TRACE(testing::Message() << "character " << static_cast<int>(bad) << " at " << place);
            // Cells 4 and 5 hold it; 3 and 6 are their good neighbours.
            std::string spoilt = dump;
            // Replaces a character without changing the length. Place 10, for instance, is digit 2
            // of cell 5 and so belongs to its surface word.
            spoilt[4 * 8 + place] = bad;
            World().CleanupGameWorld();
            LogCapture logs;
            ASSERT_TRUE(Read(kSized + Cdata("MapDumpPrepared", spoilt)));
            // Cell 1023 shows that a bad character still takes up its place: if it were skipped,
            // all later cells would shift.
            for (const int k : {3, 6, 1023}) {
                EXPECT_EQ(Cell(k % 32, k / 32).surf, word(dump, static_cast<size_t>(k), 0));
                EXPECT_EQ(Cell(k % 32, k / 32).avatar, word(dump, static_cast<size_t>(k), 4));
            }
            const int spoiltCell = place < 8 ? 4 : 5;
            const int goodCell = place < 8 ? 5 : 4;
            EXPECT_EQ(Cell(goodCell, 0).surf, word(dump, static_cast<size_t>(goodCell), 0));
            EXPECT_EQ(Cell(goodCell, 0).avatar, word(dump, static_cast<size_t>(goodCell), 4));
            const bool inSurf = place % 8 < 4;
            // Only the untouched word is compared. What the spoilt word ends up holding is left
            // open here.
            EXPECT_EQ(inSurf ? Cell(spoiltCell, 0).avatar : Cell(spoiltCell, 0).surf,
                      word(dump, static_cast<size_t>(spoiltCell), inSurf ? 4 : 0))
                << "the other word of the spoilt cell";
            EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd",
                                    "the terrain dump holds 1 characters that are no upper-case hexadecimal digits"))
                << logs.Dump();
            EXPECT_EQ(logs.Problems(), 1u) << logs.Dump();
        }
    }
}

TEST_F(MapReaderDumpsTest, APreparedDumpOfTheWrongLengthIsClampedToTheGrid) {
    struct Case {
        const char* name;
        std::string document;
        uint16_t firstSurf;
        uint16_t firstAvatar;
        uint16_t lastAvatar;  // cell (31, 31)
        const char* warning;
    };
    // A full dump is 1024 cells of 4 bytes, the 4096 named in the warnings.
    const std::string full = FullPreparedDump();
    // In "one cell" the tree set beforehand must survive at (31,31), which the dump does not
    // reach. "0B0C0" has two whole bytes, and its fifth digit is not counted. Ten extra digits are
    // 5 bytes, hence 4101. The lower-case 'a' is still worked into the value: 'a' - 'A' + 10 is
    // 42, which gives the surface 0x002A.
    const Case cases[] = {
        {"one cell",
         std::string(kSized) + R"(<Decorations><Decor x="31" y="31" id="tree"/></Decorations>)" +
             Cdata("MapDumpPrepared", "0A000000"),
         0x000A, 0, 1,
         "the terrain dump holds 4 bytes for the 32x32 map's 4096; the cells it leaves out stay as they were"},
        {"half a cell and an odd digit", std::string(kSized) + Cdata("MapDumpPrepared", "0B0C0"), 0x0C0B, 0, 0,
         "the terrain dump holds 2 bytes for the 32x32 map's 4096; the cells it leaves out stay as they were"},
        {"past the grid", std::string(kSized) + Cdata("MapDumpPrepared", full + "FFFFFFFFFF"), 0, 0xA000, 0xA000 + 1023,
         "the terrain dump holds 4101 bytes for the 32x32 map's 4096; the rest is dropped"},
        {"before the map size", Cdata("MapDumpPrepared", "0A000000") + kSized, 0, 0, 0,
         "the terrain dump comes before the map size, ignored"},
        {"lower-case digits", std::string(kSized) + Cdata("MapDumpPrepared", "0a" + full.substr(2)), 0x002A, 0xA000,
         0xA000 + 1023, "the terrain dump holds 1 characters that are no upper-case hexadecimal digits"},
    };
    // The first case expects avatar 1 in the last cell, so the index the tree gets is pinned
    // before the table is used.
    ASSERT_EQ(testing_support::AddTestAvatar(L"tree"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World().CleanupGameWorld();
        LogCapture logs;
        ASSERT_TRUE(Read(c.document));
        // Holds for the dump that comes before the map size too: the dump is lost, but the header
        // after it still creates the grid.
        ASSERT_EQ(World().GetWidth(), 32);
        EXPECT_EQ(Cell(0, 0).surf, c.firstSurf);
        EXPECT_EQ(Cell(0, 0).avatar, c.firstAvatar);
        EXPECT_EQ(Cell(31, 31).avatar, c.lastAvatar);
        EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", c.warning)) << logs.Dump();
        EXPECT_EQ(logs.Problems(), 1u) << logs.Dump();
    }
}

TEST_F(MapReaderDumpsTest, TheCornerDumpGivesEachCellItsFourCornersAndLeavesTheAvatars) {
    // 33 x 33 corners: corner (x, y) is group y * 33 + x, its first two digits the value.
    std::string corners;
    // Each corner takes four characters, of which the last two are filler that must not be
    // reported as bad digits.
    for (int k = 0; k < 33 * 33; ++k) corners += "00zz";
    corners.replace(0, 4, "01zz");
    corners.replace(4, 4, "02zz");
    // Group 33 starts the second row of corners, so it is corner (0,1), and group 34 is (1,1).
    // Together with groups 0 and 1 they surround cell (0,0).
    corners.replace(33 * 4, 4, "03zz");
    corners.replace(34 * 4, 4, "04zz");
    corners.replace((33 * 33 - 1) * 4, 4, "0Fzz");
    // Four are registered so that "road3" gets index 3 and its cell the word 0xFF03.
    for (const wchar_t* id : {L"road0", L"road1", L"road2", L"road3"}) testing_support::AddTestPathEl(id, 0);
    LogCapture logs;
    ASSERT_TRUE(Read(std::string(kSized) + R"(<PathElements><Path x="0" y="0" id="road3"/></PathElements>)" +
                     Cdata("MapDump", corners)));
    EXPECT_EQ(Cell(0, 0).surf, 0x1243) << "top-left, top-right, bottom-right, bottom-left";
    // Shares corners with cell (0,0): the 2 on its top-left was the other's top-right, and the 4
    // on its bottom-left was the other's bottom-right.
    EXPECT_EQ(Cell(1, 0).surf, 0x2004);
    EXPECT_EQ(Cell(31, 31).surf, 0x00F0);
    EXPECT_EQ(Cell(0, 0).avatar, 0xFF03) << "the corner dump leaves the avatar words as they were";
    EXPECT_EQ(logs.Problems(), 0u) << logs.Dump();

    // Cut short: the cells missing a corner keep their surfaces.
    World().CleanupGameWorld();
    logs.Clear();
    // Thirty-five whole groups are the first row of 33 corners and two of the second. Cell (1,0)
    // needs group 35, which has only three of its four characters left and so does not count. The
    // prepared dump first gives both cells known surfaces, to tell "kept" from "zeroed".
    ASSERT_TRUE(Read(std::string(kSized) + Cdata("MapDumpPrepared", "0A0000000B000000") +
                     Cdata("MapDump", corners.substr(0, 35 * 4 + 3))));
    EXPECT_EQ(Cell(0, 0).surf, 0x1243);
    EXPECT_EQ(Cell(1, 0).surf, 0x000B) << "its bottom-right corner is missing";
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd",
                            "the corner dump holds 35 corners for the 32x32 map's 1089; cells missing a corner stay "
                            "as they were"))
        << logs.Dump();
}

TEST_F(MapReaderDumpsTest, LegacyAvatarElementsSetTheAvatarWordOfTheirCell) {
    const uint16_t tree = testing_support::AddTestAvatar(L"tree");
    for (const wchar_t* id : {L"road0", L"road1", L"road2", L"road3"}) testing_support::AddTestPathEl(id, 0);
    LogCapture logs;
    ASSERT_TRUE(Read(std::string(kSized) + R"(
      <Decorations>
        <Decor x="1" y="2" id="tree"/>
        <Decor x="2" y="2" id="bush"/>
        <Decor x="32" y="0" id="tree"/>
        <Decor x="-1" y="0" id="tree"/>
      </Decorations>
      <PathElements><Path x="3" y="2" id="road3"/><Path x="4" y="2" id="lane"/></PathElements>)"));
    EXPECT_EQ(Cell(1, 2).avatar, tree);
    // A name that is not registered sets the word to 0xFFFF, for decorations and path elements
    // alike, instead of leaving the cell untouched.
    EXPECT_EQ(Cell(2, 2).avatar, 0xFFFF);
    // A path element is stored as 0xFF00 plus its index, a decoration as the bare index.
    EXPECT_EQ(Cell(3, 2).avatar, 0xFF03);
    EXPECT_EQ(Cell(4, 2).avatar, 0xFFFF);
    EXPECT_EQ(Cell(31, 0).avatar, 0) << "an element outside the map changes no cell";
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", "decoration 'bush' at (2,2) names none")) << logs.Dump();
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd", "path element 'lane' at (4,2) names none"));
    EXPECT_TRUE(
        logs.Logged(logkit::LEVEL_WARN, "vd", "decoration 'tree' at (32,0) lies outside the 32x32 map, ignored"));
    // The coordinate -1 is reported as its unsigned 32-bit value, so a negative position fails the
    // same check as one that is too large.
    EXPECT_TRUE(logs.Logged(logkit::LEVEL_WARN, "vd",
                            "decoration 'tree' at (4294967295,0) lies outside the 32x32 map, ignored"));

    // A prepared dump after them has the last word.
    World().CleanupGameWorld();
    ASSERT_TRUE(Read(std::string(kSized) + R"(<Decorations><Decor x="0" y="0" id="tree"/></Decorations>)" +
                     Cdata("MapDumpPrepared", "01000200")));
    // "01000200" is surface 1 and avatar 2, and the second word replaces the one set by the tree.
    EXPECT_EQ(Cell(0, 0).avatar, 0x0002);
}

TEST_F(MapReaderDumpsTest, ARefusedFileChangesNoCell) {
    LogCapture logs;
    // The first header creates the grid and the second, with version 39, makes the read fail. The
    // dump comes after the refusal and must no longer reach the cells.
    EXPECT_FALSE(Read(std::string(kSized) + R"(<MapHeader FileVersion="39"/>)" + Cdata("MapDumpPrepared", "0A000000")));
    EXPECT_EQ(Cell(0, 0).surf, 0);
}

}  // namespace
