#include "core/Log.h"

#include <cstring>
#include <string>

#include "platform/Utf8.h"

namespace vdlog {

void Write(const char* file, int line, int level, const char* group, const char* format, const FormatArg* args,
           size_t argCount) {
    // Most calls are debug lines of groups nobody listens to: they cost one check.
    if (!logkit::IsHeard(level, group ? group : "")) return;
    // Everything happens on the stack: messages are logged far more often than read.
    constexpr size_t kStackFormat = 512;
    const size_t formatBytes = format ? std::strlen(format) : 0;
    wchar_t shortFormat[kStackFormat + 1];
    std::wstring longFormat;
    const wchar_t* wideFormat = shortFormat;
    if (formatBytes <= kStackFormat) {
        shortFormat[platform::utf8::DecodeLow16(format, formatBytes, shortFormat)] = 0;
    } else {
        platform::utf8::DecodeLow16(format, formatBytes, longFormat);
        wideFormat = longFormat.c_str();
    }
    wchar_t text[kMaxMessage + 1];
    const int n = VStrNPrintF_helper(text, static_cast<int>(kMaxMessage), wideFormat, args, argCount);
    char bytes[kMaxMessage + 1];
    for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>(static_cast<unsigned>(text[i]) & 0xFF);
    logkit::Submit(file, line, level, group ? group : "", std::string_view(bytes, static_cast<size_t>(n)));
}

}  // namespace vdlog
