// The ambient sound map, heard through the recording audio backend: the sound of each
// cell (terrain, decorations over it, path elements, campfires, constructions over
// everything; avatar words that name nothing), the loops around a point with their
// volumes by distance, sounds that leave the reach or fail to start, the music of the
// point's terrain, and the game driving it (a hero's move, the suspend).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/SoundDesc.h"
#include "mapview/AmbientSoundMap.h"
#include "mapview/MapViewBed.h"
#include "objects/MapItemKinds.h"
#include "objects/VisCnst.h"
#include "platform/AudioRecordingBackend.h"
#include "resources/Avatars.h"
#include "resources/MusicMgr.h"

namespace {

using mapview_test::MapViewBed;
using mapview_test::WorldBuilder;
using testing_support::AddTestAvatar;

class AmbientSounds : public MapViewBed {
protected:
    void SetUp() override {
        MapViewBed::SetUp();
        ResetSoundLists();
        gMusicMgr.stopMusic();
        SURF_AMBIENT_SOUNDS[SURF_WATER].push(iWideString(L"waves"));
        SURF_MUSIC[SURF_GRASS].push(iWideString(L"meadow"));
        SURF_MUSIC[SURF_WATER].push(iWideString(L"sea"));
    }
    void TearDown() override {
        sounds.Cleanup();
        ResetSoundLists();
        gMusicMgr.stopMusic();
        MapViewBed::TearDown();
    }
    // An avatar with one ambient sound covering the cells given.
    static uint16_t SoundAvatar(const wchar_t* id, const wchar_t* sound,
                                std::initializer_list<iAvatar::iPassModEntry> covers) {
        const uint16_t index = AddTestAvatar(id, covers);
        ItemMgr().AvatarMgr()[index].AddAmbientSoundId(iWideString(sound));
        return index;
    }
    std::string Cell(int x, int y) const { return sounds.CellSound(iPoint(x, y)).toUTF().Std(); }
    // The effects playing now: path and volume.
    std::vector<std::pair<std::string, float>> Playing() const {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& item : sounds.EnvSounds())
            out.emplace_back((*audio).EffectPath(item.id), (*audio).GetEffectVolume(item.id));
        return out;
    }

    platform::ScopedAudioRecorder audio;
    iAmbientSoundMap sounds;
};

TEST_F(AmbientSounds, EachCellTakesItsTerrainsDecorationsOrConstructionsSound) {
    // Water on the left two columns, a coast column, grass beyond.
    Build(WorldBuilder({"wwwgggg", "wwwgggg", "wwwgggg", "wwwgggg"}));
    const uint16_t reeds = SoundAvatar(L"reeds", L"frogs", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const uint16_t quiet = AddTestAvatar(L"stone", {{0, 0, 0}});
    iVisCnstT* mill = testing_support::AddTestVisProto(L"mill", {{SoundAvatar(L"mill", L"wheel", {{0, 0, 0}}), 0, 0}});
    // Reeds from (1, 0) cover (1, 0) water, (2, 0) the coast, (3, 0) grass.
    world().GetAt(1, 0).avatar = reeds;
    world().GetAt(0, 1).avatar = quiet;
    // Words that name nothing: none, missing, and an index past the catalogue.
    world().GetAt(4, 1).avatar = 0;
    world().GetAt(5, 1).avatar = 0xFFFF;
    world().GetAt(5, 2).avatar = 0x7000;
    world().AddMapItem(std::make_unique<iMapItem_CampFire>(iPoint(4, 2), 500, MINERAL_ORE, 5));
    world().AddVisCnst(mill->CreateObject(iPoint(0, 2)));
    sounds.Init(&world());

    EXPECT_EQ(Cell(0, 0), "waves");
    EXPECT_EQ(Cell(1, 0), "waves") << "a uniform water cell under the reeds keeps its sound";
    EXPECT_EQ(Cell(2, 0), "frogs") << "the coast, of two surfaces, takes the decoration's";
    EXPECT_EQ(Cell(3, 0), "frogs") << "grass, of no sounds, keeps what the reeds west of it gave";
    EXPECT_EQ(Cell(4, 0), "");
    EXPECT_EQ(Cell(0, 1), "waves") << "a silent decoration changes nothing";
    EXPECT_EQ(Cell(4, 1), "");
    EXPECT_EQ(Cell(5, 1), "");
    EXPECT_EQ(Cell(5, 2), "");
    EXPECT_EQ(Cell(4, 2), "ambient/ambient_campfire");
    EXPECT_EQ(Cell(0, 2), "wheel") << "a construction's sound overwrites the terrain's";
    EXPECT_EQ(Cell(-1, 0), "");
    EXPECT_EQ(Cell(6, 0), "") << "off the map";
}

TEST_F(AmbientSounds, APathElementsSoundGoesToItsCellUnlessTheTerrainGaveOne) {
    Build(WorldBuilder({"wwggg", "wwggg"}));
    const uint16_t road = testing_support::AddTestPathEl(L"road", 0);
    ItemMgr().getPathElProto(road)->AddAmbientSound(iWideString(L"hooves"));
    world().GetAt(0, 0).avatar = static_cast<uint16_t>(0xFF00 + road);
    world().GetAt(2, 0).avatar = static_cast<uint16_t>(0xFF00 + road);
    world().GetAt(3, 0).avatar = static_cast<uint16_t>(0xFF00 + road + 9);
    sounds.Init(&world());
    EXPECT_EQ(Cell(0, 0), "waves");
    EXPECT_EQ(Cell(2, 0), "hooves");
    EXPECT_EQ(Cell(3, 0), "") << "a path element the catalogue lacks";
}

TEST_F(AmbientSounds, TheLoopsAroundAPointPlayLouderTheNearerTheirNearestCell) {
    // One water cell in a row of grass, the point d cells to its east.
    Build(WorldBuilder({"wwggggggg", "wwggggggg"}));
    sounds.Init(&world());
    struct Case {
        int distance;
        float volume;
    };
    for (const Case c : {Case{0, 0.25f}, Case{1, 0.20f}, Case{2, 0.12f}, Case{3, 0.06f}, Case{4, 0.03f}}) {
        SCOPED_TRACE(c.distance);
        sounds.SetupEnvSounds(iPoint(c.distance, 0));
        ASSERT_EQ(Playing().size(), 1u);
        EXPECT_EQ(Playing()[0].first, "sounds/waves.mp3");
        EXPECT_FLOAT_EQ(Playing()[0].second, c.volume);
        EXPECT_EQ(iAmbientSoundMap::VolumeAt(c.distance), c.volume);
        sounds.ResetEnvSounds();
        EXPECT_TRUE(Playing().empty());
    }
    EXPECT_EQ(iAmbientSoundMap::VolumeAt(5), 0.0f);
}

TEST_F(AmbientSounds, OneSoundOfSeveralCellsTakesTheNearestAndStopsBeyondTheReach) {
    // The three water cells (0, 0), (1, 0), (2, 0) are 4, 3 and 2 cells from (4, 0).
    Build(WorldBuilder({"wwwwgggggggggg", "wwwwgggggggggg"}));
    sounds.Init(&world());
    sounds.SetupEnvSounds(iPoint(4, 0));
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing()[0].second, 0.12f) << "nearest at 2";
    const size_t starts = std::count_if((*audio).Calls().begin(), (*audio).Calls().end(),
                                        [](const std::string& call) { return call.rfind("PlayEffect", 0) == 0; });
    EXPECT_EQ(starts, 1u);

    // Nearer: the same loop, louder; it does not start again.
    (*audio).ClearCalls();
    sounds.SetupEnvSounds(iPoint(3, 0));
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing()[0].second, 0.20f);
    for (const std::string& call : (*audio).Calls()) EXPECT_EQ(call.rfind("PlayEffect", 0), std::string::npos);

    // Five cells from the nearest: stopped.
    const SoundId id = sounds.EnvSounds()[0].id;
    sounds.SetupEnvSounds(iPoint(7, 0));
    EXPECT_TRUE(Playing().empty());
    EXPECT_FALSE((*audio).IsEffectPlaying(id));
}

