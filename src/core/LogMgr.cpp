/*
 * Routes log messages of chosen groups to the console and a file, and uses a marker file to
 * recognise a run that did not end cleanly. Init comes first, then StartedGame builds the chain
 * from filters through optional buffers to the two outputs. While buffering is on, update passes
 * the held text on. Suspend and Resume remove and restore the marker, and Deinit flushes before
 * the kit destroys the outputs.
 */
#include "core/LogMgr.h"

#include <ctime>

#include "core/DebugMgr.h"
#include "core/FileIterator.h"
#include "core/Log.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/logkit/Filter.h"
#include "platform/logkit/Kit.h"
#include "platform/logkit/LogBuffer.h"
#include "platform/logkit/Target.h"

const char* const ENABLED_LOGGING_GROUPS[] = {
    "vd", "centering", "world_render", "creatures_loading", "device_probing", nullptr};

LogMgr gLogMgr;

namespace {

// Debug switches read here.
constexpr int kLogToDocuments = 20;  // log file in the documents folder; the log folder is kept
constexpr int kIgnoreMarker = 21;    // the running marker is not looked at during start
constexpr int kUnbuffered = 22;      // both outputs write each line at once

}  // namespace

LogMgr::LogMgr() : LogMgr(gDebugMgr) {}

// Only binds the reference; the switches are read later, in StartedGame.
LogMgr::LogMgr(const DebugMgr& debug) : m_debug(debug) {}

void LogMgr::Init() {
    logkit::Initialize();
}

std::string LogMgr::MarkerPath() {
    return platform::FileUtils::Instance().GetLibraryPath() + "vd_running";
}

bool LogMgr::StartedGame() {
    platform::FileUtils& files = platform::FileUtils::Instance();
    const std::string marker = MarkerPath();
    const bool toDocuments = m_debug.IsOn(kLogToDocuments);

    // This check precedes all set-up, so the early return leaves no outputs behind. Removing the
    // marker there lets the next start go ahead.
    if (!m_debug.IsOn(kIgnoreMarker) && files.Exists(marker)) {
        // The previous run did not end cleanly: keep its logs and map dumps listed.
        gFileIterator.Iterate(iWideString(), iWideString(L"*.log"),
                              toDocuments ? FileIterator::IBD_DOCUMENTS : FileIterator::IBD_LOG, false);
        gFileIterator.Iterate(iWideString(), iWideString(L"*.hmxs"), FileIterator::IBD_DOCUMENTS, true);
        files.RemoveFileOrEmptyFolder(marker);
        return false;
    }

    // Removes only an empty folder, so the logs of earlier runs stay.
    if (!toDocuments) files.RemoveFileOrEmptyFolder(files.GetLogPath());
    files.Touch(marker);

    m_formatter = std::make_shared<logkit::FormatterGCC>();
    m_console = logkit::Create<logkit::Cout>(m_formatter);
    // With switch 22 on, the buffer pointers stay null and update has nothing to do.
    if (!m_debug.IsOn(kUnbuffered)) m_consoleBuffer = logkit::Create<logkit::LogBuffer>(m_console, kBufferSize);

    const std::string folder = toDocuments ? files.GetDocumentsPath() : files.GetLogPath();
    m_logFilePath = folder + "vd_" + formatted_time() + ".log";
    m_file = logkit::Create<logkit::LogFile>(m_logFilePath, m_formatter);
    if (!m_debug.IsOn(kUnbuffered)) m_fileBuffer = logkit::Create<logkit::LogBuffer>(m_file, kBufferSize);

    std::vector<logkit::Target*> outputs;
    if (m_debug.IsOn(kUnbuffered))
        outputs = {m_console, m_file};
    else
        outputs = {m_consoleBuffer, m_fileBuffer};

    logkit::Filter& engineFilter = logkit::GetDefaultFilter();
    // Existing targets are detached first, so the filter publishes to the chosen outputs alone.
    // The group filters below follow the same order.
    engineFilter.UnpublishToMultiple(logkit::AllTargets());
    engineFilter.PublishToMultiple(outputs);
    engineFilter.SetGroup(std::string(logkit::kEngineGroup));

    // The null entry ends the walk, so it must stay last when groups are added.
    for (const char* const* group = ENABLED_LOGGING_GROUPS; *group; ++group) {
        logkit::Filter* filter = logkit::Create<logkit::Filter>(*group, logkit::LEVEL_ALL);
        filter->UnpublishToMultiple(logkit::AllTargets());
        filter->PublishToMultiple(outputs);
    }

    // Logged last because the "vd" group gets its filter in the loop above.
    LOG_INFO("vd", "Logging to file: %s", iWideString(m_logFilePath));
    return true;
}

void LogMgr::Suspend() {
    platform::FileUtils::Instance().RemoveFileOrEmptyFolder(MarkerPath());
}

void LogMgr::Resume() {
    platform::FileUtils::Instance().Touch(MarkerPath());
}

// The order matters: buffered text must be written while the nodes still exist. Clearing the
// pointers afterwards makes a later update do nothing instead of using destroyed buffers.
void LogMgr::Deinit() {
    update();
    Suspend();
    logkit::Shutdown();
    // The kit destroyed the nodes.
    m_console = nullptr;
    m_file = nullptr;
    m_consoleBuffer = nullptr;
    m_fileBuffer = nullptr;
}

void LogMgr::update() {
    if (m_consoleBuffer) m_consoleBuffer->Dump();
    if (m_fileBuffer) m_fileBuffer->Dump();
}

std::string LogMgr::formatted_time() const {
    const std::tm now = platform::CurrentClock().LocalTime();
    char text[256];
    const size_t n = std::strftime(text, sizeof text, "%y-%m-%d %H-%M", &now);
    return std::string(text, n);
}

bool LogMgr::IsLoggableNodeName(const std::string& name) const {
    return name == "CastleUILayer";
}
