// The placeholder sounds generated into the build tree against the bundled data:
// every sound and track the data names, and those the code plays by name, are found
// and play through the SDL_mixer backend (on SDL's dummy driver), the generated files
// are short distinct mono tones, and the headless start reports no missing sound.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/CreaturesReader.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SndMapReader.h"
#include "catalogue/SpellsReader.h"
#include "catalogue/VisitablesReader.h"
#include "core/CreatureDesc.h"
#include "core/SoundDesc.h"
#include "core/SpellDesc.h"
#include "game/GameState.h"
#include "platform/Audio.h"
#include "platform/AudioMixerBackend.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/FileUtils.h"
#include "resources/MusicMgr.h"
#include "resources/SfxMgr.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::ShellQuote;

namespace fs = std::filesystem;
using platform::FileUtils;

// Played by the code itself, by these resource paths.
const char* const kFixedEffects[] = {
    "sounds/battle/combat_win.mp3", "sounds/battle/combat_lose.mp3", "sounds/puzzle0.mp3",   "sounds/puzzle1.mp3",
    "sounds/keyboard1.wav",         "sounds/keyboard2.wav",          "sounds/keyboard3.wav", "sounds/keyboard4.wav",
};
const char* const kFixedMusic[] = {"music/menu.mp3"};

// Runs a shell command; returns its standard output and sets its exit status (-1
// when it did not exit normally).
std::string RunShell(const std::string& command, int& exitStatus) {
    // The support helper hands back a raw wait status, not an exit code: on Linux a command that
    // exits with 1 arrives here as 256, and WEXITSTATUS turns it into 1. The value -1 is no wait
    // status, so it is tested before the macros look at it. A command killed by a signal also ends
    // up as -1.
    int status = 0;
    const std::string out = testing_support::RunShell(command, status);
    exitStatus = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Counts matches that do not overlap, since each search starts after the end of the last match:
// "aa" is found twice in "aaaa". The word must not be empty, or the search would stay at the same
// place and never end.
size_t Occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++count;
    return count;
}

// What ReadWav learned from a file. Only when valid is true are all fields filled; otherwise why
// holds the reason and the format fields may be set or not, depending on how far the reading got.
// The sample bytes are kept beside the decoded samples because the tests compare sizes and whole
// contents by them.
struct WavInfo {
    bool valid = false;
    std::string why;
    int channels = 0;
    uint32_t rate = 0;
    int bits = 0;
    std::string data;  // the samples' bytes
    std::vector<int16_t> samples;
};

// Reads a little-endian number of up to 4 bytes, starting from its last and highest byte: the
// bytes 44 AC give 0xAC, then 0xAC44, which is 44100. Without the cast to unsigned char, a byte of
// 0x80 or more would be negative where char is signed and would fill the upper bits with ones. The
// caller makes sure that the bytes exist.
uint32_t LE(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// Accepts only the plainest layout, a 44-byte header with the "fmt " chunk straight after "WAVE"
// and the samples to the end of the file, so every field can be read at a fixed offset. A file
// with another chunk before "data" is refused. The length is tested first, which keeps the later
// reads inside the string.
WavInfo ReadWav(const fs::path& path) {
    WavInfo info;
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0) {
        info.why = "not a plain PCM WAV file";
        return info;
    }
    if (LE(bytes, 20, 2) != 1) {
        info.why = "not PCM";
        return info;
    }
    info.channels = static_cast<int>(LE(bytes, 22, 2));
    info.rate = LE(bytes, 24, 4);
    info.bits = static_cast<int>(LE(bytes, 34, 2));
    const uint32_t size = LE(bytes, 40, 4);
    // The size at offset 40 counts what follows the 44-byte header, the one at offset 4 what
    // follows the first 8 bytes. A file of 1044 bytes must therefore hold 1000 and 1036. Anything
    // appended after the samples breaks both equalities.
    if (size != bytes.size() - 44 || LE(bytes, 4, 4) != bytes.size() - 8) {
        info.why = "chunk sizes do not match the file";
        return info;
    }
    info.data = bytes.substr(44);
    // Takes the bytes in pairs as signed 16-bit values, whatever bits says; the test of the
    // generated files checks the sample width itself. An odd last byte is left out of samples but
    // stays in data.
    for (size_t i = 0; i + 1 < info.data.size(); i += 2)
        info.samples.push_back(static_cast<int16_t>(LE(info.data, i, 2)));
    info.valid = true;
    return info;
}

