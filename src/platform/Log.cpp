#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

namespace logkit {

namespace {

struct State {
    std::mutex mutex;
    std::vector<Observer*> observers;
    bool console = false;
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

void AddObserver(Observer* observer) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.observers.push_back(observer);
}

void RemoveObserver(Observer* observer) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.observers.erase(std::remove(s.observers.begin(), s.observers.end(), observer), s.observers.end());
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
    line += ": {";
    line += r.group;
    line += "} ";
    line += r.message;
    return line;
}

void SetConsoleOutput(bool enabled) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

void Submit(const char* file, int line, int level, std::string_view group, std::string_view message) {
    const Record record{file, line, level, group, message};
    State& s = GetState();
    std::vector<Observer*> observers;
    bool console;
    {
        std::lock_guard lock(s.mutex);
        observers = s.observers;
        console = s.console;
    }
    for (Observer* o : observers) o->OnRecord(record);
    if (console) {
        const std::string text = FormatLine(record);
        std::fprintf(stdout, "%s\n", text.c_str());
        std::fflush(stdout);
    }
}

}  // namespace logkit
