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
    // Nothing of the header is character data: the players' fog maps are passed over
    // unread.
    explicit iMapHeaderReader(iMapHeader& header) : m_header(header) { setTakesCData(false); }

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
    bool OnLeaveElement(const iWideString& path) override;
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
    // The sections read here that have ended; once all have, the rest of the file (the
    // objects and the terrain) is not walked.
    unsigned m_sectionsDone = 0;
};

// Reads the file the header names into the header, which the caller has built (empty)
// and given its path. False when the file cannot be read or parsed; the header may then
// be partly filled. The whole file is parsed, and its parse is kept for a full read of
// the same file that comes next (until the next file read, whichever it is).
bool xmlMapReadHeader(iMapHeader& header);
