// Reader of "xml/soundmap.xml": the music, step and ambient sounds of each surface and
// the battle music.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/Enums.h"
#include "core/SoundDesc.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

// The lists the reader appends to.
struct SoundMapTables {
    using BySurface = SoundList[SURF_COUNT];
    BySurface& music;
    BySurface& heroMove;
    BySurface& combatMove;
    BySurface& ambient;
    SoundList& combatMusic;

    // The game's own tables.
    static SoundMapTables Global();
};

class xmlSndMapReader : public iXMLParser {
public:
    explicit xmlSndMapReader(const SoundMapTables& tables = SoundMapTables::Global()) : m_tables(tables) {}

    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    SoundMapTables m_tables;
    // -1 before the first surface and after one that names no list.
    int m_current = -1;
};

bool xmlSndMapLoadFromFile(const iWideString& path);

// "sound map: 52 sounds for 13 surfaces, 3 battle tracks" for reports.
iWideString SndMapSummary();
