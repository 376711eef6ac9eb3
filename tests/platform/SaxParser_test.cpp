// The SAX front end: the walk of the document without recursion, the depth it refuses,
// and the reason (with line and column) that a file which cannot be delivered gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SaxParser.h"
#include "support/TempDir.h"

namespace {

using testing_support::FixturePath;

class Counter : public platform::SAXDelegator {
public:
    void startElement(void*, const char*, const char**) override {
        ++starts;
        ++depth;
        deepest = std::max(deepest, depth);
    }
    void endElement(void*, const char*) override {
        ++ends;
        --depth;
    }
    void textHandler(void*, const char*, int) override { ++texts; }
    void cdataHandler(void*, const char*, int) override { ++texts; }
    int starts = 0, ends = 0, texts = 0, depth = 0, deepest = 0;
};

// Elements nested depth levels deep, each holding a text before its child.
std::string Nested(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<a>t";
    for (int i = 0; i < depth; ++i) xml += "</a>";
    return xml;
}

TEST(SaxFrontEnd, ADocumentAsDeepAsAllowedIsWalkedWhole) {
    const std::string xml = Nested(platform::SAXParser::kMaxDepth);
    Counter counter;
    platform::SAXParser parser;
    parser.setDelegator(&counter);
    ASSERT_TRUE(parser.parse(xml.data(), xml.size())) << parser.errorText();
    EXPECT_EQ(counter.starts, platform::SAXParser::kMaxDepth);
    EXPECT_EQ(counter.ends, platform::SAXParser::kMaxDepth);
    EXPECT_EQ(counter.texts, platform::SAXParser::kMaxDepth);
    EXPECT_EQ(counter.deepest, platform::SAXParser::kMaxDepth);
    EXPECT_EQ(counter.depth, 0);
    EXPECT_EQ(parser.errorText(), "");
}

TEST(SaxFrontEnd, DeeperDocumentsAreRefusedBeforeAnyEvent) {
    struct Case {
        int depth;
        std::string reason;
    };
    // The first element too deep starts after 1000 "<a>t", its name one byte later.
    const Case cases[] = {
        {platform::SAXParser::kMaxDepth + 1, "elements nested deeper than 1000 levels at line 1, column 4002"},
        {100000, "elements nested deeper than 1000 levels at line 1, column 4002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const std::string xml = Nested(c.depth);
        Counter counter;
        platform::SAXParser parser;
        parser.setDelegator(&counter);
        EXPECT_FALSE(parser.parse(xml.data(), xml.size()));
        EXPECT_EQ(parser.errorText(), c.reason);
        EXPECT_EQ(counter.starts + counter.ends + counter.texts, 0);
    }
}

TEST(SaxFrontEnd, ADeepFileOnDiskIsRefusedToo) {
    testing_support::TempDir dir;
    const std::string path = dir.Write("deep.xml", Nested(100000));
    Counter counter;
    platform::SAXParser parser;
    parser.setDelegator(&counter);
    EXPECT_FALSE(parser.parse(path));
    EXPECT_EQ(parser.errorText(), "elements nested deeper than 1000 levels at line 1, column 4002");
    EXPECT_EQ(counter.starts, 0);
}

std::string Utf16(const std::string& ascii, bool littleEndian) {
    std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        if (littleEndian) {
            out += c;
            out += '\0';
        } else {
            out += '\0';
            out += c;
        }
    }
    return out;
}

TEST(SaxFrontEnd, AFaultIsPlacedByLineAndColumnInAnyEncoding) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    // The fault is at the name of the end tag that does not match: the C of line 3.
    const std::string broken = "<Root>\n  <A>x</A>\n  <B>y</C>\n</Root>";
    const Case cases[] = {
        {"UTF-8", broken, "Start-end tags mismatch at line 3, column 9"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + broken, "Start-end tags mismatch at line 3, column 9"},
        {"CR LF line ends", "<Root>\r\n  <A>x</A>\r\n  <B>y</C>\r\n</Root>",
         "Start-end tags mismatch at line 3, column 9"},
        // Columns count characters, not bytes.
        {"multi-byte text before", "<Root>\n  <A>\xC3\xA9\xC3\xA9</B>\n</Root>",
         "Start-end tags mismatch at line 2, column 10"},
        {"UTF-16 little-endian", Utf16(broken, true), "Start-end tags mismatch at line 3, column 9"},
        {"UTF-16 big-endian", Utf16(broken, false), "Start-end tags mismatch at line 3, column 9"},
        {"no element", "<!-- nothing here -->", "No document element found at line 1, column 21"},
        {"unclosed root", "<Root><A/>", "Start-end tags mismatch at line 1, column 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counter counter;
        platform::SAXParser parser;
        parser.setDelegator(&counter);
        EXPECT_FALSE(parser.parse(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(parser.errorText(), c.reason);
        EXPECT_EQ(counter.starts, 0);
    }
}

TEST(SaxFrontEnd, FilesThatCannotBeDeliveredSayWhy) {
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {FixturePath("xml_reader/truncated.xml"), "Error parsing start element tag at line 9, column 8"},
        {FixturePath("xml_reader/mismatched.xml"), "Start-end tags mismatch at line 1, column 16"},
        {FixturePath("xml_reader/empty.xml"), "the file is empty"},
        {FixturePath("xml_reader/does_not_exist.xml"), "the file cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Counter counter;
        platform::SAXParser parser;
        parser.setDelegator(&counter);
        EXPECT_FALSE(parser.parse(c.path));
        EXPECT_EQ(parser.errorText(), c.reason);
        EXPECT_EQ(counter.starts, 0);
    }
}

TEST(SaxFrontEnd, ALentBufferHasOnlyItsOffsetLeft) {
    std::string xml = "<Root><A></B></Root>";
    Counter counter;
    platform::SAXParser parser;
    parser.setDelegator(&counter);
    EXPECT_FALSE(parser.parseInPlace(xml.data(), xml.size()));
    EXPECT_EQ(parser.errorText(), "Start-end tags mismatch at byte 11");
    platform::SAXParser lonely;
    EXPECT_FALSE(lonely.parse(xml.data(), xml.size()));
    EXPECT_EQ(lonely.errorText(), "no delegate to deliver to");
}

TEST(SaxFrontEnd, AnErrorIsForgottenAfterASuccess) {
    Counter counter;
    platform::SAXParser parser;
    parser.setDelegator(&counter);
    const std::string bad = "<a>", good = "<a/>";
    EXPECT_FALSE(parser.parse(bad.data(), bad.size()));
    EXPECT_FALSE(parser.errorText().empty());
    EXPECT_TRUE(parser.parse(good.data(), good.size()));
    EXPECT_EQ(parser.errorText(), "");
}

}  // namespace
