/*
 * Checks how configuration text becomes an enum value or a table index. A known name gives its
 * value silently, while other text is read as a number and logged; the checked helpers then also
 * refuse a result outside the table and log that as well. Every case opens its own LogCapture
 * before reading, so the record counts belong to that one read.
 */
#include <gtest/gtest.h>

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "support/LogCapture.h"

namespace {

using testing_support::LogCapture;

TEST(NameOrNumber, NamesNumbersAndUnknownText) {
    struct Case {
        const wchar_t* text;
        int expected;
        bool warns;
    };
    const Case cases[] = {
        {L"ARCHER", 1, false}, {L"GORYNYCH", 136, false}, {L"7", 7, true},
        {L"ARCHERS", 0, true}, {L"archer", 0, true},  // names are case-sensitive
        {L"", 0, true},        {L"500", 500, true},   // the plain rule checks no range
        {L"-3", -3, true},
    };
    for (const Case& c : cases) {
        const iWideString text(c.text);
        SCOPED_TRACE(text.toUTF().Std());
        LogCapture log;
        EXPECT_EQ(ENUM_VALUE(CREAT_ID, text, "creatures_loading"), c.expected);
        if (!c.warns) {
            EXPECT_TRUE(log.Records().empty()) << log.Dump();
            continue;
        }
        // ASSERT rather than EXPECT, because the next step indexes Records()[0].
        ASSERT_EQ(log.Records().size(), 1u) << log.Dump();
        const auto& r = log.Records()[0];
        EXPECT_EQ(r.level, 40);
        EXPECT_EQ(r.group, "creatures_loading");
        EXPECT_EQ(r.message, "invalid array value: " + text.toUTF().Std() + ", assigning int value");
        EXPECT_NE(r.file.find("EnumRead_test.cpp"), std::string::npos) << "the reading site's own location";
    }
}

TEST(NameOrNumber, CheckedHelperRefusesNumbersOutsideTheTable) {
    struct Case {
        const wchar_t* text;
        std::optional<int> expected;
        size_t warnings;
    };
    // L"7" logs twice: once for not being a name, once for being out of range. L"nonsense" reads
    // as 0, which is a valid index, so it comes back as 0 with the first record alone.
    const Case cases[] = {
        {L"SULFUR", 6, 0}, {L"6", 6, 1}, {L"7", std::nullopt, 2}, {L"-1", std::nullopt, 2}, {L"nonsense", 0, 1},
    };
    for (const Case& c : cases) {
        const iWideString text(c.text);
        SCOPED_TRACE(text.toUTF().Std());
        LogCapture log;
        EXPECT_EQ(ENUM_INDEX(MINERAL_ID, text, "map_loading"), c.expected);
        EXPECT_EQ(log.Records().size(), c.warnings) << log.Dump();
        for (const auto& r : log.Records()) EXPECT_EQ(r.group, "map_loading");
        if (!c.expected) {
            EXPECT_EQ(log.CountContaining("out of range"), 1u);
        }
    }
}

TEST(NameOrNumber, CheckedHelperUsesTheIndexedTablesSize) {
    LogCapture log;
    // A name that exists but indexes a smaller table is refused too.
    EXPECT_EQ(ENUM_INDEX_IN(MINERAL_ID, iWideString(L"SULFUR"), "vd", 3), std::nullopt);
    EXPECT_EQ(ENUM_INDEX_IN(MINERAL_ID, iWideString(L"WOOD"), "vd", 3), 2);
    // The size is an exclusive bound: with size 3, index 3 is refused and 0 passes. SULFUR, which
    // is 6, was the other refusal counted below.
    EXPECT_EQ(CHECK_INDEX(3, 3, iWideString(L"3"), "vd"), std::nullopt);
    EXPECT_EQ(CHECK_INDEX(0, 3, iWideString(L"0"), "vd"), 0);
    EXPECT_EQ(log.CountContaining("out of range"), 2u);
}

}  // namespace
