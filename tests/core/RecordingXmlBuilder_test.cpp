/*
 * Pins down the recording XML builder that other tests compare records with: it builds one small
 * tree and checks its text, its count of misplaced calls and its element list.
 */
#include <gtest/gtest.h>

#include "support/RecordingXmlBuilder.h"

namespace {

// Record tests below the XML writer rely on the double keeping the writer's rules.
TEST(RecordingXmlBuilder, KeepsTheTreeAsTheFileWouldHoldIt) {
    testing_support::RecordingXmlBuilder b;
    // With no element open, this call and the next are dropped and counted: the two Misplaced
    // calls below.
    b.EndElement();
    b.AddAttribute(L"lost", L"1");
    b.StartElement(L"R");
    b.AddAttribute(L"a", L"1");
    b.AddAttribute(L"b", L"<&\"");
    b.StartElement(L"C");
    const unsigned char bytes[] = {0x0A, 0xF3};
    b.AddCData(bytes, 2);
    // Zero bytes add no section at all.
    b.AddCData(bytes, 0);
    b.EndElement();
    // Setting an attribute again, even after a child, replaces its value and keeps its place.
    b.AddAttribute(L"a", L"3");
    b.AddText(L"t&");
    b.AddComment(L"c");
    // Text goes in as UTF-8, while the byte overload above writes hex digits.
    b.AddCData(iWideString(L"\u00E9"));
    EXPECT_EQ(b.OpenDepth(), 1u);
    b.EndElement();
    EXPECT_EQ(b.Text(),
              "<R a=\"3\" b=\"&lt;&amp;&quot;\"><C><![CDATA[0AF3]]></C>t&amp;<!--c--><![CDATA[\xC3\xA9]]></R>");
    EXPECT_EQ(b.Misplaced(), 2u);
    const auto written = b.Elements();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].path, "R");
    EXPECT_EQ(written[0].cdata, "\xC3\xA9") << "only the element's own sections";
    EXPECT_EQ(written[1].path, "R.C");
    EXPECT_EQ(written[1].cdata, "0AF3");
    EXPECT_EQ(written[1].attributes.size(), 0u);
}

}  // namespace
