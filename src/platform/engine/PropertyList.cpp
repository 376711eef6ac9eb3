#include "platform/engine/PropertyList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include <pugixml.hpp>

#include "platform/FileUtils.h"

namespace engine {

namespace {

// Character classes, one table lookup each.
enum : unsigned char {
    kBlank = 1,      // pugixml's blanks, less the carriage return, which the scanner never meets
    kNameStart = 2,  // ASCII only: names with other bytes are pugixml's
    kNameChar = 4,
};

struct CharClasses {
    unsigned char of[256] = {};
    constexpr CharClasses() {
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
            if (c == ' ' || c == '\t' || c == '\n') of[c] |= kBlank;
            if (letter) of[c] |= kNameStart | kNameChar;
            if ((c >= '0' && c <= '9') || c == '-' || c == '.') of[c] |= kNameChar;
        }
    }
};

constexpr CharClasses kClasses;

bool Is(char c, unsigned char classes) {
    return (kClasses.of[static_cast<unsigned char>(c)] & classes) != 0;
}

bool IsBlank(char c) {
    return Is(c, kBlank);
}

bool IsNameStart(char c) {
    return Is(c, kNameStart);
}

bool IsNameChar(char c) {
    return Is(c, kNameChar);
}

// Whether any byte is one pugixml would turn into something else: references, line
// ends folded from carriage returns, NULs that end its texts early, and every byte
// above ASCII (a byte-order mark, UTF-16, a declared Latin-1). The library's memchr
// and eight bytes a step, since this looks at every byte of the file.
bool HasBytesLeftToPugixml(const std::vector<char>& bytes) {
    const char* const data = bytes.data();
    const size_t size = bytes.size();
    for (const char c : {'&', '\r', '\0'})
        if (std::memchr(data, c, size)) return true;
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, data + i, 8);
        high |= word;
    }
    for (; i < size; ++i) high |= static_cast<unsigned char>(data[i]);
    return (high & 0x8080808080808080ull) != 0;
}

}  // namespace

PropertyListDocument::PropertyListDocument() = default;
PropertyListDocument::~PropertyListDocument() = default;

int PropertyListDocument::Child(int element, std::string_view name) const {
    for (int child = At(element).firstChild; child != kNone; child = At(child).nextSibling)
        if (At(child).name == name) return child;
    return kNone;
}

bool PropertyListDocument::Load(const std::string& fullPath, std::string& fault, long& offset) {
    m_pugixml.reset();
    m_elements.clear();
    if (platform::FileUtils::Instance().ReadWholeFile(fullPath, m_bytes) && Scan()) return true;

    m_elements.clear();
    m_pugixml = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = m_pugixml->load_file(fullPath.c_str());
    if (!parsed) {
        fault = parsed.description();
        offset = static_cast<long>(parsed.offset);
        return false;
    }
    TakeOver(*m_pugixml);
    return true;
}

// The elements as pugixml keeps them: only elements, each with its first text.
void PropertyListDocument::TakeOver(const pugi::xml_document& doc) {
    m_elements.assign(1, Element{});
    std::vector<std::pair<pugi::xml_node, int>> pending{{doc, kDocument}};
    while (!pending.empty()) {
        const auto [node, index] = pending.back();
        pending.pop_back();
        int previous = kNone;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            const int added = static_cast<int>(m_elements.size());
            m_elements.push_back(Element{child.name(), child.text().get(), kNone, kNone});
            if (previous == kNone)
                m_elements[static_cast<size_t>(index)].firstChild = added;
            else
                m_elements[static_cast<size_t>(previous)].nextSibling = added;
            previous = added;
            pending.emplace_back(child, added);
        }
    }
}

