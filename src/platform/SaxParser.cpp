#include "platform/SaxParser.h"

#include <cstring>
#include <vector>

#include <pugixml.hpp>

#include "platform/FileUtils.h"

namespace platform {

namespace {

void Deliver(const pugi::xml_node& node, SAXDelegator& d, std::vector<const char*>& atts) {
    switch (node.type()) {
        case pugi::node_element: {
            const size_t mark = atts.size();
            for (const pugi::xml_attribute& a : node.attributes()) {
                atts.push_back(a.name());
                atts.push_back(a.value());
            }
            atts.push_back(nullptr);
            d.startElement(nullptr, node.name(), atts.data() + mark);
            atts.resize(mark);
            for (const pugi::xml_node& child : node.children()) Deliver(child, d, atts);
            d.endElement(nullptr, node.name());
            break;
        }
        case pugi::node_pcdata: {
            const char* v = node.value();
            d.textHandler(nullptr, v, static_cast<int>(std::strlen(v)));
            break;
        }
        case pugi::node_cdata: {
            const char* v = node.value();
            d.cdataHandler(nullptr, v, static_cast<int>(std::strlen(v)));
            break;
        }
        default:
            break;
    }
}

}  // namespace

bool SAXParser::init(const char* encoding) {
    return encoding && std::strcmp(encoding, "UTF-8") == 0;
}

bool SAXParser::parse(const std::string& path) {
    if (!m_delegator) return false;
    std::vector<char> bytes;
    if (!FileUtils::Instance().ReadWholeFile(path, bytes) || bytes.empty()) return false;
    return parseInPlace(bytes.data(), bytes.size());
}

bool SAXParser::parse(const char* data, size_t size) {
    if (!m_delegator || !data || size == 0) return false;
    std::vector<char> copy(data, data + size);
    return parseInPlace(copy.data(), copy.size());
}

bool SAXParser::parseInPlace(char* data, size_t size) {
    // The whole document is parsed before the first event, so a malformed file
    // delivers nothing at all.
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer_inplace(data, size, pugi::parse_default, pugi::encoding_auto);
    if (!result) return false;
    // Only the root element is walked; anything after it is not delivered.
    const pugi::xml_node root = doc.document_element();
    if (!root) return false;
    std::vector<const char*> atts;
    Deliver(root, *m_delegator, atts);
    return true;
}

}  // namespace platform
