// Where formatted lines end up: the console, a file, or a buffer in front of another
// target. Each target writes one line at a time under its own lock.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/logkit/Formatter.h"
#include "platform/logkit/Kit.h"

namespace logkit {

class Target : public Node {
public:
    // Without a formatter the target lays lines out as FormatterGCC does.
    explicit Target(std::shared_ptr<const Formatter> formatter = nullptr);

    Target* AsTarget() override { return this; }

    // Formats the record and writes the line.
    void Receive(const Record& record);
    // Writes a line that is already formatted.
    void Write(std::string_view line);

    const std::shared_ptr<const Formatter>& GetFormatter() const { return m_formatter; }

protected:
    // Called with the target's lock held.
    virtual void Output(std::string_view line) = 0;
    std::mutex& Mutex() { return m_mutex; }

private:
    std::shared_ptr<const Formatter> m_formatter;
    std::mutex m_mutex;
};

// The standard output, flushed after every line.
class Cout : public Target {
public:
    using Target::Target;

protected:
    void Output(std::string_view line) override;
};

// A file opened on the first line, created or appended to, with its folder made when
// missing; every line is flushed at once. A file that cannot be opened is not tried
// again and its lines are dropped.
class LogFile : public Target {
public:
    explicit LogFile(std::string path, std::shared_ptr<const Formatter> formatter = nullptr);
    ~LogFile() override;

    const std::string& Path() const { return m_path; }
    bool IsOpen() const { return m_file != nullptr; }

protected:
    void Output(std::string_view line) override;

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
    bool m_tried = false;
};

}  // namespace logkit
