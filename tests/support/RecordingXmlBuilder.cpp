/*
 * Records the builder calls as a tree of nodes and reads it back as text or as a list of elements.
 * m_top owns the top-level nodes and a node owns its children, while m_open is a stack of plain
 * pointers to the elements still open, its back taking attributes and content. A call that needs
 * an open element and finds none only raises m_misplaced. Text and Elements leave the tree
 * unchanged, so they also work while elements are open.
 */
#include "support/RecordingXmlBuilder.h"

namespace testing_support {

namespace {

// Builds a new string one character at a time, so the ampersand of an entity just written is not
// escaped again.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

void RecordingXmlBuilder::StartElement(const iWideString& name) {
    auto node = std::make_unique<Node>();
    node->name = name.toUTF().Std();
    // Taken before the move below empties node. The pointer stays good as the vectors grow,
    // because they move the unique_ptr and not the Node.
    Node* raw = node.get();
    (m_open.empty() ? m_top : m_open.back()->children).push_back(std::move(node));
    m_open.push_back(raw);
}

void RecordingXmlBuilder::EndElement() {
    if (m_open.empty()) {
        ++m_misplaced;
        return;
    }
    m_open.pop_back();
}

void RecordingXmlBuilder::AddAttribute(const iWideString& name, const iWideString& value) {
    if (m_open.empty()) {
        ++m_misplaced;
        return;
    }
    const std::string key = name.toUTF().Std();
    for (auto& [k, v] : m_open.back()->attributes) {
        if (k == key) {
            v = value.toUTF().Std();
            return;
        }
    }
    m_open.back()->attributes.emplace_back(key, value.toUTF().Std());
}

void RecordingXmlBuilder::AddContent(Node::Kind kind, std::string content) {
    if (m_open.empty()) {
        ++m_misplaced;
        return;
    }
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->name = std::move(content);
    m_open.back()->children.push_back(std::move(node));
}

void RecordingXmlBuilder::AddText(const iWideString& text) {
    AddContent(Node::Kind::Text, text.toUTF().Std());
}

void RecordingXmlBuilder::AddComment(const iWideString& text) {
    AddContent(Node::Kind::Comment, text.toUTF().Std());
}

void RecordingXmlBuilder::AddCData(const iWideString& text) {
    AddContent(Node::Kind::CData, text.toUTF().Std());
}

void RecordingXmlBuilder::AddCData(const unsigned char* bytes, uint32_t count) {
    // Zero bytes add no node, and m_misplaced stays as it is even with no element open.
    if (count == 0) return;
    AddContent(Node::Kind::CData, HexDigits(bytes, count));
}

void RecordingXmlBuilder::Render(const Node& node, std::string& out) {
    switch (node.kind) {
        case Node::Kind::Text:
            // Only text is escaped here: entities are not expanded inside CDATA sections or
            // comments, so those go out as they were given.
            out += Escaped(node.name);
            return;
        case Node::Kind::CData:
            out += "<![CDATA[" + node.name + "]]>";
            return;
        case Node::Kind::Comment:
            out += "<!--" + node.name + "-->";
            return;
        case Node::Kind::Element:
            break;
    }
    out += "<" + node.name;
    for (const auto& [k, v] : node.attributes) out += " " + k + "=\"" + Escaped(v) + "\"";
    if (node.children.empty()) {
        out += "/>";
        return;
    }
    out += ">";
    for (const auto& child : node.children) Render(*child, out);
    out += "</" + node.name + ">";
}

std::string RecordingXmlBuilder::Text() const {
    std::string out;
    for (const auto& node : m_top) Render(*node, out);
    return out;
}

void RecordingXmlBuilder::Collect(const Node& node, const std::string& parent, std::vector<Written>& out) {
    // Other kinds get no entry of their own; CDATA reaches the result through its parent's cdata.
    if (node.kind != Node::Kind::Element) return;
    Written written;
    written.path = parent.empty() ? node.name : parent + "." + node.name;
    for (const auto& [k, v] : node.attributes)
        written.attributes.emplace(iWideString(k.c_str()), iWideString(v.c_str()));
    for (const auto& child : node.children)
        if (child->kind == Node::Kind::CData) written.cdata += child->name;
    // Copied because written is moved from next, while the children still need the path. For
    // nested Guard, Reqs and Req the calls build Guard, Guard.Reqs and Guard.Reqs.Req, parent
    // before child.
    const std::string path = written.path;
    out.push_back(std::move(written));
    for (const auto& child : node.children) Collect(*child, path, out);
}

std::vector<RecordingXmlBuilder::Written> RecordingXmlBuilder::Elements() const {
    std::vector<Written> out;
    for (const auto& node : m_top) Collect(*node, std::string(), out);
    return out;
}

}  // namespace testing_support
