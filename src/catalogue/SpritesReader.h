// Reader of "xml/spriteset.xml": which frames of the loaded atlases form the map and
// battle sprites, under which catalogue names the rest of the game finds them, and
// where each is anchored at each resolution scale. Every sprite is registered in
// gSpriteMgr once per scale the device supports. Messages go to "sprites_loading".
#pragma once

#include "catalogue/XmlParser.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"
#include "resources/ResolutionManager.h"

class xmlSpritesReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
    bool OnCDataBlock(const iWideString&, const iWideString&) override { return true; }

    // One plain sprite at every supported scale: the frame "<base>_<suffix>" (base
    // cut after its last backslash) under "<group>.<name>_<suffix>", or under
    // "<name>_<suffix>" when the group has no id. Always true.
    bool addSpriteFrame(const iWideString& name, const Attributes& attributes, const iWideString& frameBase);
    // The item's anchor at a scale: "anchor2x" at 2x; at 1x and 4x the scale's own
    // attribute, else "anchor2x" converted from 2x.
    static iPoint getAnchor(const Attributes& attributes, RESOLUTION_SCALE scale);

    void addSurfTiles(const Attributes& attributes);
    void addPathElements(const Attributes& attributes);
    void addShipFrames(const Attributes& attributes);
    // Five drawn directions per hero type, and three mirrored from them.
    void addHeroesFrames(const Attributes& attributes);
    // The still and movement frames of one creature, named after its descriptor.
    void addCreatureFrames(const Attributes& attributes);

private:
    void readFlagOffset(const Attributes& attributes);

    iWideString m_groupId;
    iWideString m_itemId;
};

// Reads the file into the catalogue, then builds the creature animation cache from it
// (whatever the result, so that the cache exists even when the file is broken).
bool xmlSpritesLoadFromFile(const iWideString& path);

// "sprites: %d registered" for reports.
iWideString SpritesSummary();
