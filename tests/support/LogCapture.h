// Records every log message while it lives, before any group filter.
#pragma once

#include <string>
#include <vector>

#include "platform/Log.h"

namespace testing_support {

struct CapturedRecord {
    std::string file;
    int line = 0;
    int level = 0;
    std::string group;
    std::string message;
};

class LogCapture : public logkit::Observer {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void OnRecord(const logkit::Record& record) override;

    const std::vector<CapturedRecord>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }

    // Records at the level (any level when -1) in the group (any when empty).
    std::vector<CapturedRecord> Find(int level, const std::string& group = {}) const;
    size_t Count(int level, const std::string& group = {}) const { return Find(level, group).size(); }
    // Records whose message contains the text.
    size_t CountContaining(const std::string& text) const;
    // Records of the level and group whose message is exactly the text.
    size_t CountExact(int level, const std::string& group, const std::string& message) const;
    bool Logged(int level, const std::string& group, const std::string& message) const {
        return CountExact(level, group, message) != 0;
    }
    // Number of warnings, errors and critical messages.
    size_t Problems() const;
    // All messages, one per line, for failure output.
    std::string Dump() const;

private:
    std::vector<CapturedRecord> m_records;
};

}  // namespace testing_support
