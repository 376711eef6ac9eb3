#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/XmlParser.h"
#include "platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using testing_support::FixturePath;
using testing_support::LogCapture;

// Writes every event as one line: "enter <path> k=v ...", "leave <path>",
// "text <path> [...]", "cdata <path> [...]".
class TracingReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override {
        std::string line = "enter " + path.toUTF().Std();
        for (const auto& [name, value] : attributes) line += " " + name.toUTF().Std() + "=" + value.toUTF().Std();
        events.push_back(line);
        return true;
    }
    bool OnLeaveElement(const iWideString& path) override {
        events.push_back("leave " + path.toUTF().Std());
        return true;
    }
    bool OnTextBlock(const iWideString& path, const iWideString& text) override {
        events.push_back("text " + path.toUTF().Std() + " [" + text.toUTF().Std() + "]");
        return true;
    }
    bool OnCDataBlock(const iWideString& path, const iWideString& text) override {
        events.push_back("cdata " + path.toUTF().Std() + " [" + text.toUTF().Std() + "]");
        return true;
    }
    std::vector<std::string> events;
};

std::vector<std::string> Trace(const std::string& fixture, bool* ok = nullptr) {
    TracingReader reader;
    const bool result = reader.run(iWideString(FixturePath("xml_reader/" + fixture)));
    if (ok) *ok = result;
    EXPECT_TRUE(reader.Path().Empty()) << "the path is empty again after the root ends";
    return reader.events;
}

using Events = std::vector<std::string>;

TEST(XmlReader, EventListsOfFixtures) {
    struct Case {
        const char* fixture;
        Events expected;
    };
    const Case cases[] = {
        {"root_only.xml", {"enter Root", "leave Root"}},
        {"text_runs.xml",
         {"enter Root", "enter Root.Item a=1", "text Root.Item [  abc\n def  ]", "leave Root.Item", "enter Root.Item",
          "leave Root.Item", "leave Root"}},
        {"comment_split.xml", {"enter Root", "text Root [before]", "text Root [after]", "leave Root"}},
        {"cdata.xml",
         {"enter Root", "enter Root.Code", "cdata Root.Code [<b>bold & raw</b>]", "leave Root.Code", "leave Root"}},
        // Attributes are listed here in map order; tab in a value becomes a blank.
        {"entities.xml", {"enter Root t=a b v=<A>", "text Root [&B\"]", "leave Root"}},
        {"duplicate_attr.xml", {"enter Root k=first", "leave Root"}},
        {"second_root.xml", {"enter First", "enter First.A", "leave First.A", "leave First"}},
        {"nested.xml",
         {"enter Root alpha=2 first=1 order=z", "enter Root.Child name=x", "enter Root.Child.Leaf",
          "leave Root.Child.Leaf", "leave Root.Child", "leave Root"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        bool ok = false;
        EXPECT_EQ(Trace(c.fixture, &ok), c.expected);
        EXPECT_TRUE(ok);
    }
}

// The raw attribute list reaches the delegate in document order.
class OrderRecorder : public platform::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        std::string line = name;
        for (const char** a = atts; *a; a += 2) line += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(line);
    }
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
    void cdataHandler(void*, const char*, int) override {}
    Events events;
};

TEST(XmlReader, AttributesArriveInDocumentOrder) {
    OrderRecorder recorder;
    platform::SAXParser parser;
    ASSERT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&recorder);
    ASSERT_TRUE(parser.parse(FixturePath("xml_reader/nested.xml")));
    EXPECT_EQ(recorder.events, (Events{"Root order=z first=1 alpha=2", "Child name=x", "Leaf"}));
}

TEST(XmlReader, Utf16WithByteOrderMarkReadsLikeUtf8) {
    const Events utf8 = Trace("utf8_same.xml");
    ASSERT_EQ(utf8, (Events{"enter Root name=\xC3\xA9t\xC3\xA9", "enter Root.Item", "text Root.Item [\xD0\x96]",
                            "leave Root.Item", "leave Root"}));
    EXPECT_EQ(Trace("utf16le.xml"), utf8);
    EXPECT_EQ(Trace("utf16be.xml"), utf8);
}

TEST(XmlReader, BrokenOrMissingFilesDeliverNothing) {
    for (const char* fixture : {"mismatched.xml", "empty.xml", "does_not_exist.xml"}) {
        SCOPED_TRACE(fixture);
        bool ok = true;
        EXPECT_TRUE(Trace(fixture, &ok).empty());
        EXPECT_FALSE(ok);
    }
}

TEST(XmlReader, RelativePathsNamePackagedResources) {
    testing_support::TempDir root;
    root.Write("xml/tiny.xml", "<Tiny/>");
    auto& files = platform::FileUtils::Instance();
    files.SetResourceRoot(root.Path().string());
    TracingReader reader;
    EXPECT_TRUE(reader.run(iWideString(L"xml/tiny.xml")));
    files.Reset();
    EXPECT_EQ(reader.events, (Events{"enter Tiny", "leave Tiny"}));
}

class CountingReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString&, const Attributes&) override {
        ++entered;
        return true;
    }
    int entered = 0;
};

TEST(XmlLoadFunction, LogsItsShapeInTheFilesGroup) {
    LogCapture log;
    const iWideString good(FixturePath("xml_reader/nested.xml"));
    EXPECT_TRUE(LoadXmlWithReader<CountingReader>(good, "movecost_loading"));
    ASSERT_EQ(log.Records().size(), 2u) << log.Dump();
    EXPECT_EQ(log.Records()[0].message, "Loading from " + good.toUTF().Std());
    EXPECT_EQ(log.Records()[0].level, 72);
    EXPECT_EQ(log.Records()[1].message, "...loading done");
    EXPECT_EQ(log.Records()[1].level, 72);
    for (const auto& r : log.Records()) EXPECT_EQ(r.group, "movecost_loading");

    log.Clear();
    EXPECT_FALSE(
        LoadXmlWithReader<CountingReader>(iWideString(FixturePath("xml_reader/mismatched.xml")), "spells_loading"));
    ASSERT_EQ(log.Records().size(), 2u) << log.Dump();
    EXPECT_EQ(log.Records()[1].message, "...failed");
    EXPECT_EQ(log.Records()[1].level, 24);
    EXPECT_EQ(log.Records()[1].group, "spells_loading");
}

TEST(XmlReader, PathTracksDepthDuringEvents) {
    TracingReader reader;
    reader.incLevel("A");
    reader.incLevel("B");
    EXPECT_EQ(reader.Path().ToStd(), L"A.B");
    reader.decLevel();
    reader.decLevel();
    reader.decLevel();  // popping an empty stack is harmless
    EXPECT_TRUE(reader.Path().Empty());
}

}  // namespace