// Fixture for the tests that play through the real mixer. The audio service, the managers, the
// game tables and the resource roots are global, so they are reset on both sides of a test and
// nothing passes from one to the next.
class BundledSounds : public testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before the roots are set, because it also clears FileUtils. The
        // generated folder is added as a further root beside the bundled data, which is how names
        // from the data lead to files in the build tree.
        ResetAll();
        FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
    }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        platform::ShutdownAudio();
        gMusicMgr.Reset();
        ResetGameState();
        FileUtils::Instance().Reset();
    }

    // The mixer on SDL's dummy driver, installed as the audio service; null when it
    // does not open.
    static platform::AudioMixerBackend* InstallMixer() {
        // The variable matters only while Open() chooses a driver, so the override lives no longer
        // than this function.
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        auto mixer = std::make_unique<platform::AudioMixerBackend>();
        if (!mixer->Open()) return nullptr;
        // Taken before the move, which leaves the unique_ptr empty. The audio service owns the
        // mixer from then on; the returned pointer is for looking at it and holds until the
        // service is shut down or replaced, at the latest in TearDown.
        platform::AudioMixerBackend* raw = mixer.get();
        platform::SetAudioBackend(std::move(mixer));
        return raw;
    }

    // The file a resource path plays from, when it is a generated one.
    static void ExpectGenerated(const std::string& path) {
        const std::string file = platform::FindAudioFile(path);
        // The closing slash makes this match a whole folder name: a file in a neighbouring folder
        // "gen2" would otherwise pass for one in "gen". The resource path may end in .mp3 while
        // the file found for it must be a .wav.
        const std::string generated = std::string(VD_GENERATED_DIR) + "/";
        EXPECT_TRUE(file.compare(0, generated.size(), generated) == 0 && fs::path(file).extension() == ".wav")
            << path << " plays from \"" << file << "\", not from a generated WAV file";
    }

    // Plays the effect to its first moment and stops it: it played only if its file
    // was found and decoded.
    static void ExpectEffectPlays(platform::AudioMixerBackend& mixer, const iWideString& name) {
        // The state is asked for straight after the start, since a generated effect may last only
        // a tenth of a second.
        const SoundId id = gSfxMgr.playSound(name, false);
        EXPECT_TRUE(mixer.IsEffectPlaying(id)) << name.toUTF().Std();
        gSfxMgr.stopSound(id);
    }
};

TEST_F(BundledSounds, EverySoundTheReadersPreloadIsGeneratedAndLoads) {
    testing_support::LogCapture log;
    // The readers' preloads, recorded; then each is preloaded and played through the mixer.
    std::vector<iWideString> preloaded;
    {
        // While this recorder is in scope it stands in for the audio service, so the readers'
        // preloads end up as text in Calls() and no mixer is needed yet.
        platform::ScopedAudioRecorder recorder;
        const bool creatures = xmlCreaturesLoadFromFile(L"xml/creatures.xml");
        const bool soundMap = xmlSndMapLoadFromFile(L"xml/soundmap.xml");
        ASSERT_TRUE(creatures && soundMap) << log.Dump();
        const std::string prefix = "PreloadEffect sounds/";
        for (const std::string& call : recorder->Calls()) {
            if (call.compare(0, prefix.size(), prefix) != 0) continue;
            // Turns a recorded call back into the name that the sound manager takes:
            // "PreloadEffect sounds/step.mp3" loses the prefix and the four characters of the
            // extension and becomes "step". The length check before the cut keeps the name from
            // being empty and the subtraction from wrapping around.
            const std::string path = call.substr(prefix.size());
            ASSERT_GT(path.size(), 4u);
            preloaded.push_back(iWideString(path.substr(0, path.size() - 4)));
        }
    }
    // Installed only after the recorder's scope has closed, so that the two do not compete for the
    // audio service.
    platform::AudioMixerBackend* mixer = InstallMixer();
    ASSERT_NE(mixer, nullptr) << log.Dump();
    for (const iWideString& name : preloaded) gSfxMgr.preloadSound(name);

    // The preloads are the creature walk sounds and the two kinds of step sound.
    size_t expected = 0;
    // Counts list entries, not different names: a walk sound shared by two creatures is preloaded
    // twice and counts as two here, just as it stands twice in preloaded.
    for (const CREAT_DESCRIPTOR& row : CREAT_DESC) expected += row.sounds.walk.size();
    for (int s = 0; s < SURF_COUNT; ++s) expected += HERO_MOV_SOUNDS[s].size() + COMBAT_MOVE_SOUNDS[s].size();
    ASSERT_GT(expected, 0u);
    EXPECT_EQ(preloaded.size(), expected);

    // Preloading went through the mixer, which reports each file it cannot find or decode.
    EXPECT_EQ(log.CountContaining("playing silence"), 0u) << log.Dump();
    // The set drops the repeats, so a shared sound is checked and played once.
    for (const iWideString& name : std::set<iWideString>(preloaded.begin(), preloaded.end())) {
        const std::string path = iFormat(L"sounds/%s.mp3", name).toUTF().Std();
        ExpectGenerated(path);
        // Held as generated, not converted to another rate or to stereo.
        EXPECT_EQ(mixer->EffectBytes(path), ReadWav(platform::FindAudioFile(path)).data.size()) << path;
        ExpectEffectPlays(*mixer, name);
    }
    // The same count as before the loop, now also covering what was logged while the effects were
    // played.
    EXPECT_EQ(log.CountContaining("playing silence"), 0u) << log.Dump();
}

