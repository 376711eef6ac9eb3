/*
 * Formats printf-style text from arguments that carry their own type. FormatInto copies plain runs
 * and hands each '%' to Convert, which parses a Spec, takes arguments through ArgReader and passes
 * them to the string, character, integer or floating-point writer. The writers are templates over
 * the output, so a fixed buffer and a growing string share the same rules and differ only in how
 * they store characters. String arguments are borrowed pointers, so their text must stay alive and
 * unchanged until formatting ends.
 */
#include "core/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>

#include "core/WideString.h"
#include "platform/Utf8.h"

// A null pointer becomes an empty string, so the writers can use the pointer and length without a
// test of their own.
FormatArg MakeFormatArg(const wchar_t* text) {
    FormatArg a;
    a.kind = FormatArg::Kind::Wide;
    a.ws = text ? text : L"";
    a.length = std::wcslen(a.ws);
    return a;
}

// The length comes from the string's size, not from a search for a NUL, so characters after an
// embedded NUL are written too.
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

// One conversion yields at most this many characters (a C-library conversion is made
// in a buffer of 256 bytes).
constexpr size_t kConversionLimit = 255;
// Widths and precisions beyond this cannot show anyway (the conversion is cut).
constexpr int kMaxFieldWidth = 4096;
// Marks a width that was not given. It can't collide with a width that was read, because ReadField
// clamps to -4096..4096, and a negative '*' width has a meaning of its own.
constexpr int kUnset = std::numeric_limits<int>::min();

// Where formatted text goes: a caller's buffer, or the end of a wide string. Both drop
// what goes beyond their limit; the conversions are written once for either.
class BufferOutput {
public:
    // The buffer needs room for max + 1 characters, as VStrNPrintF_helper puts the NUL at index
    // Count(). Every writing method keeps m_count <= m_max, so the subtraction m_max - m_count
    // can't wrap.
    BufferOutput(wchar_t* buf, size_t max) : m_buf(buf), m_max(max) {}

    void Put(wchar_t c) {
        if (m_count < m_max) m_buf[m_count++] = c;
    }
    void Put(std::wstring_view s) {
        const size_t n = std::min(s.size(), m_max - m_count);
        std::wmemcpy(m_buf + m_count, s.data(), n);
        m_count += n;
    }
    void Fill(wchar_t c, size_t count) {
        const size_t n = std::min(count, m_max - m_count);
        std::wmemset(m_buf + m_count, c, n);
        m_count += n;
    }
    void PutBytes(const char* bytes, size_t count) {
        const size_t n = std::min(count, m_max - m_count);
        // Going through unsigned char keeps a byte such as 0xE9 at 0xE9; where char is signed, a
        // direct cast would extend the sign.
        for (size_t i = 0; i < n; ++i) m_buf[m_count + i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        m_count += n;
    }
    // Room for count characters written at once, or null when the limit is closer.
    wchar_t* Take(size_t count) {
        // All or nothing: when the room is too small, nothing is counted and the caller has to
        // write through a path that cuts. After a success the caller must fill all count
        // characters, since they are already counted.
        if (count > m_max - m_count) return nullptr;
        wchar_t* p = m_buf + m_count;
        m_count += count;
        return p;
    }
    size_t Count() const { return m_count; }

private:
    wchar_t* m_buf;
    size_t m_max;
    size_t m_count = 0;
};

class StringOutput {
public:
    // The limit counts the characters added through this object, not those already in the string.
    StringOutput(std::wstring& str, size_t max) : m_str(str), m_max(max) {}

