// What every record of a map or saved game writes into: elements opened and closed in
// order, attributes, text, comments and character data on the element open now. The
// records of every library write through this interface; the writer that turns it into
// an XML file (XmlDocBuilder, in the game library) is the only one that knows the XML
// library, so nothing below the rules depends on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/WideString.h"

class XmlBuilder {
public:
    virtual ~XmlBuilder() = default;

    // Opens a child of the element open now, or the root element when none is open
    // yet; the new element is then the one open.
    virtual void StartElement(const iWideString& name) = 0;
    // Closes the element open now; its parent is open again.
    virtual void EndElement() = 0;
    // Sets an attribute of the element open now, also after children of it were
    // written; in the file every attribute stands in the start tag, in the order the
    // names were first set. Setting a name again replaces its value in place.
    virtual void AddAttribute(const iWideString& name, const iWideString& value) = 0;
    virtual void AddText(const iWideString& text) = 0;
    virtual void AddComment(const iWideString& text) = 0;
    // One character-data section holding the whole text.
    virtual void AddCData(const iWideString& text) = 0;
    // One character-data section of two upper-case hexadecimal digits per byte, high
    // nibble first; nothing at all for a count of 0.
    virtual void AddCData(const unsigned char* bytes, uint32_t count) = 0;

    // The digits that form of AddCData writes: 2 x count characters.
    static std::string HexDigits(const unsigned char* bytes, size_t count);
    // The same digits into a buffer of at least 2 x count characters.
    static void WriteHexDigits(const unsigned char* bytes, size_t count, char* out);

protected:
    XmlBuilder() = default;
    XmlBuilder(const XmlBuilder&) = default;
    XmlBuilder& operator=(const XmlBuilder&) = default;
};
