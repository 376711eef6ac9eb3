// The entry of every log message into the logging kit: a record (source file, line,
// level, group, text) goes first to the observers, which see every message before any
// filter (that is how tests capture what was logged), then through the kit's filters
// to its targets (platform/logkit/). Until the kit is initialised only the observers
// see anything.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace logkit {

enum Level : int {
    LEVEL_CRITICAL = 24,
    LEVEL_ERROR = 32,
    LEVEL_WARN = 40,
    LEVEL_INFO = 72,
    LEVEL_DEBUG = 80,
    LEVEL_ALL = 88,
};

// The group of the engine's own messages (audio, scheduler, host). No game group
// contains it, so a filter on it lets through nothing else.
inline constexpr std::string_view kEngineGroup = "engine_core";

struct Record {
    const char* file;
    int line;
    int level;
    std::string_view group;
    std::string_view message;
};

class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnRecord(const Record& record) = 0;
};

void AddObserver(Observer* observer);
void RemoveObserver(Observer* observer);

// The name of the range a level falls in: 1-8 "emergency", 9-16 "alert", 17-24
// "critical", 25-32 "error", 33-40 "warning", 41-72 "info", 73-80 "debug", anything
// else "unknown".
const char* LevelName(int level);

// "file:line: level: {group} message" without the line feed; a record without a
// group leaves out the braces and the blank after them.
std::string FormatLine(const Record& record);

namespace detail {
// Counts every change of the wiring (platform/logkit/Kit.h); never 0.
extern std::atomic<unsigned> g_generation;
// The highest level anyone takes, in the low half, and in the high half the count of
// the wiring it was found for: 0, no count, until first asked.
extern std::atomic<uint64_t> g_loudest;
bool MayBeHeardSlow(int level);
bool IsHeardSlow(int level, std::string_view group);
}  // namespace detail

// False when no message of the level can reach anyone, whatever its group: two loads
// and a comparison, inline, while the wiring is unchanged. True says only that IsHeard
// may be.
inline bool MayBeHeard(int level) {
    const uint64_t loudest = detail::g_loudest.load(std::memory_order_acquire);
    if (static_cast<unsigned>(loudest >> 32) == detail::g_generation.load(std::memory_order_acquire))
        return level <= static_cast<int>(static_cast<uint32_t>(loudest));
    return detail::MayBeHeardSlow(level);
}

// Whether a message of the level and group would reach anyone: an observer, or a
// filter of the kit that passes it on to at least one target. Callers that log on
// every step of a hot loop ask once before the loop and skip formatting otherwise.
inline bool IsHeard(int level, std::string_view group) {
    return MayBeHeard(level) && detail::IsHeardSlow(level, group);
}

// Delivers a record to the observers, then to the kit.
void Submit(const char* file, int line, int level, std::string_view group, std::string_view message);

// printf-style messages of the layers that cannot use the game's formatter (the
// platform itself). The text is cut at 1023 bytes.
void Logf(const char* file, int line, int level, std::string_view group, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

}  // namespace logkit

// The engine's own messages, in the engine group.
#define ENGINE_LOG(level, ...) ::logkit::Logf(__FILE__, __LINE__, (level), ::logkit::kEngineGroup, __VA_ARGS__)
