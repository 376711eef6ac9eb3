/*
 * Loads avatar fixtures through the XML reader and compares the avatars built, and the records
 * logged, with exact expected lists. Small helpers flatten an avatar's sprites, pass modifiers and
 * flags into tuples and pairs, so that whole lists can be compared at once. The fixture class
 * resets the global managers and registers sprites in a fixed order, on which the sprite id
 * constants rest. Most tests read the same avatars.xml and look at a different side of it: plain
 * items, sequences, refused values or device scales. The others fill the manager first or load a
 * file that does not parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/AvatarsReader.h"
#include "catalogue/ItemMgr.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "resources/Avatars.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"

namespace {

using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

constexpr const char* kGroup = "avatars_loading";

// Builds the refusal text for an inclusive range that starts at 0: "5" with last 2 gives "value
// out of range: 5 (5 not in 0..2), skipped".
std::string OutOfRange(const std::string& text, int last) {
    return "value out of range: " + text + " (" + text + " not in 0.." + std::to_string(last) + "), skipped";
}

// Keeps the order in which the records were written, since callers compare the result with a
// complete list.
std::vector<std::string> Messages(const LogCapture& log, int level, const std::string& group) {
    std::vector<std::string> out;
    for (const auto& r : log.Find(level, group)) out.push_back(r.message);
    return out;
}

// Sprite id, x, y, layer.
using SpriteRow = std::tuple<uint32_t, int, int, int>;

// Tuples bring ready-made equality and readable failure output, which spares the sprite type from
// needing either.
std::vector<SpriteRow> Sprites(const iAvatar& a, RESOLUTION_SCALE scale) {
    std::vector<SpriteRow> out;
    for (const auto& s : a.Sprites(scale)) out.emplace_back(s.sid, s.ox, s.oy, s.level);
    return out;
}

// The modifier is widened to int, so a failure prints it as a number and not as a character.
std::vector<std::tuple<int, int, int>> PassMods(const iAvatar& a) {
    std::vector<std::tuple<int, int, int>> out;
    for (const auto& p : a.PassMods()) out.emplace_back(p.ox, p.oy, p.mod);
    return out;
}

std::vector<std::pair<int, int>> Flags(const iAvatar& a) {
    std::vector<std::pair<int, int>> out;
    for (const auto& f : a.Flags()) out.emplace_back(f.x, f.y);
    return out;
}

// An avatar stores a text id, not the key from the file; the text manager turns the id back into
// the key.
std::string NameKey(const iAvatar& a) {
    return gTextMgr.getOrigKey(a.Name()).toUTF().Std();
}

class AvatarsReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // A device that draws at 2x and 4x.
        gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_4X);
        // The order is part of the contract: ids are handed out from 0, and the constants at the
        // end of the class repeat them. Insert new names at the end. tree02 and wall_S lack a 4x
        // picture on purpose, and tree01_1x serves the test with a single scale.
        for (const wchar_t* name :
             {L"common.tree01_2x", L"common.tree01_4x", L"common.tree02_2x", L"common.wall_0_2x", L"common.wall_0_4x",
              L"common.wall_E_2x", L"common.wall_E_4x", L"common.wall_S_2x", L"common.tree01_1x"})
            gSpriteMgr.add(nullptr, iWideString(name), false, iPoint(), iPoint());
    }
    void TearDown() override { ResetAll(); }
    // The text manager is reset as well, because avatar names are registered there while the file
    // is read.
    static void ResetAll() {
        ResetGameState();
        gDeviceMgr.Reset();
        gTextMgr.Reset();
    }
    static const iAvatarMgr& Avatars() { return ItemMgr().AvatarMgr(); }

    // Sprite ids in the order of registration above.
    static constexpr uint32_t kTree2x = 0, kTree4x = 1, kTree02_2x = 2, kWall0_2x = 3, kWall0_4x = 4, kWallE_2x = 5,
                              kWallE_4x = 6, kWallS_2x = 7;
};

TEST_F(AvatarsReaderTest, ItemsWithSpritesSoundsPassModifiersAndFlags) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlAvatarsReader>("avatars/avatars.xml"));
    // The seven are tree at 0, three wall avatars at 1 to 3, top_0 at 4, the second tree at 5 and
    // bare at 6. Later checks index by these numbers, so a wrong count stops the test.
    ASSERT_EQ(Avatars().Count(), 7u) << log.Dump();

    const iAvatar& tree = Avatars()[0];
    EXPECT_EQ(NameKey(tree), "OBJ_TREE");
    // Rows follow the file order and duplicates stay: kTree2x appears three times, with different
    // offsets or layers. For the cut offset, 70000 - 65536 = 4464.
    const std::vector<SpriteRow> at2x = {
        {kTree2x, 1, -1, SPL_PLANTS},     // no level: PLANTS; the offset as given
        {kTree02_2x, 0, 0, SPL_OBJECT},   // a layer by name; no offset: (0, 0)
        {kTree2x, 0, 0, SPL_OBJECT},      // the layer given as the number 2
        {kTree2x, 4464, -2, SPL_GROUND},  // 70000 cut to 16 bits
    };
    EXPECT_EQ(Sprites(tree, RESOLUTION_2X), at2x);
    const std::vector<SpriteRow> at4x = {
        {kTree4x, 1, -1, SPL_PLANTS}, {kTree4x, 0, 0, SPL_OBJECT}, {kTree4x, 4464, -2, SPL_GROUND}};
    EXPECT_EQ(Sprites(tree, RESOLUTION_4X), at4x) << "tree02 has no 4x sprite";
    EXPECT_TRUE(tree.Sprites(RESOLUTION_1X).empty()) << "the device does not draw at 1x";
    EXPECT_EQ(reader_tests::Names(tree.AmbientSounds()), std::vector<std::string>{"amb_forest"})
        << "a sound without an id (or with an empty one) adds nothing";
    // The modifier wraps instead of being refused: 300 - 256 = 44.
    EXPECT_EQ(PassMods(tree), (std::vector<std::tuple<int, int, int>>{{0, 0, -1}, {1, 0, 44}}))
        << "300 cut to signed 8 bits";
    EXPECT_EQ(Flags(tree), (std::vector<std::pair<int, int>>{{2, 4464}, {0, 0}}));

    EXPECT_EQ(Avatars().getId(L"tree"), 0) << "an id given twice finds its first avatar";
    // The repeated id still makes an avatar of its own, at index 5 and with its own name; it is
    // just not reachable by id.
    EXPECT_EQ(NameKey(Avatars()[5]), "OBJ_OTHER");
    EXPECT_TRUE(Avatars()[5].Sprites(RESOLUTION_2X).empty());
    EXPECT_EQ(Avatars().getId(L"bare"), 6);
    EXPECT_EQ(PassMods(Avatars()[6]), (std::vector<std::tuple<int, int, int>>{{0, 0, 7}})) << "no offset: (0, 0)";
}

// A sequence is expanded by looking for a sprite per neighbour suffix. An avatar appears only
// where a picture exists: wall yields 0, E and S but not ES.
TEST_F(AvatarsReaderTest, SequencesMakeOneAvatarPerNeighbourConfiguration) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlAvatarsReader>("avatars/avatars.xml"));
    struct Case {
        const char* id;
        uint16_t index;
        std::vector<SpriteRow> at2x, at4x;
        int pass;
    };
    // wall_S shows that a picture at one supported scale is enough. top_0 reuses the wall's
    // pictures with a layer and pass modifier of its own, so those belong to the sequence and not
    // to the sprite.
    const Case cases[] = {
        {"wall_0", 1, {{kWall0_2x, 0, 0, SPL_PLANTS}}, {{kWall0_4x, 0, 0, SPL_PLANTS}}, -3},
        {"wall_E", 2, {{kWallE_2x, 0, 0, SPL_PLANTS}}, {{kWallE_4x, 0, 0, SPL_PLANTS}}, -3},
        {"wall_S", 3, {{kWallS_2x, 0, 0, SPL_PLANTS}}, {}, -3},
        {"top_0", 4, {{kWall0_2x, 0, 0, SPL_OBJECT}}, {{kWall0_4x, 0, 0, SPL_OBJECT}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Stops on a wrong index, since the avatar at that position is read next.
        ASSERT_EQ(Avatars().getId(iWideString(c.id)), c.index);
        const iAvatar& a = Avatars()[c.index];
        EXPECT_EQ(Sprites(a, RESOLUTION_2X), c.at2x);
        EXPECT_EQ(Sprites(a, RESOLUTION_4X), c.at4x);
        EXPECT_EQ(PassMods(a), (std::vector<std::tuple<int, int, int>>{{0, 0, c.pass}}));
        EXPECT_TRUE(a.Flags().empty());
    }
    EXPECT_EQ(NameKey(Avatars()[2]), "OBJ_WALL") << "every avatar of a sequence takes its name";
    for (const wchar_t* absent : {L"wall_ES", L"none_0", L"long_0", L"high_0", L"top_E"})
        EXPECT_EQ(Avatars().getId(iWideString(absent)), iAvatarMgr::kNoAvatar) << iWideString(absent).toUTF().Std();

    const std::vector<std::string> added = {
        "Avatar wall_0, added sprite common.wall_0_2x", "Avatar wall_0, added sprite common.wall_0_4x",
        "Avatar wall_E, added sprite common.wall_E_2x", "Avatar wall_E, added sprite common.wall_E_4x",
        "Avatar wall_S, added sprite common.wall_S_2x", "Avatar top_0, added sprite common.wall_0_2x",
        "Avatar top_0, added sprite common.wall_0_4x",
    };
    // The whole list is compared, so it also shows that sprites of plain items write no such
    // record. There is one line per sprite and scale, 2x before 4x.
    EXPECT_EQ(Messages(log, logkit::LEVEL_DEBUG, kGroup), added);
}

TEST_F(AvatarsReaderTest, MissingSpritesAndRefusedValuesAreReported) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlAvatarsReader>("avatars/avatars.xml"));
    // A layer given as a number warns but is used if it is in range, so "2" appears once. "5" is
    // refused as well and appears twice.
    const std::vector<std::string> warnings = {
        NotANameWarning("2"), NotANameWarning("5"), OutOfRange("5", 2), OutOfRange("19", 18), OutOfRange("3", 2),
    };
    EXPECT_EQ(Warnings(log, kGroup), warnings) << log.Dump();
    // Suffixes that merely have no picture, such as wall_ES, are not errors. Only a name missing
    // at one scale while wanted is listed.
    const std::vector<std::string> errors = {"Sprite common.tree02_4x not found", "Sprite common.wall_S_4x not found"};
    EXPECT_EQ(Messages(log, logkit::LEVEL_ERROR, kGroup), errors);
    // The catalogue warns of each missing name in its own group as well.
    EXPECT_EQ(Warnings(log, "sprites_manager"), errors);
    // Accounts for every problem in any group: 5 warnings, 2 reader errors and 2 catalogue
    // warnings make 9.
    EXPECT_EQ(log.Problems(), warnings.size() + 2 * errors.size()) << log.Dump();
}

TEST_F(AvatarsReaderTest, OnADeviceOfOneScaleOnlyThatScaleIsAsked) {
    // Replaces the 2x to 4x range from SetUp; it has to come before the load, because scales are
    // chosen while reading.
    gDeviceMgr.setSupportedScale(RESOLUTION_1X);
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlAvatarsReader>("avatars/avatars.xml"));
    const iAvatar& tree = Avatars()[0];
    EXPECT_EQ(tree.Sprites(RESOLUTION_1X).size(), 3u) << "tree01 at 1x, three times; the refused layer 5 not";
    EXPECT_TRUE(tree.Sprites(RESOLUTION_2X).empty());
    EXPECT_EQ(log.CountContaining("Sprite common.tree02_1x not found"), 2u) << "the reader's error and the catalogue's";
    EXPECT_EQ(log.CountContaining("_2x"), 0u) << log.Dump();
}

TEST_F(AvatarsReaderTest, WhenTheManagerIsFullChildrenAreSkipped) {
    {
        LogCapture quiet;
        // Fills the manager to its limit with a single repeated id, which is allowed, so the next
        // add must fail.
        for (size_t i = 0; i < iAvatarMgr::kMaxAvatars; ++i) ItemMgr().AvatarMgr().AddAvatar(L"filler", L"OBJ");
    }
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlAvatarsReader>("avatars/full.xml"));
    EXPECT_EQ(Avatars().Count(), iAvatarMgr::kMaxAvatars);
    EXPECT_EQ(Avatars().getId(L"one_too_many"), iAvatarMgr::kNoAvatar);
    EXPECT_EQ(Avatars().getId(L"wall_0"), iAvatarMgr::kNoAvatar);
    const std::vector<std::string> skipped = {
        "Avatars.Item.Sprite without an avatar, skipped",
        "Avatars.Item.AmbientSound without an avatar, skipped",
        "Avatars.Item.PassModifier without an avatar, skipped",
        "Avatars.Item.Flag without an avatar, skipped",
    };
    EXPECT_EQ(Warnings(log, kGroup), skipped) << log.Dump();
    // One error for the item and one for the sequence, so the reader does not go on trying once
    // the sequence is refused.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "vd"), 2u) << "the manager refuses the item and the sequence";
    // A reader that attached children to the most recent avatar instead of skipping them would
    // leave a modifier on this last filler.
    EXPECT_TRUE(Avatars()[static_cast<uint16_t>(iAvatarMgr::kMaxAvatars - 1)].PassMods().empty());
}

TEST_F(AvatarsReaderTest, LoadFunctionReportsInItsGroup) {
    {
        LogCapture log;
        const std::string path = FixturePath("avatars/broken.xml");
        EXPECT_FALSE(xmlAvatarsLoadFromFile(iWideString(path)));
        reader_tests::ExpectLoadFailure(log, kGroup, path, "Start-end tags mismatch at line 5, column 5");
        EXPECT_EQ(Avatars().Count(), 0u) << "a file that does not parse makes nothing";
    }
    LogCapture log;
    // Runs after the failed load without a reset in between; the summary of 7 shows that the
    // failure left nothing behind.
    EXPECT_TRUE(xmlAvatarsLoadFromFile(iWideString(FixturePath("avatars/avatars.xml"))));
    EXPECT_EQ(log.Records().back().message, "...loading done");
    EXPECT_EQ(log.Records().back().level, logkit::LEVEL_INFO);
    EXPECT_EQ(AvatarsSummary().toUTF().Std(), "avatars: 7");
}

}  // namespace
