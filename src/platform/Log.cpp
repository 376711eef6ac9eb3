#include "platform/Log.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/logkit/Kit.h"

namespace logkit {

namespace {

struct Observers {
    std::mutex mutex;
    std::vector<Observer*> list;
};

Observers& GetObservers() {
    static Observers observers;
    return observers;
}

}  // namespace

void AddObserver(Observer* observer) {
    Observers& s = GetObservers();
    std::lock_guard lock(s.mutex);
    s.list.push_back(observer);
    detail::NoteChange();
}

void RemoveObserver(Observer* observer) {
    Observers& s = GetObservers();
    std::lock_guard lock(s.mutex);
    s.list.erase(std::remove(s.list.begin(), s.list.end(), observer), s.list.end());
    detail::NoteChange();
}

const char* LevelName(int level) {
    if (level <= 0) return "unknown";
    if (level <= 8) return "emergency";
    if (level <= 16) return "alert";
    if (level <= 24) return "critical";
    if (level <= 32) return "error";
    if (level <= 40) return "warning";
    if (level <= 72) return "info";
    if (level <= 80) return "debug";
    return "unknown";
}

std::string FormatLine(const Record& r) {
    std::string line;
    line.reserve(r.message.size() + r.group.size() + 64);
    line += r.file ? r.file : "";
    line += ':';
    line += std::to_string(r.line);
    line += ": ";
    line += LevelName(r.level);
    line += ": ";
    if (!r.group.empty()) {
        line += '{';
        line += r.group;
        line += "} ";
    }
    line += r.message;
    return line;
}

namespace {

bool AskEveryone(int level, std::string_view group) {
    {
        Observers& s = GetObservers();
        std::lock_guard lock(s.mutex);
        if (!s.list.empty()) return true;
    }
    return detail::AnyTargetFed(level, group);
}

// The last answers per thread, by level and group text, while the wiring stays as it
// was: most of the game's messages are debug lines of groups nobody listens to.
struct HeardMemo {
    static constexpr size_t kSlots = 16;
    static constexpr size_t kLongestGroup = 31;
    struct Slot {
        unsigned generation = 0;  // none kept
        int level = 0;
        unsigned char size = 0;
        bool heard = false;
        char group[kLongestGroup];
    };
    Slot slots[kSlots];

    static size_t SlotOf(int level, std::string_view group) {
        size_t h = group.size() * 31u + static_cast<unsigned>(level);
        for (char c : group) h = h * 131u + static_cast<unsigned char>(c);
        return h % kSlots;
    }
};

thread_local HeardMemo t_heard;

int AskLoudest() {
    {
        Observers& s = GetObservers();
        std::lock_guard lock(s.mutex);
        if (!s.list.empty()) return INT_MAX;
    }
    return detail::LoudestTargetLevel();
}

}  // namespace

namespace detail {

// The highest level anyone takes while the wiring stays as it was: a message above it
// is heard by nobody whatever its group, which settles nearly every debug line of the
// game without looking at its group. An answer found while the wiring changed carries
// the count read before asking, so it is asked again.
std::atomic<uint64_t> g_loudest{0};

bool MayBeHeardSlow(int level) {
    const unsigned generation = Generation();
    const int loudest = AskLoudest();
    g_loudest.store(uint64_t{generation} << 32 | static_cast<uint32_t>(loudest), std::memory_order_release);
    return level <= loudest;
}

bool IsHeardSlow(int level, std::string_view group) {
    const unsigned generation = Generation();
    if (group.size() > HeardMemo::kLongestGroup) return AskEveryone(level, group);
    HeardMemo::Slot& slot = t_heard.slots[HeardMemo::SlotOf(level, group)];
    if (slot.generation == generation && slot.level == level && slot.size == group.size() &&
        std::memcmp(slot.group, group.data(), group.size()) == 0)
        return slot.heard;
    const bool heard = AskEveryone(level, group);
    slot.generation = generation;
    slot.level = level;
    slot.size = static_cast<unsigned char>(group.size());
    std::memcpy(slot.group, group.data(), group.size());
    slot.heard = heard;
    return heard;
}

}  // namespace detail

void Submit(const char* file, int line, int level, std::string_view group, std::string_view message) {
    const Record record{file, line, level, group, message};
    std::vector<Observer*> observers;
    {
        Observers& s = GetObservers();
        std::lock_guard lock(s.mutex);
        observers = s.list;
    }
    for (Observer* o : observers) o->OnRecord(record);
    detail::Dispatch(record);
}

void Logf(const char* file, int line, int level, std::string_view group, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return;
    Submit(file, line, level, group, std::string_view(text, std::min<size_t>(static_cast<size_t>(n), sizeof text - 1)));
}

}  // namespace logkit