    void Put(wchar_t c) {
        if (m_count < m_max) {
            m_str.push_back(c);
            ++m_count;
        }
    }
    void Put(std::wstring_view s) {
        const size_t n = std::min(s.size(), m_max - m_count);
        m_str.append(s.data(), n);
        m_count += n;
    }
    void Fill(wchar_t c, size_t count) {
        const size_t n = std::min(count, m_max - m_count);
        m_str.append(n, c);
        m_count += n;
    }
    void PutBytes(const char* bytes, size_t count) {
        const size_t n = std::min(count, m_max - m_count);
        for (size_t i = 0; i < n; ++i) m_str.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i])));
        m_count += n;
    }

    wchar_t* Take(size_t count) {
        if (count > m_max - m_count) return nullptr;
        m_count += count;
        // The resize may move the text, so the returned pointer is good only until the string next
        // changes.
        m_str.resize(m_str.size() + count);
        return m_str.data() + m_str.size() - count;
    }

private:
    std::wstring& m_str;
    size_t m_max;
    size_t m_count = 0;
};

// Holds what one conversion writes, cut where the C library's buffer would cut it.
class Conversion {
public:
    // Characters past the limit are dropped silently, so the start of a conversion survives and
    // its tail is lost.
    void Put(char c) {
        if (m_size < kConversionLimit) m_chars[m_size++] = c;
    }
    void Fill(char c, size_t count) {
        const size_t n = std::min(count, kConversionLimit - m_size);
        std::memset(m_chars + m_size, c, n);
        m_size += n;
    }
    void Put(const char* s, size_t count) {
        const size_t n = std::min(count, kConversionLimit - m_size);
        std::memcpy(m_chars + m_size, s, n);
        m_size += n;
    }
    template <class Output>
    void WriteTo(Output& out) const {
        out.PutBytes(m_chars, m_size);
    }

private:
    char m_chars[kConversionLimit];
    size_t m_size = 0;
};

enum class Length { None, HH, H, L, LL, J, Z, T, BigL };

enum Flag : unsigned { kMinus = 1, kPlus = 2, kSpace = 4, kHash = 8, kZero = 16 };

// A width or precision of -1 means not given. For precision this differs from 0: "%.0s" writes no
// text, "%s" writes all of it.
struct Spec {
    unsigned flags = 0;
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    wchar_t letter = 0;
};

