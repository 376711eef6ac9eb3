/*
 * Turns records into lines and puts them out: Receive formats, then goes through Write, which
 * takes the lock and calls the subclass's Output. Formatting is done before the lock is taken, so
 * only the output itself is serialised.
 */
#include "platform/logkit/Target.h"

#include <filesystem>
#include <system_error>

namespace logkit {

namespace {

std::shared_ptr<const Formatter> DefaultFormatter() {
    // Built on first use and shared by the targets made without a formatter.
    static const auto formatter = std::make_shared<const FormatterGCC>();
    return formatter;
}

}  // namespace

Target::Target(std::shared_ptr<const Formatter> formatter)
    : m_formatter(formatter ? std::move(formatter) : DefaultFormatter()) {}

void Target::Receive(const Record& record) {
    const std::string line = m_formatter->Format(record);
    Write(line);
}

void Target::Write(std::string_view line) {
    std::lock_guard lock(m_mutex);
    Output(line);
}

void Cout::Output(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

LogFile::LogFile(std::string path, std::shared_ptr<const Formatter> formatter)
    : Target(std::move(formatter)), m_path(std::move(path)) {}

LogFile::~LogFile() {
    if (m_file) std::fclose(m_file);
}

void LogFile::Output(std::string_view line) {
    if (!m_tried) {
        // Set before the attempt, so a failed open is not repeated for each line.
        m_tried = true;
        // The log folder is removed at start when it is empty, so it may be gone.
        const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
        // A folder that cannot be made throws nothing here; fopen then fails and m_file stays
        // null.
        std::error_code ec;
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        m_file = std::fopen(m_path.c_str(), "ab");
    }
    if (!m_file) return;
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fflush(m_file);
}

}  // namespace logkit
