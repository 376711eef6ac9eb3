// The logging set-up of the whole program: console and file outputs, the groups that
// reach them, and the running marker "vd_running" in the library folder, which exists
// while the application runs in the foreground. A start that finds the marker left by
// a run that did not end cleanly (looked at only with debug switch 21 off) lists the
// logs and map dumps for a report and stops the launch.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"

class DebugMgr;

namespace logkit {
class Cout;
class FormatterGCC;
class LogBuffer;
class LogFile;
}  // namespace logkit

// The groups written besides the engine's own, null-terminated.
extern const char* const ENABLED_LOGGING_GROUPS[];

class LogMgr : public engine::Object {
public:
    // Bytes each buffer holds when the outputs are buffered (switch 22 off).
    static constexpr size_t kBufferSize = 4 * 1024 * 1024;

    // Reads the switches of gDebugMgr, or of the given instance (tests).
    LogMgr();
    explicit LogMgr(const DebugMgr& debug);

    // Initialises the logging kit; the host's library-load hook.
    void Init();
    // Sets up the outputs and filters and touches the running marker. False, with
    // nothing set up, when it found the marker of a run that did not end cleanly.
    bool StartedGame();
    // The background hook: deletes the marker.
    void Suspend();
    // The foreground hook: creates the marker.
    void Resume();
    // The terminate hook: writes out the buffers, deletes the marker, shuts the kit down.
    void Deinit();
    // Writes out the console buffer, then the file buffer, when they exist.
    void update();

    // The local time now as "%y-%m-%d %H-%M".
    std::string formatted_time() const;
    bool IsLoggableNodeName(const std::string& name) const;

    // The path of this run's log file; empty before a start that set up logging.
    const std::string& LogFilePath() const { return m_logFilePath; }
    // The marker's path.
    static std::string MarkerPath();

private:
    const DebugMgr& m_debug;
    logkit::Cout* m_console = nullptr;
    logkit::LogFile* m_file = nullptr;
    logkit::LogBuffer* m_consoleBuffer = nullptr;
    logkit::LogBuffer* m_fileBuffer = nullptr;
    // Shared with the targets, so it outlives them whatever the order of destruction.
    std::shared_ptr<logkit::FormatterGCC> m_formatter;
    std::string m_logFilePath;
};

extern LogMgr gLogMgr;
