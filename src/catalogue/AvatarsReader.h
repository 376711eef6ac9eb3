// Reader of "xml/avatars.xml": every avatar, the composite map picture of a
// construction, castle, decoration or dig hole, into the item manager's avatar
// manager. The sprites it names must be in the sprite catalogue already.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"
#include "resources/Avatars.h"

class xmlAvatarsReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;

private:
    void ReadSequence(const Attributes& attributes);
    void ReadSprite(const iWideString& path, const Attributes& attributes);
    // The current avatar, or null (with a warning) when there is none.
    iAvatar* Current(const iWideString& path);

    // Made by the last "Item"; its children fill it. Null before the first item and
    // after one that could not be made.
    iAvatar* m_current = nullptr;
};

bool xmlAvatarsLoadFromFile(const iWideString& path);

// "avatars: 412" for reports: the avatars the item manager holds.
iWideString AvatarsSummary();
