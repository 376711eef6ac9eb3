// The UTF-8 codecs of the engine layer: the decoder and encoder with their fast runs of
// ASCII, the strict decoder to code points, and the comparison with wide text that
// decodes nothing into a buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace {

using platform::utf8::DecodeCodePoints;
using platform::utf8::DecodeLow16;
using platform::utf8::DecodesTo;
using platform::utf8::Encode;
using platform::utf8::EncodedLength;

// The decoding, one sequence at a time, that the fast runs must agree with.
std::wstring SlowDecode(const std::string& bytes) {
    std::wstring out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const auto first = static_cast<unsigned char>(bytes[pos]);
        if (first == 0) break;
        const auto len = static_cast<size_t>(platform::utf8::SequenceLength(first));
        if (pos + len > bytes.size()) break;
        static constexpr unsigned char kMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
        bool ok = platform::utf8::IsValidFirstByte(first);
        uint32_t v = first & kMask[len];
        for (size_t i = 1; i < len && ok; ++i) {
            const auto b = static_cast<unsigned char>(bytes[pos + i]);
            ok = (b & 0xC0) == 0x80;
            v = (v << 6) | (b & 0x3F);
        }
        out.push_back(static_cast<wchar_t>(ok ? (v & 0xFFFF) : 0xFFFF));
        pos += len;
    }
    return out;
}

// Texts that put a multi-byte sequence, a NUL or a broken byte at every place of and
// around the eight-byte runs.
std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    const std::string pieces[] = {"\xC3\xA9", std::string(1, '\0'), "\x80", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3(",
                                  "\xE2\x82"};
    for (size_t length = 0; length <= 20; ++length) {
        texts.push_back(std::string(length, 'a'));
        for (const std::string& piece : pieces)
            for (size_t at = 0; at <= length; ++at) {
                std::string t(length, 'b');
                t.insert(at, piece);
                texts.push_back(t);
            }
    }
    return texts;
}

TEST(Utf8Codec, FastRunsDecodeAsSequenceBySequence) {
    for (const std::string& t : Texts()) {
        SCOPED_TRACE(testing::PrintToString(t));
        std::wstring out;
        DecodeLow16(t.data(), t.size(), out);
        EXPECT_EQ(out, SlowDecode(t));
        std::vector<wchar_t> buffer(t.size() + 1, L'#');
        const size_t n = DecodeLow16(t.data(), t.size(), buffer.data());
        EXPECT_EQ(std::wstring(buffer.data(), n), out);
        EXPECT_EQ(platform::utf8::CountCharacters(t), static_cast<int>(SlowDecode(t).size()));
    }
}

TEST(Utf8Codec, EncodingRoundTripsAndItsLengthIsExact) {
    const std::wstring values[] = {
        L"",
        L"plain ascii that runs past eight",
        std::wstring(1, wchar_t(0x7F)) + wchar_t(0x80) + L"x",
        std::wstring(1, wchar_t(0x7FF)) + wchar_t(0x800) + wchar_t(0xFFFF),
        std::wstring(9, wchar_t(0xE9)),
        std::wstring(1, wchar_t(0x10000)) + wchar_t(0x10FFFF) + wchar_t(0x110000) + L"abcdefghij"};
    for (const std::wstring& w : values) {
        SCOPED_TRACE(testing::PrintToString(w));
        std::string out = "stale";
        Encode(w, out);
        EXPECT_EQ(out.size(), EncodedLength(w));
        std::wstring back;
        DecodeLow16(out.data(), out.size(), back);
        std::wstring expected;
        for (wchar_t c : w)
            expected.push_back(static_cast<uint32_t>(c) > 0x10FFFF ? L'?' : static_cast<wchar_t>(c & 0xFFFF));
        EXPECT_EQ(back, expected);
    }
    std::string out;
    Encode(std::wstring(1, wchar_t(0x110000)), out);
    EXPECT_EQ(out, "?");
}

TEST(Utf8Codec, DecodesToComparesWithoutABuffer) {
    struct Case {
        const char* utf8;
        std::wstring wide;
        bool equal;
    };
    const Case cases[] = {
        {"id", L"id", true},
        {"id", L"i", false},
        {"i", L"id", false},
        {"", L"", true},
        {"", L"x", false},
        {"\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9", true},
        {"t\xC3\xA9", L"te", false},
        {"\xC3(", std::wstring(1, wchar_t(0xFFFF)), true},  // a broken sequence swallows its bytes
        {"a\xE2\x82", L"a", true},                          // a cut sequence is dropped
        {"\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0xF600)), true},
        {"\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0x1F600)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(DecodesTo(c.utf8, c.wide), c.equal);
        std::wstring decoded;
        DecodeLow16(c.utf8, std::char_traits<char>::length(c.utf8), decoded);
        EXPECT_EQ(decoded == c.wide, c.equal) << "as the decoder sees it";
    }
    EXPECT_TRUE(DecodesTo(nullptr, L""));
}

// Whole code points for text on screen: every ill-formed part is one U+FFFD and the
// decoding picks up at the next byte that can start afresh.
TEST(Utf8Codec, TheStrictDecoderGivesWholeCodePointsAndOneReplacementPerBrokenPart) {
    struct Case {
        std::string utf8;
        std::u32string expected;
    };
    const Case cases[] = {
        {"", U""},
        {"ab", U"ab"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"\xC3\xA9\xD0\x96\xE2\x82\xAC", U"\u00E9\u0416\u20AC"},
        {"\xF0\x9F\x98\x80!", U"\U0001F600!"},  // beyond 16 bits
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"\x80x", U"\uFFFDx"},                              // a stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong: C0 never starts one
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82(", U"\uFFFD("},                          // a cut prefix is one replacement
        {"a\xE2\x82", U"a\uFFFD"},                          // cut by the end
        {"\xF0\x9F\x98\xC3\xA9", U"\uFFFD\u00E9"},          // the breaking byte starts the next
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.utf8));
        std::u32string out = U"left over";
        DecodeCodePoints(c.utf8, out);
        EXPECT_EQ(out, c.expected);
    }
}

}  // namespace
