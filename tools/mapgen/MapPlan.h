// A bundled map as its author describes it: the terrain as surface regions painted
// over a base, rivers and roads as polylines, the players, and every object as the
// record the map file holds for it (kind, attributes, child elements) with its texts
// in the nine bundled languages. The generator turns a plan into a world through the
// rules' own factories and writes it with the game's writer, so a plan that names a
// prototype, creature or cell the game would refuse fails the generation instead of
// reaching a file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "core/Geometry.h"

namespace mapgen {

// One text in every bundled language, in the order of kLanguages.
using Text9 = std::array<const wchar_t*, 9>;
inline constexpr std::array<const wchar_t*, 9> kLanguages = {L"EN", L"RU", L"CZ", L"FR", L"DE",
                                                             L"IT", L"PL", L"SK", L"ES"};

struct Region {
    enum Shape { kRect, kEllipse };
    Shape shape;
    // Corner coordinates of the bounding box, both ends included.
    int x0, y0, x1, y1;
    SURF_TYPE surface;
};

using Polyline = std::vector<iPoint>;

// A road or river: a path element drawn along a polyline.
struct PathPlan {
    const wchar_t* element;  // the path element's id, "river" or "road_dirt"
    Polyline points;
};

struct PlayerPlan {
    PLAYER_ID id;
    PLAYER_TYPE type;  // human or computer; the slot takes the matching type mask
    NATION_TYPE nation;
};

enum class ObjectKind { kHero, kCastle, kShip, kMapItem, kGuard, kMapEvent, kMarker, kVisitable, kOwnerable };

using AttributeList = std::vector<std::pair<std::wstring, std::wstring>>;

// A text of the object: the attribute that marks it, the kind it is stored under in
// the map's text store, and the words.
struct ObjectText {
    const wchar_t* attribute;
    TextEntryType type;
    Text9 text;
};

struct ObjectPlan {
    ObjectKind kind;
    iPoint pos;
    AttributeList attributes;  // besides "x" and "y"
    // Child elements by their path below the object's element ("Guard.Creature").
    std::vector<std::pair<std::wstring, AttributeList>> children;
    std::vector<ObjectText> texts;
};

struct TimeEventPlan {
    const wchar_t* name;
    Text9 text;
    uint32_t playerMask;
    uint32_t firstDay;
    EVENT_FREQ repeat;
    std::vector<std::pair<MINERAL_TYPE, int32_t>> minerals;
    uint32_t flags;
};

struct MapPlan {
    const char* file;  // under data/maps/
    int sizeClass;     // MAP_SIZ_SIZE index
    Text9 name;
    Text9 description;
    const wchar_t* author;
    const wchar_t* version;
    GAME_MODE gameMode;
    SURF_TYPE base;
    std::vector<Region> regions;  // painted in order over the base
    // Drawn in order; a road drawn over a river is its bridge.
    std::vector<PathPlan> paths;
    // Decorations on this share (percent) of the free land cells, picked by a hash of
    // the cell and the seed.
    int decorPercent;
    uint32_t decorSeed;
    std::vector<PlayerPlan> players;  // in turn order; the first one begins
    std::vector<ObjectPlan> objects;
    std::vector<TimeEventPlan> timeEvents;
    int32_t victory;  // VICTORY_CONDITION_TYPE; conditions with parameters are not used
    uint32_t seed;    // the game generator while the objects draw their values
};

// The bundled maps, smallest first.
const std::vector<MapPlan>& BundledMaps();

}  // namespace mapgen
