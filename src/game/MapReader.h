// The map and save reader: fills a world from a whole map file or saved game. A new
// game from a map and a loaded save go through the same reader; the header reader has
// already filled the header from the same file, and the caller may have reordered its
// player records.
#pragma once

#include <map>

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class iGameWorld;
class iMapHeader;

class iMapReader : public iXMLParser {
public:
    iMapReader(iGameWorld& world, const iMapHeader& header, bool newGame)
        : m_world(world), m_header(header), m_newGame(newGame) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
    bool OnLeaveElement(const iWideString& path) override;
    bool OnTextBlock(const iWideString& path, const iWideString& text) override;

    // True once an element has refused the file; every handler then does nothing.
    bool Refused() const { return m_refused; }

private:
    void ReadHeader(const Attributes& attributes);
    void ReadProperties(const Attributes& attributes);

    iGameWorld& m_world;
    const iMapHeader& m_header;
    bool m_newGame;
    bool m_refused = false;
    // The text entry being read, committed when its element ends.
    iWideString m_language;
    iWideString m_key;
    TextEntryType m_textType = TET_DEFAULT;
    std::map<iWideString, iWideString> m_texts;
};

// Reads the file the header names into the world. False when the file cannot be read
// or parsed, or an element refused it.
bool xmlMapRead(iGameWorld& world, const iMapHeader& header, bool newGame);
