// What the map reader's fuzzing found, kept under tests/data/map_fuzz (which also seeds
// the fuzz runs): each file goes the way the fuzz target sends it, on the bundled game
// data, the header first and then the whole file as a new game and as a save. Each must
// load or be refused as listed, with exactly the refusals listed, every one naming the
// file; the sanitizer build sees any undefined behaviour on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameData.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/MapHeaderReader.h"
#include "platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

using testing_support::FixturePath;
using testing_support::LogCapture;

struct Finding {
    const char* file;
    bool header;  // the header reads
    bool loads;   // the whole file loads
    // The warnings and errors of group "vd", after "<path>: "; "{n}" stands for what a
    // hero of the pool kept (its own drawn experience, its mana).
    std::vector<std::string> refusals;
};

// Whether the line is the pattern, "{n}" standing for a decimal number.
bool Matches(const std::string& line, const std::string& pattern) {
    const size_t hole = pattern.find("{n}");
    if (hole == std::string::npos) return line == pattern;
    const std::string after = pattern.substr(hole + 3);
    if (line.size() <= hole + after.size() || line.compare(0, hole, pattern, 0, hole) != 0 ||
        line.compare(line.size() - after.size(), after.size(), after) != 0)
        return false;
    const std::string number = line.substr(hole, line.size() - hole - after.size());
    return number.find_first_not_of("0123456789") == std::string::npos;
}

const std::vector<Finding>& Findings() {
    static const std::vector<Finding> findings = {
        {"further_skill_overflow.hsx",
         true,
         true,
         {"hero knight_bertrand further skill MIN_GOLD variable value 2147483647 out of -1000000 to 1000000: 0 taken"}},
        {"negative_numbers.hsx",
         true,
         true,
         {"day -1 out of 1 to 2147483647: 1 taken",
          "hero knight_bertrand experience -1 out of 0 to 2147483647: {n} taken",
          "hero knight_bertrand mana -100 out of 0 to 2147483647: {n} taken",
          "creature PEASANT count -5 out of 0 to 2147483647: a random count taken",
          "creature ARCHER count 4294967296 out of 0 to 2147483647: a random count taken",
          "army slot 1 given twice: creature PEASANT refused, the first one kept",
          "guard at (9,9) count -12 out of 0 to 65535: a random count taken",
          "guard at (10,9) count 111730 out of 0 to 65535: a random count taken"}},
        {"crowded_cells.hsx",
         true,
         true,
         {"hero knight_aldric at (4,6) refused: the cell holds a hero already",
          "guard at (4,6) refused: the cell holds a hero already",
          "hero knight_cedric at (20,20) refused: the castle there is Blue's",
          "castle at (20,20) refused: its cell (20,20) holds the castle at (20,20) already"}},
        {"no_map_header.hsx", true, false, {"the file gives no map size (no MapHeader with a MapSize); it is refused"}},
        {"null_after_root.hsx", false, false, {}},
        {"null_in_end_tag.hsx", false, false, {}},
    };
    return findings;
}

class MapFuzzFindings : public ::testing::Test {
protected:
    static void ResetAll() {
        gDialogMgr.CloseAll();
        ResetGameState();
        gTextMgr.Reset();
        platform::FileUtils::Instance().Reset();
    }
    void SetUp() override {
        ResetAll();
        platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        LogCapture quiet;
        ASSERT_EQ(LoadGameData().failed, 0) << quiet.Dump();
    }
    void TearDown() override { ResetAll(); }
};

TEST_F(MapFuzzFindings, EveryFindingLoadsOrIsRefusedWithItsRefusalsNamingTheFile) {
    std::set<std::string> listed;
    for (const Finding& finding : Findings()) {
        SCOPED_TRACE(finding.file);
        listed.insert(finding.file);
        const std::string path = FixturePath(std::string("map_fuzz/") + finding.file);
        iMapHeader read;
        read.m_fileName = iWideString(path);
        {
            LogCapture log;
            ASSERT_EQ(xmlMapReadHeader(read), finding.header) << log.Dump();
        }
        if (!finding.header) continue;
        for (const bool newGame : {true, false}) {
            SCOPED_TRACE(newGame ? "as a new game" : "as a save");
            iMapHeader header = read;
            header.m_randomSeed = 1;
            LogCapture log;
            EXPECT_EQ(Game().LoadFromXML(header, newGame), finding.loads) << log.Dump();
            std::vector<std::string> refusals;
            for (const auto& record : log.Find(logkit::LEVEL_WARN, "vd")) refusals.push_back(record.message);
            for (const auto& record : log.Find(logkit::LEVEL_ERROR, "vd"))
                if (record.message.rfind(path, 0) == 0) refusals.push_back(record.message);
            ASSERT_EQ(refusals.size(), finding.refusals.size()) << log.Dump();
            for (size_t i = 0; i < refusals.size(); ++i)
                EXPECT_TRUE(Matches(refusals[i], path + ": " + finding.refusals[i])) << refusals[i];
            if (finding.loads) {
                // Every further skill of every hero stays a sum that was made, not wrapped.
                for (const auto& player : Game().World().Players())
                    for (const auto& hero : player->Heroes())
                        for (int skill = 0; skill < FSK_COUNT; ++skill) {
                            EXPECT_GT(hero->FurtSkill(static_cast<FURTHER_SKILLS>(skill)), -2000000);
                            EXPECT_LT(hero->FurtSkill(static_cast<FURTHER_SKILLS>(skill)), 2000000);
                        }
            }
            Game().ResetState();
        }
    }
    // A new finding is listed with what it must give.
    for (const auto& entry : std::filesystem::directory_iterator(FixturePath("map_fuzz")))
        if (entry.path().filename() != "README.md") {
            EXPECT_EQ(listed.count(entry.path().filename().string()), 1u) << entry.path();
        }
}

}  // namespace
