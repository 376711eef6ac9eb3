#include "core/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/WideString.h"
#include "platform/Utf8.h"

FormatArg MakeFormatArg(const wchar_t* text) {
    FormatArg a;
    a.kind = FormatArg::Kind::Wide;
    a.ws = text ? text : L"";
    a.length = std::wcslen(a.ws);
    return a;
}

FormatArg MakeFormatArg(const std::wstring& text) {
    FormatArg a;
    a.kind = FormatArg::Kind::Wide;
    a.ws = text.c_str();
    a.length = text.size();
    return a;
}

FormatArg MakeFormatArg(const iWideString& text) {
    FormatArg a;
    a.kind = FormatArg::Kind::Wide;
    a.ws = text.CStr();
    a.length = static_cast<size_t>(text.Length());
    return a;
}

FormatArg MakeFormatArg(const char* utf8) {
    FormatArg a;
    a.kind = FormatArg::Kind::Utf8;
    a.s = utf8 ? utf8 : "";
    a.length = std::strlen(a.s);
    return a;
}

FormatArg MakeFormatArg(const std::string& utf8) {
    FormatArg a;
    a.kind = FormatArg::Kind::Utf8;
    a.s = utf8.c_str();
    a.length = utf8.size();
    return a;
}

FormatArg MakeFormatArg(const iUTF8String& utf8) {
    return MakeFormatArg(utf8.Std());
}

namespace {

// One C-library conversion yields at most this many bytes.
constexpr size_t kConversionBuffer = 256;
// Widths and precisions beyond this cannot show anyway (the conversion is cut).
constexpr int kMaxFieldWidth = 4096;
constexpr int kUnset = std::numeric_limits<int>::min();

class Output {
public:
    Output(wchar_t* buf, size_t max) : m_buf(buf), m_max(max) {}
    Output(std::wstring& str, size_t max) : m_str(&str), m_max(max) {}

    void Put(wchar_t c) {
        if (m_count >= m_max) return;
        if (m_buf)
            m_buf[m_count] = c;
        else
            m_str->push_back(c);
        ++m_count;
    }
    void Put(std::wstring_view s) {
        for (wchar_t c : s) Put(c);
    }
    void PutBytes(const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) Put(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i])));
    }
    size_t Count() const { return m_count; }

private:
    wchar_t* m_buf = nullptr;
    std::wstring* m_str = nullptr;
    size_t m_max;
    size_t m_count = 0;
};

enum class Length { None, HH, H, L, LL, J, Z, T, BigL };

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    wchar_t letter = 0;
};

class ArgReader {
public:
    ArgReader(const FormatArg* args, size_t count) : m_args(args), m_count(count) {}
    const FormatArg* Peek() const { return m_next < m_count ? &m_args[m_next] : nullptr; }
    void Skip() { ++m_next; }
    size_t Position() const { return m_next; }
    void Rewind(size_t pos) { m_next = pos; }

private:
    const FormatArg* m_args;
    size_t m_count;
    size_t m_next = 0;
};

bool IsNumeric(const FormatArg& a) {
    return a.kind == FormatArg::Kind::Signed || a.kind == FormatArg::Kind::Unsigned ||
           a.kind == FormatArg::Kind::Double;
}

int64_t AsSigned(const FormatArg& a) {
    switch (a.kind) {
        case FormatArg::Kind::Signed:
            return a.i;
        case FormatArg::Kind::Unsigned:
            return static_cast<int64_t>(a.u);
        case FormatArg::Kind::Double: {
            if (std::isnan(a.d)) return 0;
            if (a.d >= 9.2e18) return std::numeric_limits<int64_t>::max();
            if (a.d <= -9.2e18) return std::numeric_limits<int64_t>::min();
            return static_cast<int64_t>(a.d);
        }
        default:
            return 0;
    }
}

double AsDouble(const FormatArg& a) {
    switch (a.kind) {
        case FormatArg::Kind::Signed:
            return static_cast<double>(a.i);
        case FormatArg::Kind::Unsigned:
            return static_cast<double>(a.u);
        case FormatArg::Kind::Double:
            return a.d;
        default:
            return 0.0;
    }
}

