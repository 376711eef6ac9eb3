#include "platform/CDataSplit.h"

#include <string.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <pugixml.hpp>

namespace platform {

namespace {

constexpr char kOpen[] = "<![CDATA[";
constexpr size_t kOpenSize = sizeof kOpen - 1;
constexpr size_t kCloseSize = 3;  // "]]>"

// The first place of the needle in [from, end), or null.
const char* Find(const char* from, const char* end, const char* needle, size_t size) {
    if (from >= end) return nullptr;
    return static_cast<const char*>(memmem(from, static_cast<size_t>(end - from), needle, size));
}

// The first ']', carriage return or null character in [from, end), or end: the bytes
// that end, change or spoil a section's content to the parser. Thirty-two bytes at a
// time, a section being up to megabytes of digits.
const char* FirstSpecial(const char* from, const char* end) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const auto special = [](unsigned char c) { return c == ']' || c == '\r' || c == '\0'; };
    while (end - from >= 32) {
        Bytes a;
        Bytes b;
        std::memcpy(&a, from, sizeof a);
        std::memcpy(&b, from + 16, sizeof b);
        const Bytes hits =
            reinterpret_cast<Bytes>((a == ']') | (a == '\r') | (a == 0) | (b == ']') | (b == '\r') | (b == 0));
        uint64_t lanes[2];
        std::memcpy(lanes, &hits, sizeof lanes);
        if ((lanes[0] | lanes[1]) != 0) break;
        from += 32;
    }
    while (from < end && !special(static_cast<unsigned char>(*from))) ++from;
    return from;
}

// Whether the text can only be UTF-8 to the parser's detection: no byte-order mark
// or first characters of UTF-16 or UTF-32. (A declaration naming another encoding
// makes the parser convert the text, which Matches then sees.)
bool LooksUtf8(const char* text, size_t size) {
    if (size < 4) return false;
    const auto b0 = static_cast<unsigned char>(text[0]);
    const auto b1 = static_cast<unsigned char>(text[1]);
    return b0 != 0 && b1 != 0 && b0 != 0xFE && b0 != 0xFF;
}

size_t g_minText = CDataSplit::kMinText;
size_t g_minTaken = CDataSplit::kMinTaken;

}  // namespace

void CDataSplit::SetLimits(size_t minText, size_t minTaken) {
    g_minText = minText;
    g_minTaken = minTaken;
}

bool CDataSplit::Split(const char* text, size_t size) {
    m_markup.clear();
    m_sections.clear();
    if (!text || size < g_minText || !LooksUtf8(text, size)) return false;
    const char* const end = text + size;
    // The sections first; the markup only once the taken ones are worth it.
    size_t takenBytes = 0;
    for (const char* open = Find(text, end, kOpen, kOpenSize); open; open = Find(open, end, kOpen, kOpenSize)) {
        const char* content = open + kOpenSize;
        // Line ends inside a section are normalised by the parser, and a null
        // character is refused: such a section stays for the parser.
        bool plain = true;
        const char* close = content;
        for (;;) {
            close = FirstSpecial(close, end);
            if (close == end || (*close == ']' && end - close >= 3 && close[1] == ']' && close[2] == '>')) break;
            if (*close != ']') plain = false;
            ++close;
        }
        // An unterminated section is the parser's to report.
        if (close == end) break;
        Section section;
        section.content = content;
        section.length = static_cast<size_t>(close - content);
        section.taken = plain && section.length >= g_minTaken;
        if (section.taken) takenBytes += section.length;
        m_sections.push_back(section);
        open = close + kCloseSize;
    }
    // Copying the markup costs about what parsing the sections would save unless they
    // are most of the text.
    if (takenBytes < size / 2) {
        m_sections.clear();
        return false;
    }
    m_markup.reserve(size - takenBytes);
    // The text before this is in the markup.
    const char* copied = text;
    for (Section& section : m_sections) {
        section.markupOffset = m_markup.size() + static_cast<size_t>(section.content - copied);
        if (!section.taken) continue;
        m_markup.insert(m_markup.end(), copied, section.content);
        copied = section.content + section.length;
    }
    m_markup.insert(m_markup.end(), copied, end);
    return true;
}

bool CDataSplit::Matches(const pugi::xml_document& doc) const {
    const auto base = reinterpret_cast<uintptr_t>(m_markup.data());
    size_t next = 0;
    // Every node of the document in order, without recursion.
    pugi::xml_node n = doc;
    for (;;) {
        if (pugi::xml_node child = n.first_child()) {
            n = child;
        } else {
            for (;;) {
                if (n == doc) return next == m_sections.size();
                if (pugi::xml_node sibling = n.next_sibling()) {
                    n = sibling;
                    break;
                }
                n = n.parent();
            }
        }
        if (n.type() != pugi::node_cdata) continue;
        if (next == m_sections.size()) return false;
        if (reinterpret_cast<uintptr_t>(n.value()) != base + m_sections[next].markupOffset) return false;
        ++next;
    }
}

void CDataSplit::Terminate(char* text, size_t size) const {
    const auto first = reinterpret_cast<uintptr_t>(text);
    for (const Section& section : m_sections) {
        if (!section.taken) continue;
        const uintptr_t at = reinterpret_cast<uintptr_t>(section.content) + section.length;
        if (at >= first && at < first + size) text[at - first] = '\0';
    }
}

bool CDataSplit::Taken(const char* value, const char*& content, size_t& length) const {
    const auto base = reinterpret_cast<uintptr_t>(m_markup.data());
    const auto at = reinterpret_cast<uintptr_t>(value);
    if (m_sections.empty() || at < base || at > base + m_markup.size()) return false;
    const size_t offset = at - base;
    const auto hit = std::lower_bound(m_sections.begin(), m_sections.end(), offset,
                                      [](const Section& s, size_t o) { return s.markupOffset < o; });
    if (hit == m_sections.end() || hit->markupOffset != offset || !hit->taken) return false;
    content = hit->content;
    length = hit->length;
    return true;
}

}  // namespace platform
