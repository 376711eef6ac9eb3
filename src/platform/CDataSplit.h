// A document's large character-data sections taken out of its text before the markup
// is parsed. Nearly all of a map or a save is cell dumps and fog maps in such sections:
// the parser then scans only the markup, and each section is handed to the reader from
// the text's own bytes, which the parse does not touch.
//
// Whether the parse of the markup found exactly the sections the split took out, each
// where the split left it, is checked afterwards (Matches). A section the split cannot
// tell from one inside a comment, an attribute value or a declaration, or a text the
// parser had to convert, fails that check, and the whole text is then parsed as it
// stands.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/FileUtils.h"

namespace pugi {
class xml_document;
}

namespace platform {

class CDataSplit {
public:
    // Texts shorter than this are parsed as they stand, and sections shorter than
    // this stay in the markup: looking for them would cost what taking them out saves.
    static constexpr size_t kMinText = 128 * 1024;
    static constexpr size_t kMinTaken = 512;
    // Tests and the fuzz target lower the limits to reach the split with small texts.
    static void SetLimits(size_t minText, size_t minTaken);
    static void ResetLimits() { SetLimits(kMinText, kMinTaken); }

    // Splits the UTF-8 text, which must outlive this; the text is not changed. False
    // for a short text, when the sections worth taking out are less than half the text
    // (copying the rest would cost what their parse saves) or when the text is in
    // another encoding.
    bool Split(const char* text, size_t size);
    // Once the markup's parse Matches: ends each taken section's content in the text
    // with a null character (where its "]]>" begins), as the parse would have.
    void Terminate(char* text, size_t size) const;

    // The text with each taken section emptied, to be parsed in place.
    char* Markup() { return m_markup.data(); }
    size_t MarkupSize() const { return m_markup.size(); }

    // After the markup was parsed in place: whether its character-data nodes are the
    // sections the split found, in order and at the places it left them, and no others.
    bool Matches(const pugi::xml_document& doc) const;

    // The content of a taken section whose node's value the parse put at this point of
    // the markup; false for any other node (its value is then the node's own).
    bool Taken(const char* value, const char*& content, size_t& length) const;

private:
    struct Section {
        // Where the content begins in the markup.
        size_t markupOffset = 0;
        // The content in the text.
        const char* content = nullptr;
        size_t length = 0;
        // Out of the markup, or left in for the parser.
        bool taken = false;
    };

    FileBytes m_markup;
    std::vector<Section> m_sections;
};

}  // namespace platform
