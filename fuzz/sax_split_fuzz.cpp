// libFuzzer target of the SAX front end's character-data split: for every input, the
// front end must deliver the same events, or refuse with the same error, whether the
// large sections are taken out of the markup before the parse or the text is parsed as
// it stands; and what it delivers must be the events of the whole text's own parse. A
// text the whole parse takes is refused only past the depth limit or for a null
// character, which the parser would take for the end of the text. Any difference
// aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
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

// Inputs are small: the split is reached from a few hundred bytes on.
constexpr size_t kSplitText = 256;
constexpr size_t kSplitTaken = 16;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::CDataSplit::SetLimits(kSplitText, kSplitTaken);
    return 0;
}

namespace {

struct Outcome {
    bool ok = false;
    std::string error;
    std::vector<std::string> lines;
};

Outcome Parse(const char* text, size_t size) {
    testing_support::SaxEvents events;
    platform::SAXParser parser;
    parser.setDelegator(&events);
    Outcome outcome;
    outcome.ok = parser.parse(text, size);
    outcome.error = parser.errorText();
    outcome.lines = std::move(events.lines);
    return outcome;
}

// Whether the text holds a code unit of zero bytes in the encoding the whole parse
// found: a null character.
bool HoldsNullCharacter(const char* text, size_t size, pugi::xml_encoding encoding) {
    size_t width = 1;
    if (encoding == pugi::encoding_utf16_le || encoding == pugi::encoding_utf16_be) width = 2;
    if (encoding == pugi::encoding_utf32_le || encoding == pugi::encoding_utf32_be) width = 4;
    for (size_t at = 0; at + width <= size; at += width) {
        bool zero = true;
        for (size_t b = 0; b < width && zero; ++b) zero = text[at + b] == 0;
        if (zero) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const Outcome split = Parse(text, size);
    platform::CDataSplit::SetLimits(SIZE_MAX, SIZE_MAX);
    const Outcome plain = Parse(text, size);
    platform::CDataSplit::SetLimits(kSplitText, kSplitTaken);
    if (split.ok != plain.ok || split.error != plain.error) Differ("the outcome with and without the split");
    if (split.lines != plain.lines) Differ("the events with and without the split");

    pugi::xml_document doc;
    const pugi::xml_parse_result whole = doc.load_buffer(text, size);
    const bool nullRefused = !split.ok && split.error.find("Null character") != std::string::npos;
    if (nullRefused) {
        // Whatever the parser made of the text, it does hold one.
        if (!HoldsNullCharacter(text, size, whole.encoding)) Differ("a text without a null character refused for one");
        return 0;
    }
    if (HoldsNullCharacter(text, size, whole.encoding)) Differ("a null character taken");
    // What the front end refuses beyond the parser's own faults: no root, too deep.
    const bool wholeOk = whole && doc.document_element();
    if (!wholeOk) {
        if (split.ok) Differ("the whole text is refused, the split one delivered");
        return 0;
    }
    if (!split.ok) {
        // Only the depth limit refuses a text the parser takes.
        if (split.error.find("nested deeper") == std::string::npos) Differ("the split text is refused");
        return 0;
    }
    if (split.lines != testing_support::DocumentEvents(doc.document_element())) Differ("the events");
    return 0;
}
