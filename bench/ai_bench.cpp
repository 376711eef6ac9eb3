// Whole game days of six computer players on the largest bundled map (great_realm.hmx,
// its two human players handed to the computer), from several seeds, run by the game
// object frame by frame as a game runs them; battles are fought automatically. Each
// seed loads the map afresh (not timed) and plays kDays days, then loads it again and
// plays the same days with every computer turn passed at once.
//
// Counters: day_ms, the processor time of a day of computer turns (goal: under 1000 on
// one core), and day_wall_ms its wall time; flood_share and path_share, the parts of the
// wall time spent in distance-map floods and in the path plans the computer asks for;
// floods_per_day (danger_floods_per_day of them for the danger maps) and paths_per_day;
// and vs_idle_days, a computer day against a day of turns passed at once (both in
// processor time; the turn starts, which build the danger maps, are in both). The game's daily
// autosave of a game without humans is left out of both: it measures the disk, not the
// computer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "GameData.h"
#include "ai/AI_Player.h"
#include "ai/SearchStats.h"
#include "catalogue/ItemMgr.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/MapHeaderReader.h"
#include "platform/Audio.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDays = 7;
constexpr float kFrame = 1.0f / 60.0f;
// A computer turn that takes longer than a virtual minute is stuck.
constexpr int kTurnFrameLimit = 60 * 60;

class SilentAudio : public platform::AudioRecordingBackend {
public:
    void PreloadEffect(const std::string&) override {}
};

// The game object with its autosave left out.
class BenchGame : public iGame {
public:
    void Autosave() override {}
};

BenchGame& TheGame() {
    static BenchGame* game = [] {
        auto* made = new BenchGame();
        InstallGame(made);
        platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
        platform::SetAudioBackend(std::make_unique<SilentAudio>());
        platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
        made->Init();
        LoadGameData();
        return made;
    }();
    return *game;
}

// The realm as a new game from the seed, every player a computer.
bool StartRealm(uint32_t seed) {
    BenchGame& game = TheGame();
    iMapHeader header;
    header.m_fileName = iWideString(std::string(VD_BUNDLED_DATA_DIR) + "/maps/great_realm.hmx");
    if (!xmlMapReadHeader(header)) return false;
    header.m_randomSeed = seed;
    if (!game.LoadFromXML(header, true)) return false;
    iGameWorld& world = game.World();
    std::vector<iPlayer*> humans;
    for (const auto& player : world.Players())
        if (player->PlayerType() == PT_HUMAN) humans.push_back(player.get());
    for (iPlayer* human : humans) world.ReplacePlayer(human, std::make_unique<iAI_Player>(*human));
    world.SetActor(nullptr);
    game.StartGame();
    // The first turn began for a human player: it begins again for the computer.
    if (iPlayer* first = world.CurPlayer()) first->OnSelect(false, false);
    gDialogMgr.CloseAll();
    return true;
}

// One day of computer turns, frame by frame; false when a turn is stuck.
bool PlayDay() {
    iGameWorld& world = TheGame().World();
    const uint32_t day = world.Day();
    const iPlayer* player = nullptr;
    int frames = 0;
    while (world.Day() == day && TheGame().Started()) {
        if (world.CurPlayer() != player) {
            player = world.CurPlayer();
            frames = 0;
        }
        if (++frames > kTurnFrameLimit) return false;
        TheGame().update(kFrame);
        gDialogMgr.CloseAll();
    }
    return true;
}

// The same day with every turn passed at once.
bool PassDay() {
    iGameWorld& world = TheGame().World();
    const uint32_t day = world.Day();
    for (size_t turn = 0; world.Day() == day && turn <= world.Players().size() + 1; ++turn) {
        world.NextPlayer();
        gDialogMgr.CloseAll();
    }
    return world.Day() != day;
}

double Milliseconds(Clock::duration spent) {
    return std::chrono::duration<double, std::milli>(spent).count();
}

// The processor time of this thread: what a day costs one core, whatever else the
// machine runs.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_ComputerDays(benchmark::State& state) {
    const auto seed = static_cast<uint32_t>(state.range(0));
    double playedMs = 0;
    double playedWallMs = 0;
    double idleMs = 0;
    iAiSearchStats searches;
    for (auto _ : state) {
        if (!StartRealm(seed)) {
            state.SkipWithError("great_realm.hmx does not load");
            return;
        }
        iAiSearchStats::Instance().Reset();
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        for (int day = 0; day < kDays; ++day) {
            if (!PlayDay()) {
                state.SkipWithError("a computer turn did not end");
                return;
            }
        }
        const Clock::duration played = Clock::now() - start;
        playedMs = ThreadCpuMs() - cpuStart;
        searches = iAiSearchStats::Instance();

        if (!StartRealm(seed)) {
            state.SkipWithError("great_realm.hmx does not load");
            return;
        }
        const double idleStart = ThreadCpuMs();
        for (int day = 0; day < kDays; ++day) {
            if (!PassDay()) {
                state.SkipWithError("the turns passed at once did not end the day");
                return;
            }
        }
        idleMs = ThreadCpuMs() - idleStart;
        state.SetIterationTime(std::chrono::duration<double>(played).count());
        playedWallMs = Milliseconds(played);
    }
    state.counters["day_ms"] = playedMs / kDays;
    state.counters["day_wall_ms"] = playedWallMs / kDays;
    state.counters["idle_day_ms"] = idleMs / kDays;
    state.counters["vs_idle_days"] = idleMs > 0 ? playedMs / idleMs : 0;
    // The searches are timed on the wall clock, as the played days are.
    state.counters["flood_share"] = playedWallMs > 0 ? static_cast<double>(searches.floodNs) / 1e6 / playedWallMs : 0;
    state.counters["path_share"] = playedWallMs > 0 ? static_cast<double>(searches.pathNs) / 1e6 / playedWallMs : 0;
    state.counters["floods_per_day"] = static_cast<double>(searches.floods) / kDays;
    state.counters["danger_floods_per_day"] = static_cast<double>(searches.dangerFloods) / kDays;
    state.counters["area_floods_per_day"] = static_cast<double>(searches.areaFloods) / kDays;
    state.counters["escapes_per_day"] = static_cast<double>(searches.escapes) / kDays;
    state.counters["paths_per_day"] = static_cast<double>(searches.paths) / kDays;
}

BENCHMARK(BM_ComputerDays)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