// Peek doesn't consume, and gives null past the last argument. Position and Rewind let Convert
// hand back arguments that '*' fields took when the conversion turns out to be unusable.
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
            // Values above the signed maximum come out negative: 2^64 - 1 becomes -1. PutNumber
            // reads u directly for the unsigned letters.
            return static_cast<int64_t>(a.u);
        case FormatArg::Kind::Double: {
            if (std::isnan(a.d)) return 0;
            // Converting a double outside the int64_t range is undefined, so the cast is reached
            // only between -9.2e18 and 9.2e18, just inside the real limits of about 9.223e18.
            // Anything beyond saturates, and NaN has already become 0.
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

template <class Output>
void PutPadded(Output& out, std::wstring_view text, const Spec& spec) {
    if (spec.width <= 0 && spec.precision < 0) {
        out.Put(text);
        return;
    }
    // Precision cuts the text before the padding is worked out, so "%6.3s" of "abcdef" gives three
    // spaces and "abc", and "%-6.3s" puts the spaces after it.
    if (spec.precision >= 0 && static_cast<size_t>(spec.precision) < text.size())
        text = text.substr(0, static_cast<size_t>(spec.precision));
    const size_t pad = spec.width > 0 && static_cast<size_t>(spec.width) > text.size()
                           ? static_cast<size_t>(spec.width) - text.size()
                           : 0;
    if (!(spec.flags & kMinus)) out.Fill(L' ', pad);
    out.Put(text);
    if (spec.flags & kMinus) out.Fill(L' ', pad);
}

template <class Output>
void PutStringArg(Output& out, const FormatArg& a, const Spec& spec) {
    if (a.kind == FormatArg::Kind::Wide) {
        PutPadded(out, std::wstring_view(a.ws, a.length), spec);
        return;
    }
    // UTF-8 text is decoded on the stack when it is short, as the formatter's texts are.
    constexpr size_t kStackBytes = 512;
    // The stack buffer has one character per input byte, which relies on decoding never giving
    // more characters than bytes. Decoding comes before PutPadded so that width and precision
    // count characters, not UTF-8 bytes.
    if (a.length <= kStackBytes) {
        wchar_t decoded[kStackBytes];
        const size_t n = platform::utf8::DecodeLow16(a.s, a.length, decoded);
        PutPadded(out, std::wstring_view(decoded, n), spec);
        return;
    }
    std::wstring decoded;
    platform::utf8::DecodeLow16(a.s, a.length, decoded);
    PutPadded(out, decoded, spec);
}

// Integers are written here by the C library's rules for d, i, u, o, x and X: the
// precision is the least number of digits, '#' marks octal and hexadecimal, '0' pads
// between the sign and the digits unless a precision is given or '-' justifies left.
template <class Output>
void PutInteger(Output& out, const Spec& spec, bool isSigned, bool negative, uint64_t magnitude) {
    unsigned base = 10;
    const char* digitSet = "0123456789abcdef";
    if (spec.letter == L'o') {
        base = 8;
    } else if (spec.letter == L'x') {
        base = 16;
    } else if (spec.letter == L'X') {
        base = 16;
        digitSet = "0123456789ABCDEF";
    }
    // The longest case is a 64-bit value in octal, 22 digits. Digits are produced lowest first, so
    // they fill the array from its end and stand in reading order.
    char digits[24];
    size_t digitCount = 0;
    // Constant divisors: the compiler turns them into multiplications.
    auto put = [&](unsigned d) { digits[sizeof digits - 1 - digitCount++] = digitSet[d]; };
    // The 64-bit division runs only until the rest fits in 32 bits: 5000000000 gives one digit in
    // the first loop and the other nine in the second. Zero gives no digit in either loop; the
    // default precision supplies its "0".
    if (base == 10) {
        uint64_t m = magnitude;
        for (; m > 0xFFFFFFFFu; m /= 10) put(static_cast<unsigned>(m % 10));
        for (auto m32 = static_cast<uint32_t>(m); m32 != 0; m32 /= 10) put(m32 % 10);
    } else {
        const unsigned shift = base == 16 ? 4 : 3;
        // For bases 8 and 16 the mask base - 1 picks out one digit and the shift drops it.
        for (uint64_t m = magnitude; m != 0; m >>= shift) put(static_cast<unsigned>(m & (base - 1)));
    }
    // A precision not given counts as 1, so 0 prints "0", while "%.0d" of 0 prints no digits at
    // all.
    const size_t precision = spec.precision < 0 ? 1 : static_cast<size_t>(spec.precision);
    size_t zeros = precision > digitCount ? precision - digitCount : 0;
    // '#' makes an octal number start with 0, but adds a zero only when the precision has not done
    // so: "%#o" of 8 gives "010", and "%#.4o" of 8 stays "0010".
    if (spec.letter == L'o' && (spec.flags & kHash) && zeros == 0 &&
        (digitCount == 0 || digits[sizeof digits - digitCount] != '0'))
        zeros = 1;

    char prefix[2];
    size_t prefixCount = 0;
    // Only signed conversions get a sign, with '-' before '+' and '+' before the space. The "0x"
    // or "0X" prefix belongs to hexadecimal alone and is left off for zero.
    if (isSigned) {
        if (negative)
            prefix[prefixCount++] = '-';
        else if (spec.flags & kPlus)
            prefix[prefixCount++] = '+';
        else if (spec.flags & kSpace)
            prefix[prefixCount++] = ' ';
    } else if ((spec.flags & kHash) && base == 16 && magnitude != 0) {
        prefix[prefixCount++] = '0';
        prefix[prefixCount++] = static_cast<char>(spec.letter);
    }

    // The body is measured before the zero padding joins zeros, so body + pad stays the full
    // length either way. "%+06d" of 42 has body 3 and pad 3 and gives "+00042"; "%08.3d" of 42 has
    // a precision, so its 5 pad characters are spaces before "042".
    const size_t body = prefixCount + zeros + digitCount;
    const size_t pad =
        spec.width > 0 && static_cast<size_t>(spec.width) > body ? static_cast<size_t>(spec.width) - body : 0;
    const bool left = spec.flags & kMinus;
    const bool zeroPad = !left && (spec.flags & kZero) && spec.precision < 0;
    if (zeroPad) zeros += pad;
    const size_t spaces = zeroPad ? 0 : pad;
    const char* const digitText = digits + sizeof digits - digitCount;
    if (body + pad <= kConversionLimit) {
        // Nearly always: nothing to cut, so the pieces go straight out.
        if (wchar_t* p = out.Take(body + pad)) {
            if (!left)
                for (size_t i = 0; i < spaces; ++i) *p++ = L' ';
            for (size_t i = 0; i < prefixCount; ++i) *p++ = static_cast<wchar_t>(prefix[i]);
            for (size_t i = 0; i < zeros; ++i) *p++ = L'0';
            for (size_t i = 0; i < digitCount; ++i) *p++ = static_cast<wchar_t>(digitText[i]);
            if (left)
                for (size_t i = 0; i < spaces; ++i) *p++ = L' ';
            return;
        }
    }
    // Reached when the conversion is longer than 255 characters or the output has too little room.
    // The pieces go in the same order as above, so "%300d" of 42 yields 255 spaces and loses its
    // digits.
    Conversion c;
    if (!left) c.Fill(' ', spaces);
    c.Put(prefix, prefixCount);
    c.Fill('0', zeros);
    c.Put(digitText, digitCount);
    if (left) c.Fill(' ', spaces);
    c.WriteTo(out);
}

// Rebuilds the conversion as a narrow format string and leaves the rounding and layout to
// snprintf. The length modifier is left out on purpose: the value is passed as a double, and an
// 'L' would make snprintf expect a long double.
template <class Output>
void PutFloat(Output& out, const FormatArg& a, const Spec& spec) {
    // "%" flags, width, ".", precision, letter: well within the buffer, as both
    // numbers are clamped.
    char format[32];
    size_t n = 0;
    format[n++] = '%';
    if (spec.flags & kMinus) format[n++] = '-';
    if (spec.flags & kPlus) format[n++] = '+';
    if (spec.flags & kSpace) format[n++] = ' ';
    if (spec.flags & kHash) format[n++] = '#';
    if (spec.flags & kZero) format[n++] = '0';
    auto number = [&](int v) {
        // The digits come out lowest first and are copied back in reverse. The do loop makes 0
        // write one digit, so a precision of 0 becomes ".0".
        char digits[12];
        size_t d = 0;
        do {
            digits[d++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (d) format[n++] = digits[--d];
    };
    if (spec.width >= 0) number(spec.width);
    if (spec.precision >= 0) {
        format[n++] = '.';
        number(spec.precision);
    }
    format[n++] = static_cast<char>(spec.letter);
    format[n] = 0;
    char buf[kConversionLimit + 1];
    const int written = std::snprintf(buf, sizeof buf, format, AsDouble(a));
    if (written < 0) return;
    // snprintf returns the length the full text would have had, which can exceed the buffer, so
    // the count is held to the 255 characters really stored.
    out.PutBytes(buf, std::min(static_cast<size_t>(written), kConversionLimit));
}

template <class Output>
void PutNumber(Output& out, const FormatArg& a, const Spec& spec) {
    switch (spec.letter) {
        case L'd':
        case L'i': {
            // The value is narrowed to the type the format names, as a C caller's argument would
            // be: "%hhd" of 300 prints 44, and "%d" of 5000000000 prints 705032704. The l, ll, j,
            // z and t lengths keep all 64 bits on each platform.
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
            // Negating as unsigned avoids overflow for the lowest int64_t, whose magnitude
            // 9223372036854775808 has no signed form.
            const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            PutInteger(out, spec, true, v < 0, magnitude);
            break;
        }
        case L'u':
        case L'o':
        case L'x':
        case L'X': {
            // Signed values wrap into the unsigned type and are then narrowed, so "%u" of -1
            // prints 4294967295 and "%llu" of -1 prints 2^64 - 1.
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
            PutInteger(out, spec, false, false, v);
            break;
        }
        default:  // floating point
            PutFloat(out, a, spec);
            break;
    }
}

template <class Output>
void PutChar(Output& out, const FormatArg& a, const Spec& spec) {
    const auto c = static_cast<wchar_t>(static_cast<uint32_t>(AsSigned(a)));
    // The character itself takes one place of the width, so "%5c" adds four spaces. Precision is
    // not used here.
    const size_t pad = spec.width > 1 ? static_cast<size_t>(spec.width - 1) : 0;
    if (!(spec.flags & kMinus)) out.Fill(L' ', pad);
    out.Put(c);
    if (spec.flags & kMinus) out.Fill(L' ', pad);
}

// Reads a decimal field or '*'; false when '*' has no integer argument.
bool ReadField(std::wstring_view fmt, size_t& pos, ArgReader& args, int& value) {
    // Callers must check that pos is inside the format first. On failure neither pos nor the
    // argument position has moved, so pos still stands on the '*'.
    if (fmt[pos] == L'*') {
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
        // Clamping after each digit holds v at 4096 or less, so v * 10 + 9 can't overflow however
        // many digits the format has. The digits past the clamp are still consumed.
        v = std::min(v * 10 + static_cast<int>(fmt[pos] - L'0'), kMaxFieldWidth);
        ++pos;
        any = true;
    }
    // Without digits the caller's value is kept: kUnset for a width, 0 for the precision in "%.f".
    if (any) value = v;
    return true;
}

unsigned FlagOf(wchar_t c) {
    switch (c) {
        case L'-':
            return kMinus;
        case L'+':
            return kPlus;
        case L' ':
            return kSpace;
        case L'#':
            return kHash;
        case L'0':
            return kZero;
        default:
            return 0;
    }
}

bool IsNumberLetter(wchar_t c) {
    switch (c) {
        case L'd':
        case L'i':
        case L'u':
        case L'o':
        case L'x':
        case L'X':
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            return true;
        default:
            return false;
    }
}

// Handles one conversion starting at fmt[start] == '%'; returns the position after it.
template <class Output>
size_t Convert(std::wstring_view fmt, size_t start, ArgReader& args, Output& out) {
    size_t pos = start + 1;
    const size_t argStart = args.Position();
    // The way out for each unusable conversion. It copies the text from '%' up to end and gives
    // back arguments taken by '*': in "%*q %d" with the single argument 5, "%*q" is copied and
    // "%d" prints 5.
    auto literal = [&](size_t end) {
        args.Rewind(argStart);
        out.Put(fmt.substr(start, end - start));
        return end;
    };
    if (pos >= fmt.size()) return literal(pos);
    // Only a '%' straight after the first is an escape; "%5%" runs on to the letter check and is
    // copied as it stands.
    if (fmt[pos] == L'%') {
        out.Put(L'%');
        return pos + 1;
    }

    Spec spec;
    // The bare "%s" and "%d" of most formats skip the parsing of flags and fields.
    const bool bare = fmt[pos] == L's' || fmt[pos] == L'd';
    // A leading '0' is taken here as a flag, so "%08d" reaches the width with only "8" left.
    while (!bare && pos < fmt.size()) {
        const unsigned flag = FlagOf(fmt[pos]);
        if (!flag) break;
        spec.flags |= flag;
        ++pos;
    }
    int width = kUnset;
    if (!bare && pos < fmt.size() && (fmt[pos] == L'*' || (fmt[pos] >= L'0' && fmt[pos] <= L'9')) &&
        !ReadField(fmt, pos, args, width))
        return literal(pos + 1);
    if (width != kUnset && width < 0) {  // a negative '*' width means left-justified
        width = -width;
        spec.flags |= kMinus;
    }
    spec.width = width == kUnset ? -1 : width;
    // A dot with nothing after it that can be read means precision 0, not a missing precision.
    if (!bare && pos < fmt.size() && fmt[pos] == L'.') {
        ++pos;
        int precision = 0;
        if (pos < fmt.size() && !ReadField(fmt, pos, args, precision)) return literal(pos + 1);
        spec.precision = precision < 0 ? -1 : precision;  // a negative '*' precision is none
    }
    if (!bare && pos < fmt.size()) {
        const wchar_t c = fmt[pos];
        const wchar_t c2 = pos + 1 < fmt.size() ? fmt[pos + 1] : 0;
        // The doubled letters are tested first; otherwise "%hhd" would take one 'h' as the length
        // and the other as an unknown conversion letter.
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
    const bool isNumber = IsNumberLetter(spec.letter);
    if (!isString && !isChar && !isNumber) return literal(end);  // %n and unknown letters

    // The argument is looked at only after the letter is accepted, so an unknown letter uses none.
    // When the arguments have run out, "%d" appears in the output as "%d".
    const FormatArg* a = args.Peek();
    if (!a) return literal(end);
    args.Skip();

    if (isString) {
        if (IsNumeric(*a)) {
            // "%s" also accepts a number: the letter follows the argument's kind, and the LL
            // length prevents narrowing to 32 bits. Flags, width and precision carry over, so
            // "%.2s" of 3.14159 works as "%.2g" and gives "3.1".
            Spec asNumber = spec;
            asNumber.letter =
                a->kind == FormatArg::Kind::Double ? L'g' : (a->kind == FormatArg::Kind::Unsigned ? L'u' : L'd');
            asNumber.length = Length::LL;
            PutNumber(out, *a, asNumber);
        } else {
            PutStringArg(out, *a, spec);
        }
    } else if (!IsNumeric(*a)) {
        // A string given to a number or character letter is written as text. The precision is
        // dropped because it was meant for digits: "%.2f" with "abcdef" writes the whole word, not
        // "ab".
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

template <class Output>
void FormatInto(Output& out, std::wstring_view fmt, const FormatArg* args, size_t argCount) {
    // One reader serves the whole format, so arguments are used in order across conversions; those
    // left over at the end are ignored.
    ArgReader reader(args, argCount);
    size_t pos = 0;
    while (pos < fmt.size()) {
        // Plain text goes out in runs, up to the next conversion.
        size_t next = pos;
        while (next < fmt.size() && fmt[next] != L'%') ++next;
        out.Put(fmt.substr(pos, next - pos));
        if (next == fmt.size()) break;
        // Convert returns a position past the '%' on every path, so the loop moves forward even on
        // malformed conversions.
        pos = Convert(fmt, next, reader, out);
    }
}

}  // namespace

int VStrNPrintF_helper(wchar_t* out, int maxChars, const wchar_t* format, const FormatArg* args, size_t argCount) {
    // A null buffer or a negative limit returns 0 with nothing written, not even the NUL. A null
    // format still gives an empty, terminated string.
    if (!out || maxChars < 0) return 0;
    BufferOutput o(out, static_cast<size_t>(maxChars));
    if (format) FormatInto(o, std::wstring_view(format), args, argCount);
    out[o.Count()] = 0;
    return static_cast<int>(o.Count());
}

void FormatAppend(std::wstring& out, size_t maxChars, std::wstring_view format, const FormatArg* args,
                  size_t argCount) {
    // Neither the format nor a string argument may point into out, because appending can move its
    // storage while they are still being read.
    StringOutput o(out, maxChars);
    FormatInto(o, format, args, argCount);
}
