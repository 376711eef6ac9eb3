/*
 * Holds formatted lines in memory until one does not fit, then replays them through the target's
 * Write, so the target's lock is taken while the buffer's own is held.
 */
#include "platform/logkit/LogBuffer.h"

namespace logkit {

LogBuffer::LogBuffer(Target* target, size_t capacity)
    : Target(target ? target->GetFormatter() : nullptr), m_target(target), m_capacity(capacity) {}

void LogBuffer::Dump() {
    std::lock_guard lock(Mutex());
    DumpLocked();
}

void LogBuffer::DumpLocked() {
    std::vector<std::string> lines;
    lines.swap(m_lines);
    m_used = 0;
    if (!m_target) return;
    for (const std::string& line : lines) m_target->Write(line);
}

void LogBuffer::Output(std::string_view line) {
    // m_used never exceeds m_capacity, so this subtraction cannot wrap.
    if (line.size() > m_capacity - m_used) DumpLocked();
    if (line.size() > m_capacity) return;
    m_lines.emplace_back(line);
    m_used += line.size();
}

}  // namespace logkit
