// The writer's own text of its documents against the XML library's formatted output of
// the same tree, built the plain way (the library's own calls for every node).
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/WideString.h"
#include "core/XmlBuilder.h"
#include "game/XmlDocBuilder.h"

namespace {

// The document as the library builds and writes it.
class LibraryBuilder final : public XmlBuilder {
public:
    // The dictionary and the encoding string pass to the document, and xmlFreeDoc releases both
    // with it. That is why the encoding is a copy made with xmlStrdup and not a literal. The
    // standalone value of 1 puts standalone="yes" in the XML declaration.
    LibraryBuilder() {
        m_doc = xmlNewDoc(BAD_CAST "1.0");
        m_doc->dict = xmlDictCreate();
        m_doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
        m_doc->charset = XML_CHAR_ENCODING_UTF8;
        m_doc->standalone = 1;
    }
    ~LibraryBuilder() override { xmlFreeDoc(m_doc); }
    // The destructor frees the whole tree, so a copy would free it a second time.
    LibraryBuilder(const LibraryBuilder&) = delete;
    LibraryBuilder& operator=(const LibraryBuilder&) = delete;

    void StartElement(const iWideString& name) override {
        xmlNodePtr node = xmlNewDocNode(m_doc, nullptr, Utf8(name), nullptr);
        if (m_current)
            xmlAddChild(m_current, node);
        else
            xmlDocSetRootElement(m_doc, node);
        m_current = node;
    }
    // The root's parent is the document itself, so after the last close m_current points at the
    // document and is not null. A call needs an open element: before the first StartElement there
    // is nothing to step up from.
    void EndElement() override { m_current = m_current->parent; }
    void AddAttribute(const iWideString& name, const iWideString& value) override {
        // The name gets a string of its own because Utf8 has a single buffer: converting the value
        // there would overwrite the name before xmlSetProp reads it.
        const std::string utf8Name = name.toUTF().Std();
        xmlSetProp(m_current, BAD_CAST utf8Name.c_str(), Utf8(value));
    }
    // xmlAddChild merges a text into a text node just before it and frees the new one, so
    // consecutive AddText calls leave one node.
    void AddText(const iWideString& text) override { xmlAddChild(m_current, xmlNewDocText(m_doc, Utf8(text))); }
    void AddComment(const iWideString& text) override { xmlAddChild(m_current, xmlNewDocComment(m_doc, Utf8(text))); }
    void AddCData(const iWideString& text) override {
        const std::string utf8 = text.toUTF().Std();
        xmlAddChild(m_current, xmlNewCDataBlock(m_doc, BAD_CAST utf8.data(), static_cast<int>(utf8.size())));
    }
    void AddCData(const unsigned char* bytes, uint32_t count) override {
        // No bytes add no node, while an empty string given to the other overload still adds an
        // empty section.
        if (count == 0) return;
        const std::string digits = HexDigits(bytes, count);
        xmlAddChild(m_current, xmlNewCDataBlock(m_doc, BAD_CAST digits.data(), static_cast<int>(digits.size())));
    }

    std::string Text() const {
        std::string out;
        const auto write = [](void* context, const char* chunk, int length) -> int {
            static_cast<std::string*>(context)->append(chunk, static_cast<size_t>(length));
            return length;
        };
        // XML_SAVE_FORMAT alone breaks the lines; the indentation also depends on this
        // library-wide setting.
        xmlIndentTreeOutput = 1;
        xmlSaveCtxtPtr save = xmlSaveToIO(write, nullptr, &out, "UTF-8", XML_SAVE_FORMAT);
        xmlSaveDoc(save, m_doc);
        // Closing flushes what the library still buffers, so the string is complete only after
        // this call.
        xmlSaveClose(save);
        return out;
    }

private:
    // The pointer is good until the next call, which refills m_utf8. The library calls that take
    // it copy the text, so no node keeps it.
    const xmlChar* Utf8(const iWideString& text) {
        m_utf8 = text.toUTF().Std();
        return BAD_CAST m_utf8.c_str();
    }

