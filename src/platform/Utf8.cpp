#include "platform/Utf8.h"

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

template <class Visit>
void ForEachSequence(const char* bytes, size_t count, Visit&& visit) {
    size_t pos = 0;
    while (pos < count) {
        const auto first = static_cast<unsigned char>(bytes[pos]);
        if (first == 0) return;
        const int len = SequenceLength(first);
        if (pos + static_cast<size_t>(len) > count) return;  // cut short: dropped
        uint32_t value = 0;
        bool ok = IsValidFirstByte(first);
        if (ok) {
            value = first & kFirstByteMask[len];
            for (int i = 1; i < len; ++i) {
                const auto b = static_cast<unsigned char>(bytes[pos + static_cast<size_t>(i)]);
                if ((b & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                value = (value << 6) | (b & 0x3F);
            }
        }
        visit(ok ? value : 0xFFFFu);
        pos += static_cast<size_t>(len);
    }
}

}  // namespace

void DecodeLow16(const char* bytes, size_t byteCount, std::wstring& out) {
    out.clear();
    if (!bytes) return;
    out.reserve(byteCount);
    ForEachSequence(bytes, byteCount, [&](uint32_t v) { out.push_back(static_cast<wchar_t>(v & 0xFFFF)); });
}

void Encode(std::wstring_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (wchar_t wc : text) {
        const auto c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c <= 0x10FFFF) {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back('?');
        }
    }
}

int CountCharacters(std::string_view bytes) {
    int n = 0;
    ForEachSequence(bytes.data(), bytes.size(), [&](uint32_t) { ++n; });
    return n;
}

}  // namespace platform::utf8
