// The SAX front end: the walk of the document without recursion, the depth it refuses,
// the reason (with line and column) that a file which cannot be delivered gives, a
// delivery stopped early and a document kept for the next parse of its file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/SaxParser.h"
#include "support/TempDir.h"

namespace {

using testing_support::FixturePath;

// Tallies the events of one delivery. Since depth rises with each start and falls with each end, a
// balanced document brings it back to 0, while deepest keeps the highest level reached. Text and
// CDATA share one count.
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
    // Nested(2) gives "<a>t<a>t</a></a>": four bytes on the way down and four on the way up for
    // each level, with one text per level.
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<a>t";
    for (int i = 0; i < depth; ++i) xml += "</a>";
    return xml;
}

TEST(SaxFrontEnd, ADocumentAsDeepAsAllowedIsWalkedWhole) {
    // The limit is inclusive: a document of exactly kMaxDepth levels still passes.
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
    // Both depths must give the same position, because the parser names the first element over the
    // limit and not the deepest one. A level takes four columns, so 1000 of them fill columns 1 to
    // 4000, the next "<" is column 4001 and its name column 4002. The event sum of 0 shows that
    // the refusal comes before the first delivery, so a delegate never sees half of such a
    // document.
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
    // The overload that takes a path must keep the same limit and give the same reason as the one
    // that takes bytes.
    EXPECT_FALSE(parser.parse(path));
    EXPECT_EQ(parser.errorText(), "elements nested deeper than 1000 levels at line 1, column 4002");
    EXPECT_EQ(counter.starts, 0);
}

// Puts the byte order mark first and widens each character to two bytes by adding a zero byte: 'A'
// becomes 41 00 in little-endian order and 00 41 in big-endian. This holds for ASCII input only.
// The zero has to be appended as a char, since appending the literal "\0" would add nothing.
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
    // Only faults of the markup carry a line and column. A null character is given by its byte,
    // and an empty or unreadable file has no position at all.
    const Case cases[] = {
        {FixturePath("xml_reader/truncated.xml"), "Error parsing start element tag at line 9, column 8"},
        {FixturePath("xml_reader/mismatched.xml"), "Start-end tags mismatch at line 1, column 16"},
        {FixturePath("xml_reader/empty.xml"), "the file is empty"},
        {FixturePath("xml_reader/null_character.xml"), "Null character in the text at byte 9"},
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
    // The offset counts from zero, unlike columns, which count from one: "<Root><A>" fills bytes 0
    // to 8 and "</" bytes 9 and 10, so the name that does not match is at byte 11.
    EXPECT_EQ(parser.errorText(), "Start-end tags mismatch at byte 11");
    // This parser has no delegate, and that is the reason it must give, whatever state the parse
    // in place left the buffer in.
    platform::SAXParser lonely;
    EXPECT_FALSE(lonely.parse(xml.data(), xml.size()));
    EXPECT_EQ(lonely.errorText(), "no delegate to deliver to");
}

// One parser serves both documents, so errorText() has to describe the last parse alone.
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

// Keeps each element's name and its first attribute's value, and where that value lay,
// and stops at the element named stopAt.
class Recorder : public platform::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        std::string line = name;
        // The attributes come as a flat array of names and values in turn, so atts[0] is the first
        // name and atts[1] its value. Both the array and its first entry are checked, because an
        // element may have no attributes.
        if (atts && atts[0]) {
            line += std::string("=") + atts[1];
            values.push_back(atts[1]);
        }
        lines.push_back(line);
        // Comes after the line is recorded, so the element that stops the delivery is itself the
        // last entry in lines.
        if (stopAt == name) stopDelivery();
    }
    void endElement(void*, const char* name) override { lines.push_back(std::string("/") + name); }
    // The leading quote tells the text t from an element named t. The length is passed on because
    // the text is not assumed to end with a null.
    void textHandler(void*, const char* text, int len) override { lines.push_back("'" + std::string(text, len)); }
    void cdataHandler(void*, const char*, int) override {}
    std::vector<std::string> lines;
    // Raw addresses from the delivery, not copies, so that two deliveries can be compared by where
    // their values lay.
    std::vector<const char*> values;
    std::string stopAt;
};

// Makes a new parser for each call, so a document that survives from one call to the next is held
// outside the parser object. With keep set, this parse leaves its document for the next one. A
// delivery that the recorder stopped still has to count as a success here.
std::vector<std::string> Parse(const std::string& path, Recorder& recorder, bool keep = false) {
    recorder.lines.clear();
    recorder.values.clear();
    platform::SAXParser parser;
    parser.setDelegator(&recorder);
    parser.setKeepDocument(keep);
    EXPECT_TRUE(parser.parse(path)) << parser.errorText();
    return recorder.lines;
}

using Lines = std::vector<std::string>;

TEST(SaxFrontEnd, ADelegateMayStopTheDeliveryAndTheNextParseDeliversAll) {
    testing_support::TempDir dir;
    const std::string file = dir.Write("stop.xml", "<M><A v=\"1\">t</A><B v=\"2\"><C/></B><D/></M>");
    const Lines whole = {"M", "A=1", "'t", "/A", "B=2", "C", "/C", "/B", "D", "/D", "/M"};
    struct Case {
        const char* stopAt;
        Lines lines;
    };
    const Case cases[] = {
        {"B", {"M", "A=1", "'t", "/A", "B=2"}},  // nothing inside, after or closing it
        {"C", {"M", "A=1", "'t", "/A", "B=2", "C"}},
        {"M", {"M"}},
        {"none", whole},
    };
    // The same recorder goes through all the cases, so a stop request that outlived its parse
    // would cut short the whole delivery checked right after it.
    Recorder recorder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        recorder.stopAt = c.stopAt;
        EXPECT_EQ(Parse(file, recorder), c.lines);
        recorder.stopAt.clear();
        EXPECT_EQ(Parse(file, recorder), whole) << "a stop lasts one parse";
    }
}

