#include "platform/SaxParser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <pugixml.hpp>

#include "platform/FileUtils.h"
#include "platform/Utf8.h"

namespace platform {

struct SAXParser::Fault {
    std::string what;
    // Byte offset of the fault in the parsed (UTF-8) text, or -1.
    ptrdiff_t offset = -1;
    pugi::xml_encoding encoding = pugi::encoding_utf8;
};

namespace {

// Finds the first element nested deeper than the limit (the root alone is one level).
// pugixml walks its own tree without recursion, calling for_each once per node.
class DepthCheck : public pugi::xml_tree_walker {
public:
    explicit DepthCheck(int limit) : m_limit(limit) {}
    bool for_each(pugi::xml_node& node) override {
        // The root's children are at depth 0, the second level.
        if (depth() + 2 > m_limit && node.type() == pugi::node_element) {
            m_found = node;
            return false;
        }
        return true;
    }
    const pugi::xml_node& Found() const { return m_found; }

private:
    int m_limit;
    pugi::xml_node m_found;
};

void Walk(const pugi::xml_node& root, SAXDelegator& d) {
    std::vector<const char*> atts;
    pugi::xml_node n = root;
    for (;;) {
        bool entered = false;
        switch (n.type()) {
            case pugi::node_element: {
                atts.clear();
                for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                    atts.push_back(a.name());
                    atts.push_back(a.value());
                }
                atts.push_back(nullptr);
                atts.push_back(nullptr);
                const char* name = n.name();
                d.startElement(nullptr, name, atts.data());
                if (pugi::xml_node child = n.first_child()) {
                    n = child;
                    entered = true;
                } else {
                    d.endElement(nullptr, name);
                }
                break;
            }
            case pugi::node_pcdata: {
                const char* v = n.value();
                d.textHandler(nullptr, v, static_cast<int>(std::strlen(v)));
                break;
            }
            case pugi::node_cdata: {
                const char* v = n.value();
                d.cdataHandler(nullptr, v, static_cast<int>(std::strlen(v)));
                break;
            }
            default:
                break;
        }
        if (entered) continue;
        // Up until a node with a further node beside it, ending the elements left.
        for (;;) {
            if (n == root) return;
            if (pugi::xml_node next = n.next_sibling()) {
                n = next;
                break;
            }
            n = n.parent();
            d.endElement(nullptr, n.name());
        }
    }
}

size_t Utf8Length(uint32_t c) {
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c < 0x10000) return 3;
    return 4;
}

// The line and column (from 1, in characters) of the character that begins at a byte
// offset of the parsed text. pugixml counts offsets in UTF-8 whatever the file's
// encoding, so the file's own characters are walked and measured in UTF-8.
void LineAndColumn(const unsigned char* s, size_t size, pugi::xml_encoding encoding, size_t offset, size_t& line,
                   size_t& column) {
    line = 1;
    column = 1;
    size_t pos = 0;
    size_t utf8 = 0;
    while (pos < size && utf8 < offset) {
        uint32_t c = 0;
        size_t units = 1;
        switch (encoding) {
            case pugi::encoding_utf16_le:
            case pugi::encoding_utf16_be: {
                if (pos + 2 > size) return;
                const bool le = encoding == pugi::encoding_utf16_le;
                auto unit = [&](size_t at) {
                    return le ? static_cast<uint32_t>(s[at] | (s[at + 1] << 8))
                              : static_cast<uint32_t>((s[at] << 8) | s[at + 1]);
                };
                c = unit(pos);
                units = 2;
                if (c >= 0xD800 && c < 0xDC00 && pos + 4 <= size) {
                    const uint32_t low = unit(pos + 2);
                    if (low >= 0xDC00 && low < 0xE000) {
                        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                        units = 4;
                    }
                }
                break;
            }
            case pugi::encoding_utf32_le:
            case pugi::encoding_utf32_be:
                if (pos + 4 > size) return;
                c = encoding == pugi::encoding_utf32_le
                        ? static_cast<uint32_t>(s[pos] | (s[pos + 1] << 8) | (s[pos + 2] << 16) |
                                                (static_cast<uint32_t>(s[pos + 3]) << 24))
                        : static_cast<uint32_t>((static_cast<uint32_t>(s[pos]) << 24) | (s[pos + 1] << 16) |
                                                (s[pos + 2] << 8) | s[pos + 3]);
                units = 4;
                break;
            case pugi::encoding_latin1:
                c = s[pos];
                break;
            default:  // UTF-8: the offset is the file's own
                c = s[pos];
                if (c >= 0x80) {
                    units =
                        std::min(static_cast<size_t>(utf8::SequenceLength(static_cast<unsigned char>(c))), size - pos);
                    // Only line ends and the byte-order mark matter; the rest counts one column.
                    const bool mark = pos == 0 && size >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF;
                    c = mark ? 0xFEFF : 0xFFFD;
                }
                break;
        }
        const size_t measured = encoding == pugi::encoding_utf8 ? units : Utf8Length(c);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if (!(pos == 0 && c == 0xFEFF)) {  // a byte-order mark takes no column
            ++column;
        }
        pos += units;
        utf8 += measured;
    }
}

}  // namespace