// The plain XML of atlas packers: a declaration, a document type without internal
// subset, elements with quoted attributes, texts, blanks. False at anything else;
// pugixml then reads the file.
bool PropertyListDocument::Scan() {
    m_elements.assign(1, Element{});
    if (HasBytesLeftToPugixml(m_bytes)) return false;
    const char* p = m_bytes.data();
    const char* const end = p + m_bytes.size();
    auto skipBlanks = [&] {
        while (p < end && IsBlank(*p)) ++p;
    };
    auto at = [&](std::string_view text) {
        return static_cast<size_t>(end - p) >= text.size() && std::memcmp(p, text.data(), text.size()) == 0;
    };
    auto skipName = [&] {
        while (p < end && IsNameChar(*p)) ++p;
    };

    if (at("<?xml")) {
        p += 5;
        if (p == end || !IsBlank(*p)) return false;
        while (!at("?>")) {
            if (p == end || *p == '<' || *p == '>') return false;
            ++p;
        }
        p += 2;
    }
    skipBlanks();
    if (at("<!DOCTYPE")) {
        p += 9;
        if (p == end || !IsBlank(*p)) return false;
        for (;;) {
            if (p == end || *p == '<' || *p == '[') return false;
            if (*p == '>') break;
            if (*p == '"' || *p == '\'') {
                const char quote = *p++;
                p = static_cast<const char*>(std::memchr(p, quote, static_cast<size_t>(end - p)));
                if (!p) return false;
            }
            ++p;
        }
        ++p;
    }

    // The elements not yet closed, innermost last, each with its last child so far;
    // the document is the first.
    struct Open {
        int element;
        int lastChild;
    };
    std::vector<Open> open{{kDocument, kNone}};
    // Atlas packers write an element per 16 bytes or more.
    m_elements.reserve(m_bytes.size() / 16 + 1);
    bool rootSeen = false;
    for (;;) {
        const char* text = p;
        const char* tag = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
        p = tag ? tag : end;
        if (!std::all_of(text, p, IsBlank)) {
            // Text outside the root, or beside child elements, is pugixml's to place.
            Element& parent = m_elements[static_cast<size_t>(open.back().element)];
            if (open.size() == 1 || parent.firstChild != kNone || !parent.text.empty()) return false;
            parent.text = std::string_view(text, static_cast<size_t>(p - text));
        }
        if (p == end) break;
        if (++p == end) return false;

        if (*p == '/') {
            if (open.size() == 1) return false;
            const char* name = ++p;
            skipName();
            if (std::string_view(name, static_cast<size_t>(p - name)) !=
                m_elements[static_cast<size_t>(open.back().element)].name)
                return false;
            skipBlanks();
            if (p == end || *p != '>') return false;
            ++p;
            open.pop_back();
            continue;
        }
        // Comments, CDATA, instructions and a second top-level element are pugixml's.
        if (!IsNameStart(*p) || (open.size() == 1 && rootSeen)) return false;
        const char* name = p;
        skipName();
        const std::string_view elementName(name, static_cast<size_t>(p - name));
        for (;;) {
            const char* before = p;
            skipBlanks();
            if (p == end) return false;
            if (*p == '>' || *p == '/') break;
            if (p == before || !IsNameStart(*p)) return false;
            skipName();
            skipBlanks();
            if (p == end || *p != '=') return false;
            ++p;
            skipBlanks();
            if (p == end || (*p != '"' && *p != '\'')) return false;
            const char quote = *p++;
            while (p < end && *p != quote) {
                if (*p == '<') return false;
                ++p;
            }
            if (p == end) return false;
            ++p;
        }
        const bool closed = *p == '/';
        if (closed && (++p == end || *p != '>')) return false;
        ++p;

        Open& parent = open.back();
        if (!m_elements[static_cast<size_t>(parent.element)].text.empty()) return false;
        const int added = static_cast<int>(m_elements.size());
        m_elements.push_back(Element{elementName, {}, kNone, kNone});
        if (parent.lastChild == kNone)
            m_elements[static_cast<size_t>(parent.element)].firstChild = added;
        else
            m_elements[static_cast<size_t>(parent.lastChild)].nextSibling = added;
        parent.lastChild = added;
        rootSeen = true;
        if (!closed) open.push_back({added, kNone});
    }
    return rootSeen && open.size() == 1;
}

}  // namespace engine
