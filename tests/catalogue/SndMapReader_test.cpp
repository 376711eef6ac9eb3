/*
 * Checks how the sound-map reader appends sound names to four tables of lists, one list per
 * surface, and to a single list of battle music. The tables sit between guard lists, and a preload
 * recorder stands in for the audio service to show which names are preloaded during the run. One
 * test feeds child elements before any terrain is chosen. The last loads into the global lists,
 * with the game state reset around it.
 */
#include <gtest/gtest.h>

#include "ReaderTestSupport.h"
#include "catalogue/SndMapReader.h"
#include "core/EnumNames.h"

namespace {

using reader_tests::Guarded;
using reader_tests::Names;
using reader_tests::NotANameWarning;
using reader_tests::PreloadRecorder;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::LogCapture;
using V = std::vector<std::string>;

// Each of the four surface tables with guard lists around it.
struct GuardedSoundMap {
    Guarded<SoundList, SURF_COUNT> music, heroMove, combatMove, ambient;
    SoundList combatMusic;

    // Hands out the rows themselves, not copies: what a reader appends shows up in this object,
    // which therefore has to outlive the reader.
    SoundMapTables Tables() {
        return SoundMapTables{music.rows, heroMove.rows, combatMove.rows, ambient.rows, combatMusic};
    }
    // Leaves out combatMusic, which is one list with no surface index and so has no guards.
    // Pointers let the callers fill the guards in place.
    std::vector<Guarded<SoundList, SURF_COUNT>*> All() { return {&music, &heroMove, &combatMove, &ambient}; }
};

TEST(SndMapReader, AppendsEachSurfacesSounds) {
    GuardedSoundMap map;
    for (auto* t : map.All()) {
        t->before.push(L"guard");
        t->after.push(L"guard");
    }
    // The reader appends and does not clear, so a name already in a list has to survive the run.
    map.music.rows[SURF_SNOW].push(L"earlier");
    LogCapture log;
    PreloadRecorder preloads;
    ASSERT_TRUE(RunOn<xmlSndMapReader>("soundmap/soundmap.xml", map.Tables()));

    struct Case {
        Guarded<SoundList, SURF_COUNT>* table;
        int surface;
        V expected;
        const char* why;
    };
    // A terrain given as the number 3 lands on GRASS and adds "wind" after "birds". The text
    // "Grass" matches no name and reads as 0, which is WATER, so its music goes there.
    const Case cases[] = {
        {&map.music, SURF_GRASS, {"grass_theme"}, "music"},
        {&map.heroMove, SURF_GRASS, {"step_grass1", "step_grass2", "step_grass3"}, "three steps in file order"},
        {&map.combatMove, SURF_GRASS, {"march_grass"}, "battle steps"},
        {&map.ambient, SURF_GRASS, {"birds", "wind"}, "a second Terrain for GRASS (as the number 3) appends"},
        {&map.music, SURF_WATER, {"sea_theme"}, "Grass in mixed case is no name and reads as WATER"},
        {&map.combatMove, SURF_MUD, {""}, "a missing file appends an empty name"},
        {&map.music, SURF_MUD, {}, "a surface without Music keeps an empty list"},
        {&map.music, SURF_SNOW, {"earlier"}, "lists the file does not reach keep their names"},
        {&map.music, SURF_NWASTELAND, {}, "the refused surface 13 writes into no list"},
        {&map.heroMove, SURF_NWASTELAND, {}, "the refused surface 13 writes into no list"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(c.table->rows[c.surface]), c.expected)
            << SURF_TYPE_ID[c.surface].toUTF().Std() << ": " << c.why;
    EXPECT_EQ(Names(map.combatMusic), (V{"battle1", "battle2"})) << "battle music whatever Terrain came before";
    EXPECT_TRUE(map.music.rows[SURF_MUD].getRandom().Empty()) << "an empty list picks an empty name";
    for (auto* t : map.All()) {
        EXPECT_EQ(Names(t->before), V{"guard"});
        EXPECT_EQ(Names(t->after), V{"guard"});
    }
    // The last entry is empty because MUD's battle step has no file: the empty name is still
    // appended and preloaded.
    EXPECT_EQ(preloads.Names(), (V{"step_grass1", "step_grass2", "step_grass3", "march_grass", ""}))
        << "only step sounds are preloaded, each as it is read";

    const V expected = {
        NotANameWarning("3"),
        NotANameWarning("Grass"),
        NotANameWarning("13"),
        "value out of range: 13 (13 not in 0..12), skipped",
        "SoundMap.Terrains.Terrain.Music without a valid terrain, skipped",
        "SoundMap.Terrains.Terrain.HeroMoveSound without a valid terrain, skipped",
    };
    EXPECT_EQ(Warnings(log, "soundmap_loading"), expected) << log.Dump();
    EXPECT_EQ(log.Problems(), expected.size()) << log.Dump();
}

TEST(SndMapReader, SoundBeforeAnyTerrainWritesNothing) {
    GuardedSoundMap map;
    LogCapture log;
    PreloadRecorder preloads;
    xmlSndMapReader reader(map.Tables());
    reader.OnEnterElement(L"SoundMap.Terrains.Terrain.AmbientSound", Attributes{{L"file", L"lost"}});
    // A battle step is a kind of sound that gets preloaded, so the empty preload list below shows
    // that the skip comes before the preload.
    reader.OnEnterElement(L"SoundMap.Terrains.Terrain.CombatMoveSound", Attributes{{L"file", L"lost"}});
    for (auto* t : map.All()) {
        EXPECT_TRUE(t->before.empty());
        EXPECT_TRUE(t->after.empty());
        for (const SoundList& list : t->rows) EXPECT_TRUE(list.empty());
    }
    EXPECT_TRUE(preloads.Names().empty());
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "soundmap_loading"), 2u) << log.Dump();
}

class SndMapLoad : public reader_tests::GlobalTablesTest {};

TEST_F(SndMapLoad, LoadFunctionFillsTheGameTables) {
    // Has to exist before the load, since step sounds are preloaded while the file is being read.
    PreloadRecorder preloads;
    ASSERT_TRUE(xmlSndMapLoadFromFile(iWideString(testing_support::FixturePath("soundmap/soundmap.xml"))));
    EXPECT_EQ(Names(HERO_MOV_SOUNDS[SURF_GRASS]), (V{"step_grass1", "step_grass2", "step_grass3"}));
    EXPECT_EQ(Names(SURF_AMBIENT_SOUNDS[SURF_GRASS]), (V{"birds", "wind"}));
    EXPECT_EQ(Names(COMBAT_MOVE_SOUNDS[SURF_MUD]), V{""});
    EXPECT_EQ(Names(SURF_MUSIC[SURF_WATER]), V{"sea_theme"});
    EXPECT_EQ(Names(COMBAT_MUSIC), (V{"battle1", "battle2"}));
    // GRASS has 1 music, 3 hero steps, 1 battle step and 2 ambient sounds, which makes 7; WATER's
    // music and MUD's empty name bring it to 9.
    EXPECT_EQ(SndMapSummary().toUTF().Std(), "sound map: 9 sounds for 3 surfaces, 2 battle tracks");
}

}  // namespace
