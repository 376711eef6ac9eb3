// The map's own texts: keys built from the kind of text and the object's position.
#include <gtest/gtest.h>

#include "core/TextMgr.h"
#include "objects/MapMarker.h"
#include "world/MapTextMgr.h"

namespace {

// Pins down how map texts are keyed and looked up. The first test fixes the exact spelling of the
// key made from a text type and an object's cell. The second stores a text under such a key,
// written out by hand, and reads it back by type and object, so it relies on that spelling.
TEST(MapTextMgr, KeysNameTheKindOfTextAndTheObjectsCell) {
    const iMapMarker at(iPoint(12, 40));
    struct Case {
        TextEntryType type;
        const wchar_t* key;
    };
    // Rows with an empty key are types that get no key even with an object given; the map's name
    // and description have keys without a position.
    const Case cases[] = {
        {TET_DEFAULT, L""},
        {TET_MAP_NAME, L"Map name"},
        {TET_MAP_DESC, L"Map Description"},
        {TET_TEVENT_TEXT, L""},
        {TET_HERO_CNAME, L"Hero at (12,40) custom name"},
        {TET_SHIP_CNAME, L"Ship at (12,40) custom name"},
        {TET_MAPITEM_MSG, L"Map item at (12,40) message"},
        {TET_MAPGUARD_INTROMSG, L"Map guard at (12,40) message"},
        {TET_MEVENT_RFAILMSG, L"Map event at (12,40) req failure message"},
        {TET_VIS_INTROMSG, L"Visitable at (12,40) custom message"},
        {TET_CASTLE_CNAME, L"Castle at (12,40) custom message"},
        {TET_MAPGUARD_CURFAILMSG, L"Map guard at (12,40) currently failing reqs message"},
        {TET_VIS_PERMFAILMSG, L"Visitable at (12,40) perm failed reqs message"},
        {TET_OWN_INTROMSG, L"Ownerable at (12,40) intro message"},
        {TET_OWN_OKREWMSG, L"Ownerable at (12,40) OK reward message"},
        {TET_OWN_CURFAILMSG, L"Ownerable at (12,40) currently failing reqs message"},
        {TET_OWN_PERMFAILMSG, L"Ownerable at (12,40) perm failed reqs message"},
        {TET_HERO_MESSAGE, L""},
        {TET_MEVENT_CAPTION, L""},
        {TET_COUNT, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iMapTextMgr::MakeTextEntryName(c.type, &at), c.key) << static_cast<int>(c.type);
    // A type whose key needs a cell gives an empty key when there is no object.
    EXPECT_EQ(iMapTextMgr::MakeTextEntryName(TET_OWN_INTROMSG, nullptr), L"");
}

TEST(MapTextMgr, ATextIsFoundByItsKeyInTheCurrentLanguageElseEnglish) {
    iMapTextMgr texts;
    const iMapMarker at(iPoint(3, 4));
    LocalizedString english;
    // Only EN is filled in, so this text must come back whether EN is the current language or the
    // fallback.
    english.texts[L"EN"] = L"Stormkeep";
    texts.Add(L"Castle at (3,4) custom message", english, TET_CASTLE_CNAME);
    EXPECT_TRUE(texts.HasEntry(TET_CASTLE_CNAME, &at));
    EXPECT_EQ(texts.GetText(TET_CASTLE_CNAME, &at), L"Stormkeep");
    EXPECT_FALSE(texts.HasEntry(TET_OWN_INTROMSG, &at));
    // A missing text reads as the marker "nullstr", not as an empty string.
    EXPECT_EQ(texts.GetText(TET_OWN_INTROMSG, &at), L"nullstr");
    EXPECT_FALSE(texts.HasEntry(iWideString()));
    EXPECT_EQ(texts.GetText(TET_HERO_MESSAGE, &at), L"nullstr");

    LocalizedString other;
    other.texts[L"EN"] = L"Ravenhold";
    // Adding under an existing key replaces the text, so the entry count stays at 1.
    texts.Add(L"Castle at (3,4) custom message", other, TET_CASTLE_CNAME);
    EXPECT_EQ(texts.GetText(TET_CASTLE_CNAME, &at), L"Ravenhold");
    EXPECT_EQ(texts.Entries().size(), 1u);
    texts.Clear();
    EXPECT_FALSE(texts.HasEntry(TET_CASTLE_CNAME, &at));
}

}  // namespace
