// Large character-data sections taken out before the parse: the events are those of the
// whole text, whatever the text holds around and inside its sections, and a text the
// split cannot vouch for is parsed as it stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/CDataSplit.h"
#include "platform/SaxParser.h"
#include "support/SaxEvents.h"
#include "support/TempDir.h"

namespace {

// Texts of two kilobytes and more reach the split, with sections of a thousand bytes.
class CDataSplitTest : public ::testing::Test {
protected:
    void SetUp() override { platform::CDataSplit::SetLimits(2048, 1000); }
    void TearDown() override { platform::CDataSplit::ResetLimits(); }
};

struct Outcome {
    bool ok = false;
    std::string error;
    std::vector<std::string> lines;
};

// The whole text parsed by pugixml, and the error the front end makes of a failure.
Outcome Whole(const std::string& xml) {
    Outcome o;
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    o.ok = static_cast<bool>(result);
    if (o.ok) {
        o.lines = testing_support::DocumentEvents(doc.document_element());
    } else {
        // Every fault below lies on the text's only line.
        o.error = std::string(result.description()) + " at line 1, column " + std::to_string(result.offset + 1);
    }
    return o;
}

Outcome Front(const std::string& xml) {
    Outcome o;
    testing_support::SaxEvents events;
    platform::SAXParser parser;
    parser.setDelegator(&events);
    o.ok = parser.parse(xml.data(), xml.size());
    o.error = parser.errorText();
    o.lines = events.lines;
    return o;
}

// Digits a section of the size a map's dumps have would hold.
std::string Digits(size_t count, char first = '0') {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += static_cast<char>(first + static_cast<char>(i % 10));
    return s;
}

std::string Section(const std::string& content) {
    return "<![CDATA[" + content + "]]>";
}

TEST_F(CDataSplitTest, TheEventsAreThoseOfTheWholeTextAndTheSplitIsUsedOnlyWhereItCanBeVouchedFor) {
    const std::string big = Digits(4000);
    const std::string other = Digits(3000, '1');
    struct Case {
        const char* name;
        std::string xml;
        bool split;
    };
    const Case cases[] = {
        {"one large section", "<Map><A x=\"1\"/><D>" + Section(big) + "</D><E>text</E></Map>", true},
        {"a declaration and a byte-order mark before it",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Map><D>" + Section(big) + "</D></Map>", true},
        {"two sections with text between and a small one beside",
         "<Map><D>a" + Section(big) + "b" + Section("small") + Section(other) + "c</D></Map>", true},
        {"brackets inside that do not end it", "<Map><D>" + Section("]]" + big + "]>]] >]") + "</D></Map>", true},
        {"an empty section and one at the very end of the root",
         "<Map>" + Section("") + "<D/>" + Section(big) + "</Map>", true},
        {"a section with a line end stays, the other is taken",
         "<Map><D>" + Section(Digits(600) + "\r\n" + Digits(600)) + "</D><D>" + Section(other) + "</D></Map>", true},
        {"large sections that are not most of the text",
         "<Map>" + std::string(5000, ' ') + "<D a=\"" + std::string(4000, 'x') + "\">" + Section(other) + "</D></Map>",
         false},
        {"a section inside a comment", "<Map><!-- " + Section(big) + " --><D>" + Section(other) + "</D></Map>", false},
        {"a section in an attribute value", "<Map><A v=\"" + Section(big) + "\"/><D>" + Section(other) + "</D></Map>",
         false},
        {"a section inside a processing instruction",
         "<Map><?pi " + Section(big) + " ?><D>" + Section(other) + "</D></Map>", false},
        {"a text in another declared encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Map n=\"\xE9\"><D>" + Section(big) + "</D></Map>", false},
        {"a section after the root element, which is not delivered", "<Map><D/></Map>" + Section(big), true},
        {"sections too short to take out",
         "<Map><D>" + Section(Digits(900)) + Section(Digits(900)) + Section(Digits(900)) + "</D></Map>", false},
        {"a text too short to look at", "<Map><D>" + Section(Digits(1500)) + "</D></Map>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome whole = Whole(c.xml);
        const size_t splitBefore = platform::SAXParser::SplitParses();
        const Outcome front = Front(c.xml);
        EXPECT_EQ(platform::SAXParser::SplitParses() - splitBefore, c.split ? 1u : 0u);
        ASSERT_EQ(front.ok, whole.ok) << front.error;
        EXPECT_EQ(front.lines, whole.lines);
    }
}

TEST_F(CDataSplitTest, AFaultAnywhereIsReportedWhereItLiesInTheWholeText) {
    const std::string big = Digits(4000);
    const std::string cases[] = {
        "<Map><D>" + Section(big) + "</D><E x=\"1></Map>",  // after the section
        "<Map><D>" + Section(big) + "</D>",                 // the root never ends
        "<Map><D><![CDATA[" + big + "</D></Map>",           // the section never ends
        "<Map><D " + Section(big) + "</D></Map>",           // a section where attributes go
    };
    for (const std::string& xml : cases) {
        SCOPED_TRACE(xml.substr(0, 12) + "..." + xml.substr(xml.size() - 12));
        const Outcome whole = Whole(xml);
        ASSERT_FALSE(whole.ok);
        const size_t splitBefore = platform::SAXParser::SplitParses();
        const Outcome front = Front(xml);
        EXPECT_FALSE(front.ok);
        EXPECT_EQ(front.error, whole.error);
        EXPECT_TRUE(front.lines.empty()) << "a refused text delivers nothing";
        EXPECT_EQ(platform::SAXParser::SplitParses(), splitBefore);
    }
}

// The parser takes a null character for the end of the text, so a text holding one
// would read differently with the split and without, in place and copied. It is a fault
// wherever it lies, and the same fault either way.
TEST_F(CDataSplitTest, ANullCharacterAnywhereRefusesTheTextTheSameWithAndWithoutTheSplit) {
    const std::string big = Digits(4000);
    const std::string nul(1, '\0');
    // UTF-16, little end first, of an ASCII text.
    const auto utf16 = [](const std::string& ascii) {
        std::string out;
        for (char c : ascii) out += std::string(1, c) + std::string(1, '\0');
        return out;
    };
    struct Case {
        const char* what;
        std::string xml;
        long byte;  // of the null character; -1: none
    };
    const Case cases[] = {
        {"after the root", "<a/>" + nul + "<", 4},
        {"inside an element's end", "<p/" + nul + ">", 3},
        {"in a large section", "<Map><D>" + Section(big + nul + big) + "</D></Map>", 17 + 4000},
        {"in the markup beside a large section", "<Map><D>" + Section(big) + "</D><E" + nul + "/></Map>", 4026},
        {"the last byte", "<Map><D>" + Section(big) + "</D></Map>" + nul, 4030},
        {"a UTF-16 text without one", utf16("<Map><D>" + big + "</D></Map>"), -1},
        {"a UTF-16 text with one", utf16("<Map><D>12") + std::string(2, '\0') + utf16("</D></Map>"), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome split = Front(c.xml);
        platform::CDataSplit::SetLimits(SIZE_MAX, SIZE_MAX);
        const Outcome plain = Front(c.xml);
        platform::CDataSplit::SetLimits(2048, 1000);
        EXPECT_EQ(split.ok, plain.ok);
        EXPECT_EQ(split.error, plain.error);
        EXPECT_EQ(split.lines, plain.lines);
        if (c.byte < 0) {
            EXPECT_TRUE(split.ok) << split.error;
            EXPECT_EQ(split.lines, Whole(c.xml).lines);
        } else {
            EXPECT_FALSE(split.ok);
            EXPECT_EQ(split.error, "Null character in the text at byte " + std::to_string(c.byte));
            EXPECT_TRUE(split.lines.empty()) << "a refused text delivers nothing";
        }
    }
}

// A file read twice (a save's header, then the game) delivers its sections from the kept
// document the second time.
TEST_F(CDataSplitTest, AKeptDocumentDeliversItsSectionsAgain) {
    testing_support::TempDir dir;
    const std::string xml = "<Map><D>" + Section(Digits(5000)) + "</D><F>" + Section(Digits(700, '2')) + "</F></Map>";
    const std::string path = dir.Write("map.hmx", xml);
    const Outcome whole = Whole(xml);
    std::vector<std::string> runs[2];
    const size_t keptBefore = platform::SAXParser::KeptDeliveries();
    for (std::vector<std::string>& lines : runs) {
        testing_support::SaxEvents events;
        platform::SAXParser parser;
        parser.setDelegator(&events);
        parser.setKeepDocument(true);
        ASSERT_TRUE(parser.parse(path)) << parser.errorText();
        lines = events.lines;
    }
    platform::SAXParser::DropKeptDocument();
    EXPECT_EQ(platform::SAXParser::KeptDeliveries() - keptBefore, 1u);
    EXPECT_EQ(runs[0], whole.lines);
    EXPECT_EQ(runs[1], whole.lines);
}

}  // namespace
