// Our stand-in for the logging kit: every message is a record (source file, line,
// level, group, text) handed to the kit's outputs. Observers see each record before
// any filter, which is how tests capture what was logged.
#pragma once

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

// The name of the range a level falls in ("critical", "error", ...).
const char* LevelName(int level);

// "file:line: level: {group} message" without the line feed.
std::string FormatLine(const Record& record);

// Delivers a record to the observers, then to the outputs.
void Submit(const char* file, int line, int level, std::string_view group, std::string_view message);

// Until the full kit is initialised, the console is the only output; it is off
// by default so that tests stay quiet.
void SetConsoleOutput(bool enabled);

}  // namespace logkit
