/*
 * Stores localized texts in a map under string keys and builds those keys for objects. The
 * overloads taking a type and an object turn them into a key with MakeTextEntryName and pass it to
 * the overloads taking a key. An empty key stands for "no such text" all the way through, so
 * lookups need no separate error path. Writer and reader must build the same key, character for
 * character, for a text to be found.
 */
#include "world/MapTextMgr.h"

#include "core/EnumNames.h"
#include "objects/MapObject.h"

namespace {

// The object keys by TextEntryType; null where a kind has no key of an object.
const wchar_t* const kObjectKeys[TET_COUNT] = {
    nullptr,                                                 // DEFAULT
    nullptr,                                                 // MAP_NAME
    nullptr,                                                 // MAP_DESC
    nullptr,                                                 // TEVENT_TEXT
    L"Hero at (%d,%d) custom name",                          // HERO_CNAME
    L"Ship at (%d,%d) custom name",                          // SHIP_CNAME
    L"Map item at (%d,%d) message",                          // MAPITEM_MSG
    L"Map guard at (%d,%d) message",                         // MAPGUARD_INTROMSG
    L"Map event at (%d,%d) reward message",                  // MEVENT_REWMSG
    L"Map event at (%d,%d) attack message",                  // MEVENT_ATTMSG
    L"Map event at (%d,%d) req failure message",             // MEVENT_RFAILMSG
    L"Visitable at (%d,%d) custom message",                  // VIS_INTROMSG
    L"Castle at (%d,%d) custom message",                     // CASTLE_CNAME
    L"Map guard at (%d,%d) OK reward message",               // MAPGUARD_OKREWMSG
    L"Map guard at (%d,%d) currently failing reqs message",  // MAPGUARD_CURFAILMSG
    L"Map guard at (%d,%d) perm failed reqs message",        // MAPGUARD_PERMFAILMSG
    L"Visitable at (%d,%d) OK reward message",               // VIS_OKREWMSG
    L"Visitable at (%d,%d) currently failing reqs message",  // VIS_CURFAILMSG
    L"Visitable at (%d,%d) perm failed reqs message",        // VIS_PERMFAILMSG
    L"Ownerable at (%d,%d) intro message",                   // OWN_INTROMSG
    L"Ownerable at (%d,%d) OK reward message",               // OWN_OKREWMSG
    L"Ownerable at (%d,%d) currently failing reqs message",  // OWN_CURFAILMSG
    L"Ownerable at (%d,%d) perm failed reqs message",        // OWN_PERMFAILMSG
    nullptr,                                                 // HERO_MESSAGE
    nullptr,                                                 // TEVENT_CAPTION
    nullptr,                                                 // MEVENT_CAPTION
};

}  // namespace

iWideString iMapTextMgr::MakeTextEntryName(TextEntryType type, const iBaseMapObject* object) {
    // The two map texts are answered before the object check, since they need no object and have
    // no format in the table.
    if (type == TET_MAP_NAME) return L"Map name";
    if (type == TET_MAP_DESC) return L"Map Description";
    if (type < 0 || type >= TET_COUNT || !object) return iWideString();
    // The table is indexed by the enum value, so a new TextEntryType needs its row at the matching
    // place; a row left out shifts the later kinds to wrong keys.
    const wchar_t* format = kObjectKeys[type];
    if (!format) return iWideString();
    // A castle at (12,7) with TET_CASTLE_CNAME gives "Castle at (12,7) custom message". The
    // position is read at the time of the call, so an object that has moved since its text was
    // added builds a different key and misses it.
    return iFormat(format, object->Pos().x, object->Pos().y);
}

void iMapTextMgr::Add(const iWideString& key, const LocalizedString& text, TextEntryType type) {
    // operator[] creates the entry when the key is new, so adding and replacing take the same
    // path.
    Entry& entry = m_entries[key];
    entry.text = text;
    entry.type = type;
}

bool iMapTextMgr::HasEntry(const iWideString& key) const {
    // The empty key is refused before the map is asked, so it counts as missing even if something
    // was added under it.
    return !key.Empty() && m_entries.count(key) != 0;
}

bool iMapTextMgr::HasEntry(TextEntryType type, const iBaseMapObject* object) const {
    return HasEntry(MakeTextEntryName(type, object));
}

iWideString iMapTextMgr::GetText(const iWideString& key) const {
    // Uses find, since operator[] would insert an empty entry for an unknown key and is not
    // available in a const method.
    const auto it = key.Empty() ? m_entries.end() : m_entries.find(key);
    return it == m_entries.end() ? dummy : it->second.text.localized();
}

iWideString iMapTextMgr::GetText(TextEntryType type, const iBaseMapObject* object) const {
    // Kinds without an object key always end in the placeholder here; their texts are reached
    // through the overload taking the key.
    return GetText(MakeTextEntryName(type, object));
}
