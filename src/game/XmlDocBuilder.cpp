#include "game/XmlDocBuilder.h"

#include <libxml/encoding.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlsave.h>

#include <climits>
#include <cstring>
#include <string_view>

#include "core/Log.h"
#include "game/XmlTreeText.h"
#include "platform/AtomicFile.h"
#include "platform/Utf8.h"

namespace {

constexpr const char* kGroup = "vd";

bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// UTF-8 of the text, into out (whose storage is reused from one call to the next).
// Characters XML cannot hold (controls, lone surrogates, U+FFFE, U+FFFF, which a
// malformed byte in a map text decodes to) would make the whole file unreadable, so
// each is written as '?' and the first one is named in a warning.
const std::string& XmlUtf8(const iWideString& text, std::string& out) {
    const std::wstring_view view = text.View();
    // Names and numbers, nearly everything a save holds, are printable ASCII.
    out.resize(view.size());
    size_t ascii = 0;
    for (; ascii < view.size(); ++ascii) {
        const auto c = static_cast<uint32_t>(view[ascii]);
        if (c < 0x20 || c >= 0x80) break;
        out[ascii] = static_cast<char>(c);
    }
    if (ascii == view.size()) return out;
    size_t bad = 0;
    while (bad < view.size() && IsXmlChar(static_cast<uint32_t>(view[bad]))) ++bad;
    if (bad == view.size()) {
        platform::utf8::Encode(view, out);
        return out;
    }
    std::wstring clean(view);
    for (size_t i = bad; i < clean.size(); ++i)
        if (!IsXmlChar(static_cast<uint32_t>(clean[i]))) clean[i] = L'?';
    const iWideString written(clean);
    LOG_WARN(kGroup, "character U+%04X cannot stand in an XML file, written as '?' in: %s",
             static_cast<uint32_t>(view[bad]), written);
    platform::utf8::Encode(written.View(), out);
    return out;
}

const xmlChar* Xml(const std::string& utf8) {
    return reinterpret_cast<const xmlChar*>(utf8.c_str());
}

bool IsXmlName(const std::string& utf8) {
    if (utf8.empty()) return false;
    // The names the records write are plain ASCII ones, told here; any other goes by
    // the library's rule.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    bool plain = letter(utf8[0]);
    for (size_t i = 1; plain && i < utf8.size(); ++i) {
        const char c = utf8[i];
        plain = letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
    return plain || xmlValidateName(Xml(utf8), 0) == 0;
}

// A text node of the document whose content is held in the document's dictionary.
xmlNodePtr NewDictText(xmlDocPtr doc, const xmlChar* content) {
    auto* node = static_cast<xmlNodePtr>(xmlMalloc(sizeof(xmlNode)));
    if (!node) return nullptr;
    std::memset(node, 0, sizeof(xmlNode));
    node->type = XML_TEXT_NODE;
    node->name = xmlStringText;
    node->content = const_cast<xmlChar*>(content);
    node->doc = doc;
    return node;
}

}  // namespace

XmlDocBuilder::XmlDocBuilder() {
    xmlInitParser();
    Clear();
}

XmlDocBuilder::~XmlDocBuilder() {
    DropDoc();
}

void XmlDocBuilder::Clear() {
    InitNew("UTF-8");
}

void XmlDocBuilder::InitNew(const char* encoding) {
    DropDoc();
    m_doc = xmlNewDoc(BAD_CAST "1.0");
    if (!m_doc) {
        LOG_ERROR(kGroup, "xmlNewDoc failed");
        return;
    }
    // Element and attribute names are a few dozen, repeated over thousands of records:
    // held once in the document's dictionary instead of copied into every node.
    m_doc->dict = xmlDictCreate();
    m_doc->encoding = xmlStrdup(BAD_CAST(encoding ? encoding : "UTF-8"));
    m_doc->charset = XML_CHAR_ENCODING_UTF8;
    m_doc->standalone = 1;
}

void XmlDocBuilder::DropDoc() {
    m_current = nullptr;
    m_droppedDepth = 0;
    m_cdataBytes = 0;
    m_markupBytes = 0;
    if (m_doc) xmlFreeDoc(m_doc);
    m_doc = nullptr;
}

bool XmlDocBuilder::ElementOpen() const {
    return m_droppedDepth == 0 && m_current && m_current->type == XML_ELEMENT_NODE;
}

void XmlDocBuilder::StartElement(const iWideString& name) {
    if (m_droppedDepth > 0) {
        ++m_droppedDepth;
        return;
    }
    // A second root element, or a new root replacing the one written, would make the
    // file unreadable or lose what was written: refuse it with everything inside it.
    const char* refusal = nullptr;
    const std::string& utf8 = XmlUtf8(name, m_utf8[0]);
    if (!m_doc)
        refusal = "there is no document";
    else if (!ElementOpen() && xmlDocGetRootElement(m_doc))
        refusal = "the root element is already closed";
    else if (!IsXmlName(utf8))
        refusal = "it is not an XML name";
    xmlNodePtr node = refusal ? nullptr : xmlNewDocNode(m_doc, nullptr, Xml(utf8), nullptr);
    if (!refusal && !node) refusal = "xmlNewNode failed";
    if (node && m_current && !xmlAddChild(m_current, node)) {
        xmlFreeNode(node);
        node = nullptr;
        refusal = "xmlAddChild failed";
    }
    if (refusal) {
        LOG_ERROR(kGroup, "element \"%s\" dropped with its contents: %s", name, refusal);
        m_droppedDepth = 1;
        return;
    }
    if (!m_current) xmlDocSetRootElement(m_doc, node);
    m_current = node;
    // Start and end tags and their indentation.
    m_markupBytes += 2 * utf8.size() + 16;
}

void XmlDocBuilder::EndElement() {
    if (m_droppedDepth > 0) {
        --m_droppedDepth;
        return;
    }
    if (!ElementOpen()) {
        LOG_ERROR(kGroup, "No node to end");
        return;
    }
    m_current = m_current->parent;
}

void XmlDocBuilder::AddAttribute(const iWideString& name, const iWideString& value) {
    if (m_droppedDepth > 0) return;
    const std::string& utf8Name = XmlUtf8(name, m_utf8[0]);
    if (ElementOpen() && !IsXmlName(utf8Name)) {
        LOG_ERROR(kGroup, "attribute \"%s\" dropped: it is not an XML name", name);
        return;
    }
    if (!ElementOpen() || !SetAttribute(utf8Name, XmlUtf8(value, m_utf8[1]))) LOG_ERROR(kGroup, "xmlSetProp failed");
}

// What xmlSetProp does, without its search by name: a save has ten thousand attributes
// and more, and each would be compared by name with those before it, copied and freed
// on its own. Names and values are held once in the document's dictionary (values
// repeat nearly as much as names: small numbers, type names), so an attribute costs two
// nodes, and an attribute set again is found by comparing the dictionary's pointers.
bool XmlDocBuilder::SetAttribute(const std::string& name, const std::string& value) {
    if (!m_doc->dict || name.size() > static_cast<size_t>(INT_MAX) || value.size() > static_cast<size_t>(INT_MAX))
        return false;
    const xmlChar* dictName = xmlDictLookup(m_doc->dict, Xml(name), static_cast<int>(name.size()));
    const xmlChar* dictValue = xmlDictLookup(m_doc->dict, Xml(value), static_cast<int>(value.size()));
    if (!dictName || !dictValue) return false;
    xmlAttrPtr last = nullptr;
    for (xmlAttrPtr attr = m_current->properties; attr; attr = attr->next) {
        if (attr->name == dictName && !attr->ns) {
            xmlNodePtr text = NewDictText(m_doc, dictValue);
            if (!text) return false;
            xmlFreeNodeList(attr->children);
            text->parent = reinterpret_cast<xmlNodePtr>(attr);
            attr->children = attr->last = text;
            return true;
        }
        last = attr;
    }
    auto* attr = static_cast<xmlAttrPtr>(xmlMalloc(sizeof(xmlAttr)));
    xmlNodePtr text = attr ? NewDictText(m_doc, dictValue) : nullptr;
    if (!text) {
        xmlFree(attr);
        return false;
    }
    std::memset(attr, 0, sizeof(xmlAttr));
    attr->type = XML_ATTRIBUTE_NODE;
    attr->name = dictName;
    attr->doc = m_doc;
    attr->parent = m_current;
    text->parent = reinterpret_cast<xmlNodePtr>(attr);
    attr->children = attr->last = text;
    if (last) {
        last->next = attr;
        attr->prev = last;
    } else {
        m_current->properties = attr;
    }
    m_markupBytes += name.size() + value.size() + 4;
    return true;
}

void XmlDocBuilder::AddText(const iWideString& text) {
    if (m_droppedDepth > 0) return;
    xmlNodePtr node = ElementOpen() ? xmlNewDocText(m_doc, Xml(XmlUtf8(text, m_utf8[0]))) : nullptr;
    // A text node may be merged into the text before it; the node is then freed by
    // the library and must not be touched.
    if (!node || !xmlAddChild(m_current, node)) {
        if (node) xmlFreeNode(node);
        LOG_ERROR(kGroup, "xmlSetChild failed");
    }
}

void XmlDocBuilder::AddComment(const iWideString& text) {
    if (m_droppedDepth > 0) return;
    xmlNodePtr node = ElementOpen() ? xmlNewDocComment(m_doc, Xml(XmlUtf8(text, m_utf8[0]))) : nullptr;
    if (!node || !xmlAddChild(m_current, node)) {
        if (node) xmlFreeNode(node);
        LOG_ERROR(kGroup, "xmlAddChild failed");
    }
}

void XmlDocBuilder::AddCData(const iWideString& text) {
    if (m_droppedDepth > 0) return;
    const std::string& utf8 = XmlUtf8(text, m_utf8[0]);
    if (utf8.size() > static_cast<size_t>(INT_MAX)) {
        LOG_ERROR(kGroup, "character data of %s bytes is too long for one section, dropped",
                  std::to_string(utf8.size()));
        return;
    }
    xmlNodePtr node = ElementOpen() ? xmlNewCDataBlock(m_doc, Xml(utf8), static_cast<int>(utf8.size())) : nullptr;
    if (!node || !xmlAddChild(m_current, node)) {
        if (node) xmlFreeNode(node);
        LOG_ERROR(kGroup, "xmlAddChild failed");
        return;
    }
    m_cdataBytes += utf8.size();
}

void XmlDocBuilder::AddCData(const unsigned char* bytes, uint32_t count) {
    if (m_droppedDepth > 0 || count == 0) return;
    if (!bytes) {
        LOG_ERROR(kGroup, "character data of %u bytes from no buffer, dropped", count);
        return;
    }
    // Two digits a byte must fit the library's int length.
    if (count > static_cast<uint32_t>(INT_MAX / 2)) {
        LOG_ERROR(kGroup, "character data of %u bytes is too long for one section, dropped", count);
        return;
    }
    xmlNodePtr node = nullptr;
    if (ElementOpen()) {
        // The digits are written straight into the node's own text, which the library
        // frees with the node: a map's dump is written once, not built and copied.
        const size_t length = size_t{count} * 2;
        auto* digits = static_cast<xmlChar*>(xmlMalloc(length + 1));
        node = digits ? xmlNewCDataBlock(m_doc, nullptr, 0) : nullptr;
        if (node) {
            WriteHexDigits(bytes, count, reinterpret_cast<char*>(digits));
            digits[length] = 0;
            node->content = digits;
            m_cdataBytes += length;
        } else if (digits) {
            xmlFree(digits);
        }
    }
    if (!node || !xmlAddChild(m_current, node)) {
        if (node) xmlFreeNode(node);
        LOG_ERROR(kGroup, "xmlAddChild failed");
    }
}

bool XmlDocBuilder::Serialize(std::string& out) const {
    out.clear();
    if (!m_doc) return false;
    const char* encoding = m_doc->encoding ? reinterpret_cast<const char*>(m_doc->encoding) : "UTF-8";
    // Character data is nearly all of a map's output, so the output is sized once.
    out.reserve(m_cdataBytes + m_markupBytes + m_markupBytes / 4 + 4096);
    // A UTF-8 document is written as the library would write it, without passing every
    // piece through the library's buffers; any other goes through the library.
    if (m_doc->encoding && xmlParseCharEncoding(encoding) == XML_CHAR_ENCODING_UTF8 && AppendFormattedXml(m_doc, out))
        return true;
    // Formatted output indents only with this switch on; it is the library's default,
    // but it is a global that nothing else may have turned off.
    xmlIndentTreeOutput = 1;
    // The library's output goes straight into the string, chunk by chunk, rather than
    // into a buffer of its own that is then copied.
    const auto write = [](void* context, const char* chunk, int length) -> int {
        if (length < 0) return -1;
        static_cast<std::string*>(context)->append(chunk, static_cast<size_t>(length));
        return length;
    };
    xmlSaveCtxtPtr save = xmlSaveToIO(write, nullptr, &out, encoding, XML_SAVE_FORMAT);
    if (!save) return false;
    const bool written = xmlSaveDoc(save, m_doc) >= 0;
    if (xmlSaveClose(save) < 0 || !written) out.clear();
    return !out.empty();
}

bool XmlDocBuilder::Save(const iWideString& path) const {
    std::string bytes;
    if (!Serialize(bytes)) {
        LOG_ERROR(kGroup, "XML document could not be serialised, nothing written: %s", path);
        return false;
    }
    std::string error;
    if (!platform::WriteFileAtomically(path.toUTF().Std(), bytes, error)) {
        LOG_ERROR(kGroup, "XML file not written (%s), the previous file is kept: %s", error, path);
        return false;
    }
    return true;
}