TEST_F(AmbientSounds, ASoundThatFailsToStartIsTriedAgainAtTheNextSetUp) {
    Build(WorldBuilder({"wwggg", "wwggg"}));
    sounds.Init(&world());
    (*audio).FailNextEffectStarts(1);
    sounds.SetupEnvSounds(iPoint(1, 0));
    EXPECT_TRUE(sounds.EnvSounds().empty());
    sounds.SetupEnvSounds(iPoint(1, 0));
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing()[0].second, 0.20f);
}

TEST_F(AmbientSounds, TheMusicFollowsTheTerrainUnderThePoint) {
    Build(WorldBuilder({"wwggg", "wwggg"}));
    sounds.Init(&world());
    sounds.SetupEnvSounds(iPoint(3, 0));
    EXPECT_EQ((*audio).Music(), "music/meadow.mp3");
    sounds.SetupEnvSounds(iPoint(0, 0));
    EXPECT_EQ((*audio).Music(), "music/sea.mp3");
}

TEST_F(AmbientSounds, TheGameSetsThemUpAtAHumansMoveAndStopsThemWhenSuspendedOrLeft) {
    Build(WorldBuilder({"wwggg", "wwggg"}));
    iHero* hero = AddHero(red, iPoint(3, 0));
    game.SetSoundMap(std::make_unique<iAmbientSoundMap>());
    auto& installed = static_cast<iAmbientSoundMap&>(game.SoundMap());
    installed.Init(&world());
    game.OnHeroPosChanged(hero, hero->Pos());
    ASSERT_EQ(installed.EnvSounds().size(), 1u);
    const SoundId id = installed.EnvSounds()[0].id;
    EXPECT_TRUE((*audio).IsEffectPlaying(id));
    game.OnSuspend();
    EXPECT_TRUE(installed.EnvSounds().empty());
    EXPECT_FALSE((*audio).IsEffectPlaying(id));

    game.OnHeroPosChanged(hero, hero->Pos());
    ASSERT_EQ(installed.EnvSounds().size(), 1u);
    installed.Cleanup();
    EXPECT_TRUE(installed.EnvSounds().empty());
    EXPECT_EQ(installed.World(), nullptr);
    EXPECT_EQ(installed.CellSound(iPoint(0, 0)).toUTF().Std(), "");
    // Unbound, a set-up does nothing.
    installed.SetupEnvSounds(iPoint(0, 0));
    EXPECT_TRUE(installed.EnvSounds().empty());
}

}  // namespace
