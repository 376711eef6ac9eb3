/*
 * Pins down how iWideString and iUTF8String behave: decoding and encoding UTF-8, reading integers,
 * cutting and editing, and sharing one buffer between copies. Most tests walk a table of cases,
 * turn the result into a standard string through the W and Bytes helpers and compare it with a
 * fixed value, with SCOPED_TRACE naming the case that failed. Malformed and out-of-range input has
 * exact expected results too, so a change in lenient behaviour fails here as surely as a wrong
 * character. The last group compares buffer addresses as well as text, which ties it to
 * copy-on-write storage.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/WideString.h"

namespace {

std::wstring W(const iWideString& s) {
    return s.ToStd();
}

std::string Bytes(const iUTF8String& s) {
    return s.Std();
}

TEST(WideStringDecode, Utf8SequencesBecomeOneCharacterEach) {
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring expected;
    };
    // C3 announces two bytes, so in C3 28 the 28 is used up although it is no continuation byte,
    // and the pair gives a single 0xFFFF. FE and FF announce nothing and give one 0xFFFF each. For
    // the five-byte form, 88 carries 8, and 8 << 18 is 0x200000, whose low 16 bits are 0. Zero
    // results are built with std::wstring(1, ...) because a literal would end at its NUL and
    // compare as empty.
    const Case cases[] = {
        {"ascii", "abc", L"abc"},
        {"two-byte e acute", "\xC3\xA9", L"\u00E9"},
        {"three-byte euro", "\xE2\x82\xAC", L"\u20AC"},
        {"above U+FFFF keeps its low 16 bits", "\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0xF600))},
        {"lone continuation byte", "\x80", L"\xFFFF"},
        {"broken sequence swallows its bytes", "\xC3\x28", L"\xFFFF"},
        {"broken sequence then ascii", "\xC3\x28x", L"\xFFFFx"},
        {"invalid first bytes FE FF", "\xFE\xFF", L"\xFFFF\xFFFF"},
        {"over-long form accepted", "\xC0\x80", std::wstring(1, L'\0')},
        {"five-byte sequence", "\xF8\x88\x80\x80\x80", std::wstring(1, static_cast<wchar_t>(0x200000 & 0xFFFF))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(W(iWideString(c.bytes.data(), static_cast<int>(c.bytes.size()))), c.expected);
    }
}

TEST(WideStringDecode, StopsAtNulAndAtTheByteCount) {
    // The std::string holds all five bytes, NUL included, so it is the decoder that ends the text
    // at "ab".
    EXPECT_EQ(W(iWideString(std::string("ab\0cd", 5))), L"ab");
    EXPECT_EQ(W(iWideString("abcdef", 3)), L"abc");
    // A sequence cut by the count is dropped, and nothing past the count is read.
    EXPECT_EQ(W(iWideString("a\xC3\xA9", 2)), L"a");
    // The array has no terminator, so the count is the only limit. E2 announces three bytes and
    // two are there, hence the whole sequence goes and "x" stays.
    const char truncated[] = {'x', '\xE2', '\x82'};
    EXPECT_EQ(W(iWideString(truncated, 3)), L"x");
    // The cast picks the narrow-pointer constructor; a null pointer reads as empty text.
    EXPECT_EQ(W(iWideString(static_cast<const char*>(nullptr))), L"");
}

TEST(WideStringEncode, ValuesToUtf8) {
    struct Case {
        uint32_t value;
        std::string expected;
    };
    // The rows above 0xFFFF need a 32-bit wchar_t to survive the cast below. 0x7FF is the last
    // two-byte value: 11111 and 111111 give DF BF. 0x10FFFF is the last value encoded; beyond it
    // comes "?", also for 0xFFFFFFFF, which is -1 where wchar_t is signed.
    const Case cases[] = {
        {0x41, "A"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0xD800, "\xED\xA0\x80"},  // surrogates are encoded like any value
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, "?"},
        {0xFFFFFFFF, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const iWideString s(std::wstring(1, static_cast<wchar_t>(c.value)));
        EXPECT_EQ(Bytes(s.toUTF()), c.expected);
        // Starts non-empty to show that wstrToUtf8 replaces the target and does not append to it.
        std::string out = "old";
        wstrToUtf8(out, s);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(WideStringEncode, Utf8LengthCountsSequences) {
    // Six bytes in three sequences of one, two and three bytes.
    EXPECT_EQ(iUTF8String(iWideString(L"a\u00E9\u20AC")).Length(), 3);
    // The count goes by the lead byte: C3 takes the 28 with it, matching the single character the
    // decoder makes of the pair.
    EXPECT_EQ(iUTF8String("\xC3\x28", 2).Length(), 1);
    EXPECT_EQ(iUTF8String("", 0).Length(), 0);
}

TEST(WideStringAscii, LowBytesBothWays) {
    // Only the low byte is kept: 0x0141 becomes 0x41, the letter A.
    EXPECT_EQ(iWideString(L"\u0141x").toASCII().Std(), std::string("\x41x"));
    // E9 is negative as a signed char; it must widen as unsigned, or the result would be
    // 0xFFFFFFE9 and not 0xE9.
    const iASCIIString bytes("\xE9");
    EXPECT_EQ(W(bytes.toWide()), L"\u00E9");
    iWideString s;
    s = bytes;
    EXPECT_EQ(W(s), L"\u00E9");
}

TEST(WideStringNumbers, IntegerParsing) {
    struct Case {
        const wchar_t* text;
        int radix;
        int32_t asInt;
        uint32_t asUInt;
        int64_t asInt64;
    };
    // GetInt and GetInt64 clamp to the ends of their range. GetUInt reads the magnitude first: one
    // over 32 bits gives 4294967295 whatever the sign, a smaller one is negated modulo 2^32, so -7
    // gives 4294967296 - 7 = 4294967289. Reading ends at the first character that is no digit,
    // which makes "0x1F" zero in radix 10.
    const Case cases[] = {
        {L"", 10, 0, 0, 0},
        {L"  42", 10, 42, 42, 42},
        {L"\t\n 42", 10, 42, 42, 42},
        {L"42abc", 10, 42, 42, 42},
        {L"abc", 10, 0, 0, 0},
        {L"-7", 10, -7, 4294967289u, -7},
        {L"+15", 10, 15, 15, 15},
        {L"2147483647", 10, 2147483647, 2147483647u, 2147483647},
        {L"2147483648", 10, 2147483647, 2147483648u, 2147483648},
        {L"-2147483648", 10, -2147483647 - 1, 2147483648u, -2147483648},
        {L"-2147483649", 10, -2147483647 - 1, 2147483647u, -2147483649},
        {L"-1", 10, -1, 4294967295u, -1},
        {L"4294967296", 10, 2147483647, 4294967295u, 4294967296},
        {L"99999999999999999999999", 10, 2147483647, 4294967295u, INT64_MAX},
        {L"0x1F", 10, 0, 0, 0},
        {L"ff", 16, 255, 255, 255},
        {L"FF", 16, 255, 255, 255},
        {L"0x1F", 16, 31, 31, 31},
        {L"0X1f", 16, 31, 31, 31},
        {L"-0x10", 16, -16, 4294967280u, -16},
        {L"17", 8, 17, 17, 17},  // every radix but 16 reads decimal
        {L"-", 10, 0, 0, 0},
        {L"   ", 10, 0, 0, 0},
        {L"9223372036854775807", 10, 2147483647, 4294967295u, INT64_MAX},
        {L"-9223372036854775808", 10, -2147483647 - 1, 4294967295u, INT64_MIN},
        {L"-9223372036854775809", 10, -2147483647 - 1, 4294967295u, INT64_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text '" << iWideString(c.text).toUTF().Std() << "' radix " << c.radix);
        const iWideString s(c.text);
        EXPECT_EQ(s.GetInt(c.radix), c.asInt);
        // GetLong is held to the 32-bit column, so "2147483648" reads as 2147483647 even where
        // long has 64 bits.
        EXPECT_EQ(s.GetLong(c.radix), c.asInt);
        EXPECT_EQ(s.GetUInt(c.radix), c.asUInt);
        EXPECT_EQ(s.GetInt64(c.radix), c.asInt64);
    }
}

TEST(WideStringNumbers, StopsAtEmbeddedNul) {
    iWideString s(L"12");
    // Lengthening adds two NULs that count in Length but end the number.
    s.SetLength(4);
    EXPECT_EQ(s.Length(), 4);
    EXPECT_EQ(s.GetInt(10), 12);
}

TEST(WideStringEditing, Token) {
    struct Case {
        const wchar_t* text;
        const wchar_t* delimiters;
        const wchar_t* expected;
    };
    // The token ends at the earliest character of the text found in the set, whatever the order of
    // the set: in "a;b,c" with ",;" that is the semicolon. A leading delimiter gives an empty
    // token and is not skipped.
    const Case cases[] = {
        {L"abc def", L" ", L"abc"}, {L"abc", L" ", L"abc"}, {L"abc def", L"", L"abc def"},
        {L"a;b,c", L",;", L"a"},    {L",lead", L",", L""},  {L"", L",", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(iWideString(c.text).toUTF().Std());
        EXPECT_EQ(W(iWideString(c.text).Token(iWideString(c.delimiters))), c.expected);
    }
}

TEST(WideStringEditing, BeginsWith) {
    const iWideString prefix(L"Map");
    iWideString rest(L"unchanged");
    EXPECT_FALSE(iWideString(L"Ma").BeginsWith(prefix, rest));
    // A failed match leaves the output argument as it was; only a match writes to it, if need be
    // with an empty string.
    EXPECT_EQ(W(rest), L"unchanged");
    EXPECT_FALSE(iWideString(L"Nap.Heroes").BeginsWith(prefix, rest));
    EXPECT_EQ(W(rest), L"unchanged");
    EXPECT_TRUE(iWideString(L"Map").BeginsWith(prefix, rest));
    EXPECT_EQ(W(rest), L"");
    EXPECT_TRUE(iWideString(L"Map.Heroes.Hero").BeginsWith(prefix, rest));
    EXPECT_EQ(W(rest), L"Heroes.Hero");
    // The character after the prefix is skipped whatever it is.
    EXPECT_TRUE(iWideString(L"MapXYZ").BeginsWith(prefix, rest));
    EXPECT_EQ(W(rest), L"YZ");
    EXPECT_TRUE(iWideString(L"Map.").BeginsWith(prefix, rest));
    EXPECT_EQ(W(rest), L"");
}

TEST(WideStringEditing, LeftMidFindInsSetLength) {
    const iWideString s(L"abcdef");
    EXPECT_EQ(W(s.Left(2)), L"ab");
    EXPECT_EQ(W(s.Left(10)), L"abcdef");
    EXPECT_EQ(W(s.Left(-1)), L"abcdef");
    EXPECT_EQ(W(s.Left(0)), L"");
    EXPECT_EQ(W(s.Mid(2, 3)), L"cde");
    // A count of 0 means "to the end" for Mid, whereas Left(0) is empty and it is a negative count
    // that makes Left return everything.
    EXPECT_EQ(W(s.Mid(2, 0)), L"cdef");
    EXPECT_EQ(W(s.Mid(4, 10)), L"ef");
    EXPECT_EQ(W(s.Mid(6, 0)), L"");
    EXPECT_EQ(W(s.Mid(60, 1)), L"");  // beyond the contract: empty, never a crash
    EXPECT_EQ(s.Find(L'c'), 2);
    EXPECT_EQ(s.Find(L'c', 3), -1);
    EXPECT_EQ(s.Find(L'z'), -1);
    // The search starts at index 2, past the first comma, but the result still counts from the
    // start of the text.
    EXPECT_EQ(iWideString(L"a,b,c").Find(L',', 2), 3);

    iWideString t(L"ac");
    t.Ins(L'b', 1);
    EXPECT_EQ(W(t), L"abc");
    // A position past the end appends.
    t.Ins(L'd', 99);
    EXPECT_EQ(W(t), L"abcd");
    t.SetLength(2);
    EXPECT_EQ(W(t), L"ab");
    t.SetLength(3);
    EXPECT_EQ(t.Length(), 3);
    EXPECT_EQ(t[2], L'\0');
}

TEST(WideStringValue, CopiesDoNotShareChanges) {
    iWideString a(L"shared");
    iWideString b = a;
    EXPECT_EQ(a.CStr(), b.CStr());  // one buffer until a change
    // The first change gives b a buffer of its own; writing into the shared one would alter a too.
    b.Ins(L'!', 6);
    EXPECT_EQ(W(a), L"shared");
    EXPECT_EQ(W(b), L"shared!");
    iWideString c = a;
    c += iWideString(L"+");
    EXPECT_EQ(W(a), L"shared");
    EXPECT_EQ(W(a + iWideString(L"x")), L"sharedx");
    EXPECT_STREQ(iWideString().CStr(), L"");
    EXPECT_EQ(iWideString().Length(), 0);
}

// The reader framework edits its path and text in place: a copy taken meanwhile keeps
// what it saw, and the buffer is reused while no copy shares it.
TEST(WideStringValue, EditingInPlaceLeavesCopiesAlone) {
    iWideString path(L"Map");
    path += L'.';
    path.AppendUtf8("Heroes", 6);
    const iWideString kept = path;
    // Cutting in the shared buffer would put a terminator into kept, so path has to move to its
    // own buffer first.
    path.Truncate(3);
    EXPECT_EQ(W(kept), L"Map.Heroes");
    EXPECT_EQ(W(path), L"Map");
    // Ten bytes but nine characters: eight for ".Castles" and one for the two-byte sequence.
    path.AppendUtf8(".Castles\xC3\xA9", 10);
    EXPECT_EQ(W(path), L"Map.Castles\u00E9");
    EXPECT_EQ(W(kept), L"Map.Heroes");

    // Unshared, the buffer stays where it is through cuts and appends that fit.
    iWideString text;
    text.AppendUtf8("a long enough text to have room", 31);
    const wchar_t* buffer = text.CStr();
    text.Truncate(0);
    EXPECT_TRUE(text.Empty());
    EXPECT_STREQ(text.CStr(), L"");
    text.AppendUtf8("short", 5);
    EXPECT_EQ(text.CStr(), buffer);
    EXPECT_EQ(W(text), L"short");
    text.Truncate(10);  // longer than the text: nothing changes
    EXPECT_EQ(W(text), L"short");

    // Decoding stops at a NUL and drops a cut sequence, as the constructors do.
    iWideString d(L"x");
    d.AppendUtf8("ab\0cd", 5);
    d.AppendUtf8("\xE2\x82", 2);
    EXPECT_EQ(W(d), L"xab");
}

TEST(WideStringValue, AppendingToItselfAndGrowingKeepTheText) {
    iWideString s(L"ab");
    // The source is the string's own buffer, which has to stay readable while the target grows.
    s += s;
    EXPECT_EQ(W(s), L"abab");
    // The view, "ba" out of "abab", points into the buffer being appended to.
    s.Append(s.View().substr(1, 2));
    EXPECT_EQ(W(s), L"ababba");
    std::wstring expected = W(s);
    // Growing from 6 to 206 characters one at a time checks that text is carried over whenever the
    // buffer has to be enlarged.
    for (int i = 0; i < 200; ++i) {
        s += static_cast<wchar_t>(L'a' + i % 26);
        expected.push_back(static_cast<wchar_t>(L'a' + i % 26));
    }
    EXPECT_EQ(W(s), expected);
    EXPECT_EQ(static_cast<size_t>(s.Length()), expected.size());
}

// Strings of every length around the sizes whose blocks are kept for reuse.
TEST(WideStringValue, StringsOfEverySizeKeepTheirText) {
    std::vector<iWideString> made;
    for (int round = 0; round < 3; ++round) {
        for (size_t n = 1; n <= 40; ++n) {
            // Neighbouring lengths use different letters, so text left over in a reused block
            // would show up in the comparison.
            const std::string utf8(n, static_cast<char>('a' + n % 26));
            const iWideString fromUtf8(utf8);
            const iWideString fromWide(std::wstring(n, static_cast<wchar_t>(L'a' + n % 26)));
            EXPECT_EQ(fromUtf8, fromWide) << n;
            EXPECT_EQ(static_cast<size_t>(fromUtf8.Length()), n);
            EXPECT_EQ(fromUtf8.CStr()[n], L'\0');
            if (round == 1) made.push_back(fromUtf8);  // some live on while others are reused
        }
    }
    // Round 1 kept one string per length in rising order, so entry i has length i + 1 even after
    // round 2 made and dropped others.
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(static_cast<size_t>(made[i].Length()), i + 1);
}

TEST(WideStringValue, ComparisonWithALiteralStopsAtEitherEnd) {
    EXPECT_TRUE(iWideString(L"Map.Heroes") == L"Map.Heroes");
    EXPECT_FALSE(iWideString(L"Map.Heroes") == L"Map.Hero");
    EXPECT_FALSE(iWideString(L"Map.Hero") == L"Map.Heroes");
    EXPECT_TRUE(iWideString() == L"");
    EXPECT_FALSE(iWideString() == L"x");
    iWideString withNul(L"ab");
    withNul.SetLength(3);
    // The string is "ab" plus a NUL, length 3; the comparison must count that third character and
    // not stop where the literal ends.
    EXPECT_FALSE(withNul == L"ab");
}

}  // namespace
