// The names of the map and save document: its root, the sections that belong to the
// world as a whole, their attributes, and the element each object list holds. The
// writer and the readers take them from here so that the two cannot drift apart; the
// contents of one object's element are named by the object's own record.
//
// Also the one rule for enumerated values written as names: a value that indexes no
// row of its table is logged in "vd" and written as its number, which the readers
// take back (after their own warning) instead of an unrelated name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Helpers.h"
#include "core/Log.h"
#include "core/WideString.h"

namespace mapfmt {

inline constexpr uint32_t kFileVersion = 38;

// ---- Elements, in the order the writer writes them.
inline constexpr const wchar_t* kMap = L"Map";
inline constexpr const wchar_t* kMapHeader = L"MapHeader";
inline constexpr const wchar_t* kTextResources = L"TextResources";
inline constexpr const wchar_t* kText = L"Text";
inline constexpr const wchar_t* kTranslation = L"Translation";
inline constexpr const wchar_t* kMapProperties = L"MapProperties";
inline constexpr const wchar_t* kVictoryCondition = L"VictoryCondition";
inline constexpr const wchar_t* kLoseCondition = L"LoseCondition";
inline constexpr const wchar_t* kTimeEvents = L"TimeEvents";
inline constexpr const wchar_t* kEvent = L"Event";
inline constexpr const wchar_t* kMinerals = L"Minerals";
inline constexpr const wchar_t* kUltimateArtifact = L"UltimateArtifact";
inline constexpr const wchar_t* kPlayers = L"Players";
inline constexpr const wchar_t* kPlayer = L"Player";
inline constexpr const wchar_t* kHeroes = L"Heroes";
inline constexpr const wchar_t* kHero = L"Hero";
inline constexpr const wchar_t* kShips = L"Ships";
inline constexpr const wchar_t* kShip = L"Ship";
inline constexpr const wchar_t* kMapItems = L"MapItems";
inline constexpr const wchar_t* kMapItem = L"MapItem";
inline constexpr const wchar_t* kGuards = L"Guards";
inline constexpr const wchar_t* kGuard = L"Guard";
inline constexpr const wchar_t* kMapEvents = L"MapEvents";
inline constexpr const wchar_t* kMapEvent = L"MapEvent";
inline constexpr const wchar_t* kMapMarkers = L"MapMarkers";
inline constexpr const wchar_t* kMapMarker = L"MapMarker";
inline constexpr const wchar_t* kVisitables = L"Visitables";
inline constexpr const wchar_t* kVisitable = L"Visitable";
inline constexpr const wchar_t* kOwnerables = L"Ownerables";
inline constexpr const wchar_t* kOwnerable = L"Ownerable";
inline constexpr const wchar_t* kCastles = L"Castles";
inline constexpr const wchar_t* kCastle = L"Castle";
inline constexpr const wchar_t* kMapDumpPrepared = L"MapDumpPrepared";
// Sections only map files from the editor hold; never written.
inline constexpr const wchar_t* kMapDump = L"MapDump";
inline constexpr const wchar_t* kDecorations = L"Decorations";
inline constexpr const wchar_t* kPathElements = L"PathElements";

// ---- "MapHeader".
inline constexpr const wchar_t* kFileVersionAttr = L"FileVersion";
inline constexpr const wchar_t* kMapSizeAttr = L"MapSize";
inline constexpr const wchar_t* kSaveTimeAttr = L"SaveTime";

// ---- "Text" and "Translation".
inline constexpr const wchar_t* kKeyAttr = L"Key";
inline constexpr const wchar_t* kTetAttr = L"Tet";
inline constexpr const wchar_t* kLangAttr = L"Lang";

// ---- "MapProperties".
inline constexpr const wchar_t* kVersionAttr = L"Version";
inline constexpr const wchar_t* kAuthorAttr = L"Author";
inline constexpr const wchar_t* kGlobalPropertiesAttr = L"GlobalProperties";
inline constexpr const wchar_t* kLevelCapAttr = L"LevelCap";
inline constexpr const wchar_t* kDayAttr = L"Day";
inline constexpr const wchar_t* kDifficultyAttr = L"Difficulty";
inline constexpr const wchar_t* kGameModeAttr = L"GameMode";

// ---- "VictoryCondition" and "LoseCondition".
inline constexpr const wchar_t* kTypeAttr = L"type";
inline constexpr const wchar_t* kHeroProtoIdAttr = L"HeroProtoId";
inline constexpr const wchar_t* kXAttr = L"x";
inline constexpr const wchar_t* kYAttr = L"y";
inline constexpr const wchar_t* kDaysAttr = L"Days";
inline constexpr const wchar_t* kMineralTypeAttr = L"MineralType";
inline constexpr const wchar_t* kQuantityAttr = L"Quantity";
inline constexpr const wchar_t* kArtifactIdAttr = L"ArtifactId";
inline constexpr const wchar_t* kCreatureTypeAttr = L"CreatureType";
inline constexpr const wchar_t* kSpellAttr = L"Spell";
inline constexpr const wchar_t* kTimeLimitAttr = L"TimeLimit";
inline constexpr const wchar_t* kInitialOwnerAttr = L"InitialOwner";

// ---- "Event" (a time event).
inline constexpr const wchar_t* kNameAttr = L"Name";
inline constexpr const wchar_t* kTextAttr = L"Text";
inline constexpr const wchar_t* kCaptionAttr = L"Caption";
inline constexpr const wchar_t* kPlayerMaskAttr = L"PlayerMask";
inline constexpr const wchar_t* kTimeAttr = L"Time";
inline constexpr const wchar_t* kRepTimeAttr = L"RepTime";
inline constexpr const wchar_t* kFlagsAttr = L"Flags";
inline constexpr const wchar_t* kWeekAffectAttr = L"WeekAffect";
inline constexpr const wchar_t* kCrTypeAttr = L"CrType";

// ---- "UltimateArtifact" ("x", "y" as above) and "Players".
inline constexpr const wchar_t* kRadiusAttr = L"Radius";
inline constexpr const wchar_t* kCurrentAttr = L"Current";

// The table's name for the value; its number, with a warning naming what it was for,
// when the table has no such row.
template <size_t N>
iWideString NameOrNumber(const iWideString (&table)[N], int32_t value, const char* what) {
    if (value >= 0 && static_cast<size_t>(value) < N) return table[value];
    LOG_WARN("vd", "%s %d has no name; written as its number", what, value);
    return sh_int(value);
}

}  // namespace mapfmt
