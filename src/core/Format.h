// The checked printf-style formatter. Arguments travel with their types, so a
// conversion is matched against what was really passed: a format taken from a
// language file can never read an argument that does not exist.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class iWideString;
class iUTF8String;

struct FormatArg {
    enum class Kind : uint8_t { Signed, Unsigned, Double, Wide, Utf8 };
    Kind kind = Kind::Signed;
    union {
        int64_t i;
        uint64_t u;
        double d;
        const wchar_t* ws;
        const char* s;
    };
    size_t length = 0;  // characters of a Wide string, bytes of a Utf8 string

    FormatArg() : i(0) {}
};

template <class T>
concept FormatInteger = (std::is_integral_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>;

template <FormatInteger T>
FormatArg MakeFormatArg(T value) {
    FormatArg a;
    if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        return MakeFormatArg(static_cast<U>(value));
    } else if constexpr (std::is_signed_v<T>) {
        a.kind = FormatArg::Kind::Signed;
        a.i = static_cast<int64_t>(value);
    } else {
        a.kind = FormatArg::Kind::Unsigned;
        a.u = static_cast<uint64_t>(value);
    }
    return a;
}
inline FormatArg MakeFormatArg(bool value) {
    return MakeFormatArg(static_cast<int>(value));
}
inline FormatArg MakeFormatArg(double value) {
    FormatArg a;
    a.kind = FormatArg::Kind::Double;
    a.d = value;
    return a;
}
inline FormatArg MakeFormatArg(float value) {
    return MakeFormatArg(static_cast<double>(value));
}
FormatArg MakeFormatArg(const wchar_t* text);
FormatArg MakeFormatArg(const std::wstring& text);
FormatArg MakeFormatArg(const iWideString& text);
FormatArg MakeFormatArg(const char* utf8);
FormatArg MakeFormatArg(const std::string& utf8);
FormatArg MakeFormatArg(const iUTF8String& utf8);

using FormatArgs = std::initializer_list<FormatArg>;

// Formats into out, at most maxChars characters followed by a NUL (out holds
// maxChars + 1). Returns the characters written, without the NUL.
//
// Each conversion is parsed into flags, width, precision, length and letter and
// takes the next argument by its type. "%s" writes a string argument (wide, or
// UTF-8 decoded); the numeric letters d i u o x X c f F e E g G a A format numbers.
// "%%" is a percent sign. Anything else ("%n" included), and a conversion whose
// argument is missing or of an unusable kind, is copied literally and consumes no
// argument. Output beyond maxChars is dropped; the format is still read to the end.
int VStrNPrintF_helper(wchar_t* out, int maxChars, const wchar_t* format, const FormatArg* args, size_t argCount);

// Same rules, appended to a wide string, for texts longer than a buffer on the stack.
void FormatAppend(std::wstring& out, size_t maxChars, std::wstring_view format, const FormatArg* args, size_t argCount);