class KeptDocumentTest : public ::testing::Test {
protected:
    // The kept document is shared by all parsers in the process. Dropping it on both sides keeps
    // one left by another test out of this one, and the reverse.
    void SetUp() override { platform::SAXParser::DropKeptDocument(); }
    void TearDown() override { platform::SAXParser::DropKeptDocument(); }
    testing_support::TempDir dir;
    Recorder recorder;
};

TEST_F(KeptDocumentTest, TheNextParseOfTheUnchangedFileDeliversTheKeptDocumentOnce) {
    const std::string file = dir.Write("save1.hsx", "<Map><Players Current=\"Red\"/></Map>");
    const Lines lines = {"Map", "Players=Red", "/Players", "/Map"};
    // Only the difference from this reading is checked, so the count need not start at zero.
    const size_t before = platform::SAXParser::KeptDeliveries();
    EXPECT_EQ(Parse(file, recorder, true), lines);
    const char* first = recorder.values.at(0);
    // The same bytes again: nothing was parsed anew.
    EXPECT_EQ(Parse(file, recorder), lines);
    // Compares the two pointers, not the text behind them: equal text from a second reading of the
    // file would not be enough.
    EXPECT_EQ(recorder.values.at(0), first);
    EXPECT_EQ(platform::SAXParser::KeptDeliveries(), before + 1);
    // That parse kept nothing: the one after reads the file.
    EXPECT_EQ(Parse(file, recorder), lines);
    EXPECT_EQ(platform::SAXParser::KeptDeliveries(), before + 1);
    // Kept again by a parse that delivered a kept document.
    Parse(file, recorder, true);
    Parse(file, recorder, true);
    Parse(file, recorder);
    // Of the last three parses the first reads the file, the second delivers the kept document and
    // keeps it again, and the third delivers it once more: two on top of the earlier one.
    EXPECT_EQ(platform::SAXParser::KeptDeliveries(), before + 3);
}

TEST_F(KeptDocumentTest, AChangedReplacedOrOtherFileIsReadAfresh) {
    using Change = void (*)(const std::string& path, const testing_support::TempDir& dir);
    struct Case {
        const char* what;
        Change change;
        const char* parsed;  // the file the second parse reads: "" for the kept one's
        Lines lines;
    };
    const Case cases[] = {
        // Same size, and even the old modification time put back.
        {"rewritten in place",
         [](const std::string& path, const testing_support::TempDir&) {
             // The times are read before the write and put back only after fclose(), since the
             // flush on closing would change the modification time again. "Tan" is as long as
             // "Red" and the file is overwritten in place, so path, size and modification time all
             // match the kept document's. The status change time is one that utimensat() cannot
             // put back.
             struct stat st {};
             ASSERT_EQ(::stat(path.c_str(), &st), 0);
             std::FILE* f = std::fopen(path.c_str(), "r+b");
             ASSERT_NE(f, nullptr);
             std::fputs("<Map><Players Current=\"Tan\"/></Map>", f);
             std::fclose(f);
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         },
         "",
         {"Map", "Players=Tan", "/Players", "/Map"}},
        {"replaced by a rename",
         [](const std::string& path, const testing_support::TempDir& d) {
             // The rename puts a different file under the old path, so the path alone cannot show
             // that the kept document is still valid.
             const std::string other = d.Write("new.hsx", "<Map><Players Current=\"Blue\"/></Map>");
             ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
         },
         "",
         {"Map", "Players=Blue", "/Players", "/Map"}},
        {"another file",
         [](const std::string&, const testing_support::TempDir& d) { d.Write("b.hsx", "<B/>"); },
         "b.hsx",
         {"B", "/B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.Write("save1.hsx", "<Map><Players Current=\"Red\"/></Map>");
        Parse(file, recorder, true);
        c.change(file, dir);
        const size_t before = platform::SAXParser::KeptDeliveries();
        // Looks at the first character of parsed: an empty string gives 0 and selects the kept
        // file's own path.
        EXPECT_EQ(Parse(*c.parsed ? (dir.Path() / c.parsed).string() : file, recorder), c.lines);
        // Whatever the second parse read, the kept document is gone.
        Parse(file, recorder);
        // In the last case save1.hsx itself has not changed, so this count shows that parsing
        // b.hsx was enough to drop its document.
        EXPECT_EQ(platform::SAXParser::KeptDeliveries(), before);
    }
}

TEST_F(KeptDocumentTest, ABrokenFileOrAParseOfBytesDropsTheKeptDocument) {
    const std::string file = dir.Write("save1.hsx", "<Map><Players Current=\"Red\"/></Map>");
    const size_t before = platform::SAXParser::KeptDeliveries();
    platform::SAXParser parser;
    parser.setDelegator(&recorder);
    // Each parse that keeps the document is followed by one that must drop it: bytes from memory,
    // a malformed file, then a missing one. Had any of them left it in place, the next parse of
    // save1.hsx would have delivered it and raised the count, so the single check at the end
    // covers all three.
    Parse(file, recorder, true);
    const std::string bytes = "<Other/>";
    EXPECT_TRUE(parser.parse(bytes.data(), bytes.size()));
    Parse(file, recorder, true);
    EXPECT_FALSE(parser.parse(dir.Write("broken.hsx", "<Map>")));
    Parse(file, recorder, true);
    EXPECT_FALSE(parser.parse((dir.Path() / "missing.hsx").string()));
    Parse(file, recorder);
    EXPECT_EQ(platform::SAXParser::KeptDeliveries(), before);
}

}  // namespace