TEST_F(BundledSounds, EverySoundAndTrackTheGameNamesPlays) {
    testing_support::LogCapture log;
    // Here the mixer is in place before the readers run, so their own preloads already go through
    // it and any complaint lands in log.
    platform::AudioMixerBackend* mixer = InstallMixer();
    ASSERT_NE(mixer, nullptr) << log.Dump();
    ASSERT_TRUE(xmlCreaturesLoadFromFile(L"xml/creatures.xml"));
    ASSERT_TRUE(xmlSpellsLoadFromFile(L"xml/spells.xml"));
    ASSERT_TRUE(xmlSndMapLoadFromFile(L"xml/soundmap.xml"));
    {
        // Only the enter sounds are looked at here, not the pictures the avatars would give.
        testing_support::LogCapture pictures;
        ASSERT_TRUE(xmlVisitablesLoadFromFile(L"xml/visitables.xml"));
    }

    std::set<iWideString> effects;
    std::set<iWideString> tracks;
    const auto add = [](std::set<iWideString>& to, const SoundList& list) { to.insert(list.begin(), list.end()); };
    for (const CREAT_DESCRIPTOR& row : CREAT_DESC) {
        // All seven sound lists of a creature, where the preload test needs only walk. The braces
        // hold pointers, so no list is copied.
        for (const SoundList* list : {&row.sounds.walk, &row.sounds.attack, &row.sounds.shoot, &row.sounds.gethit,
                                      &row.sounds.dead, &row.sounds.teleport_begin, &row.sounds.teleport_end})
            add(effects, *list);
    }
    for (const SPELL_DESCRIPTOR& row : SPELL_DESCRIPTORS) add(effects, row.sounds);
    for (int s = 0; s < SURF_COUNT; ++s) {
        add(effects, HERO_MOV_SOUNDS[s]);
        add(effects, COMBAT_MOVE_SOUNDS[s]);
        add(effects, SURF_AMBIENT_SOUNDS[s]);
        add(tracks, SURF_MUSIC[s]);
    }
    add(tracks, COMBAT_MUSIC);
    // Counted apart from the set, which the creatures and spells have already filled: a non-empty
    // effects would not show that the visitables gave any sound.
    size_t entered = 0;
    for (const auto& [id, proto] : ItemMgr().VisCnstProtos()) {
        entered += proto->EnterSounds().size();
        effects.insert(proto->EnterSounds().begin(), proto->EnterSounds().end());
    }
    ASSERT_GT(entered, 0u);
    ASSERT_FALSE(effects.empty());
    ASSERT_FALSE(tracks.empty());

    for (const iWideString& name : effects) {
        ExpectGenerated(iFormat(L"sounds/%s.mp3", name).toUTF().Std());
        ExpectEffectPlays(*mixer, name);
    }
    for (const char* path : kFixedEffects) {
        ExpectGenerated(path);
        // These are full resource paths with their extensions, so they go straight to the mixer
        // and not through gSfxMgr, which takes bare names.
        const platform::EffectId id = mixer->PlayEffect(path, false);
        EXPECT_TRUE(mixer->IsEffectPlaying(id)) << path;
        mixer->StopEffect(id);
    }
    for (const iWideString& name : tracks) {
        ExpectGenerated(iFormat(L"music/%s.mp3", name).toUTF().Std());
        // The tracks follow one another without a stop in between.
        gMusicMgr.playMusic(name, true);
        EXPECT_TRUE(mixer->IsBackgroundMusicPlaying()) << name.toUTF().Std();
    }
    for (const char* path : kFixedMusic) {
        ExpectGenerated(path);
        mixer->PlayBackgroundMusic(path, true);
        EXPECT_TRUE(mixer->IsBackgroundMusicPlaying()) << path;
    }
    // The log was opened before the mixer, so this one count spans the readers' preloads as well
    // as every effect and track played above.
    EXPECT_EQ(log.CountContaining("playing silence"), 0u) << log.Dump();
}

