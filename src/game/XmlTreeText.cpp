/*
 * Turns a libxml2 tree into text in one walk, appending each piece to the caller's string.
 * AppendFormattedXml notes the string's length, lets TreeText write the declaration and the
 * top-level nodes, and cuts the string back when a step gives false. Node carries the walk and its
 * layout state and hands attributes, text and character data to helpers. A refusal can come after
 * much has been appended, so the helpers just return false and leave the undoing to that one
 * place.
 */
#include "game/XmlTreeText.h"

#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// The library indents by two spaces a level and no deeper than 60 characters.
constexpr int kIndentLevels = 30;

// A null pointer becomes an empty view, since a string_view made from null is undefined. The view
// borrows the tree's memory.
std::string_view Text(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// The characters the library writes as references: in text (<, >, & and the carriage
// return) and in attribute values (also the quote, the line feed and the tab).
struct Escapes {
    // Indexed by the byte's unsigned value; null means the byte is copied as it stands. Bytes from
    // 128 up have no entry, so UTF-8 sequences pass through whole.
    std::array<const char*, 256> text{};
    std::array<const char*, 256> attribute{};
    Escapes() {
        for (auto* table : {&text, &attribute}) {
            (*table)['<'] = "&lt;";
            (*table)['>'] = "&gt;";
            (*table)['&'] = "&amp;";
            (*table)['\r'] = "&#13;";
        }
        attribute['"'] = "&quot;";
        attribute['\n'] = "&#10;";
        attribute['\t'] = "&#9;";
    }
};

const Escapes& TheEscapes() {
    static const Escapes escapes;
    return escapes;
}

class TreeText {
public:
    explicit TreeText(std::string& out) : m_out(out) {}

    bool Document(const xmlDoc* doc) {
        if (!Declaration(doc)) return false;
        for (const xmlNode* child = doc->children; child; child = child->next) {
            if (!Node(child)) return false;
            m_out += '\n';
        }
        return true;
    }

private:
    bool Declaration(const xmlDoc* doc) {
        const std::string_view version = doc->version ? Text(doc->version) : std::string_view("1.0");
        const std::string_view encoding = Text(doc->encoding);
        // A quote inside would be written in other quotes; nothing here holds one.
        if (version.find('"') != std::string_view::npos || encoding.find('"') != std::string_view::npos) return false;
        m_out += "<?xml version=\"";
        m_out += version;
        m_out += '"';
        if (doc->encoding) {
            m_out += " encoding=\"";
            m_out += encoding;
            m_out += '"';
        }
        if (doc->standalone == 0) m_out += " standalone=\"no\"";
        if (doc->standalone == 1) m_out += " standalone=\"yes\"";
        m_out += "?>\n";
        return true;
    }

    void Indent(int level) { m_out.append(static_cast<size_t>(2 * std::min(level, kIndentLevels)), ' '); }

    // Copies the stretches between escaped characters in one piece each. For "a<b" the loop stops
    // at index 1, appends "a" and the reference, sets run to 2, and the last append adds "b".
    void Escaped(std::string_view text, const std::array<const char*, 256>& table) {
        size_t run = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            // Without the cast a byte above 127 would index below zero where char is signed.
            const char* escape = table[static_cast<unsigned char>(text[i])];
            if (!escape) continue;
            m_out.append(text, run, i - run);
            m_out += escape;
            run = i + 1;
        }
        m_out.append(text, run, text.size() - run);
    }

    // One section per "]]>" inside, split after its "]]" as the library splits it.
    void CData(std::string_view text) {
        if (text.empty()) {
            m_out += "<![CDATA[]]>";
            return;
        }
        size_t start = 0;
        // For "a]]>b" the mark is found at 1: the first section holds "a]]", start becomes 3 and
        // the last section holds ">b", so neither contains the full mark.
        for (size_t at = text.find("]]>"); at != std::string_view::npos; at = text.find("]]>", at + 3)) {
            m_out += "<![CDATA[";
            m_out.append(text, start, at + 2 - start);
            m_out += "]]>";
            start = at + 2;
        }
        m_out += "<![CDATA[";
        m_out.append(text, start, text.size() - start);
        m_out += "]]>";
    }

    // The value is a chain of child nodes: text parts are joined, no parts give an empty value,
    // and an entity reference among them refuses the tree.
    bool Attribute(const xmlAttr* attr) {
        if (attr->ns) return false;
        m_out += ' ';
        m_out += Text(attr->name);
        m_out += "=\"";
        for (const xmlNode* part = attr->children; part; part = part->next) {
            if (part->type != XML_TEXT_NODE) return false;
            Escaped(Text(part->content), TheEscapes().attribute);
        }
        m_out += '"';
        return true;
    }

    static bool HoldsText(const xmlNode* element) {
        for (const xmlNode* child = element->children; child; child = child->next)
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE ||
                child->type == XML_ENTITY_REF_NODE)
                return true;
        return false;
    }

    // The node and everything inside it, depth first without recursion. Inside an
    // element that holds text the layout is the document's own: no line ends and no
    // indentation until that element ends.
    bool Node(const xmlNode* root) {
        int level = 0;
        // format is off from the element kept in unformatted down to its end tag. Elements nested
        // in it find format already off and leave unformatted alone, so the outermost one turns it
        // on again.
        bool format = true;
        const xmlNode* unformatted = nullptr;
        const xmlNode* parent = root->parent;
        const xmlNode* cur = root;
        for (;;) {
            switch (cur->type) {
                case XML_ELEMENT_NODE:
                    if (cur->ns || cur->nsDef) return false;
                    if (cur != root && format) Indent(level);
                    m_out += '<';
                    m_out += Text(cur->name);
                    for (const xmlAttr* attr = cur->properties; attr; attr = attr->next)
                        if (!Attribute(attr)) return false;
                    if (!cur->children) {
                        m_out += "/>";
                        break;
                    }
                    if (format && HoldsText(cur)) {
                        format = false;
                        unformatted = cur;
                    }
                    m_out += format ? ">\n" : ">";
                    ++level;
                    parent = cur;
                    cur = cur->children;
                    // Goes down to the first child without passing the climb below, which is for
                    // finished nodes.
                    continue;
                // The name is compared by address: libxml2 gives ordinary text nodes the shared
                // constant xmlStringText.
                case XML_TEXT_NODE:
                    // Text written unescaped is a kind of its own.
                    if (cur->name != xmlStringText) return false;
                    Escaped(Text(cur->content), TheEscapes().text);
                    break;
                case XML_COMMENT_NODE:
                    if (cur != root && format) Indent(level);
                    if (cur->content) {
                        m_out += "<!--";
                        m_out += Text(cur->content);
                        m_out += "-->";
                    }
                    break;
                case XML_CDATA_SECTION_NODE:
                    CData(Text(cur->content));
                    break;
                default:
                    return false;
            }
            // Up until a node with a further node beside it, ending the elements left.
            for (;;) {
                // Tested before the line end and the siblings, so the walk stays inside root and
                // Document adds the line end after it.
                if (cur == root) return true;
                if (format) m_out += '\n';
                if (cur->next) {
                    cur = cur->next;
                    break;
                }
                cur = parent;
                parent = cur->parent;
                // Lowered before indenting, so the end tag lines up with its start tag.
                if (level > 0) --level;
                if (format) Indent(level);
                m_out += "</";
                m_out += Text(cur->name);
                m_out += '>';
                // Turned on after the end tag, which thus stays on the line of the text, while the
                // next turn already ends that line.
                if (cur == unformatted) {
                    format = true;
                    unformatted = nullptr;
                }
            }
        }
    }

    std::string& m_out;
};

}  // namespace

bool AppendFormattedXml(const _xmlDoc* doc, std::string& out) {
    if (!doc) return false;
    const size_t before = out.size();
    if (TreeText(out).Document(doc)) return true;
    out.resize(before);
    return false;
}
