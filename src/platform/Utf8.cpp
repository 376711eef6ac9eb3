#include "platform/Utf8.h"

#include <cstring>

namespace platform::utf8 {

int SequenceLength(unsigned char b) {
    if (b < 0xC0) return 1;  // ASCII, or a stray continuation byte
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    if (b < 0xF8) return 4;
    if (b < 0xFC) return 5;
    if (b < 0xFE) return 6;
    return 1;
}

bool IsValidFirstByte(unsigned char b) {
    return b < 0x80 || (b >= 0xC0 && b <= 0xFD);
}

namespace {

// Value bits carried by the first byte of a sequence of the given length.
constexpr unsigned char kFirstByteMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};

constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kLowBits = 0x0101010101010101ull;

// Eight bytes of ASCII without a NUL among them.
bool PlainAscii8(const unsigned char* s) {
    uint64_t w;
    std::memcpy(&w, s, sizeof w);
    return (w & kHighBits) == 0 && ((w - kLowBits) & ~w & kHighBits) == 0;
}

// Decodes the sequence at s[pos] (first byte at or above 0x80, pos < count) into
// value; false when the sequence is cut by the end of the input.
bool DecodeSequence(const unsigned char* s, size_t count, size_t& pos, uint32_t& value) {
    const unsigned char first = s[pos];
    const auto len = static_cast<size_t>(SequenceLength(first));
    if (pos + len > count) return false;
    bool ok = IsValidFirstByte(first);
    uint32_t v = 0;
    if (ok) {
        v = first & kFirstByteMask[len];
        for (size_t i = 1; i < len; ++i) {
            const unsigned char b = s[pos + i];
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            v = (v << 6) | (b & 0x3Fu);
        }
    }
    value = ok ? v : 0xFFFFu;
    pos += len;
    return true;
}

}  // namespace

size_t DecodeLow16(const char* bytes, size_t count, wchar_t* out) {
    if (!bytes) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    wchar_t* o = out;
    size_t pos = 0;
    while (pos < count) {
        // Runs of ASCII go eight bytes at a time.
        while (pos + 8 <= count && PlainAscii8(s + pos)) {
            for (size_t i = 0; i < 8; ++i) o[i] = static_cast<wchar_t>(s[pos + i]);
            o += 8;
            pos += 8;
        }
        if (pos >= count) break;
        const unsigned char first = s[pos];
        if (first < 0x80) {
            if (first == 0) break;
            *o++ = static_cast<wchar_t>(first);
            ++pos;
            continue;
        }
        uint32_t value = 0;
        if (!DecodeSequence(s, count, pos, value)) break;  // cut short: dropped
        *o++ = static_cast<wchar_t>(value & 0xFFFF);
    }
    return static_cast<size_t>(o - out);
}

void DecodeLow16(const char* bytes, size_t byteCount, std::wstring& out) {
    if (!bytes) {
        out.clear();
        return;
    }
    out.resize(byteCount);
    out.resize(DecodeLow16(bytes, byteCount, out.data()));
}

void DecodeCodePoints(std::string_view bytes, std::u32string& out) {
    out.clear();
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t count = bytes.size();
    size_t pos = 0;
    while (pos < count) {
        const unsigned char first = s[pos++];
        if (first < 0x80) {
            out.push_back(first);
            continue;
        }
        // The length and the range of the second byte that keep the form shortest, off
        // the surrogates and at most U+10FFFF.
        size_t len = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (first >= 0xC2 && first <= 0xDF) {
            len = 2;
        } else if (first >= 0xE0 && first <= 0xEF) {
            len = 3;
            if (first == 0xE0) low = 0xA0;
            if (first == 0xED) high = 0x9F;
        } else if (first >= 0xF0 && first <= 0xF4) {
            len = 4;
            if (first == 0xF0) low = 0x90;
            if (first == 0xF4) high = 0x8F;
        }
        if (len == 0) {
            out.push_back(0xFFFD);
            continue;
        }
        char32_t value = first & kFirstByteMask[len];
        size_t taken = 1;
        for (; taken < len && pos < count; ++taken) {
            const unsigned char b = s[pos];
            if (b < low || b > high) break;
            value = (value << 6) | (b & 0x3Fu);
            ++pos;
            low = 0x80;
            high = 0xBF;
        }
        out.push_back(taken == len ? value : 0xFFFD);
    }
}