TEST_F(BundledSounds, GeneratedFilesAreShortDistinctMonoTones) {
    const fs::path root = VD_GENERATED_DIR;
    std::ifstream manifest(root / "sounds" / "manifest.txt");
    ASSERT_TRUE(manifest) << "no sound list under " << root;
    std::map<std::string, std::string> byContent;  // samples -> first file holding them
    std::set<fs::path> listed;
    for (std::string line; std::getline(manifest, line);) {
        if (line.empty() || line[0] == '#') continue;
        // A line is a kind, a tab and a path without extension: "music", tab, "music/menu" leads
        // to music/menu.wav under the root.
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string kind = line.substr(0, tab);
        const std::string path = line.substr(tab + 1) + ".wav";
        listed.insert(root / path);
        SCOPED_TRACE(path);
        const WavInfo wav = ReadWav(root / path);
        ASSERT_TRUE(wav.valid) << wav.why;
        // The mixer's own format: nothing is converted when an effect is loaded.
        EXPECT_EQ(wav.channels, platform::kSoundChannels);
        EXPECT_EQ(wav.rate, static_cast<uint32_t>(platform::kSoundRate));
        EXPECT_EQ(wav.bits, platform::kSoundBits);
        // Samples divided by rate gives the length only because the files have a single channel.
        // At a rate of 22050, for example, 11025 samples would be 0.5 seconds, the longest an
        // effect may be.
        const double seconds = static_cast<double>(wav.samples.size()) / platform::kSoundRate;
        if (kind == "music") {
            EXPECT_GE(seconds, 2.0);
            EXPECT_LE(seconds, 8.0);
        } else {
            EXPECT_EQ(kind, "effect");
            EXPECT_GE(seconds, 0.1);
            EXPECT_LE(seconds, 0.5);
        }
        int peak = 0;
        // Widened to int before abs, because the lowest 16-bit value, -32768, has no positive
        // counterpart in 16 bits. The bound of 8000 is about a quarter of full scale.
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        // Both ends at rest: no click at the end, nor where a loop starts again.
        ASSERT_FALSE(wav.samples.empty());
        EXPECT_LE(std::abs(wav.samples.front()), 64);
        EXPECT_LE(std::abs(wav.samples.back()), 64);
        // emplace does not replace an entry that is already there, so on a repeat the iterator
        // points to the first file with these samples and the message can name both.
        const auto [it, fresh] = byContent.emplace(wav.data, path);
        EXPECT_TRUE(fresh) << "sounds the same as " << it->second;
    }
    // A list holding only comments would pass through the loop without a single check.
    EXPECT_GT(listed.size(), 0u);
    // Nothing else lies in the generated sound folders.
    for (const char* folder : {"sounds", "music"}) {
        // The walk goes into subfolders such as sounds/battle. Its paths can be looked up in
        // listed because both sides start from the same root and are spelled alike.
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            if (e.path().extension() == ".wav") {
                EXPECT_TRUE(listed.count(e.path())) << e.path() << " is not listed";
            }
        }
    }
}

