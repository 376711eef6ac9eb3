/*
 * Registers with the logger on construction, keeps a copy of each record it is handed, and answers
 * the queries by scanning those copies in order of arrival until destruction unregisters it.
 */
#include "support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
    logkit::AddObserver(this);
}
LogCapture::~LogCapture() {
    logkit::RemoveObserver(this);
}

void LogCapture::OnRecord(const logkit::Record& r) {
    // Copied into strings, so the entries do not depend on the record after this call; a null file
    // becomes "".
    m_records.push_back({r.file ? r.file : "", r.line, r.level, std::string(r.group), std::string(r.message)});
}

std::vector<CapturedRecord> LogCapture::Find(int level, const std::string& group) const {
    std::vector<CapturedRecord> out;
    for (const auto& r : m_records)
        if ((level == -1 || r.level == level) && (group.empty() || r.group == group)) out.push_back(r);
    return out;
}

size_t LogCapture::CountContaining(const std::string& text) const {
    size_t n = 0;
    for (const auto& r : m_records)
        if (r.message.find(text) != std::string::npos) ++n;
    return n;
}

// Unlike in Find, -1 and an empty group are no wildcards here: both are compared literally.
size_t LogCapture::CountExact(int level, const std::string& group, const std::string& message) const {
    size_t n = 0;
    for (const auto& r : m_records)
        if (r.level == level && r.group == group && r.message == message) ++n;
    return n;
}

size_t LogCapture::Problems() const {
    size_t n = 0;
    // Lower levels are the more severe ones, hence the "at most" comparison.
    for (const auto& r : m_records)
        if (r.level <= logkit::LEVEL_WARN) ++n;
    return n;
}

std::string LogCapture::Dump() const {
    std::string out;
    for (const auto& r : m_records) {
        out += logkit::LevelName(r.level);
        out += " {" + r.group + "} " + r.message + "\n";
    }
    return out;
}

}  // namespace testing_support