size_t EncodedLength(std::wstring_view text) {
    // One byte each, and the further bytes of the larger values; '?' stands for any
    // value above U+10FFFF. Branch-free, so the loop vectorises.
    size_t n = text.size();
    for (wchar_t wc : text) {
        const auto c = static_cast<uint32_t>(wc);
        n += static_cast<size_t>(c >= 0x80) + static_cast<size_t>(c >= 0x800) + static_cast<size_t>(c >= 0x10000) -
             3 * static_cast<size_t>(c > 0x10FFFF);
    }
    return n;
}

size_t Encode(std::wstring_view text, char* out) {
    char* o = out;
    const wchar_t* s = text.data();
    const wchar_t* const end = s + text.size();
    while (s < end) {
        // Runs of ASCII go eight characters at a time.
        while (end - s >= 8) {
            uint32_t any = 0;
            for (int i = 0; i < 8; ++i) any |= static_cast<uint32_t>(s[i]);
            if (any >= 0x80) break;
            for (int i = 0; i < 8; ++i) o[i] = static_cast<char>(s[i]);
            o += 8;
            s += 8;
        }
        if (s == end) break;
        const auto c = static_cast<uint32_t>(*s++);
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
        } else if (c < 0x800) {
            o[0] = static_cast<char>(0xC0 | (c >> 6));
            o[1] = static_cast<char>(0x80 | (c & 0x3F));
            o += 2;
        } else if (c < 0x10000) {
            o[0] = static_cast<char>(0xE0 | (c >> 12));
            o[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            o[2] = static_cast<char>(0x80 | (c & 0x3F));
            o += 3;
        } else if (c <= 0x10FFFF) {
            o[0] = static_cast<char>(0xF0 | (c >> 18));
            o[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            o[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            o[3] = static_cast<char>(0x80 | (c & 0x3F));
            o += 4;
        } else {
            *o++ = '?';
        }
    }
    return static_cast<size_t>(o - out);
}

void Encode(std::wstring_view text, std::string& out) {
    // Room for the longest encoding, then cut to what was written: one pass over the text.
    out.resize(text.size() * 4);
    out.resize(Encode(text, out.data()));
}

int CountCharacters(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t count = bytes.size();
    int n = 0;
    size_t pos = 0;
    while (pos < count) {
        const unsigned char first = s[pos];
        if (first < 0x80) {
            if (first == 0) break;
            ++pos;
        } else {
            uint32_t value = 0;
            if (!DecodeSequence(s, count, pos, value)) break;
        }
        ++n;
    }
    return n;
}

bool DecodesTo(const char* text, std::wstring_view wide) {
    if (!text) return wide.empty();
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t k = 0;
    // Names are ASCII nearly always: compare byte by byte until the first that is not.
    for (;; ++s, ++k) {
        const unsigned char b = *s;
        if (b == 0) return k == wide.size();
        if (b >= 0x80) break;
        if (k == wide.size() || static_cast<uint32_t>(wide[k]) != b) return false;
    }
    // The rest is decoded by the byte-count rule, the count being its length.
    const size_t count = std::strlen(reinterpret_cast<const char*>(s));
    size_t pos = 0;
    while (pos < count) {
        uint32_t value = s[pos];
        if (value < 0x80) {
            ++pos;
        } else if (!DecodeSequence(s, count, pos, value)) {
            break;
        }
        if (k == wide.size() || static_cast<uint32_t>(wide[k]) != (value & 0xFFFF)) return false;
        ++k;
    }
    return k == wide.size();
}

}  // namespace platform::utf8
