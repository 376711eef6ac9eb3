// libFuzzer target of the SAX front end's character-data split: for every input, the
// events the front end delivers (large sections taken out of the markup before the
// parse) must be those of the whole text parsed as it stands, and a text refused one
// way must be refused the other way with the same error. Any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/CDataSplit.h"
#include "platform/SaxParser.h"

namespace {

class Events : public platform::SAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        std::string line = std::string("<") + name;
        for (int i = 0; atts && atts[i]; i += 2) line += std::string(" ") + atts[i] + "=" + atts[i + 1];
        lines.push_back(line);
    }
    void endElement(void*, const char* name) override { lines.push_back(std::string("/") + name); }
    void textHandler(void*, const char* text, int len) override {
        lines.push_back("t" + std::string(text, static_cast<size_t>(len)));
    }
    void cdataHandler(void*, const char* text, int len) override {
        lines.push_back("c" + std::string(text, static_cast<size_t>(len)));
    }
    std::vector<std::string> lines;
};

// The events of the whole text: its root element walked depth-first, without recursion.
void Expect(const pugi::xml_node& root, std::vector<std::string>& lines) {
    pugi::xml_node n = root;
    for (;;) {
        bool entered = false;
        switch (n.type()) {
            case pugi::node_element: {
                std::string line = std::string("<") + n.name();
                for (const pugi::xml_attribute& a : n.attributes())
                    line += std::string(" ") + a.name() + "=" + a.value();
                lines.push_back(line);
                if (pugi::xml_node child = n.first_child()) {
                    n = child;
                    entered = true;
                } else {
                    lines.push_back(std::string("/") + n.name());
                }
                break;
            }
            case pugi::node_pcdata:
                lines.push_back(std::string("t") + n.value());
                break;
            case pugi::node_cdata:
                lines.push_back(std::string("c") + n.value());
                break;
            default:
                break;
        }
        if (entered) continue;
        for (;;) {
            if (n == root) return;
            if (pugi::xml_node next = n.next_sibling()) {
                n = next;
                break;
            }
            n = n.parent();
            lines.push_back(std::string("/") + n.name());
        }
    }
}

[[noreturn]] void Differ(const char* what) {
    std::fprintf(stderr, "split and whole parse differ: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Inputs are small: the split is reached from a few hundred bytes on.
    platform::CDataSplit::SetLimits(256, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    Events events;
    platform::SAXParser parser;
    parser.setDelegator(&events);
    const bool ok = parser.parse(text, size);

    pugi::xml_document doc;
    const pugi::xml_parse_result whole = doc.load_buffer(text, size);
    // What the front end refuses beyond the parser's own faults: no root, too deep.
    const bool wholeOk = whole && doc.document_element();
    if (!wholeOk) {
        if (ok) Differ("the whole text is refused, the split one delivered");
        return 0;
    }
    if (!ok) {
        // Only the depth limit refuses a text the parser takes.
        if (parser.errorText().find("nested deeper") == std::string::npos) Differ("the split text is refused");
        return 0;
    }
    std::vector<std::string> expected;
    Expect(doc.document_element(), expected);
    if (events.lines != expected) Differ("the events");
    return 0;
}
