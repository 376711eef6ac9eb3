// The header reader: the summary of a map or saved game (save time, size, game mode,
// author, name and description in every language, current player, one record per
// player slot) read without loading the world. The map list, the save slots and the
// loading of a save read headers; the version check belongs to the full reader.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class iMapHeader;

class iMapHeaderReader : public iXMLParser {
public:
    explicit iMapHeaderReader(iMapHeader& header) : m_header(header) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
    bool OnTextBlock(const iWideString& path, const iWideString& text) override;

private:
    void ReadHeader(const Attributes& attributes);
    void ReadProperties(const Attributes& attributes);
    void ReadPlayer(const Attributes& attributes);

    iMapHeader& m_header;
    // The "Lang" of the last Translation and the "Key" of the last Text entered; they
    // stay until the next such element replaces them.
    iWideString m_language;
    iWideString m_key;
};

// Reads the file the header names into the header, which the caller has built (empty)
// and given its path. False when the file cannot be read or parsed; the header may then
// be partly filled.
bool xmlMapReadHeader(iMapHeader& header);
