// Collects lines in memory in front of a target and writes them out in one pass.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/logkit/Target.h"

namespace logkit {

class LogBuffer : public Target {
public:
    // The buffer lays lines out with its target's formatter. The capacity counts the
    // bytes of the lines it holds.
    LogBuffer(Target* target, size_t capacity);

    // Sends the lines held to the target, in order, and empties the buffer.
    void Dump();

    size_t Capacity() const { return m_capacity; }
    size_t Used() const { return m_used; }
    Target* Destination() const { return m_target; }

protected:
    // A line that does not fit in the room left first writes out what is held; a line
    // longer than the whole buffer is then dropped.
    void Output(std::string_view line) override;

private:
    void DumpLocked();

    Target* m_target;
    size_t m_capacity;
    size_t m_used = 0;
    std::vector<std::string> m_lines;
};

}  // namespace logkit
