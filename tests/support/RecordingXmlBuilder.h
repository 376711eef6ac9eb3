// A builder that keeps what records write as a plain element tree, for tests of
// records in libraries below the XML writer. Attributes keep the order their names
// were first set and a name set again keeps its place, as in the written file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/WideString.h"
#include "core/XmlBuilder.h"
#include "core/XmlSavable.h"

namespace testing_support {

class RecordingXmlBuilder : public XmlBuilder {
public:
    void StartElement(const iWideString& name) override;
    void EndElement() override;
    void AddAttribute(const iWideString& name, const iWideString& value) override;
    void AddText(const iWideString& text) override;
    void AddComment(const iWideString& text) override;
    void AddCData(const iWideString& text) override;
    void AddCData(const unsigned char* bytes, uint32_t count) override;

    // Everything written, compact and UTF-8: <A x="1"><B/>text<![CDATA[..]]><!--..--></A>,
    // top-level elements one after the other.
    std::string Text() const;
    // Every element written, in document order, with its dotted path from its
    // top-level element ("Reward", "Guard.Reqs.Req") and its attributes: what a reader
    // would hand to LoadFromXML, so a record can be read back from what it wrote.
    struct Written {
        std::string path;
        Attributes attributes;
        // The element's own character-data sections, joined (what a reader's CDATA
        // event hands over for it).
        std::string cdata;
    };
    std::vector<Written> Elements() const;

    // Elements still open, and calls that found no element open (EndElement, or
    // content with nowhere to go).
    size_t OpenDepth() const { return m_open.size(); }
    size_t Misplaced() const { return m_misplaced; }

private:
    struct Node {
        enum class Kind { Element, Text, CData, Comment } kind = Kind::Element;
        std::string name;  // the element's name, or the content of the other kinds
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<std::unique_ptr<Node>> children;
    };
    void AddContent(Node::Kind kind, std::string content);
    static void Render(const Node& node, std::string& out);
    static void Collect(const Node& node, const std::string& parent, std::vector<Written>& out);

    std::vector<std::unique_ptr<Node>> m_top;
    std::vector<Node*> m_open;
    size_t m_misplaced = 0;
};

}  // namespace testing_support
