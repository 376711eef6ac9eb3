// Logging calls of the game: a level, a group and a printf-style message whose
// "%s" takes wide strings. The text is formatted with the checked formatter and
// written as the low byte of each character.
#pragma once

#include <array>
#include <cstddef>

#include "core/Format.h"
#include "platform/Log.h"

namespace vdlog {

// Longest message text; longer messages are cut.
constexpr size_t kMaxMessage = 4095;

void Write(const char* file, int line, int level, const char* group, const char* format, const FormatArg* args,
           size_t argCount);

template <class... A>
void Log(const char* file, int line, int level, const char* group, const char* format, const A&... args) {
    // Most calls are debug lines nobody takes: they cost one comparison.
    if (!logkit::MayBeHeard(level)) return;
    const std::array<FormatArg, sizeof...(A)> packed{MakeFormatArg(args)...};
    Write(file, line, level, group, format, packed.data(), packed.size());
}

}  // namespace vdlog

#define VD_LOG(level, group, ...) ::vdlog::Log(__FILE__, __LINE__, (level), (group), __VA_ARGS__)
#define LOG_CRIT(group, ...) VD_LOG(::logkit::LEVEL_CRITICAL, group, __VA_ARGS__)
#define LOG_ERROR(group, ...) VD_LOG(::logkit::LEVEL_ERROR, group, __VA_ARGS__)
#define LOG_WARN(group, ...) VD_LOG(::logkit::LEVEL_WARN, group, __VA_ARGS__)
#define LOG_INFO(group, ...) VD_LOG(::logkit::LEVEL_INFO, group, __VA_ARGS__)
#define LOG_DEBUG(group, ...) VD_LOG(::logkit::LEVEL_DEBUG, group, __VA_ARGS__)