    xmlDocPtr m_doc = nullptr;
    xmlNodePtr m_current = nullptr;
    std::string m_utf8;
};

// The same calls into both builders; the two texts.
std::pair<std::string, std::string> BothTexts(const std::function<void(XmlBuilder&)>& write) {
    // The function runs twice, once for each builder, so it must make the same calls both times
    // and carry no state from one run to the next.
    XmlDocBuilder mine;
    LibraryBuilder theirs;
    write(mine);
    write(theirs);
    std::string text;
    EXPECT_TRUE(mine.Serialize(text));
    return {text, theirs.Text()};
}

TEST(XmlTreeText, EveryKindOfNodeStandsAsTheLibraryWritesIt) {
    const struct {
        const char* what;
        std::function<void(XmlBuilder&)> write;
    } cases[] = {
        {"no element", [](XmlBuilder&) {}},
        {"an empty root",
         [](XmlBuilder& b) {
             b.StartElement(L"Map");
             b.EndElement();
         }},
        {"escapes in attributes",
         [](XmlBuilder& b) {
             b.StartElement(L"R");
             // Inside an attribute, tab, newline and carriage return become &#9;, &#10; and &#13;,
             // since a parser would otherwise normalise them to spaces. The single quote stays as
             // it is.
             b.AddAttribute(L"a", L"<&>\"' \t\n\r end");
             b.AddAttribute(L"b", L"");
             b.AddAttribute(L"c", L"\u00E9\u65E5\U0001F600");
             b.StartElement(L"C");
             b.EndElement();
             // The attribute comes after a child has been closed and still belongs to R. It
             // replaces the first value of a, which keeps its place ahead of b and c.
             b.AddAttribute(L"a", L"again");
             b.EndElement();
         }},
        {"text, and elements beside text",
         [](XmlBuilder& b) {
             b.StartElement(L"R");
             b.StartElement(L"T");
             b.AddText(L"<&> \"quoted\" 'single' \t tab\nline\rreturn \u00E9");
             b.EndElement();
             b.StartElement(L"Mixed");
             // A text child turns formatting off for the whole element, so Inner and Deeper get no
             // line breaks although neither holds a text. Next, a sibling, is indented again.
             b.AddText(L"before");
             b.StartElement(L"Inner");
             b.StartElement(L"Deeper");
             b.AddComment(L" a note ");
             b.EndElement();
             b.AddCData(iWideString(L"in <between>"));
             b.EndElement();
             b.AddText(L"after");
             b.EndElement();
             b.StartElement(L"Next");
             b.StartElement(L"Child");
             b.EndElement();
             b.EndElement();
             b.EndElement();
         }},
        {"character data and its splits",
         [](XmlBuilder& b) {
             b.StartElement(L"R");
             // A section cannot contain its own terminator, so the library splits after the two
             // brackets: a]]>b becomes <![CDATA[a]]]]><![CDATA[>b]]>. Brackets without the closing
             // > need no split.
             for (const wchar_t* text : {L"plain", L"]]>", L"a]]>b]]>c", L"]]]]>>", L"ends with ]]>", L"]]", L"x]"}) {
                 b.StartElement(L"D");
                 b.AddCData(iWideString(text));
                 b.EndElement();
             }
             b.StartElement(L"Bytes");
             const unsigned char bytes[] = {0x00, 0x7F, 0xFF, 0x5D, 0x3E};
             b.AddCData(bytes, 5);
             b.EndElement();
             b.StartElement(L"Two");
             // Unlike neighbouring texts, neighbouring sections are not merged and stay two.
             b.AddCData(iWideString(L"first"));
             b.AddCData(iWideString(L"second"));
             b.EndElement();
             b.EndElement();
         }},
        {"comments among elements",
         [](XmlBuilder& b) {
             b.StartElement(L"R");
             b.AddComment(L"first");
             b.StartElement(L"OnlyAComment");
             b.AddComment(L"inside");
             b.EndElement();
             b.AddComment(L"");
             b.EndElement();
         }},
        {"nesting past the deepest indentation",
         [](XmlBuilder& b) {
             // The library stops widening the indentation at 60 spaces, which is 30 levels of two,
             // so 40 levels go well past it.
             for (int level = 0; level < 40; ++level) {
                 b.StartElement(L"L");
                 b.AddAttribute(L"n", iWideString(std::to_wstring(level)));
             }
             b.AddText(L"bottom");
             for (int level = 0; level < 40; ++level) {
                 b.EndElement();
                 // Six elements are closed by now, 39 down to 34, so the comment lands in the one
                 // numbered 33, still beyond the limit.
                 if (level == 5) b.AddComment(L"on the way up");
             }
         }},
    };
    for (const auto& c : cases) {
        const auto [mine, theirs] = BothTexts(c.write);
        EXPECT_EQ(mine, theirs) << c.what;
    }
}

// Trees drawn at random from the same pieces: any order of elements, attributes,
// texts, comments and character data, with the characters that need care.
TEST(XmlTreeText, RandomTreesStandAsTheLibraryWritesThem) {
    const std::vector<std::wstring> pieces = {L"a",  L"]]>", L"]",  L">", L"<",      L"&",      L"\"", L"'",
                                              L"\t", L"\n",  L"\r", L" ", L"\u00E9", L"\u65E5", L"x9", L"--"};
    // The fixed seed repeats the same trees on every run with the same standard library.
    std::mt19937 random(42);
    const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const auto text = [&] {
        std::wstring t;
        // Zero to five pieces, so empty strings occur, and "]", "]", ">" drawn in a row form a
        // terminator across pieces.
        for (size_t n = pick(6); n > 0; --n) t += pieces[pick(pieces.size())];
        return iWideString(t);
    };
    for (int tree = 0; tree < 200; ++tree) {
        // Everything random is drawn before the lambda, because drawing inside it would give the
        // two builders different trees.
        std::vector<int> script;
        for (int i = 0; i < 60; ++i) script.push_back(static_cast<int>(pick(7)));
        std::vector<iWideString> texts;
        for (int i = 0; i < 60; ++i) texts.push_back(text());
        const auto write = [&](XmlBuilder& b) {
            static const wchar_t* const kNames[] = {L"A", L"Bee", L"c-d.e_f", L"G\u00F6"};
            // Both counters start afresh in each run; depth counts the open elements, Root
            // included.
            int depth = 1;
            int name = 0;
            b.StartElement(L"Root");
            for (size_t i = 0; i < script.size(); ++i) {
                switch (script[i]) {
                    case 0:
                    case 1:
                        b.StartElement(kNames[name++ % 4]);
                        ++depth;
                        break;
                    case 2:
                        // Root stays open until the end, so every later node has an element to go
                        // into.
                        if (depth > 1) {
                            b.EndElement();
                            --depth;
                        }
                        break;
                    case 3:
                        // Four names over sixty steps make repeats on one element likely, which
                        // exercises replacement.
                        b.AddAttribute(kNames[i % 4], texts[i]);
                        break;
                    case 4:
                        b.AddText(texts[i]);
                        break;
                    case 5:
                        // A comment cannot hold "--" in a well-formed file; the writer does not mend it.
                        b.AddComment(L"note " + std::to_wstring(i));
                        break;
                    default:
                        b.AddCData(texts[i]);
                        break;
                }
            }
            while (depth-- > 0) b.EndElement();
        };
        const auto [mine, theirs] = BothTexts(write);
        ASSERT_EQ(mine, theirs) << "tree " << tree;
    }
}

}  // namespace
