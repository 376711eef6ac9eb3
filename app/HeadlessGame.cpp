#include "HeadlessGame.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/GameLoading.h"
#include "platform/Clock.h"
#include "platform/engine/Director.h"
#include "world/GameWorld.h"
#include "world/Player.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VD_ASAN_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VD_ASAN_HEAP 1
#endif
#ifdef VD_ASAN_HEAP
// The sanitizer runtime's count; GCC installs no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Virtual time a computer player's turn may take. A computer player passes its turn
// itself long before; one that does not is stuck, and the run ends with an error.
constexpr int kTurnFrameLimit = 60 * 60;
constexpr int kMaxDays = 100000;

bool ParseNumber(const char* text, unsigned long long max, unsigned long long& value) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && end && *end == '\0' && value <= max;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

iWideString Wide(const std::string& text) {
    return iWideString(text);
}

void PrintDay(const HeadlessGameOptions& options) {
    const iGameWorld& world = Game().World();
    int players = 0, heroes = 0, castles = 0;
    for (const auto& player : world.Players()) {
        if (player->IsDefeated()) continue;
        ++players;
        heroes += static_cast<int>(player->Heroes().size());
        castles += static_cast<int>(player->Castles().size());
    }
    std::string line = "day " + std::to_string(world.Day()) + " (week " + std::to_string((world.Day() - 1) / 7 + 1) +
                       "): players " + std::to_string(players) + ", heroes " + std::to_string(heroes) + ", castles " +
                       std::to_string(castles);
    if (const iPlayer* current = world.CurPlayer()) {
        line += "; " + PLAYER_WORD_COLORS[current->PlayerId()].toUTF().Std() + ":";
        for (int m = 0; m < MINERAL_COUNT; ++m) {
            line += (m == 0 ? " " : ", ") + Lower(MINERAL_ID[m].toUTF().Std()) + " " +
                    std::to_string(current->Minerals()[m]);
        }
    }
    if (options.reportMemory) {
        size_t objects = world.VisCnsts().size() + world.OwnCnsts().size() + world.Castles().size() +
                         world.Ships().size() + world.MapItems().size() + world.MapGuards().size() +
                         world.MapEvents().size() + world.MapMarkers().size();
        for (const auto& player : world.Players())
            objects += player->Heroes().size() + player->Castles().size() + player->Ownerables().size();
        line += "; live " + std::to_string(LiveHeapBytes()) + ", objects " + std::to_string(objects);
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The wall clock of a run: the game seeds its generator from the tick count when the
// header gives no seed (maps and saves give none), so a clock that stands at the
// seed's millisecond makes the seed the generator's. Nothing else of the rules reads
// the wall clock; frames run on the scheduler's own clock.
class SeedClock {
public:
    explicit SeedClock(uint32_t seed) {
        m_clock.SetNow(platform::TimeOfDay{kTickEpoch + seed / 1000, static_cast<int64_t>(seed % 1000) * 1000});
        platform::SetClock(&m_clock);
    }
    ~SeedClock() { platform::SetClock(nullptr); }
    SeedClock(const SeedClock&) = delete;
    SeedClock& operator=(const SeedClock&) = delete;

private:
    // The second GetTickCount counts its milliseconds from.
    static constexpr int64_t kTickEpoch = 100000000;
    platform::ManualClock m_clock;
};

// Loads the map (a new game) or the saved game through the game's loading dialog and
// its tasks, as the menu and the load screen do, until the world screen has started
// the game.
bool LoadGame(const HeadlessGameOptions& options, platform::ManualClock& clock) {
    const std::string extension = Lower(std::filesystem::path(options.map).extension().string());
    if (extension != ".hmx" && extension != ".hsx") {
        LOG_ERROR("vd", "%s is neither a map (.hmx) nor a saved game (.hsx)", options.map);
        return false;
    }
    const iWideString path = Wide(std::filesystem::absolute(options.map).lexically_normal().string());
    return RunGameLoading(path, extension == ".hmx", clock);
}

// One turn of the player whose turn it is: a human ends it at once, a computer plays
// frame by frame until it passes the turn; one that is still playing after its time is
// up fails the run. Dialogs are closed unanswered: nobody is at the screen to read them.
bool PlayTurn(platform::ManualClock& clock) {
    iGameWorld& world = Game().World();
    iPlayer* player = world.CurPlayer();
    if (!player) {
        LOG_ERROR("vd", "the game has no current player");
        return false;
    }
    const uint32_t day = world.Day();
    if (player->PlayerType() != PT_COMPUTER) {
        world.NextPlayer();
        gDialogMgr.CloseAll();
        return true;
    }
    engine::Director& director = engine::Director::Instance();
    for (int frame = 0; frame < kTurnFrameLimit; ++frame) {
        director.StepFrame();
        clock.Advance(kFrame);
        gDialogMgr.CloseAll();
        if (!Game().Started() || world.CurPlayer() != player || world.Day() != day) return true;
    }
    LOG_ERROR("vd", "computer player %s did not end its turn of day %d in %d frames",
              PLAYER_WORD_COLORS[player->PlayerId()], static_cast<int>(day), kTurnFrameLimit);
    return false;
}

}  // namespace

size_t LiveHeapBytes() {
#ifdef VD_ASAN_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

bool ParseHeadlessGameOption(int argc, char** argv, int& i, HeadlessGameOptions& options, std::string& error) {
    const char* name = argv[i];
    const bool known = std::strcmp(name, "--map") == 0 || std::strcmp(name, "--days") == 0 ||
                       std::strcmp(name, "--save") == 0 || std::strcmp(name, "--seed") == 0;
    if (std::strcmp(name, "--report-memory") == 0) {
        options.reportMemory = true;
        return true;
    }
    if (!known) return false;
    if (i + 1 == argc) {
        error = std::string(name) + " needs a value";
        return false;
    }
    const char* value = argv[++i];
    unsigned long long number = 0;
    if (std::strcmp(name, "--map") == 0) {
        options.map = value;
    } else if (std::strcmp(name, "--save") == 0) {
        // An empty name would save nothing and still end the run as a success.
        if (*value == '\0') {
            error = "--save needs a file name";
            return false;
        }
        options.save = value;
    } else if (std::strcmp(name, "--days") == 0) {
        if (!ParseNumber(value, kMaxDays, number)) {
            error = "--days takes a number of days from 0 to " + std::to_string(kMaxDays) + ", not " + value;
            return false;
        }
        options.days = static_cast<int>(number);
    } else {
        // 0 would seed the game generator from the clock.
        if (!ParseNumber(value, UINT32_MAX, number) || number == 0) {
            error = std::string("--seed takes a number from 1 to 4294967295, not ") + value;
            return false;
        }
        options.seed = static_cast<uint32_t>(number);
    }
    return true;
}

int RunHeadlessGame(const HeadlessGameOptions& options, platform::ManualClock& clock) {
    // Nobody is at the screen: battles are fought automatically, and the player's own
    // autosave setting stays out of the run (the store is not written).
    gSettings.SetEntryValue(CET_QUICKCOMBAT, 1, true);
    gSettings.SetEntryValue(CET_AUTOSAVE, 0, true);

    const SeedClock seedClock(options.seed);
    if (!LoadGame(options, clock)) {
        LOG_ERROR("vd", "the game could not be loaded from %s", options.map);
        return 1;
    }
    iGameWorld& world = Game().World();
    // In 64 bits: a day near the top of its range plus the days asked must not wrap.
    const uint64_t lastDay = uint64_t{world.Day()} + static_cast<uint64_t>(options.days);
    PrintDay(options);
    int result = 0;
    while (world.Day() < lastDay) {
        const uint32_t day = world.Day();
        if (!PlayTurn(clock)) {
            result = 1;
            break;
        }
        if (!Game().Started()) {
            LOG_INFO("vd", "the game ended on day %d", static_cast<int>(day));
            break;
        }
        if (world.Day() != day) PrintDay(options);
    }
    if (result == 0 && !options.save.empty()) {
        if (!Game().GameLoaded()) {
            LOG_ERROR("vd", "no game is left to save to %s", options.save);
            result = 1;
        } else if (!Game().SaveTo(Wide(options.save))) {
            result = 1;
        }
    }
    gDialogMgr.CloseAll();
    Game().ExitGame(false);
    return result;
}
