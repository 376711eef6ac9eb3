// An XML property list as the atlas reader walks it: its elements, each with its name,
// its first text and its child elements. The plain XML that atlas packers write is
// read by a scanner of its own; anything beyond it (comments, CDATA, character
// references, a byte-order mark or another encoding, carriage returns, mixed content,
// faults) is left to pugixml, whose elements are then taken over. Both read a file
// alike, and a file that is no XML is refused with pugixml's description of the fault.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace engine {

class PropertyListDocument {
public:
    static constexpr int kNone = -1;

    struct Element {
        std::string_view name;
        std::string_view text;  // the first text that is not only blanks; "" for none
        int firstChild = kNone;
        int nextSibling = kNone;
    };

    PropertyListDocument();
    ~PropertyListDocument();
    PropertyListDocument(const PropertyListDocument&) = delete;
    PropertyListDocument& operator=(const PropertyListDocument&) = delete;

    // Reads the file at the full path. False, with pugixml's description of the fault
    // and its byte offset, when it is no XML.
    bool Load(const std::string& fullPath, std::string& fault, long& offset);

    // The document itself, whose children are the top-level elements.
    static constexpr int kDocument = 0;
    const Element& At(int element) const { return m_elements[static_cast<size_t>(element)]; }
    // The first child element of that name, or kNone.
    int Child(int element, std::string_view name) const;
    // True when the last load needed pugixml (tests).
    bool ReadByPugixml() const { return m_pugixml != nullptr; }

private:
    bool Scan();
    void TakeOver(const pugi::xml_document& doc);

    std::vector<char> m_bytes;
    std::vector<Element> m_elements;
    std::unique_ptr<pugi::xml_document> m_pugixml;
};

}  // namespace engine
