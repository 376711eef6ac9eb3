#include "core/Log.h"

#include <string>

#include "platform/Utf8.h"

namespace vdlog {

void Write(const char* file, int line, int level, const char* group, const char* format, const FormatArg* args,
           size_t argCount) {
    std::wstring wideFormat;
    platform::utf8::DecodeLow16(format, format ? std::char_traits<char>::length(format) : 0, wideFormat);
    std::wstring text;
    FormatAppend(text, kMaxMessage, wideFormat, args, argCount);
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text) bytes.push_back(static_cast<char>(static_cast<unsigned>(c) & 0xFF));
    logkit::Submit(file, line, level, group ? group : "", bytes);
}

}  // namespace vdlog