// The headless start preloads the sounds the readers name; with the generated
// sounds none is missing, and without them every one is reported.
TEST(BundledSoundsStart, TheHeadlessStartFindsEveryPreloadedSound) {
    // A folder with nothing in it, given to the program as its generated root in the second case.
    testing_support::TempDir empty;
    struct Case {
        std::string generated;
        bool soundsThere;
    };
    const Case cases[] = {{VD_GENERATED_DIR, true}, {empty.Path().string(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generated);
        // A new home for each run, so the second start finds nothing that the first one wrote.
        testing_support::TempDir home;
        int status = 0;
        const std::string console =
            RunShell("XDG_DATA_HOME=" + ShellQuote(home.Path().string()) +
                         " VENDARIA_GENERATED=" + ShellQuote(c.generated) + " SDL_AUDIODRIVER=dummy " +
                         ShellQuote(VD_APP_EXE) + " --data " + ShellQuote(VD_BUNDLED_DATA_DIR) + " 2>/dev/null",
                     status);
        // Asks only that the program ended normally; the exit code itself is not judged.
        ASSERT_NE(status, -1) << console;
        // Checked in both cases: without it, a start that never opened audio would also report no
        // missing sound.
        EXPECT_EQ(Occurrences(console, "audio: opened with driver"), 1u) << console;
        const size_t missing = Occurrences(console, "sound file not found");
        if (c.soundsThere) {
            EXPECT_EQ(missing, 0u) << console;
            EXPECT_EQ(Occurrences(console, "playing silence"), 0u) << console;
        } else {
            // A floor and not an exact number, so the data can gain or lose sounds without a
            // change here.
            EXPECT_GT(missing, 100u) << console;
        }
    }
}

// The name scan of tools/gen_sounds.py over a folder of data files.
std::string GenSounds(const std::string& dataDir, const fs::path& errors, int& status) {
    // The script is found from the data folder, whose parent also holds tools.
    const std::string script = std::string(VD_BUNDLED_DATA_DIR) + "/../tools/gen_sounds.py";
    // The list comes back as the result while the messages go to the errors file, which each call
    // overwrites. The caller reads that file before running the script again.
    return RunShell(
        "python3 " + ShellQuote(script) + " --list --data " + ShellQuote(dataDir) + " 2>" + ShellQuote(errors.string()),
        status);
}

// Skips blank and comment lines. Being a set, the result ignores the order of the lines and any
// repeats.
std::set<std::string> LinesOf(const std::string& text) {
    std::set<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        if (!line.empty() && line[0] != '#') lines.insert(line);
    return lines;
}

TEST(SoundList, ListsTheSoundsOfEveryKindOfSoundElement) {
    testing_support::TempDir scratch;
    const fs::path errors = scratch.Path() / "errors.txt";
    int status = -1;
    // A folder without data files yields just the names the script always lists. They are taken
    // away from the second listing below, which leaves what came from the fixture.
    const std::set<std::string> fixed = LinesOf(GenSounds(scratch.Path().string(), errors, status));
    ASSERT_EQ(status, 0) << ReadFile(errors);
    EXPECT_TRUE(fixed.count("effect\tsounds/battle/combat_win")) << "the names the code plays are always listed";
    EXPECT_TRUE(fixed.count("music\tmusic/menu"));

    const std::set<std::string> all = LinesOf(GenSounds(testing_support::FixturePath("sounds/scan"), errors, status));
    ASSERT_EQ(status, 0) << ReadFile(errors);
    std::set<std::string> fromData;
    for (const std::string& line : all)
        if (!fixed.count(line)) fromData.insert(line);
    EXPECT_EQ(fromData, (std::set<std::string>{
                            "effect\tsounds/creat_a_walk",
                            "effect\tsounds/creat_a_attack",
                            "effect\tsounds/step_a",
                            "effect\tsounds/combat_step_a",
                            "effect\tsounds/amb_a",
                            "effect\tsounds/amb_by_id",
                            "effect\tsounds/visit/enter_a",
                            "effect\tsounds/pickup_a",
                            "effect\tsounds/spell_a",
                            "music\tmusic/map_a",
                            "music\tmusic/combat_a",
                            "music\tmusic/amb_a",
                        }));
    // Holds only if the second listing contains every fixed name too: with 10 fixed names and the
    // 12 above it must have 22 lines, and one fixed name fewer would make it 21.
    EXPECT_EQ(all.size(), fixed.size() + fromData.size());
    const std::string problems = ReadFile(errors);
    // Both problems are reported although the script ended with 0: an unreadable file or an empty
    // name does not stop the listing, unlike the names in the next test.
    EXPECT_NE(problems.find("broken.xml cannot be read"), std::string::npos) << problems;
    EXPECT_NE(problems.find("<sounds/dead> with an empty sound name, skipped"), std::string::npos) << problems;
}

TEST(SoundList, RefusesNamesThatLeaveTheirFolder) {
    struct Case {
        const char* element;
        const char* why;
    };
    // Raw strings, so the quotes and the single backslash reach the file as written. In the last
    // case the empty folder part is the one between the two slashes.
    const Case cases[] = {
        {R"(<Sound file="../outside"/>)", "'..' folder part"},
        {R"(<Music file="/etc/tune"/>)", "is absolute"},
        {R"(<AmbientSound id="amb\wind"/>)", "backslash"},
        {R"(<HeroMoveSound file="step//x"/>)", "empty, '.' or '..' folder part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // Each case has a folder to itself, so the exit status and the messages can come only from
        // its one bad name.
        testing_support::TempDir data;
        data.Write("bad.xml", std::string("<Root>") + c.element + "</Root>");
        int status = -1;
        const std::string listed = GenSounds(data.Path().string(), data.Path() / "errors.txt", status);
        EXPECT_EQ(status, 1) << listed;
        const std::string problems = ReadFile(data.Path() / "errors.txt");
        EXPECT_NE(problems.find("bad.xml"), std::string::npos) << problems;
        EXPECT_NE(problems.find(c.why), std::string::npos) << problems;
    }
}

}  // namespace
