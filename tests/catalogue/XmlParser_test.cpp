/*
 * Feeds XML fixtures, bundled files and small documents written on the spot to the reader and
 * compares what comes out, as lists of strings, with what is expected. Classes derived from
 * iXMLParser receive the events with a dotted path and record them; two others take
 * platform::SAXDelegator callbacks directly and so see raw UTF-8 names and values. One of those
 * two serves as the reference for the reader's on-demand conversion, and its recorded names drive
 * the lookups of the second run. LoadXmlWithReader is judged by its result and by the log records
 * it leaves in the group it was given.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/XmlParser.h"
#include "platform/FileUtils.h"
#include "platform/SaxParser.h"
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
    // Returning true without going on to the base counts the block as taken, so later blocks of
    // the same path keep coming. ChoosyReader shows what happens to a path whose blocks are handed
    // to the default instead.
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

// A new reader is built on each call, so the events of two fixtures cannot mix. The result of run
// goes out through ok, which stays null when the caller wants only the events.
std::vector<std::string> Trace(const std::string& fixture, bool* ok = nullptr) {
    TracingReader reader;
    const bool result = reader.run(iWideString(FixturePath("xml_reader/" + fixture)));
    if (ok) *ok = result;
    // Holds after a failed run too, since the broken and missing files also come through here. An
    // ASSERT would not compile in a function that returns a value, and with EXPECT the events
    // still reach the caller.
    EXPECT_TRUE(reader.Path().Empty()) << "the path is empty again after the root ends";
    return reader.events;
}

using Events = std::vector<std::string>;

TEST(XmlReader, EventListsOfFixtures) {
    struct Case {
        const char* fixture;
        Events expected;
    };
    // The brackets make blanks at either end of a text visible: text_runs.xml must keep two before
    // abc, two after def and the line break between them. The second Item there has no text event
    // at all, and second_root.xml delivers First alone yet still counts as a success.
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
        // Starts as the wrong answer, so the check below passes only if Trace really wrote a true
        // result.
        bool ok = false;
        EXPECT_EQ(Trace(c.fixture, &ok), c.expected);
        EXPECT_TRUE(ok);
    }
}

// The raw attribute list reaches the delegate in document order.
class OrderRecorder : public platform::SAXDelegator {
public:
    // The attributes come as one flat array of name and value pointers closed by a null name,
    // hence the step of two. The element name arrives bare, as "Child" and not "Root.Child",
    // because the path is put together further up.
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

// The same nested.xml gives alpha, first, order in EventListsOfFixtures. Here it must give order,
// first, alpha, which shows that the sorting happens in Attributes and not in the parser.
TEST(XmlReader, AttributesArriveInDocumentOrder) {
    OrderRecorder recorder;
    platform::SAXParser parser;
    ASSERT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&recorder);
    ASSERT_TRUE(parser.parse(FixturePath("xml_reader/nested.xml")));
    EXPECT_EQ(recorder.events, (Events{"Root order=z first=1 alpha=2", "Child name=x", "Leaf"}));
}

// The UTF-8 events are pinned with literal bytes first, and with ASSERT, so that two UTF-16
// readings that are wrong in the same way as the reference cannot pass. The bytes D0 96 are the
// single character U+0416.
TEST(XmlReader, Utf16WithByteOrderMarkReadsLikeUtf8) {
    const Events utf8 = Trace("utf8_same.xml");
    ASSERT_EQ(utf8, (Events{"enter Root name=\xC3\xA9t\xC3\xA9", "enter Root.Item", "text Root.Item [\xD0\x96]",
                            "leave Root.Item", "leave Root"}));
    EXPECT_EQ(Trace("utf16le.xml"), utf8);
    EXPECT_EQ(Trace("utf16be.xml"), utf8);
}

// The error in mismatched.xml is reported only at column 16, after its first tag, and still no
// event may arrive. Delivery therefore must not begin before the document has been found well
// formed.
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
    // The resource root is state shared through Instance, so run finds it without being told.
    // Reset has to follow before the test ends, or later tests would resolve relative paths
    // against a deleted directory; the check on run is an EXPECT because an ASSERT would return
    // before Reset.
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

// A successful load leaves two records, a start and an end. A failed one leaves three, with the
// reason between them. Each of them must carry the group passed as the second argument.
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

    // Without this the records of the failing load would begin at index 2 and the indexes below
    // would look at the successful one.
    log.Clear();
    const std::string bad = FixturePath("xml_reader/mismatched.xml");
    EXPECT_FALSE(LoadXmlWithReader<CountingReader>(iWideString(bad), "spells_loading"));
    ASSERT_EQ(log.Records().size(), 3u) << log.Dump();
    EXPECT_EQ(log.Records()[1].message, "Cannot load " + bad + ": Start-end tags mismatch at line 1, column 16");
    EXPECT_EQ(log.Records()[1].level, 32);
    EXPECT_EQ(log.Records()[2].message, "...failed");
    EXPECT_EQ(log.Records()[2].level, 24);
    for (const auto& r : log.Records()) EXPECT_EQ(r.group, "spells_loading");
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

// What the framework handed out before it converted on demand: every name, value and
// text decoded as it arrived, the attributes in a map whose first equal name wins, the
// values cut through the formatter. The lines have the shape of the TracingReader's.
class EagerReference : public platform::SAXDelegator {
public:
    // The element is pushed before Path is asked, so the line names it in full. Two orders are
    // kept apart: for order=z first=1 alpha=2 the line lists alpha, first, order, while names
    // holds order, first, alpha and values holds z, 1, 2.
    void startElement(void*, const char* name, const char** atts) override {
        stack.emplace_back(name);
        std::map<iWideString, iWideString> map;
        std::vector<iWideString> order;
        for (const char** a = atts; a[0] && a[1]; a += 2) {
            iWideString value;
            value.Setf(L"%s", iWideString(a[1]));
            // emplace leaves an existing entry alone and reports false, so a repeated name enters
            // order once and keeps its first value.
            if (map.emplace(iWideString(a[0]), value).second) order.emplace_back(a[0]);
        }
        std::string line = "enter " + Path();
        for (const auto& [n, v] : map) line += " " + n.toUTF().Std() + "=" + v.toUTF().Std();
        events.push_back(line);
        for (const iWideString& n : order) values.push_back(map[n]);
        names.push_back(order);
    }
    // The line is written before the pop, while the path still includes the element being left.
    void endElement(void*, const char*) override {
        events.push_back("leave " + Path());
        stack.pop_back();
    }
    void textHandler(void*, const char* text, int len) override {
        events.push_back("text " + Path() + " [" + iWideString(text, len).toUTF().Std() + "]");
    }
    void cdataHandler(void*, const char* text, int len) override {
        events.push_back("cdata " + Path() + " [" + iWideString(text, len).toUTF().Std() + "]");
    }
    // The dot goes in front of each name but the first, so Map and Heroes give "Map.Heroes" and an
    // empty stack gives an empty string.
    std::string Path() const {
        std::wstring p;
        for (size_t i = 0; i < stack.size(); ++i) p += (i ? L"." : L"") + stack[i].ToStd();
        return iWideString(p).toUTF().Std();
    }
    std::vector<iWideString> stack;
    std::vector<std::string> events;
    std::vector<std::vector<iWideString>> names;  // each element's names in document order
    std::vector<iWideString> values;              // their values, in that order
};

// Reads each element's values by name first, as readers do, then walks the map.
class OnDemandReader : public TracingReader {
public:
    explicit OnDemandReader(const std::vector<std::vector<iWideString>>& names) : m_names(names) {}
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override {
        // Elements are matched to the reference by count alone, which works because both runs read
        // the same file in the same order. at throws if this run enters more elements than the
        // reference saw.
        const std::vector<iWideString>& names = m_names.at(m_element++);
        for (const iWideString& name : names) {
            if (!attributes.Has(name)) mismatches.push_back(path.toUTF().Std() + " lacks " + name.toUTF().Std());
            asked.push_back(attributes[name]);
        }
        // The base walks the whole list, so it is called last; the lookups above then meet
        // attributes that nothing has iterated yet.
        return TracingReader::OnEnterElement(path, attributes);
    }
    std::vector<iWideString> asked;
    std::vector<std::string> mismatches;

private:
    // Held by reference, so the vector must outlive the reader. In the test it belongs to eager,
    // which is declared first and destroyed later.
    const std::vector<std::vector<iWideString>>& m_names;
    size_t m_element = 0;
};

// The reference must run first, because its names tell the second reader what to ask for. Three
// things are then compared: the event lines, the presence of each name, and the values asked for
// one by one.
TEST(XmlReader, ValuesAndPathsAreTheSameConvertedOnDemandAsEagerly) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(testing_support::BundledPath("xml")))
        if (e.path().extension() == ".xml") files.push_back(e.path().string());
    for (const char* f : {"entities.xml", "duplicate_attr.xml", "nested.xml", "utf16le.xml", "cdata.xml"})
        files.push_back(FixturePath(std::string("xml_reader/") + f));
    // Five of these are the fixtures added above, so at least 16 bundled files must have been
    // found. An empty or wrong directory would otherwise pass with little compared.
    ASSERT_GE(files.size(), 21u);
    size_t values = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EagerReference eager;
        platform::SAXParser parser;
        parser.setDelegator(&eager);
        ASSERT_TRUE(parser.parse(file));
        OnDemandReader reader(eager.names);
        ASSERT_TRUE(reader.run(iWideString(file)));
        EXPECT_EQ(reader.events, eager.events);
        // The message after << is evaluated only when the check fails, so front is not called on
        // an empty vector.
        EXPECT_TRUE(reader.mismatches.empty()) << reader.mismatches.front();
        // The values asked by name, before the map was walked, are the map's values.
        EXPECT_EQ(reader.asked, eager.values);
        values += eager.values.size();
    }
    EXPECT_GT(values, 10000u) << "the bundled files hold many attributes";
}

// A reader may keep what it is handed: the path, the text and the attributes.
class KeepingReader : public iXMLParser {
public:
    // Storing the attributes copies them, and the copy owns its strings, as
    // AViewOfTheDocumentReadsLikeAMapAndCopiesOwn checks. A kept pointer or reference to the
    // parameter would not have that guarantee.
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override {
        paths.push_back(path);
        kept.push_back(attributes);
        return true;
    }
    bool OnTextBlock(const iWideString& path, const iWideString& text) override {
        paths.push_back(path);
        texts.push_back(text);
        return true;
    }
    std::vector<iWideString> paths, texts;
    std::vector<Attributes> kept;
};

TEST(XmlReader, WhatAReaderKeepsStaysAsItWasHanded) {
    testing_support::TempDir dir;
    const std::string file = dir.Write("keep.xml",
                                       "<Map v=\"1\"><Heroes><Hero id=\"h1\" name=\"\xC3\xA9ric\">first</Hero>"
                                       "<Hero id=\"h2\">second</Hero></Heroes><Castles n=\"2\">third</Castles></Map>");
    KeepingReader reader;
    ASSERT_TRUE(reader.run(iWideString(file)));
    std::vector<std::wstring> paths;
    for (const iWideString& p : reader.paths) paths.push_back(p.ToStd());
    EXPECT_EQ(paths,
              (std::vector<std::wstring>{L"Map", L"Map.Heroes", L"Map.Heroes.Hero", L"Map.Heroes.Hero",
                                         L"Map.Heroes.Hero", L"Map.Heroes.Hero", L"Map.Castles", L"Map.Castles"}));
    std::vector<std::wstring> texts;
    for (const iWideString& t : reader.texts) texts.push_back(t.ToStd());
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"first", L"second", L"third"}));
    // One entry per element start: 0 is Map, 1 Heroes, 2 and 3 the two Hero elements, 4 Castles.
    // The second Hero has no name, so finding one there would mean entries had leaked from the
    // first.
    ASSERT_EQ(reader.kept.size(), 5u);
    EXPECT_EQ(reader.kept[0][L"v"].ToStd(), L"1");
    EXPECT_EQ(reader.kept[2][L"name"].ToStd(), L"\u00E9ric");
    EXPECT_EQ(reader.kept[3][L"id"].ToStd(), L"h2");
    EXPECT_FALSE(reader.kept[3].Has(L"name"));
    EXPECT_EQ(reader.kept[4][L"n"].ToStd(), L"2");
}

// Looks every name up by each form of the name a caller may hold, during the event
// (the document's own view) and on a copy (owned entries).
class LookupReader : public iXMLParser {
public:
    // Each line shows the view first and the copy second, as value followed by + for present or -
    // for missing. A missing name reads as empty, so "nam" gives "nam: - -". The pointer form is
    // the yardstick for the string view and iWideString forms.
    bool OnEnterElement(const iWideString&, const Attributes& attributes) override {
        const Attributes copy = attributes;
        for (const wchar_t* name : kNames) {
            const std::wstring owned(name);
            std::string line = iWideString(name).toUTF().Std() + ":";
            for (const Attributes* a : {&attributes, &copy}) {
                line += " " + (*a)[name].toUTF().Std() + (a->Has(name) ? "+" : "-");
                if ((*a)[name] != (*a)[std::wstring_view(owned)] || (*a)[name] != (*a)[iWideString(name)] ||
                    a->Has(name) != a->Has(owned))
                    line += " (forms differ)";
            }
            lines.push_back(line);
        }
        return true;
    }
    // Beside the real names stand one that is a letter short, one that is a letter long and the
    // empty one, so a lookup that compared only a prefix or only a length would show.
    static constexpr const wchar_t* kNames[] = {L"name",    L"nam", L"names",         L"\u00E9t\u00E9",
                                                L"\u00E9t", L"",    L"\u00E9t\u00E9s"};
    Events lines;
};

TEST(XmlReader, ANameIsFoundAlikeWhateverFormTheCallerHoldsItIn) {
    testing_support::TempDir dir;
    const std::string file = dir.Write("names.xml", "<R name=\"a\" \xC3\xA9t\xC3\xA9=\"b\" names=\"c\"/>");
    LookupReader reader;
    ASSERT_TRUE(reader.run(iWideString(file)));
    EXPECT_EQ(reader.lines, (Events{"name: a+ a+", "nam: - -", "names: c+ c+", "\xC3\xA9t\xC3\xA9: b+ b+",
                                    "\xC3\xA9t: - -", ": - -", "\xC3\xA9t\xC3\xA9s: - -"}));
}

// A reader that wants the bytes of a text as the document holds them.
class RawTextReader : public TracingReader {
public:
    // The base is not called, so decoding stops here and OnTextBlock does not run for this text.
    // The view is copied into a string because the line is read after the run.
    bool OnTextRun(const iWideString& path, std::string_view utf8) override {
        raw.push_back("text " + path.toUTF().Std() + " " + std::string(utf8));
        return true;
    }
    bool OnCDataRun(const iWideString& path, std::string_view utf8) override {
        raw.push_back("cdata " + path.toUTF().Std() + " " + std::string(utf8));
        return iXMLParser::OnCDataRun(path, utf8);  // and have it decoded as well
    }
    std::vector<std::string> raw;
};

// The bytes stay UTF-8 but entities are already resolved: &amp; arrives as &, and the text comes
// as one run although the entity sits in the middle of it.
TEST(XmlReader, TextRunsCanBeTakenAsTheDocumentHoldsThem) {
    testing_support::TempDir dir;
    const std::string file = dir.Write("raw.xml", "<R>caf\xC3\xA9 &amp; co<C><![CDATA[<grid>]]></C></R>");
    RawTextReader reader;
    ASSERT_TRUE(reader.run(iWideString(file)));
    EXPECT_EQ(reader.raw, (Events{"text R caf\xC3\xA9 & co", "cdata R.C <grid>"}));
    // The text went no further; the CDATA was decoded by the framework's own default.
    EXPECT_EQ(reader.events, (Events{"enter R", "enter R.C", "cdata R.C [<grid>]", "leave R.C", "leave R"}));
}

// Takes the blocks of the paths it is told to, now and then changing its mind between
// runs, and hands every other block on to the framework's defaults, as a reader that
// only knows some paths does.
class ChoosyReader : public iXMLParser {
public:
    // The default is reached only for blocks that Take refuses. The test below expects no further
    // block of that kind and path in the same run once that has happened.
    bool OnTextBlock(const iWideString& path, const iWideString& text) override {
        return Take("text", path, text) || iXMLParser::OnTextBlock(path, text);
    }
    bool OnCDataBlock(const iWideString& path, const iWideString& text) override {
        return Take("cdata", path, text) || iXMLParser::OnCDataBlock(path, text);
    }
    std::vector<std::wstring> wanted;
    Events taken;
    size_t offered = 0;

private:
    // Counts before it looks at the path, so offered includes refused blocks. Paths must match in
    // full, and the return at the first match keeps a path wanted twice from being recorded twice.
    bool Take(const char* kind, const iWideString& path, const iWideString& text) {
        ++offered;
        for (const std::wstring& w : wanted) {
            if (path.View() != w) continue;
            taken.push_back(std::string(kind) + " " + path.toUTF().Std() + " [" + text.toUTF().Std() + "]");
            return true;
        }
        return false;
    }
};

TEST(XmlReader, BlocksAPathNeverTakesAreOfferedOnceARunAndTheOthersAlways) {
    testing_support::TempDir dir;
    const std::string file = dir.Write("blocks.xml",
                                       "<M><Grid><![CDATA[00]]></Grid><Fog><![CDATA[01]]></Fog><T>a</T>"
                                       "<Grid><![CDATA[02]]></Grid><Fog><![CDATA[03]]></Fog><T>b</T>"
                                       "<Grid><![CDATA[04]]></Grid><T>c<![CDATA[05]]></T></M>");
    struct Case {
        std::vector<std::wstring> wanted;
        Events taken;
        size_t offered;  // blocks decoded and handed to the reader
    };
    // The document holds nine blocks: three Grid and two Fog CDATA, three T texts and one T CDATA.
    // Wanting Grid gives 3 + 1 + 1 + 1 = 6 offers, and wanting T and Fog gives 1 + 2 + 3 + 1 = 7.
    const Case cases[] = {
        // Nothing wanted: one block of each kind and path, then nothing more is decoded.
        {{}, {}, 4},
        {{L"M.Grid"}, {"cdata M.Grid [00]", "cdata M.Grid [02]", "cdata M.Grid [04]"}, 6},
        // Text and character data of one path are apart: the CDATA of T still comes.
        {{L"M.T", L"M.Fog"},
         {"cdata M.Fog [01]", "text M.T [a]", "cdata M.Fog [03]", "text M.T [b]", "text M.T [c]", "cdata M.T [05]"},
         7},
    };
    // One reader for every case: what a run learnt does not carry over to the next.
    ChoosyReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        reader.wanted = c.wanted;
        reader.taken.clear();
        reader.offered = 0;
        ASSERT_TRUE(reader.run(iWideString(file)));
        EXPECT_EQ(reader.taken, c.taken);
        EXPECT_EQ(reader.offered, c.offered);
    }
}

TEST(XmlLoadFunction, AFileTooDeepOrCutShortSaysWhy) {
    testing_support::TempDir dir;
    std::string deep;
    // The tags balance, so depth alone makes this document fail. The first 1000 tags take 3 x 1000
    // = 3000 characters, which puts column 3002 inside tag 1001, the first one past the limit.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {dir.Write("deep.xml", deep), "elements nested deeper than 1000 levels at line 1, column 3002"},
        {FixturePath("xml_reader/truncated.xml"), "Error parsing start element tag at line 9, column 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Created anew for each case, so the record indexes below start at 0 every time.
        LogCapture log;
        EXPECT_FALSE(LoadXmlWithReader<CountingReader>(iWideString(c.path), "creatures_loading"));
        ASSERT_EQ(log.Records().size(), 3u) << log.Dump();
        EXPECT_EQ(log.Records()[1].message, "Cannot load " + c.path + ": " + c.reason);
        EXPECT_EQ(log.Records()[1].level, logkit::LEVEL_ERROR);
        EXPECT_EQ(log.Records()[1].group, "creatures_loading");
        EXPECT_EQ(log.Records()[2].message, "...failed");
    }
}

}  // namespace
