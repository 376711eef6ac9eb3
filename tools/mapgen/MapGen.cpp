// vd_mapgen: writes the bundled maps (data/maps/*.hmx) from their plans, or checks
// that the committed files are what the plans give.
//   vd_mapgen [--data <folder>] --out <folder>     write every map into the folder
//   vd_mapgen [--data <folder>] --check <folder>   compare with the maps in the folder
// The game data is read from the data folder (the source tree's data/ by default), so
// the maps name only prototypes the game has. Any warning while the maps are built or
// written fails the run (the art and sounds, which it does not load, aside): a bundled map must load without one. Files
// carry save time 0, so the output depends on nothing but the plans and the game data.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "DataFolder.h"
#include "GameData.h"
#include "MapBuilder.h"
#include "MapPlan.h"
#include "catalogue/ItemMgr.h"
#include "core/Random.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/XmlDocBuilder.h"
#include "game/XmlMapWrite.h"
#include "platform/Log.h"
#include "world/GameWorld.h"

namespace {

// Every warning, error and critical message, shown and counted.
class ProblemCounter : public logkit::Observer {
public:
    ProblemCounter() { logkit::AddObserver(this); }
    ~ProblemCounter() override { logkit::RemoveObserver(this); }
    ProblemCounter(const ProblemCounter&) = delete;
    ProblemCounter& operator=(const ProblemCounter&) = delete;

    void OnRecord(const logkit::Record& record) override {
        if (!armed || record.level > logkit::LEVEL_WARN) return;
        // The generator loads no art and plays no sound: an object's picture or sound
        // not found says nothing about the map.
        if (record.group == "sprites_manager" || record.group == logkit::kEngineGroup) return;
        ++count;
        std::fprintf(stderr, "vd_mapgen: %s\n", logkit::FormatLine(record).c_str());
    }
    int count = 0;
    // Off while the game data loads, whose art and sounds are not in the data folder.
    bool armed = false;
};

std::string ReadAll(const std::string& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = VD_SOURCE_DATA_DIR;
    std::string out;
    std::string check;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
            data = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--check") == 0 && hasValue) {
            check = argv[++i];
        } else {
            std::fprintf(stderr, "usage: vd_mapgen [--data <folder>] (--out <folder> | --check <folder>)\n");
            return 2;
        }
    }
    if (out.empty() == check.empty()) {
        std::fprintf(stderr, "vd_mapgen: give one of --out and --check\n");
        return 2;
    }
    std::string error;
    if (!SelectDataFolder(data, error)) {
        std::fprintf(stderr, "vd_mapgen: %s\n", error.c_str());
        return 2;
    }
    ProblemCounter problems;
    int status = 0;
    for (const mapgen::MapPlan& plan : mapgen::BundledMaps()) {
        // Each map from a fresh catalogue, so that no map depends on the ones before it.
        problems.armed = false;
        ResetGameState();
        if (LoadGameData().failed != 0) {
            std::fprintf(stderr, "vd_mapgen: the game data in %s did not load cleanly\n", data.c_str());
            return 1;
        }
        ItemMgr().InitSpells();
        problems.armed = true;
        // Objects that draw their values at construction draw the same ones each run.
        GameRand().SetState(plan.seed);
        const int before = problems.count;
        if (!mapgen::BuildWorld(plan, error)) {
            std::fprintf(stderr, "vd_mapgen: %s\n", error.c_str());
            status = 1;
            continue;
        }
        XmlDocBuilder builder;
        WriteMapDocument(builder, Game().World(), 0);
        std::string text;
        if (!builder.Serialize(text) || problems.count != before) {
            std::fprintf(stderr, "vd_mapgen: %s: not written cleanly\n", plan.file);
            status = 1;
            continue;
        }
        if (!out.empty()) {
            const std::string path = out + "/" + plan.file;
            std::ofstream file(path, std::ios::binary);
            file << text;
            if (!file.flush()) {
                std::fprintf(stderr, "vd_mapgen: cannot write %s\n", path.c_str());
                status = 1;
                continue;
            }
            std::printf("vd_mapgen: wrote %s (%zu bytes)\n", path.c_str(), text.size());
        } else {
            const std::string path = check + "/" + plan.file;
            bool found = false;
            const std::string committed = ReadAll(path, found);
            if (!found || committed != text) {
                std::fprintf(stderr, "vd_mapgen: %s is %s; regenerate with vd_mapgen --out data/maps\n", path.c_str(),
                             found ? "not what its plan gives" : "missing");
                status = 1;
            }
        }
    }
    mapgen::ClearWorld();
    ResetGameState();
    return status;
}
