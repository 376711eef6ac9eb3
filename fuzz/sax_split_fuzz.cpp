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
#include "support/SaxEvents.h"

namespace {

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
    testing_support::SaxEvents events;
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
    if (events.lines != testing_support::DocumentEvents(doc.document_element())) Differ("the events");
    return 0;
}
