/*
 * Checks the helpers that turn time stamps and creature counts into words. The fixture composes a
 * small primary language file, writes it to a temporary folder and loads it into the global text
 * manager, so the expected words come from the test itself. The store, settings and texts are
 * shared by the whole process, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "core/TextMgr.h"
#include "platform/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

// Writes one primary language file (UTF-16LE, "{key}{english}{translation}" lines).
std::string Utf16Le(const std::wstring& text) {
    // The mark FF FE goes first and each unit follows low byte first, so J (0x004A) becomes 4A 00.
    // Only 16 bits of a character are kept.
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

class TextHelpersTest : public testing::Test {
protected:
    void SetUp() override {
        platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
        gSettings.Reset();
        gTextMgr.Reset();
        // This line takes the byte-order mark. A mark in front of a brace makes the parser reject
        // the line, which would cost the MONTH_JAN entry.
        std::wstring lines = L"\r\n";
        const wchar_t* months[] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                   L"July",    L"August",   L"September", L"October", L"November", L"December"};
        const wchar_t* keys[] = {L"MONTH_JAN", L"MONTH_FEB", L"MONTH_MAR", L"MONTH_APR", L"MONTH_MAY", L"MONTH_JUN",
                                 L"MONTH_JUL", L"MONTH_AUG", L"MONTH_SEP", L"MONTH_OCT", L"MONTH_NOV", L"MONTH_DEC"};
        // An entry needs three brace groups to load. The x fills the translation's place, so a
        // helper that showed the wrong group would print x.
        for (int m = 0; m < 12; ++m) lines += std::wstring(L"{") + keys[m] + L"}{" + months[m] + L"}{x}\r\n";
        const wchar_t* quant[][2] = {{L"QUANT_FEW", L"Few"},     {L"QUANT_SEVERAL", L"Several"},
                                     {L"QUANT_PACK", L"Pack"},   {L"QUANT_LOTS", L"Lots"},
                                     {L"QUANT_HORDE", L"Horde"}, {L"QUANT_THRONG", L"Throng"},
                                     {L"QUANT_SWARM", L"Swarm"}, {L"QUANT_LEGION", L"Legion"}};
        for (auto& q : quant) lines += std::wstring(L"{") + q[0] + L"}{" + q[1] + L"}{x}\r\n";
        lines += L"{CREATURE_PEASANT_F3}{peasants}{x}\r\n";
        const std::string path = dir.Write("english.txt", Utf16Le(lines));
        ASSERT_TRUE(gTextMgr.LoadLangFile(iWideString(L"XX"), iWideString(path), true, false));
        // The file was loaded under XX, so en matches no loaded language and lookups fall back to
        // the English group.
        gSettings.SetLanguageCode(iWideString(L"en"));
    }
    void TearDown() override {
        gTextMgr.Reset();
        gSettings.Reset();
        platform::KeyValueStore::SetInstance(nullptr);
    }
    testing_support::TempDir dir;
};

std::time_t LocalStamp(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 2026 is stored as 126 and month 11 is
    // December.
    t.tm_year = year - 1900;
    t.tm_mon = month;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // With -1, mktime works out itself whether daylight saving applies; a fixed 0 could move a
    // summer stamp by an hour.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST_F(TextHelpersTest, Dates) {
    const std::time_t stamp = LocalStamp(2026, 11, 27, 9, 5);
    EXPECT_EQ(FormatDate(stamp, true).ToStd(), L"27 December 2026 9:05");
    EXPECT_EQ(FormatDate(stamp, false).ToStd(), L"27 December 2026");
    EXPECT_EQ(FormatDateDM(stamp, true).ToStd(), L"27 December 9:05");
    EXPECT_EQ(FormatDateDM(stamp, false).ToStd(), L"27 December");
    EXPECT_EQ(FormatTime(LocalStamp(2026, 0, 1, 23, 59)).ToStd(), L"23:59");
    EXPECT_EQ(FormatDate(LocalStamp(2027, 2, 3, 0, 0), false).ToStd(), L"3 March 2027");
}

TEST_F(TextHelpersTest, QuantityWordsByCount) {
    struct Case {
        int32_t count;
        const wchar_t* word;
    };
    // Each word but the last has its lowest and highest count here, such as 10 and 19 for Pack;
    // 500 opens the last range.
    const Case cases[] = {{0, L"Few"},     {4, L"Few"},     {5, L"Several"},  {9, L"Several"},
                          {10, L"Pack"},   {19, L"Pack"},   {20, L"Lots"},    {49, L"Lots"},
                          {50, L"Horde"},  {99, L"Horde"},  {100, L"Throng"}, {249, L"Throng"},
                          {250, L"Swarm"}, {499, L"Swarm"}, {500, L"Legion"}, {100000, L"Legion"}};
    for (const Case& c : cases) EXPECT_EQ(CreatQuant2Text(c.count, VL_BASIC).ToStd(), c.word) << c.count;
}

TEST_F(TextHelpersTest, NumbersAndUnknownVision) {
    EXPECT_EQ(CreatQuant2Text(123456, VL_EXPERT).ToStd(), L"123K");
    EXPECT_EQ(CreatQuant2Text(7, VL_EXPERT).ToStd(), L"7");
    EXPECT_EQ(CreatQuant2Text(7, VL_NONE).ToStd(), L"?");
    EXPECT_EQ(CreatQuant2Text(7, 3).ToStd(), L"?");
    // CREATURE_PEASANT_F3 is the only creature text loaded, so both results depend on the group
    // asking for form 3.
    EXPECT_EQ(CreatGroup2Text(CREAT_PEASANT, 12, VL_BASIC).ToStd(), L"Pack peasants");
    EXPECT_EQ(CreatGroup2Text(CREAT_PEASANT, 12, VL_EXPERT).ToStd(), L"12 peasants");
}

}  // namespace