bool SAXParser::init(const char* encoding) {
    return encoding && std::strcmp(encoding, "UTF-8") == 0;
}

bool SAXParser::parse(const std::string& path) {
    m_error.clear();
    if (!m_delegator) {
        m_error = "no delegate to deliver to";
        return false;
    }
    std::vector<char> bytes;
    if (!FileUtils::Instance().ReadWholeFile(path, bytes)) {
        m_error = "the file cannot be read";
        return false;
    }
    if (bytes.empty()) {
        m_error = "the file is empty";
        return false;
    }
    Fault fault;
    if (Deliver(bytes.data(), bytes.size(), fault)) return true;
    // The parse changed the bytes; the file is read again for the fault's place.
    std::vector<char> original;
    if (fault.offset >= 0 && FileUtils::Instance().ReadWholeFile(path, original))
        Report(fault, original.data(), original.size());
    else
        Report(fault, nullptr, 0);
    return false;
}

bool SAXParser::parse(const char* data, size_t size) {
    m_error.clear();
    if (!m_delegator || !data || size == 0) {
        m_error = !m_delegator ? "no delegate to deliver to" : "the text is empty";
        return false;
    }
    std::vector<char> copy(data, data + size);
    Fault fault;
    if (Deliver(copy.data(), copy.size(), fault)) return true;
    Report(fault, data, size);
    return false;
}

bool SAXParser::parseInPlace(char* data, size_t size) {
    m_error.clear();
    if (!m_delegator || !data || size == 0) {
        m_error = !m_delegator ? "no delegate to deliver to" : "the text is empty";
        return false;
    }
    Fault fault;
    if (Deliver(data, size, fault)) return true;
    Report(fault, nullptr, 0);
    return false;
}

bool SAXParser::Deliver(char* data, size_t size, Fault& fault) {
    // The whole document is parsed, and its depth checked, before the first event, so
    // a file that is refused delivers nothing at all.
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer_inplace(data, size, pugi::parse_default, pugi::encoding_auto);
    fault.encoding = result.encoding;
    if (!result) {
        fault.what = result.description();
        fault.offset = result.offset;
        return false;
    }
    // Only the root element is walked; anything after it is not delivered.
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        fault.what = "No document element found";
        return false;
    }
    DepthCheck depth(kMaxDepth);
    if (!pugi::xml_node(root).traverse(depth)) {
        fault.what = "elements nested deeper than " + std::to_string(kMaxDepth) + " levels";
        fault.offset = depth.Found().offset_debug();
        return false;
    }
    Walk(root, *m_delegator);
    return true;
}

void SAXParser::Report(const Fault& fault, const char* original, size_t size) {
    m_error = fault.what;
    if (fault.offset < 0) return;
    if (!original) {
        m_error += " at byte " + std::to_string(fault.offset);
        return;
    }
    size_t line = 0;
    size_t column = 0;
    LineAndColumn(reinterpret_cast<const unsigned char*>(original), size, fault.encoding,
                  static_cast<size_t>(fault.offset), line, column);
    m_error += " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace platform
