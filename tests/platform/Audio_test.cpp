/*
 * Exercises audio from file lookup up to the shared service, with generated tones in place of real
 * sound assets. The fixtures write files into a temporary directory and point the process-wide
 * FileUtils at it, so a name given to the mixer goes through the same lookup that the first test
 * checks alone. Mixer tests open a backend first, then start sounds and watch state that a
 * separate audio thread changes, which is why they poll or sleep. The recorder tests need no files
 * or device and compare the list of calls. The last test swaps backends behind the global accessor
 * and shuts the service down at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/Audio.h"
#include "platform/AudioMixerBackend.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/FileUtils.h"
#include "platform/RunMode.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using platform::AudioMixerBackend;
using platform::FileUtils;
using testing_support::TempDir;

// Appends the low bytes of the value, least significant first, as WAV headers and samples need.
// With two bytes, 22050 (0x5622) is written as 0x22, 0x56. At most four bytes may be asked for,
// since a larger shift would exceed the 32-bit value.
void PutLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV file holding a 440 Hz tone.
std::string ToneWav(double seconds, uint32_t rate = 22050) {
    // The cast drops a partial sample: 0.15 seconds at 22050 Hz gives 3307 samples, and 0.5
    // seconds gives exactly 11025.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string wav = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 36 more header bytes and then two
    // bytes a sample. Half a second at 22050 Hz gives 36 + 22050 = 22086.
    PutLE(wav, 36 + samples * 2, 4);
    wav += "WAVEfmt ";
    PutLE(wav, 16, 4);
    PutLE(wav, 1, 2);  // PCM
    PutLE(wav, 1, 2);  // mono
    PutLE(wav, rate, 4);
    // Bytes per second, bytes per frame and bits per sample have to agree with each other: one
    // 16-bit channel makes 2 bytes a frame, so the byte rate is twice the sample rate.
    PutLE(wav, rate * 2, 4);
    PutLE(wav, 2, 2);
    PutLE(wav, 16, 2);
    wav += "data";
    PutLE(wav, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        // A peak of 8000 stays well inside the 16-bit range, so the narrowing below cannot
        // overflow.
        const double v = std::sin(2.0 * M_PI * 440.0 * i / rate) * 8000.0;
        // Going through int16_t first keeps the two's complement form of negative samples: -1
        // becomes 0xFFFF and is written as FF FF.
        PutLE(wav, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF, 2);
    }
    return wav;
}

using testing_support::ScopedEnv;

// Gives a test its own resource root. TearDown runs before the members are destroyed, so the
// FileUtils singleton lets go of the path while the directory object still exists.
class AudioFilesTest : public testing::Test {
protected:
    void SetUp() override { FileUtils::Instance().SetResourceRoot(res.Path().string()); }
    void TearDown() override { FileUtils::Instance().Reset(); }
    TempDir res;
};

TEST_F(AudioFilesTest, Mp3NamesFallBackToWavThenOgg) {
    // The content is not audio on purpose: the lookup goes by name and existence alone. Only d has
    // two formats, which is what shows that .wav is tried before .ogg.
    for (const char* name : {"sounds/a.mp3", "sounds/b.wav", "sounds/c.ogg", "sounds/d.wav", "sounds/d.ogg"})
        res.Write(name, "x");
    struct Case {
        const char* asked;
        const char* found;  // relative to the resource root; "" for none
    };
    const Case cases[] = {
        {"sounds/a.mp3", "sounds/a.mp3"},
        {"sounds/b.mp3", "sounds/b.wav"},
        {"sounds/c.mp3", "sounds/c.ogg"},
        {"sounds/d.mp3", "sounds/d.wav"},
        {"sounds/x.mp3", ""},
        {"sounds/b.wav", "sounds/b.wav"},
        {"sounds/c.wav", ""},  // only .mp3 names look for another format
    };
    for (const Case& c : cases) {
        // A found file comes back as its full path under the root, a failed lookup as an empty
        // string.
        const std::string expected = *c.found ? res.File(c.found) : "";
        EXPECT_EQ(platform::FindAudioFile(c.asked), expected) << c.asked;
    }
}

// Adds real, decodable tones to the resource root, and one file that can be found but not decoded.
class MixerTest : public AudioFilesTest {
protected:
    void SetUp() override {
        AudioFilesTest::SetUp();
        // The short tone lets a test wait for its natural end; the half-second one leaves time to
        // act while it plays.
        res.Write("sounds/tone.wav", ToneWav(0.15));
        res.Write("sounds/long.wav", ToneWav(0.5));
        res.Write("sounds/bad.wav", "RIFF? not really a wave file");
        res.Write("music/theme.wav", ToneWav(0.5));
    }

    // Waits up to the time for a condition the audio thread brings about.
    template <class F>
    static bool WaitFor(F condition, double seconds) {
        // The steady clock keeps the deadline right even if the system time is changed during the
        // wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look after the deadline, so a condition that came true during the final sleep
        // still counts.
        return condition();
    }
};

TEST_F(MixerTest, OpensAndPlaysAGeneratedToneToItsEnd) {
    // The capture has to exist before Open, or the message about the driver would be missed.
    testing_support::LogCapture log;
    AudioMixerBackend mixer;
    ASSERT_TRUE(mixer.Open()) << log.Dump();
    EXPECT_TRUE(mixer.IsOpen());
    EXPECT_FALSE(mixer.DriverName().empty());
    EXPECT_EQ(log.CountContaining("audio: opened with driver " + mixer.DriverName()), 1u) << log.Dump();

    // The .mp3 name the game uses finds the generated .wav.
    const platform::EffectId id = mixer.PlayEffect("sounds/tone.mp3", false);
    EXPECT_NE(id, platform::kNoEffect);
    EXPECT_TRUE(mixer.IsEffectPlaying(id));
    // Five seconds is only an upper limit for slow machines; the tone itself lasts 0.15 seconds
    // and the wait returns soon after it ends.
    EXPECT_TRUE(WaitFor([&] { return !mixer.IsEffectPlaying(id); }, 5.0)) << "the tone never ended";
    EXPECT_EQ(log.CountContaining("playing silence"), 0u) << log.Dump();
}

TEST_F(MixerTest, LoopingEffectsTakeVolumeAndStop) {
    AudioMixerBackend mixer;
    ASSERT_TRUE(mixer.Open());
    // Set before anything starts, so both effects below begin at 0.5. Changing a afterwards must
    // leave b at that level.
    mixer.SetEffectsVolume(0.5f);
    const platform::EffectId a = mixer.PlayEffect("sounds/long.mp3", true);
    const platform::EffectId b = mixer.PlayEffect("sounds/tone.wav", true);
    EXPECT_NE(a, b);
    EXPECT_FLOAT_EQ(mixer.GetEffectVolume(a), 0.5f);
    mixer.SetEffectVolume(a, 0.25f);
    EXPECT_FLOAT_EQ(mixer.GetEffectVolume(a), 0.25f);
    EXPECT_FLOAT_EQ(mixer.GetEffectVolume(b), 0.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // longer than either sound
    EXPECT_TRUE(mixer.IsEffectPlaying(a));
    mixer.StopEffect(a);
    EXPECT_FALSE(mixer.IsEffectPlaying(a));
    // An id that no longer plays answers -1, which cannot be confused with a real volume, not even
    // with zero.
    EXPECT_FLOAT_EQ(mixer.GetEffectVolume(a), -1.0f);
    EXPECT_TRUE(mixer.IsEffectPlaying(b));
    mixer.PauseEffect(b);
    mixer.ResumeEffect(b);
    mixer.StopAllEffects();
    EXPECT_FALSE(mixer.IsEffectPlaying(b));
}

TEST_F(MixerTest, MissingOrBrokenSoundsPlayAsSilenceAndAreReportedOnce) {
    testing_support::LogCapture log;
    AudioMixerBackend mixer;
    ASSERT_TRUE(mixer.Open());
    // A start that finds no usable file still hands out a real id, so callers can go on using it;
    // it just never counts as playing. The same missing name is asked for twice to show that the
    // second start adds no log line.
    const platform::EffectId missing = mixer.PlayEffect("sounds/none.mp3", false);
    const platform::EffectId again = mixer.PlayEffect("sounds/none.mp3", true);
    const platform::EffectId broken = mixer.PlayEffect("sounds/bad.mp3", false);
    for (platform::EffectId id : {missing, again, broken}) {
        EXPECT_NE(id, platform::kNoEffect);
        EXPECT_FALSE(mixer.IsEffectPlaying(id));
    }
    EXPECT_EQ(log.CountContaining("sound file not found: sounds/none.mp3"), 1u) << log.Dump();
    // The report names the file the lookup arrived at, the .wav, and not the .mp3 name that was
    // asked for.
    EXPECT_EQ(log.CountContaining("cannot decode " + res.File("sounds/bad.wav")), 1u) << log.Dump();
    mixer.StopEffect(missing);  // harmless
    mixer.SetEffectVolume(missing, 0.3f);
    EXPECT_FLOAT_EQ(mixer.GetEffectVolume(missing), -1.0f);
}

TEST_F(MixerTest, BackgroundMusicReplacesAndStops) {
    testing_support::LogCapture log;
    AudioMixerBackend mixer;
    ASSERT_TRUE(mixer.Open());
    // The volume is set while no track plays and must carry over to the one started next.
    mixer.SetBackgroundMusicVolume(0.5f);
    mixer.PlayBackgroundMusic("music/theme.mp3", true);
    EXPECT_TRUE(mixer.IsBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(mixer.GetBackgroundMusicVolume(), 0.5f);
    mixer.StopBackgroundMusic();
    EXPECT_FALSE(mixer.IsBackgroundMusicPlaying());

    mixer.PlayBackgroundMusic("music/theme.mp3", true);
    mixer.PlayBackgroundMusic("music/absent.mp3", true);  // stops the old track, plays silence
    EXPECT_FALSE(mixer.IsBackgroundMusicPlaying());
    EXPECT_EQ(log.CountContaining("music file not found: music/absent.mp3"), 1u) << log.Dump();
}

TEST_F(MixerTest, PreloadedMusicPlaysFromMemoryAndPausesInPlace) {
    testing_support::LogCapture log;
    AudioMixerBackend mixer;
    ASSERT_TRUE(mixer.Open());
    mixer.PreloadBackgroundMusic("music/theme.mp3");
    mixer.PreloadBackgroundMusic("music/absent.mp3");
    EXPECT_TRUE(mixer.HasPreloadedMusic("music/theme.mp3"));
    EXPECT_FALSE(mixer.HasPreloadedMusic("music/absent.mp3"));
    EXPECT_EQ(log.CountContaining("music file not found: music/absent.mp3"), 1u) << log.Dump();

    // The file may go: the held track still plays, and stays held after it stops.
    ASSERT_EQ(std::remove(res.File("music/theme.wav").c_str()), 0);
    // The second round is the real check: with the file deleted, a stop that dropped the held
    // track would leave nothing to play.
    for (int round = 0; round < 2; ++round) {
        mixer.PlayBackgroundMusic("music/theme.mp3", true);
        EXPECT_TRUE(mixer.IsBackgroundMusicPlaying());
        mixer.PauseBackgroundMusic();
        // A paused track counts as not playing, so this query alone does not tell paused from
        // stopped; resuming does.
        EXPECT_FALSE(mixer.IsBackgroundMusicPlaying());
        mixer.ResumeBackgroundMusic();
        EXPECT_TRUE(mixer.IsBackgroundMusicPlaying());
        mixer.StopBackgroundMusic();
        EXPECT_FALSE(mixer.IsBackgroundMusicPlaying());
    }
    EXPECT_TRUE(mixer.HasPreloadedMusic("music/theme.mp3"));
    mixer.PauseBackgroundMusic();  // nothing plays: harmless
    mixer.ResumeBackgroundMusic();
    EXPECT_FALSE(mixer.IsBackgroundMusicPlaying());
    // Closing drops the preloaded tracks, which until now had survived both stops.
    mixer.Close();
    EXPECT_FALSE(mixer.HasPreloadedMusic("music/theme.mp3"));
}

TEST_F(MixerTest, AHeadlessMixerOpensTheDummyDriverDirectlyInTheSoundFormat) {
    // A driver SDL cannot open: a headless mixer never asks for it.
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_audio_driver");
    testing_support::LogCapture log;
    AudioMixerBackend mixer;
    ASSERT_TRUE(mixer.Open()) << log.Dump();
    EXPECT_EQ(mixer.DriverName(), "dummy");
    EXPECT_EQ(log.CountContaining("no sound device"), 0u) << log.Dump();
    EXPECT_EQ(log.CountContaining("audio: opened with driver dummy"), 1u) << log.Dump();
    // The device is opened in the project's own sound format, so sounds already in that format
    // need no conversion. After Close the rate reads 0.
    const AudioMixerBackend::Format format = mixer.OutputFormat();
    EXPECT_EQ(format.rate, platform::kSoundRate);
    EXPECT_EQ(format.channels, platform::kSoundChannels);
    EXPECT_EQ(format.bits, platform::kSoundBits);
    mixer.Close();
    EXPECT_EQ(mixer.OutputFormat().rate, 0);
}

TEST_F(MixerTest, EffectsInTheSoundFormatAreHeldAsTheyAre) {
    res.Write("sounds/hifi.wav", ToneWav(0.5, 44100));
    // Both modes end on the dummy driver here, the headless one directly and the windowed one
    // after its failed attempt, and both must keep the same format.
    for (const platform::RunMode mode : {platform::RunMode::kHeadless, platform::RunMode::kWindowed}) {
        SCOPED_TRACE(platform::RunModeName(mode));
        ScopedEnv driver("SDL_AUDIODRIVER", "no_such_audio_driver");
        AudioMixerBackend mixer(mode);
        ASSERT_TRUE(mixer.Open());
        EXPECT_EQ(mixer.OutputFormat().rate, platform::kSoundRate);
        EXPECT_EQ(mixer.OutputFormat().channels, platform::kSoundChannels);
        mixer.PreloadEffect("sounds/long.mp3");
        mixer.PreloadEffect("sounds/hifi.mp3");
        // The missing file is preloaded too: it must answer 0 bytes below, just like a name that
        // was never loaded.
        mixer.PreloadEffect("sounds/none.mp3");
        // Half a second of 16-bit mono at 22050 Hz, byte for byte the file's samples.
        EXPECT_EQ(mixer.EffectBytes("sounds/long.mp3"), 22050u);
        // Another rate is converted to the mixer's: the same length in time.
        EXPECT_NEAR(static_cast<double>(mixer.EffectBytes("sounds/hifi.mp3")), 22050.0, 64.0);
        EXPECT_EQ(mixer.EffectBytes("sounds/none.mp3"), 0u);
        EXPECT_EQ(mixer.EffectBytes("sounds/never_loaded.mp3"), 0u);
    }
}

TEST_F(MixerTest, AWindowedMixerFallsBackToTheDummyDriverWhenNoDeviceOpens) {
    // Unlike a headless mixer, a windowed one does try the named driver, so an unknown name forces
    // the fallback.
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_audio_driver");
    testing_support::LogCapture log;
    AudioMixerBackend mixer(platform::RunMode::kWindowed);
    ASSERT_TRUE(mixer.Open()) << log.Dump();
    EXPECT_EQ(mixer.DriverName(), "dummy");
    EXPECT_EQ(log.CountContaining("using SDL's dummy driver"), 1u) << log.Dump();
    // The fallback must really run the sound's time: the effect starts as playing and ends by
    // itself, as on a real device.
    const platform::EffectId id = mixer.PlayEffect("sounds/tone.mp3", false);
    EXPECT_TRUE(mixer.IsEffectPlaying(id));
    EXPECT_TRUE(WaitFor([&] { return !mixer.IsEffectPlaying(id); }, 5.0));
    mixer.Close();
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_EQ(mixer.DriverName(), "");
}

TEST(AudioRecorder, KeepsTheTracksPauseAndRecordsPreloads) {
    platform::AudioRecordingBackend recorder;
    recorder.PreloadBackgroundMusic("music/menu.mp3");
    recorder.PauseBackgroundMusic();  // nothing plays: nothing to pause
    EXPECT_FALSE(recorder.MusicPaused());
    recorder.PlayBackgroundMusic("music/menu.mp3", true);
    recorder.PauseBackgroundMusic();
    EXPECT_TRUE(recorder.MusicPaused());
    EXPECT_FALSE(recorder.IsBackgroundMusicPlaying());
    EXPECT_EQ(recorder.Music(), "music/menu.mp3");
    recorder.ResumeBackgroundMusic();
    EXPECT_TRUE(recorder.IsBackgroundMusicPlaying());
    recorder.PauseBackgroundMusic();
    recorder.PlayBackgroundMusic("music/b.mp3", false);  // a new track starts unpaused
    EXPECT_TRUE(recorder.IsBackgroundMusicPlaying());
    // The log holds requests and not effects: the first pause did nothing, yet it is listed like
    // the later ones.
    EXPECT_EQ(recorder.Calls(),
              (std::vector<std::string>{"PreloadBackgroundMusic music/menu.mp3", "PauseBackgroundMusic",
                                        "PlayBackgroundMusic music/menu.mp3 loop", "PauseBackgroundMusic",
                                        "ResumeBackgroundMusic", "PauseBackgroundMusic",
                                        "PlayBackgroundMusic music/b.mp3 once"}));
}

TEST(AudioRecorder, FailsTheStartsItIsToldToAndThenPlaysAgain) {
    platform::AudioRecordingBackend recorder;
    // The count is used up by the next two starts, looping or not, and the third one succeeds.
    recorder.FailNextEffectStarts(2);
    EXPECT_EQ(recorder.PlayEffect("sounds/a.mp3", true), platform::kNoEffect);
    EXPECT_EQ(recorder.PlayEffect("sounds/b.mp3", false), platform::kNoEffect);
    const platform::EffectId id = recorder.PlayEffect("sounds/c.mp3", true);
    EXPECT_EQ(id, 1u) << "failed starts take no id";
    EXPECT_TRUE(recorder.IsEffectPlaying(id));
    EXPECT_EQ(recorder.EffectPath(platform::kNoEffect), "") << "nothing plays for a failed start";
    EXPECT_EQ(recorder.Calls(),
              (std::vector<std::string>{"PlayEffect sounds/a.mp3 loop -> -1", "PlayEffect sounds/b.mp3 once -> -1",
                                        "PlayEffect sounds/c.mp3 loop -> 1"}));
}

TEST(AudioService, UsesTheInstalledBackendUntilRemoved) {
    {
        // The recorder is installed for the life of this block only; leaving the block makes the
        // service choose its own backend again.
        platform::ScopedAudioRecorder recorder;
        EXPECT_EQ(&platform::GetAudio(), &*recorder);
        platform::GetAudio().PlayBackgroundMusic("music/a.mp3", true);
        EXPECT_EQ(recorder->Music(), "music/a.mp3");
        EXPECT_TRUE(recorder->MusicLoops());
        const platform::EffectId id = platform::GetAudio().PlayEffect("sounds/b.mp3", false);
        EXPECT_EQ(recorder->EffectPath(id), "sounds/b.mp3");
        platform::GetAudio().StopEffect(id);
        // A stopped effect loses its path, so an empty path means that the id is not playing.
        EXPECT_EQ(recorder->EffectPath(id), "");
        EXPECT_EQ(recorder->Calls(), (std::vector<std::string>{"PlayBackgroundMusic music/a.mp3 loop",
                                                               "PlayEffect sounds/b.mp3 once -> 1", "StopEffect 1"}));
    }
    // Without one, the service makes the mixer backend of the run mode: headless.
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_audio_driver");
    // The variable above must be set before this call, which makes and opens the mixer. Getting
    // "dummy" in spite of the unusable name proves the headless mode.
    const auto* mixer = dynamic_cast<AudioMixerBackend*>(&platform::GetAudio());
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->DriverName(), "dummy");
    // The mixer belongs to the service and would outlive this test; the pointer must not be used
    // after this call.
    platform::ShutdownAudio();
}

}  // namespace
