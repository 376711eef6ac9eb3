// Reader of "xml/spriteset.xml": which frames of the loaded atlases form the map and
// battle sprites, under which catalogue names the rest of the game finds them, and
// where each is anchored at each resolution scale. Every sprite is registered in
// gSpriteMgr once per scale the device supports. Messages go to "sprites_loading".
#pragma once

#include <functional>

#include "common/WideString.h"
#include "common/XmlSavable.h"
#include "mgr/ResolutionManager.h"
#include "xml/XmlParser.h"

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

// The frame tag of a creature's frame index for its move-animation kind ("stay",
// "walk_03", "appear_08" ...); empty for an index the kind has no frame for.
iWideString CreatureFrameTag(int moveAnimType, int index);
// The last frame index of a kind: 10 for ANIM_6, 22 for the others.
int CreatureLastFrameIndex(int moveAnimType);

// Reads the file into the catalogue, then runs the loaded hook (whatever the result,
// so that what is built from the catalogue exists even when the file is broken).
bool xmlSpritesLoadFromFile(const iWideString& path);

// What runs after the sprite set has been read: the creature animation cache's
// initialisation, once that cache exists. None by default. Returns the hook replaced.
using SpriteSetLoadedHook = std::function<void()>;
SpriteSetLoadedHook SetSpriteSetLoadedHook(SpriteSetLoadedHook hook);

// "sprites: %d registered" for reports.
iWideString SpritesSummary();
