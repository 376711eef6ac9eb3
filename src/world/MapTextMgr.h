// The texts the map's author wrote for the map and its objects (names, messages), in
// every language the map gives. Objects find theirs by a key built from the kind of
// text and the object's position; an object's record only marks that such a text
// exists.
#pragma once

#include <map>

#include "core/Enums.h"
#include "core/TextMgr.h"
#include "core/WideString.h"

class iBaseMapObject;

class iMapTextMgr {
public:
    struct Entry {
        LocalizedString text;
        TextEntryType type = TET_DEFAULT;
    };

    // The key of a kind of text for an object: "Castle at (x,y) custom message" and the
    // like; "Map name" and "Map Description" for those two, whatever the object. Empty
    // for the kinds without an object key (DEFAULT, HERO_MESSAGE, the captions, time
    // events, which are keyed by name) and for no object.
    static iWideString MakeTextEntryName(TextEntryType type, const iBaseMapObject* object);

    // A key given again replaces the earlier entry.
    void Add(const iWideString& key, const LocalizedString& text, TextEntryType type);
    bool HasEntry(const iWideString& key) const;
    bool HasEntry(TextEntryType type, const iBaseMapObject* object) const;
    // The current language's text, else the English one, else "nullstr"; "nullstr"
    // for an empty or unknown key.
    iWideString GetText(const iWideString& key) const;
    iWideString GetText(TextEntryType type, const iBaseMapObject* object) const;

    const std::map<iWideString, Entry>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    std::map<iWideString, Entry> m_entries;
};
