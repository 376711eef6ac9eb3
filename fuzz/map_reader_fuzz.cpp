// libFuzzer target of the map and save reader: each input is taken as a map or saved
// game and goes the way a file of the player's goes, the header read first and then
// the whole file read into the world, once as a new game and once as a save. The game
// data is read from the bundled data/ folder once, before the first input.
//
// Inputs reach the readers as a file, since the game's readers take a path; the file
// lives in a folder of its own under $TMPDIR for the run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameData.h"
#include "game/Game.h"
#include "game/MapHeaderReader.h"
#include "platform/Audio.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/FileUtils.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"

namespace {

// Plays nothing and keeps no line per preloaded sound, so a long run does not pile
// them up.
class SilentAudio : public platform::AudioRecordingBackend {
public:
    void PreloadEffect(const std::string&) override {}
};

std::string& InputPath() {
    static std::string path;
    return path;
}

bool WriteInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(InputPath().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void LoadAs(const iMapHeader& read, bool newGame) {
    // The loading flow hands the world a header it may have reordered; the read one
    // stands in for it. A fixed seed keeps every run of an input alike.
    iMapHeader header = read;
    header.m_randomSeed = 1;
    Game().LoadFromXML(header, newGame);
    Game().ResetState();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
    platform::SetAudioBackend(std::make_unique<SilentAudio>());
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/vd_map_fuzz_XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::perror("map_reader_fuzz: no folder for the inputs");
        std::abort();
    }
    InputPath() = folder + "/input.hsx";
    Game().Init();
    const GameDataLoad load = LoadGameData();
    if (load.failed != 0 || load.loaded == 0) {
        std::fprintf(stderr, "map_reader_fuzz: the bundled game data did not load (%d failed)\n", load.failed);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteInput(data, size)) std::abort();
    iMapHeader header;
    header.m_fileName = iWideString(InputPath());
    if (!xmlMapReadHeader(header)) return 0;
    LoadAs(header, true);
    LoadAs(header, false);
    return 0;
}
