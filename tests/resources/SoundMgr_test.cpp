/*
 * Checks the sound and music managers by the calls that reach a recording audio backend, written
 * as text and compared in order. Sound effects get a number from the backend when they start, and
 * later volume and stop calls refer to it. Random variants and tracks are drawn from a generator
 * seeded alike for each test, so the expected names can be worked out by hand. Music is remembered
 * by name, which decides whether a request starts a track or is ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AudioArray.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/FakeHost.h"
#include "platform/engine/Scheduler.h"
#include "resources/MusicMgr.h"
#include "resources/SfxMgr.h"
#include "support/SeededRandom.h"

namespace {

using V = std::vector<std::string>;

// Each test gets a fresh fixture, so effect numbers start at 1 and the draws start from seed 1
// again. The music manager and the scheduler are global and are therefore reset on both sides.
class SoundMgrTest : public testing::Test {
protected:
    void SetUp() override {
        gMusicMgr.Reset();
        engine::Scheduler::Instance().Reset();
    }
    void TearDown() override {
        gMusicMgr.Reset();
        engine::Scheduler::Instance().Reset();
    }
    platform::ScopedAudioRecorder audio;
    testing_support::SeededRandom seeds{1, 1};
};

// A start makes two calls, first the play and then the volume for the number it returned.
// setVolume is relative to the effects volume: 0.5 * 0.5 = 0.25 for effect 2.
TEST_F(SoundMgrTest, EffectsPlayAtTheEffectsVolume) {
    EXPECT_EQ(gSfxMgr.playSound(L"click", false), 1u);
    gSfxMgr.setEffectsVolume(0.5f);
    EXPECT_EQ(gSfxMgr.playSound(L"river", true), 2u);
    gSfxMgr.setVolume(2, 0.5f);
    gSfxMgr.setEffectsVolume(0.8f);  // effects already playing keep their volume
    EXPECT_EQ(audio->Calls(), (V{"PlayEffect sounds/click.mp3 once -> 1", "SetEffectVolume 1 1", "SetEffectsVolume 0.5",
                                 "PlayEffect sounds/river.mp3 loop -> 2", "SetEffectVolume 2 0.5",
                                 "SetEffectVolume 2 0.25", "SetEffectsVolume 0.8"}));
    EXPECT_FLOAT_EQ(getEffectVolume(2), 0.25f);
    EXPECT_FLOAT_EQ(getEffectVolume(1), 1.0f);
}

// The empty name returns kNoSound without taking a number, as the next effect still gets 1.
// Stopping kNoSound is dropped before the backend, while a real number is passed on.
TEST_F(SoundMgrTest, EmptyNamesAndNoEffectAskNothing) {
    EXPECT_EQ(gSfxMgr.playSound(L"", true), kNoSound);
    EXPECT_EQ(gSfxMgr.playRandomSound(L"", 0, false), 1u);  // "" + "0" is a name
    audio->ClearCalls();
    gSfxMgr.stopSound(kNoSound);
    EXPECT_TRUE(audio->Calls().empty());
    gSfxMgr.stopSound(1);
    EXPECT_EQ(audio->Calls(), V{"StopEffect 1"});
    EXPECT_EQ(audio->EffectPath(1), "");
}

TEST_F(SoundMgrTest, RandomVariantsDrawOnceFromTheSoundGenerator) {
    const uint32_t gameState = GameRand().State();
    struct Case {
        uint32_t n;
        const wchar_t* name;
        // The generator's state expected after the row; 0 means that it is not compared.
        uint32_t stateAfter;
    };
    // gRand from 1 yields 41, 18467, 6334, 26500, 19169.
    const Case cases[] = {
        {0, L"puzzle0", 1},         // no draw
        {1, L"puzzle0", 2745024},   // 41 % 1
        {2, L"puzzle1", 0},         // 18467 % 2
        {32767, L"puzzle6334", 0},  // modulo even for the full range
        {10, L"puzzle0", 0},        // 26500 % 10
        {7, L"puzzle3", 0},         // 19169 % 7
    };
    // The rows share one running generator and depend on their order: each row but the first uses
    // up one draw, so inserting or moving a row changes the results of those after it.
    for (const Case& c : cases) {
        EXPECT_EQ(gSfxMgr.constructRandomSound(L"puzzle", c.n).ToStd(), c.name) << c.n;
        if (c.stateAfter) {
            EXPECT_EQ(gRand.State(), c.stateAfter) << c.n;
        }
    }
    EXPECT_EQ(GameRand().State(), gameState);  // the game's generator is never drawn
    EXPECT_TRUE(audio->Calls().empty());
}

// The draws 41, 18467 and 6334 modulo 2 give 1, 1 and 0. Drawing the same variant twice still
// starts a second effect with its own number.
TEST_F(SoundMgrTest, PlayRandomSoundPlaysTheDrawnVariant) {
    EXPECT_EQ(gSfxMgr.playRandomSound(L"puzzle", 2, false), 1u);
    EXPECT_EQ(gSfxMgr.playRandomSound(L"puzzle", 2, false), 2u);
    EXPECT_EQ(gSfxMgr.playRandomSound(L"puzzle", 2, true), 3u);
    EXPECT_EQ(audio->Calls(), (V{"PlayEffect sounds/puzzle1.mp3 once -> 1", "SetEffectVolume 1 1",
                                 "PlayEffect sounds/puzzle1.mp3 once -> 2", "SetEffectVolume 2 1",
                                 "PlayEffect sounds/puzzle0.mp3 loop -> 3", "SetEffectVolume 3 1"}));
}

TEST_F(SoundMgrTest, PreloadsByPath) {
    gSfxMgr.preloadSound(L"wolf");
    gSfxMgr.preloadSound(L"creak");
    // A name outside ASCII reaches the backend as UTF-8, two bytes for each of these letters.
    // Preloading takes no effect number, so this first play gets 1.
    gSfxMgr.playSound(L"\u0432\u043e\u0434\u0430", false);
    EXPECT_EQ(audio->Calls(),
              (V{"PreloadEffect sounds/wolf.mp3", "PreloadEffect sounds/creak.mp3",
                 "PlayEffect sounds/\xD0\xB2\xD0\xBE\xD0\xB4\xD0\xB0.mp3 once -> 1", "SetEffectVolume 1 1"}));
}

TEST_F(SoundMgrTest, TheEffectVolumeGoesThroughTheHost) {
    platform::FakeHost host;
    // Declared after the host, so it is destroyed first and the host outlives its registration.
    platform::ScopedHost guard(host);
    gSfxMgr.setEffectsVolume(0.5f);
    EXPECT_EQ(gSfxMgr.playSound(L"click", false), 1u);  // no host method: still plays
    EXPECT_FLOAT_EQ(getEffectVolume(1), -1.0f);
    host.hasEffectVolume = true;
    gSfxMgr.setVolume(1, 0.5f);
    EXPECT_EQ(audio->Calls(), (V{"SetEffectsVolume 0.5", "PlayEffect sounds/click.mp3 once -> 1"}));
    // The host sees one call, from setVolume with 0.5 * 0.5 = 0.25. The start came before the
    // method was available and left none, and the recorder shows no SetEffectVolume at all.
    ASSERT_EQ(host.effectVolumeCalls.size(), 1u);
    EXPECT_EQ(host.effectVolumeCalls[0], (std::pair<uint32_t, float>{1, 0.25f}));
    EXPECT_FLOAT_EQ(getEffectVolume(1), 0.25f);
}

// A request is compared with the remembered name only: asking for the current track again does
// nothing, even through the other method or with another loop flag. An empty name is ignored and
// leaves the current one in place.
TEST_F(SoundMgrTest, MusicStartsOnceUntilStopped) {
    gMusicMgr.playMusic(L"", true);
    gMusicMgr.fadeToMusic(L"Ambient1", true);
    gMusicMgr.fadeToMusic(L"Ambient1", true);
    gMusicMgr.playMusic(L"Ambient1", false);
    EXPECT_EQ(gMusicMgr.currentMusic().ToStd(), L"Ambient1");
    gMusicMgr.fadeToMusic(L"Ambient2", true);
    // Forgets the name but does not touch the backend. That is why asking for Ambient2 again
    // further down starts it a second time.
    gMusicMgr.stopMusic();
    EXPECT_TRUE(gMusicMgr.currentMusic().Empty());
    EXPECT_EQ(audio->Music(), "music/Ambient2.mp3");  // the track goes on
    gMusicMgr.playMusic(L"", false);
    gMusicMgr.fadeToMusic(L"Ambient2", true);
    gMusicMgr.playMusic(L"Battle", false);
    gMusicMgr.playMusic(L"", false);
    EXPECT_EQ(audio->Calls(),
              (V{"PlayBackgroundMusic music/Ambient1.mp3 loop", "PlayBackgroundMusic music/Ambient2.mp3 loop",
                 "PlayBackgroundMusic music/Ambient2.mp3 loop", "PlayBackgroundMusic music/Battle.mp3 once"}));
    EXPECT_EQ(gMusicMgr.currentMusic().ToStd(), L"Battle");
}

TEST_F(SoundMgrTest, ARandomTrackComesFromTheSoundGenerator) {
    AudioArray<iWideString> tracks;
    for (const wchar_t* t : {L"Combat1", L"Combat2", L"Combat3"}) tracks.push(t);
    // 41 % 3 = 2 picks Combat3, 18467 % 3 = 2 picks it again without a new call, and 6334 % 3 = 1
    // picks Combat2. Three requests thus leave two calls.
    gMusicMgr.playMusic(tracks.getRandom(), true);  // 41 % 3
    gMusicMgr.playMusic(tracks.getRandom(), true);  // 18467 % 3: the same track goes on
    gMusicMgr.playMusic(tracks.getRandom(), true);  // 6334 % 3
    EXPECT_EQ(audio->Calls(),
              (V{"PlayBackgroundMusic music/Combat3.mp3 loop", "PlayBackgroundMusic music/Combat2.mp3 loop"}));
}

TEST_F(SoundMgrTest, MusicVolumeAndTheSchedulerStep) {
    gMusicMgr.setVolume(0.3f);
    EXPECT_EQ(audio->Calls(), V{"SetBackgroundMusicVolume 0.3"});
    engine::Scheduler& s = engine::Scheduler::Instance();
    EXPECT_FALSE(s.IsUpdateScheduled(&gMusicMgr));
    // Init is what registers the manager for frame updates; until then the scheduler does not know
    // it, and Reset takes it out again.
    gMusicMgr.Init();
    EXPECT_TRUE(s.IsUpdateScheduled(&gMusicMgr));
    EXPECT_EQ(s.UpdatePriority(&gMusicMgr), 0);
    EXPECT_FALSE(s.IsTargetPaused(&gMusicMgr));
    gMusicMgr.playMusic(L"Ambient1", true);
    // Drops the call that started the track, so whatever is recorded from here on would come from
    // the five updates.
    audio->ClearCalls();
    // No fade is ever under way: the frames leave the audio alone.
    for (int i = 0; i < 5; ++i) s.Update(0.25f);
    EXPECT_TRUE(audio->Calls().empty());
    gMusicMgr.Reset();
    EXPECT_FALSE(s.IsUpdateScheduled(&gMusicMgr));
}

}  // namespace
