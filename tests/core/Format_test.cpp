/*
 * Checks the printf-style formatter behind iFormat, Setf and Addf, which works on a wide format
 * and arguments that carry their own type. The first tests fix exact texts, limits and the
 * handling of malformed formats. The last two build a grid of flags, widths and precisions and
 * compare the results with what snprintf writes. Two limits shape the expected values: 255
 * characters for one number and 2047 for the whole output.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "core/WideString.h"

namespace {

std::wstring W(const iWideString& s) {
    return s.ToStd();
}

TEST(Format, ConversionsOfTheGame) {
    EXPECT_EQ(W(iFormat(L"%02d", 7)), L"07");
    EXPECT_EQ(W(iFormat(L"%+2d", 3)), L"+3");
    EXPECT_EQ(W(iFormat(L"%ld", -5L)), L"-5");
    EXPECT_EQ(W(iFormat(L"%c", 65)), L"A");
    EXPECT_EQ(W(iFormat(L"%s %d", iWideString(L"gold"), 4)), L"gold 4");
    EXPECT_EQ(W(iFormat(L"%.3f", 1.5)), L"1.500");
    EXPECT_EQ(W(iFormat(L"%x/%X", 255, 255)), L"ff/FF");
    EXPECT_EQ(W(iFormat(L"%u", 4000000000u)), L"4000000000");
    EXPECT_EQ(W(iFormat(L"CASTLE_NAME_%02d", 12)), L"CASTLE_NAME_12");
    EXPECT_EQ(W(iFormat(L"%04d_%s", 3, iWideString(L"2x"))), L"0003_2x");
    EXPECT_EQ(W(iFormat(L"%i", 9)), L"9");
    // 2.25 is exact in binary and so a true tie, which goes to the even digit: 2.2. Two spaces
    // then fill the width of 5.
    EXPECT_EQ(W(iFormat(L"%5.1f|", 2.25)), L"  2.2|");
}

TEST(Format, StringsAndEmptyResults) {
    EXPECT_EQ(W(iFormat(L"%s", iWideString())), L"");
    // Starts with text in it, so that an empty result has to replace the old content and not just
    // leave it alone.
    iWideString s(L"old");
    s.Setf(L"%s", iWideString());
    EXPECT_EQ(W(s), L"");
    EXPECT_EQ(s.Length(), 0);
    // A wide string passes through unchanged, characters above 0xFF included.
    EXPECT_EQ(W(iFormat(L"<%s>", iWideString(L"\u0416\u00E9"))), L"<\u0416\u00E9>");
    // A narrow %s argument is decoded from UTF-8.
    EXPECT_EQ(W(iFormat(L"%s", "\xC3\xA9")), L"\u00E9");
    EXPECT_EQ(W(iFormat(L"[%5s][%-4s][%.2s]", L"ab", L"cd", L"xyz")), L"[   ab][cd  ][xy]");
    // The narrow-format front end decodes the format and still takes wide strings.
    EXPECT_EQ(W(iFormat("\xC3\xA9 %s %d", iWideString(L"w"), 1)), L"\u00E9 w 1");
}

TEST(Format, OutputStopsAt2047Characters) {
    const iWideString big(std::wstring(3000, L'x'));
    // A string is not held to the 255 characters that limit a number; it runs on until the whole
    // output is full.
    const iWideString r = iFormat(L"%s", big);
    EXPECT_EQ(r.Length(), 2047);
    EXPECT_EQ(W(r), std::wstring(2047, L'x'));
    // The rest of the format is still read; later arguments are consumed in order.
    wchar_t buf[8];
    // With no arguments the conversions are copied as text, and the six characters are cut to the
    // four allowed. In the next call 123 and 45 would make "12345", cut to "1234". The limit does
    // not count the terminator, so a limit of 4 needs room for five characters.
    EXPECT_EQ(VStrNPrintF_helper(buf, 4, L"%d%d%d", nullptr, 0), 4);
    const FormatArg args[] = {MakeFormatArg(123), MakeFormatArg(45)};
    EXPECT_EQ(VStrNPrintF_helper(buf, 4, L"%d%d", args, 2), 4);
    EXPECT_EQ(std::wstring(buf), L"1234");
}

TEST(Format, AddfAppends) {
    iWideString s(L"a");
    s.Addf(L"-%d", 2);
    s.Addf(L"-%s", iWideString(L"c"));
    EXPECT_EQ(W(s), L"a-2-c");
}

TEST(Format, MalformedAndHostileFormatsNeverReadMissingArguments) {
    struct Case {
        const char* name;
        const wchar_t* format;
        std::wstring expected;
    };
    // None of these passes any argument.
    const Case cases[] = {
        {"missing int", L"a%db", L"a%db"},
        {"missing string", L"%s!", L"%s!"},
        {"missing double", L"%.2f", L"%.2f"},
        {"never %n", L"x%ny", L"x%ny"},
        {"unknown letter", L"%q%k", L"%q%k"},
        {"percent escape", L"100%%", L"100%"},
        {"format ends in a spec", L"tail %-0", L"tail %-0"},
        {"lone percent at end", L"50%", L"50%"},
        {"star width without argument", L"%*d", L"%*d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A conversion with nothing to take comes out as it was written, flags and precision
        // included. Only the %% case changes, to a single percent sign.
        EXPECT_EQ(W(iFormat(c.format)), c.expected);
    }
}

TEST(Format, ArgumentsAreTakenByTheirTypes) {
    // A language file may swap conversions: each argument is still read as what it is.
    EXPECT_EQ(W(iFormat(L"%d", iWideString(L"text"))), L"text");
    EXPECT_EQ(W(iFormat(L"%s", 42)), L"42");
    // An integer under %f is converted to a double, and a double under %d loses its fraction, so
    // 2.9 gives 2 and not 3.
    EXPECT_EQ(W(iFormat(L"%f", 2)), L"2.000000");
    EXPECT_EQ(W(iFormat(L"%d", 2.9)), L"2");
    // %n consumes nothing, so the next conversion gets the first argument.
    EXPECT_EQ(W(iFormat(L"%n%d", 5)), L"%n5");
    // More conversions than arguments: the extra ones are copied.
    EXPECT_EQ(W(iFormat(L"%d and %d", 1)), L"1 and %d");
    // Extra arguments are ignored.
    EXPECT_EQ(W(iFormat(L"%d", 1, 2, 3)), L"1");
}

TEST(Format, LengthModifiersNarrowLikeTheCLibrary) {
    // 0x100000001 is 2^32 + 1, so keeping the low 32 bits leaves 1.
    EXPECT_EQ(W(iFormat(L"%d", static_cast<long long>(0x100000001LL))), L"1");  // a plain int
    EXPECT_EQ(W(iFormat(L"%lld", static_cast<long long>(0x100000001LL))), L"4294967297");
    // 300 - 256 = 44 for the char size, and in the next check 70000 - 65536 = 4464 for the short
    // size.
    EXPECT_EQ(W(iFormat(L"%hhd", 300)), L"44");
    EXPECT_EQ(W(iFormat(L"%hu", 70000)), L"4464");
    EXPECT_EQ(W(iFormat(L"%u", -1)), L"4294967295");
    // A star takes its width before the value is taken, so the arguments pair up as width 4 with 7
    // and width 3 with 8.
    EXPECT_EQ(W(iFormat(L"%*d|%-*d|", 4, 7, 3, 8)), L"   7|8  |");
}

TEST(Format, OneConversionYieldsAtMost255Characters) {
    // The padding counts toward the limit. The twelve nines in the second check do not fit a
    // 32-bit int, and the result is still the same 255 characters.
    EXPECT_EQ(iFormat(L"%400d", 1).Length(), 255);
    EXPECT_EQ(iFormat(L"%999999999999d", 1).Length(), 255);
}

// The formatter writes integers itself and hands floats to the C library; either way a
// conversion must read exactly as the C library writes it, cut to 255 characters.
std::wstring CLibrary(const std::string& format, long long value, bool isSigned) {
    // The format must use an ll conversion, because the value is passed as a 64-bit argument; a
    // plain %d would not match it.
    char buf[256];
    const int n = isSigned ? std::snprintf(buf, sizeof buf, format.c_str(), value)
                           : std::snprintf(buf, sizeof buf, format.c_str(), static_cast<unsigned long long>(value));
    std::wstring out;
    // snprintf returns the length the full text would have had. For a width of 300 that is 300,
    // while buf holds 255 characters and a terminator, so the second bound keeps the loop inside
    // buf.
    for (int i = 0; i < n && i < 255; ++i) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(buf[i])));
    return out;
}

// Returns 13 flag sets x 6 widths x 7 precisions = 546 specs, without the conversion letter, which
// the caller appends. Width 300 and precision .280 are there to run past the 255-character cut.
std::vector<std::string> Specs() {
    std::vector<std::string> specs;
    const char* const flagSets[] = {"", "-", "+", " ", "#", "0", "-0", "+0", " 0", "#0", "-#", "+ ", "-+ #0"};
    const char* const widths[] = {"", "0", "1", "5", "23", "300"};
    const char* const precisions[] = {"", ".", ".0", ".1", ".3", ".21", ".280"};
    for (const char* f : flagSets)
        for (const char* w : widths)
            for (const char* p : precisions) specs.push_back(std::string("%") + f + w + p);
    return specs;
}

TEST(Format, IntegersMatchTheCLibrary) {
    const long long values[] = {
        0, 1, -1, 7, -42, 255, 4096, INT_MIN, INT_MAX, 0x7fffffffffffffffLL, LLONG_MIN, 0xFFFFFFFFLL, 0x1234567890LL};
    for (const std::string& spec : Specs()) {
        for (const char letter : {'d', 'i', 'u', 'o', 'x', 'X'}) {
            const bool isSigned = letter == 'd' || letter == 'i';
            for (const long long v : values) {
                // Without a length letter the argument is narrowed to an int first.
                const long long narrowed = isSigned ? static_cast<long long>(static_cast<int>(v))
                                                    : static_cast<long long>(static_cast<unsigned>(v));
                const std::string plain = spec + letter;
                const std::string wide = spec + "ll" + letter;
                // The specs are plain ASCII, so copying them character by character into a wide
                // string is enough.
                const std::wstring plainFormat(plain.begin(), plain.end()), wideFormat(wide.begin(), wide.end());
                // 0xFFFFFFFF, for example, must read as -1 under %d and as 4294967295 under %u.
                // The value is widened again after narrowing, so CLibrary can format it with ll
                // without changing the text.
                EXPECT_EQ(W(iFormat(plainFormat.c_str(), v)), CLibrary(spec + "ll" + letter, narrowed, isSigned))
                    << plain << " of " << v;
                EXPECT_EQ(W(iFormat(wideFormat.c_str(), v)), CLibrary(wide, v, isSigned)) << wide << " of " << v;
            }
        }
    }
}

TEST(Format, FloatsMatchTheCLibrary) {
    // -0.0 checks that the sign of a zero survives, and 3e300 under %f has 301 digits before the
    // point, which takes it past the cut even without a width.
    const double values[] = {0.0, -0.0, 1.5, -2.25, 1234567.891, 1e-7, 3e300};
    for (const std::string& spec : Specs()) {
        for (const char letter : {'f', 'e', 'g', 'G'}) {
            for (const double v : values) {
                const std::string format = spec + letter;
                char buf[256];
                const int n = std::snprintf(buf, sizeof buf, format.c_str(), v);
                std::wstring expected;
                for (int i = 0; i < n && i < 255; ++i) expected.push_back(static_cast<unsigned char>(buf[i]));
                const std::wstring wideFormat(format.begin(), format.end());
                EXPECT_EQ(W(iFormat(wideFormat.c_str(), v)), expected) << format << " of " << v;
            }
        }
    }
}

}  // namespace