void PutStringArg(Output& out, const FormatArg& a, const Spec& spec) {
    std::wstring decoded;
    std::wstring_view text;
    if (a.kind == FormatArg::Kind::Wide) {
        text = std::wstring_view(a.ws, a.length);
    } else {
        platform::utf8::DecodeLow16(a.s, a.length, decoded);
        text = decoded;
    }
    if (spec.precision >= 0 && static_cast<size_t>(spec.precision) < text.size())
        text = text.substr(0, static_cast<size_t>(spec.precision));
    const bool left = spec.flags.find('-') != std::string::npos;
    const size_t pad = spec.width > 0 && static_cast<size_t>(spec.width) > text.size()
                           ? static_cast<size_t>(spec.width) - text.size()
                           : 0;
    if (!left)
        for (size_t i = 0; i < pad; ++i) out.Put(L' ');
    out.Put(text);
    if (left)
        for (size_t i = 0; i < pad; ++i) out.Put(L' ');
}

std::string NarrowSpec(const Spec& spec, const char* lengthAndLetter) {
    std::string s = "%";
    s += spec.flags;
    if (spec.width >= 0) s += std::to_string(spec.width);
    if (spec.precision >= 0) {
        s += '.';
        s += std::to_string(spec.precision);
    }
    s += lengthAndLetter;
    return s;
}

void PutNumber(Output& out, const FormatArg& a, const Spec& spec) {
    char buf[kConversionBuffer];
    int n = 0;
    const char letter = static_cast<char>(spec.letter);
    switch (spec.letter) {
        case L'd':
        case L'i': {
            int64_t v = AsSigned(a);
            switch (spec.length) {
                case Length::HH:
                    v = static_cast<signed char>(v);
                    break;
                case Length::H:
                    v = static_cast<short>(v);
                    break;
                case Length::L:
                case Length::LL:
                case Length::J:
                case Length::Z:
                case Length::T:
                    break;
                default:
                    v = static_cast<int32_t>(v);
                    break;  // a plain int was asked for
            }
            const std::string f = NarrowSpec(spec, "lld");
            n = std::snprintf(buf, sizeof buf, f.c_str(), static_cast<long long>(v));
            break;
        }
        case L'u':
        case L'o':
        case L'x':
        case L'X': {
            uint64_t v = a.kind == FormatArg::Kind::Unsigned ? a.u : static_cast<uint64_t>(AsSigned(a));
            switch (spec.length) {
                case Length::HH:
                    v = static_cast<unsigned char>(v);
                    break;
                case Length::H:
                    v = static_cast<unsigned short>(v);
                    break;
                case Length::L:
                case Length::LL:
                case Length::J:
                case Length::Z:
                case Length::T:
                    break;
                default:
                    v = static_cast<uint32_t>(v);
                    break;
            }
            const char ll[] = {'l', 'l', letter, 0};
            const std::string f = NarrowSpec(spec, ll);
            n = std::snprintf(buf, sizeof buf, f.c_str(), static_cast<unsigned long long>(v));
            break;
        }
        default: {  // floating point
            const char l[] = {letter, 0};
            const std::string f = NarrowSpec(spec, l);
            n = std::snprintf(buf, sizeof buf, f.c_str(), AsDouble(a));
            break;
        }
    }
    if (n < 0) return;
    out.PutBytes(buf, std::min(static_cast<size_t>(n), sizeof buf - 1));
}

void PutChar(Output& out, const FormatArg& a, const Spec& spec) {
    const auto c = static_cast<wchar_t>(static_cast<uint32_t>(AsSigned(a)));
    const bool left = spec.flags.find('-') != std::string::npos;
    const int pad = spec.width > 1 ? spec.width - 1 : 0;
    if (!left)
        for (int i = 0; i < pad; ++i) out.Put(L' ');
    out.Put(c);
    if (left)
        for (int i = 0; i < pad; ++i) out.Put(L' ');
}

// Reads a decimal field or '*'; false when '*' has no integer argument.
bool ReadField(std::wstring_view fmt, size_t& pos, ArgReader& args, int& value) {
    if (pos < fmt.size() && fmt[pos] == L'*') {
        const FormatArg* a = args.Peek();
        if (!a || a->kind == FormatArg::Kind::Wide || a->kind == FormatArg::Kind::Utf8) return false;
        args.Skip();
        const int64_t v = AsSigned(*a);
        value = static_cast<int>(std::clamp<int64_t>(v, -kMaxFieldWidth, kMaxFieldWidth));
        ++pos;
        return true;
    }
    int v = 0;
    bool any = false;
    while (pos < fmt.size() && fmt[pos] >= L'0' && fmt[pos] <= L'9') {
        v = std::min(v * 10 + static_cast<int>(fmt[pos] - L'0'), kMaxFieldWidth);
        ++pos;
        any = true;
    }
    if (any) value = v;
    return true;
}

