// The SAX front end's events as lines, and the lines a text's whole parse gives, for
// tests and the fuzz target that hold the two against each other. Header-only and free
// of the test framework, so the fuzz target takes it as well.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/SaxParser.h"

namespace testing_support {

// Every event as a line; character data with its length, so that a cut or a missing
// terminator shows.
class SaxEvents : public platform::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override { lines.push_back(Start(name, atts)); }
    void endElement(void*, const char* name) override { lines.push_back(std::string("/") + name); }
    void textHandler(void*, const char* text, int len) override { lines.push_back(Data("text", text, len)); }
    void cdataHandler(void*, const char* text, int len) override { lines.push_back(Data("cdata", text, len)); }

    static std::string Start(const char* name, const char* const* atts) {
        std::string line = std::string("<") + name;
        for (int i = 0; atts && atts[i]; i += 2) line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        return line;
    }
    static std::string Data(const char* kind, const char* text, int len) {
        const size_t size = len > 0 ? static_cast<size_t>(len) : 0;
        return std::string(kind) + " " + std::to_string(size) + ":" + std::string(text, size);
    }

    std::vector<std::string> lines;
};

// The lines of a parsed document's root element walked depth-first, without recursion
// (a fuzzed text may nest deeply), as the front end delivers them.
inline std::vector<std::string> DocumentEvents(const pugi::xml_node& root) {
    std::vector<std::string> lines;
    std::vector<const char*> atts;
    pugi::xml_node n = root;
    while (n) {
        bool entered = false;
        switch (n.type()) {
            case pugi::node_element:
                atts.clear();
                for (const pugi::xml_attribute& a : n.attributes()) {
                    atts.push_back(a.name());
                    atts.push_back(a.value());
                }
                atts.push_back(nullptr);
                lines.push_back(SaxEvents::Start(n.name(), atts.data()));
                if (pugi::xml_node child = n.first_child()) {
                    n = child;
                    entered = true;
                } else {
                    lines.push_back(std::string("/") + n.name());
                }
                break;
            case pugi::node_pcdata:
                lines.push_back(SaxEvents::Data("text", n.value(), static_cast<int>(std::string(n.value()).size())));
                break;
            case pugi::node_cdata:
                lines.push_back(SaxEvents::Data("cdata", n.value(), static_cast<int>(std::string(n.value()).size())));
                break;
            default:
                break;
        }
        if (entered) continue;
        for (;;) {
            if (n == root) return lines;
            if (pugi::xml_node next = n.next_sibling()) {
                n = next;
                break;
            }
            n = n.parent();
            lines.push_back(std::string("/") + n.name());
        }
    }
    return lines;
}

}  // namespace testing_support