// Handles one conversion starting at fmt[start] == '%'; returns the position after it.
size_t Convert(std::wstring_view fmt, size_t start, ArgReader& args, Output& out) {
    size_t pos = start + 1;
    const size_t argStart = args.Position();
    auto literal = [&](size_t end) {
        args.Rewind(argStart);
        out.Put(fmt.substr(start, end - start));
        return end;
    };
    if (pos >= fmt.size()) return literal(pos);
    if (fmt[pos] == L'%') {
        out.Put(L'%');
        return pos + 1;
    }

    Spec spec;
    while (pos < fmt.size() && std::wcschr(L"-+ #0", fmt[pos]) && fmt[pos] != 0) {
        if (spec.flags.find(static_cast<char>(fmt[pos])) == std::string::npos)
            spec.flags += static_cast<char>(fmt[pos]);
        ++pos;
    }
    int width = kUnset;
    if (!ReadField(fmt, pos, args, width)) return literal(pos + 1);
    if (width != kUnset && width < 0) {  // a negative '*' width means left-justified
        width = -width;
        if (spec.flags.find('-') == std::string::npos) spec.flags += '-';
    }
    spec.width = width == kUnset ? -1 : width;
    if (pos < fmt.size() && fmt[pos] == L'.') {
        ++pos;
        int precision = 0;
        if (!ReadField(fmt, pos, args, precision)) return literal(pos + 1);
        spec.precision = precision < 0 ? -1 : precision;  // a negative '*' precision is none
    }
    if (pos < fmt.size()) {
        const wchar_t c = fmt[pos];
        const wchar_t c2 = pos + 1 < fmt.size() ? fmt[pos + 1] : 0;
        if (c == L'h' && c2 == L'h')
            spec.length = Length::HH, pos += 2;
        else if (c == L'l' && c2 == L'l')
            spec.length = Length::LL, pos += 2;
        else if (c == L'h')
            spec.length = Length::H, ++pos;
        else if (c == L'l')
            spec.length = Length::L, ++pos;
        else if (c == L'j')
            spec.length = Length::J, ++pos;
        else if (c == L'z')
            spec.length = Length::Z, ++pos;
        else if (c == L't')
            spec.length = Length::T, ++pos;
        else if (c == L'L')
            spec.length = Length::BigL, ++pos;
    }
    if (pos >= fmt.size()) return literal(pos);
    spec.letter = fmt[pos];
    const size_t end = pos + 1;

    const bool isString = spec.letter == L's' || spec.letter == L'S';
    const bool isChar = spec.letter == L'c' || spec.letter == L'C';
    const bool isNumber = spec.letter && std::wcschr(L"diuoxXfFeEgGaA", spec.letter);
    if (!isString && !isChar && !isNumber) return literal(end);  // %n and unknown letters

    const FormatArg* a = args.Peek();
    if (!a) return literal(end);
    args.Skip();

    if (isString) {
        if (IsNumeric(*a)) {
            Spec asNumber = spec;
            asNumber.letter =
                a->kind == FormatArg::Kind::Double ? L'g' : (a->kind == FormatArg::Kind::Unsigned ? L'u' : L'd');
            asNumber.length = Length::LL;
            PutNumber(out, *a, asNumber);
        } else {
            PutStringArg(out, *a, spec);
        }
    } else if (!IsNumeric(*a)) {
        Spec asString = spec;
        asString.precision = -1;
        PutStringArg(out, *a, asString);
    } else if (isChar) {
        PutChar(out, *a, spec);
    } else {
        PutNumber(out, *a, spec);
    }
    return end;
}

void FormatInto(Output& out, std::wstring_view fmt, const FormatArg* args, size_t argCount) {
    ArgReader reader(args, argCount);
    size_t pos = 0;
    while (pos < fmt.size()) {
        const wchar_t c = fmt[pos];
        if (c != L'%') {
            out.Put(c);
            ++pos;
            continue;
        }
        pos = Convert(fmt, pos, reader, out);
    }
}

}  // namespace

int VStrNPrintF_helper(wchar_t* out, int maxChars, const wchar_t* format, const FormatArg* args, size_t argCount) {
    if (!out || maxChars < 0) return 0;
    Output o(out, static_cast<size_t>(maxChars));
    if (format) FormatInto(o, std::wstring_view(format), args, argCount);
    out[o.Count()] = 0;
    return static_cast<int>(o.Count());
}

void FormatAppend(std::wstring& out, size_t maxChars, std::wstring_view format, const FormatArg* args,
                  size_t argCount) {
    Output o(out, maxChars);
    FormatInto(o, format, args, argCount);
}
