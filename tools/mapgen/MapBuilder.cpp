/*
 * Turns a MapPlan into a populated game world. BuildWorld empties the shared world, starts the
 * item catalogue and hands over to Builder, whose Run lays terrain, paths, properties, players,
 * objects, time events and decorations in that order. The steps meet in two places: the cells of
 * the world, where later steps read the surface and avatar that earlier ones wrote, and the
 * occupancy grid m_taken, through which objects and then decorations keep out of each other's way.
 * A failing step writes its reason to the caller's error string and ends the run, leaving the
 * world partly built until the next ClearWorld.
 */
#include "MapBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/MapDesc.h"
#include "core/XmlSavable.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapMarker.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapHeader.h"
#include "world/MapTextMgr.h"
#include "world/Player.h"

namespace mapgen {

namespace {

// Decoration avatars by surface, in the order a hash picks them.
const std::vector<const wchar_t*>& DecorationsOf(SURF_TYPE surface) {
    // Both tables are built on the first call and live until the program ends, so the returned
    // reference stays valid.
    static const std::vector<const wchar_t*> kNone;
    // The row number is the numeric value of the surface, so the rows must follow the order of
    // SURF_TYPE. Decorate picks a name by hash modulo the row's length: adding, removing or moving
    // a name changes which decorations existing maps get on that surface.
    static const std::vector<std::vector<const wchar_t*>> kBySurface = {
        {},  // water: kept open for ships
        {L"dec_sand_palm", L"dec_sand_rock", L"dec_sand_dune", L"dec_sand_shells"},
        {L"dec_dirt_oak", L"dec_dirt_dead_tree", L"dec_dirt_rock", L"dec_dirt_boulders", L"dec_dirt_mountain",
         L"dec_dirt_stump"},
        {L"dec_grass_oak", L"dec_grass_pine", L"dec_grass_bush", L"dec_grass_rock", L"dec_grass_hill",
         L"dec_grass_mountain", L"dec_grass_flowers", L"dec_grass_lake"},
        {L"dec_swamp_willow", L"dec_swamp_dead_tree", L"dec_swamp_reeds", L"dec_swamp_mushrooms", L"dec_swamp_bog"},
        {L"dec_lava_volcano", L"dec_lava_lava_rock", L"dec_lava_crater", L"dec_lava_bones"},
        {L"dec_wasteland_dead_tree", L"dec_wasteland_rock", L"dec_wasteland_crater", L"dec_wasteland_mountain",
         L"dec_wasteland_bones"},
        {L"dec_desert_cactus", L"dec_desert_palm", L"dec_desert_dune", L"dec_desert_skull", L"dec_desert_rock"},
        {L"dec_snow_fir", L"dec_snow_rock", L"dec_snow_snow_mountain", L"dec_snow_ice", L"dec_snow_snowdrift"},
        {L"dec_ndesert_cactus", L"dec_ndesert_dune", L"dec_ndesert_rock", L"dec_ndesert_oasis"},
        {L"dec_pavement_statue", L"dec_pavement_pillar", L"dec_pavement_ruin_wall", L"dec_pavement_flowers"},
        {L"dec_nwasteland_dead_tree", L"dec_nwasteland_crater", L"dec_nwasteland_rock", L"dec_nwasteland_bones"},
        {L"dec_mud_dead_tree", L"dec_mud_stump", L"dec_mud_puddle", L"dec_mud_rock", L"dec_mud_bush"},
    };
    if (surface < 0 || static_cast<size_t>(surface) >= kBySurface.size()) return kNone;
    return kBySurface[surface];
}

// A well-mixed hash of a cell, so that decorations do not line up in rows.
uint32_t CellHash(int x, int y, uint32_t seed, uint32_t salt) {
    // Unsigned arithmetic wraps by definition, so the same cell, seed and salt give the same value
    // on every platform and a map can be rebuilt identically. The salt lets one cell yield several
    // unrelated numbers.
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<uint32_t>(y) * 0x85EBCA77u) ^
                 (salt * 0xC2B2AE3Du);
    // Multiplying carries differences only towards the high bits, and the shifts fold them back
    // into the low ones. Decorate takes small remainders of the result, which would show patterns
    // if the low bits were poorly mixed.
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

Attributes ToAttributes(const AttributeList& list) {
    Attributes attributes;
    for (const auto& [name, value] : list) attributes.emplace(name.c_str(), value.c_str());
    return attributes;
}

// The two lists run in parallel: text[i] is the wording in kLanguages[i], so a new language needs
// its entry at the same index in both.
LocalizedString Localized(const Text9& text) {
    LocalizedString out;
    for (size_t i = 0; i < kLanguages.size(); ++i) out.texts[kLanguages[i]] = text[i];
    return out;
}

// Gives UTF-8, for use in the error messages.
std::string Narrow(const iWideString& text) {
    return text.toUTF().Std();
}

// Lives for one run and keeps references to the plan, the error string and the world, so all three
// must outlive it. The plan's sizeClass indexes MAP_SIZ_SIZE directly and must be a valid class.
class Builder {
public:
    Builder(const MapPlan& plan, std::string& error)
        : m_plan(plan), m_error(error), m_world(Game().World()), m_side(MAP_SIZ_SIZE[plan.sizeClass]) {}

    // The order matters. DrawPaths tests the painted surface, Fits tests both surface and paths,
    // and Decorate fills what the objects left over, so it must come after every Claim. Players
    // precede objects because a hero is added together with its owner. The call to front() at the
    // end relies on AddPlayers having refused an empty list.
    bool Run() {
        if (!m_world.InitMap(m_side, m_side)) return Fail("the map grid cannot be built");
        m_world.SetMapSize(m_plan.sizeClass);
        m_taken.assign(static_cast<size_t>(m_side) * m_side, kFree);
        PaintTerrain();
        if (!DrawPaths()) return false;
        SetProperties();
        if (!AddPlayers()) return false;
        for (const ObjectPlan& object : m_plan.objects)
            if (!AddObject(object)) return false;
        AddTimeEvents();
        Decorate();
        m_world.SetCurPlayer(m_world.Players().front().get());
        return true;
    }

private:
    // Free; kept clear of decorations; kept clear of objects too (the cell a hero
    // walks in from); taken.
    enum Use : uint8_t { kFree, kMargin, kReserved, kTaken };

    bool Fail(const std::string& why) {
        m_error = std::string(m_plan.file) + ": " + why;
        return false;
    }
    static std::string At(const iPoint& pos) { return "(" + std::to_string(pos.x) + "," + std::to_string(pos.y) + ")"; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_side && y < m_side; }
    // Does no range check; callers test Inside first or use cells that Fits has already accepted.
    uint8_t& Taken(int x, int y) { return m_taken[static_cast<size_t>(y) * m_side + x]; }

    // Corners first, so that neighbouring cells agree on the corner they share.
    void PaintTerrain() {
        // A map of n cells a side has n + 1 corners a side: with 64 cells the corners run from 0
        // to 64. The grid therefore has its own row length, corners, which must not be mixed up
        // with m_side.
        const int corners = m_side + 1;
        std::vector<SURF_TYPE> grid(static_cast<size_t>(corners) * corners, m_plan.base);
        // Regions are painted in plan order and a later one overwrites an earlier one where they
        // overlap, so a lake inside a forest has to follow it in the list.
        for (const Region& r : m_plan.regions) {
            const double cx = (r.x0 + r.x1) / 2.0, cy = (r.y0 + r.y1) / 2.0;
            // The extra half keeps the radius above zero for a region one corner wide and lets the
            // ellipse reach its end points. With x0 = 2 and x1 = 6, cx is 4 and rx 2.5: corner 2
            // on the middle row gives 0.8 squared = 0.64 and is painted, while a corner of the
            // bounding box, if the height is the same, gives 1.28 and is left out.
            const double rx = (r.x1 - r.x0) / 2.0 + 0.5, ry = (r.y1 - r.y0) / 2.0 + 0.5;
            // Both ends are inclusive and clipped to the corner grid, so a region may reach past
            // the map's edge.
            for (int y = std::max(0, r.y0); y <= std::min(m_side, r.y1); ++y) {
                for (int x = std::max(0, r.x0); x <= std::min(m_side, r.x1); ++x) {
                    if (r.shape == Region::kEllipse) {
                        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                        if (dx * dx + dy * dy > 1.0) continue;
                    }
                    grid[static_cast<size_t>(y) * corners + x] = r.surface;
                }
            }
        }
        auto corner = [&](int x, int y) { return grid[static_cast<size_t>(y) * corners + x]; };
        for (int y = 0; y < m_side; ++y)
            for (int x = 0; x < m_side; ++x)
                m_world.GetAt(x, y).surf =
                    iCell::MakeSurf(corner(x, y), corner(x + 1, y), corner(x + 1, y + 1), corner(x, y + 1));
    }

    bool Land(int x, int y) const {
        const iCell& cell = m_world.GetAt(x, y);
        return cell.LowestSurf() != SURF_WATER;
    }
    // The cell's avatar holds one path element at a time. Where a road is drawn after a river, the
    // crossing cell holds the road and no longer counts as river here.
    bool River(int x, int y) const {
        const iCell& cell = m_world.GetAt(x, y);
        return cell.HasPathElement() && cell.PathElementIdx() == m_river;
    }

    // Each step moves along one axis, so a hero can follow a road without cutting a
    // corner and a river leaves no diagonal gap.
    bool DrawPaths() {
        // Looked up before the first path, since River compares cells with it.
        m_river = ItemMgr().getPathElProtoId(L"river");
        for (const PathPlan& path : m_plan.paths) {
            const uint16_t id = ItemMgr().getPathElProtoId(path.element);
            if (id == iItemMgr::kNoId)
                return Fail("path element " + Narrow(iWideString(path.element)) + " is not in the catalogue");
            for (size_t i = 0; i + 1 < path.points.size(); ++i) {
                iPoint at = path.points[i];
                const iPoint to = path.points[i + 1];
                // Steps along the axis with the longer way left, and along x on a tie. From (0,0)
                // to (2,2) the path visits (1,0), (1,1), (2,1) and (2,2). The cell is drawn before
                // the end test, so the last point is included and a segment whose two points are
                // equal still draws one cell.
                for (;;) {
                    if (!Inside(at.x, at.y)) return Fail("path point " + At(at) + " lies outside the map");
                    // Water cells are stepped over without a mark and without an error, so a path
                    // may run into the sea or go on beyond a strait.
                    if (Land(at.x, at.y))
                        m_world.GetAt(at.x, at.y).avatar = static_cast<uint16_t>(iCell::kPathElementBase | id);
                    if (at == to) break;
                    const int dx = to.x - at.x, dy = to.y - at.y;
                    if (std::abs(dx) >= std::abs(dy)) {
                        at.x += dx > 0 ? 1 : -1;
                    } else {
                        at.y += dy > 0 ? 1 : -1;
                    }
                }
            }
        }
        return true;
    }

    void SetProperties() {
        // The name and description are stored twice, in the text manager under fixed keys and in
        // the world's own fields, so a change to one must reach the other.
        m_world.TextMgr().Add(L"Map name", Localized(m_plan.name), TET_MAP_NAME);
        m_world.TextMgr().Add(L"Map Description", Localized(m_plan.description), TET_MAP_DESC);
        m_world.MapName() = Localized(m_plan.name);
        m_world.MapDesc() = Localized(m_plan.description);
        m_world.Author() = m_plan.author;
        m_world.Version() = m_plan.version;
        m_world.SetGameMode(m_plan.gameMode);
        m_world.SetDifficulty(DIFF_NORMAL);
        m_world.SetDay(1);
        m_world.Victory() = {m_plan.victory, 0, 0, 0};
        m_world.Lose() = {LC_DEFAULT, 0, 0, 0};
    }

    bool AddPlayers() {
        if (m_plan.players.empty()) return Fail("a map needs players");
        const iMapHeader header;
        for (const PlayerPlan& p : m_plan.players) {
            // Any type other than PT_HUMAN gets the computer-only mask. The enum values index the
            // name tables because createFromXML takes its attributes as text.
            const bool human = p.type == PT_HUMAN;
            std::unique_ptr<iPlayer> player =
                iPlayer::createFromXML({{L"Id", PLAYER_WORD_COLORS[p.id]},
                                        {L"TypeMask", PLAYER_TYPE_MASK_ID[human ? PTM_HUMAN_ONLY : PTM_COMPUTER_ONLY]},
                                        {L"Type", PLAYER_TYPE_ID[p.type]},
                                        {L"Nation", NATION_ID[p.nation]}},
                                       true, header);
            if (!player) return Fail("player " + Narrow(PLAYER_WORD_COLORS[p.id]) + " refused");
            m_world.AddPlayer(std::move(player));
        }
        return true;
    }

    // The cells the object covers, as offsets from its cell: its prototype's cover
    // cells, or its own cell.
    bool Cover(const ObjectPlan& object, const Attributes& attributes, std::vector<iPoint>& offsets) {
        const iCnstT* proto = nullptr;
        switch (object.kind) {
            case ObjectKind::kVisitable:
                proto = ItemMgr().getVisCnstProto(attributes[L"ProtoId"]);
                break;
            case ObjectKind::kOwnerable:
                proto = ItemMgr().getOwnCnstProto(attributes[L"ProtoId"]);
                break;
            case ObjectKind::kCastle: {
                const int type = ENUM_VALUE(CASTLE_TYPE_ID, attributes[L"ProtoType"], "vd");
                if (type >= 0 && type < CTLT_COUNT)
                    proto = ItemMgr().getCastleProto(iFormat(L"%s_%s", castlenames[type], attributes[L"ProtoId"]));
                break;
            }
            default:
                offsets.push_back({0, 0});
                return true;
        }
        if (!proto)
            return Fail("no prototype " + Narrow(attributes[L"ProtoId"]) + " for the object near " + At(object.pos));
        for (const auto& cover : proto->CoverCells()) offsets.push_back({cover.ox, cover.oy});
        // A prototype without cover cells still takes up its own cell; otherwise Fits would have
        // no ground to test and Claim nothing to mark.
        if (offsets.empty()) offsets.push_back({0, 0});
        return true;
    }

    static bool IsConstruction(ObjectKind kind) {
        return kind == ObjectKind::kVisitable || kind == ObjectKind::kOwnerable || kind == ObjectKind::kCastle;
    }

    // Ground of the object's kind, and for everything but a ship a free cell below its
    // own from which a hero comes to it.
    bool Fits(ObjectKind kind, const std::vector<iPoint>& offsets, const iPoint& pos) {
        const bool ship = kind == ObjectKind::kShip;
        for (const iPoint& o : offsets) {
            const int x = pos.x + o.x, y = pos.y + o.y;
            // Inside must come first, as Place also offers cells beyond the edge and Taken would
            // index outside the grid.
            if (!Inside(x, y) || Taken(x, y) >= kReserved) return false;
            if (ship) {
                if (!m_world.GetAt(x, y).IsOpenWater()) return false;
                continue;
            }
            if (!Land(x, y) || River(x, y)) return false;
            // Constructions keep off roads as well as rivers, while heroes, items and the other
            // land kinds may stand on a road.
            if (IsConstruction(kind) && m_world.GetAt(x, y).HasPathElement()) return false;
        }
        if (ship) return true;
        // An object at (5,9) needs (5,10) to be on the map, on land, off the river and not
        // reserved or taken. A land object therefore never lands on the bottom row.
        const int ax = pos.x, ay = pos.y + 1;
        return Inside(ax, ay) && Taken(ax, ay) < kReserved && Land(ax, ay) && !River(ax, ay);
    }

    // Relies on Fits having accepted pos: the covered cells and the one below are written without
    // a range check.
    void Claim(ObjectKind kind, const std::vector<iPoint>& offsets, const iPoint& pos) {
        for (const iPoint& o : offsets) Taken(pos.x + o.x, pos.y + o.y) = kTaken;
        if (kind != ObjectKind::kShip) Taken(pos.x, pos.y + 1) = kReserved;
        // Decorations keep off the cells around, so every object stays in reach.
        for (const iPoint& o : offsets)
            for (int dy = -1; dy <= 2; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = pos.x + o.x + dx, y = pos.y + o.y + dy;
                    if (Inside(x, y) && Taken(x, y) == kFree) Taken(x, y) = kMargin;
                }
    }

    // The plan's cell when the object fits there, else the nearest cell that fits, in
    // rings of growing distance walked row by row.
    bool Place(const ObjectPlan& object, const std::vector<iPoint>& offsets, iPoint& pos) {
        constexpr int kMaxDistance = 16;
        for (int r = 0; r <= kMaxDistance; ++r) {
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    // Skips the inside of the square, which smaller values of r have already
                    // tried. Ring 0 is the planned cell itself; ring 1 starts at (-1,-1) and ends
                    // at (1,1). The fixed order makes the result repeatable, and since earlier
                    // objects claim cells first, the order of objects in the plan affects where
                    // later ones go.
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const iPoint at(object.pos.x + dx, object.pos.y + dy);
                    if (Fits(object.kind, offsets, at)) {
                        pos = at;
                        return true;
                    }
                }
            }
        }
        return Fail("no room for the object planned at " + At(object.pos));
    }

    bool AddObject(const ObjectPlan& object) {
        std::vector<iPoint> offsets;
        iPoint pos;
        if (!Cover(object, ToAttributes(object.attributes), offsets) || !Place(object, offsets, pos)) return false;
        Claim(object.kind, offsets, pos);
        AttributeList list = object.attributes;
        // These come from the cell that was found, not the planned one, which may differ by up to
        // 16 cells.
        list.emplace_back(L"x", std::to_wstring(pos.x));
        list.emplace_back(L"y", std::to_wstring(pos.y));
        // A text is found by its kind and the object's cell; the attribute only says
        // that the object has one (a hero's custom name is the key itself).
        iMapMarker probe(pos);
        for (const ObjectText& text : object.texts) {
            const iWideString key = iMapTextMgr::MakeTextEntryName(text.type, &probe);
            if (key.Empty()) return Fail("a text of the object at " + At(pos) + " has no key");
            m_world.TextMgr().Add(key, Localized(text.text), text.type);
            const bool isKey = text.type == TET_HERO_CNAME;
            list.emplace_back(text.attribute, isKey ? std::wstring(key.CStr()) : std::wstring(text.text[0]));
        }
        if (!Make(object, ToAttributes(list), pos)) return Fail("the object at " + At(pos) + " was refused");
        return true;
    }

    template <class T>
    void Children(T& target, const ObjectPlan& object) {
        // Each child is a nested element, loaded by its path into an object that already exists.
        // Make calls this before handing the object to the world, while it still holds the
        // pointer.
        for (const auto& [path, child] : object.children) target.LoadFromXML(path.c_str(), ToAttributes(child), false);
    }

    bool Make(const ObjectPlan& object, const Attributes& attributes, const iPoint& at) {
        switch (object.kind) {
            case ObjectKind::kHero: {
                iPoint pos;
                std::unique_ptr<iHero> hero = iHero::createFromXML(attributes, true, iMapHeader(), pos);
                if (!hero) return false;
                Children(*hero, object);
                // Read before the call, because function arguments have no fixed order of
                // evaluation and hero may already be moved from when the second one is read.
                iPlayer* owner = hero->Owner();
                return m_world.AddHero(std::move(hero), owner, pos, 0, false, false) != nullptr;
            }
            case ObjectKind::kCastle: {
                std::unique_ptr<iCastle> castle = iCastle::createFromXML(attributes, false);
                if (!castle) return false;
                Children(*castle, object);
                return m_world.AddCastle(std::move(castle), false) != nullptr;
            }
            case ObjectKind::kShip: {
                std::unique_ptr<iShip> ship = iShip::createFromXML(attributes, false);
                return ship && m_world.AddShip(std::move(ship));
            }
            case ObjectKind::kMapItem: {
                std::unique_ptr<iMapItem> item = iMapItem::createFromXML(attributes, false);
                if (!item) return false;
                Children(*item, object);
                return m_world.AddMapItem(std::move(item)) != nullptr;
            }
            case ObjectKind::kGuard: {
                iMapGuard* guard = iMapGuard::createFromXML(attributes, false);
                if (!guard) return false;
                Children(*guard, object);
                return true;
            }
            case ObjectKind::kMapEvent: {
                std::unique_ptr<iMapEvent> event = iMapEvent::createFromXML(attributes, false);
                if (!event) return false;
                Children(*event, object);
                return m_world.AddMapEvent(std::move(event)) != nullptr;
            }
            case ObjectKind::kMarker: {
                // A marker is built straight from the cell and loaded after it has joined the
                // world, whereas the other kinds get their position from the x and y attributes.
                iMapMarker* marker = m_world.AddMapMarker(std::make_unique<iMapMarker>(at));
                if (!marker) return false;
                marker->LoadFromXML(iWideString(), attributes, false);
                return true;
            }
            case ObjectKind::kVisitable: {
                std::unique_ptr<iVisCnst> cnst = iVisCnst::createFromXML(attributes, false);
                if (!cnst) return false;
                Children(*cnst, object);
                return m_world.AddVisCnst(std::move(cnst)) != nullptr;
            }
            case ObjectKind::kOwnerable: {
                std::unique_ptr<iOwnCnst> cnst = iOwnCnst::createFromXML(attributes, false);
                if (!cnst) return false;
                Children(*cnst, object);
                return m_world.AddOwnCnst(std::move(cnst), false) != nullptr;
            }
        }
        return false;
    }

    void AddTimeEvents() {
        for (const TimeEventPlan& plan : m_plan.timeEvents) {
            iTimeEvent event;
            event.m_name = plan.name;
            // The event carries the first language's wording, as object texts do in AddObject; the
            // full set goes to the text manager.
            event.m_text = plan.text[0];
            event.m_playerMask = plan.playerMask;
            event.m_fTime = plan.firstDay;
            event.m_repTime = plan.repeat;
            for (const auto& [mineral, count] : plan.minerals) event.m_minerals[mineral] = count;
            event.m_flags = plan.flags;
            // The key is asked for once the fields are filled, so that it matches the event stored
            // on the next line.
            m_world.TextMgr().Add(event.TextKey(), Localized(plan.text), TET_TEVENT_TEXT);
            m_world.TimeEvents().Add(event);
        }
    }

    // A decoration goes where all of the cells it blocks are free, plain land (every
    // corner the same surface) and clear of paths.
    void Decorate() {
        const iAvatarMgr& avatars = ItemMgr().AvatarMgr();
        for (int y = 0; y < m_side; ++y) {
            for (int x = 0; x < m_side; ++x) {
                if (Taken(x, y) != kFree || !Plain(x, y)) continue;
                // Salt 1 decides whether the cell gets a decoration, salt 2 below decides which.
                // With decorPercent 30, a hash of 1229 leaves 29 and goes on, while 1234 leaves 34
                // and is skipped. One hash for both would tie the choice to the chance.
                if (CellHash(x, y, m_plan.decorSeed, 1) % 100 >= static_cast<uint32_t>(m_plan.decorPercent)) continue;
                const SURF_TYPE surface = m_world.GetAt(x, y).LowestSurf();
                const std::vector<const wchar_t*>& choices = DecorationsOf(surface);
                if (choices.empty()) continue;
                const uint16_t id = avatars.getId(choices[CellHash(x, y, m_plan.decorSeed, 2) % choices.size()]);
                const iAvatar* avatar = avatars.Find(id);
                // A name the catalogue lacks leaves the cell bare and does not fail the map.
                if (!avatar) continue;
                bool fits = true;
                for (const auto& mod : avatar->PassMods()) {
                    const int mx = x + mod.ox, my = y + mod.oy;
                    // Every blocked cell must have the surface of the decoration's own cell, so a
                    // wide one does not spill onto different ground.
                    if (!Inside(mx, my) || Taken(mx, my) != kFree || !Plain(mx, my) ||
                        m_world.GetAt(mx, my).LowestSurf() != surface) {
                        fits = false;
                        break;
                    }
                }
                if (!fits) continue;
                m_world.GetAt(x, y).avatar = id;
                // Only the decoration's own cell is marked as taken. The cells it blocks become
                // kMargin through the ring below, where dx and dy are both 0, which is enough to
                // keep later decorations off. One without blocking cells gets no ring, so others
                // may stand right beside it.
                Taken(x, y) = kTaken;
                // A blocking decoration keeps a free ring, so none walls off a passage.
                for (const auto& mod : avatar->PassMods())
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int mx = x + mod.ox + dx, my = y + mod.oy + dy;
                            if (Inside(mx, my) && Taken(mx, my) == kFree) Taken(mx, my) = kMargin;
                        }
            }
        }
    }

    bool Plain(int x, int y) const {
        const iCell& cell = m_world.GetAt(x, y);
        // Paths and decorations share the avatar field, so this one test rules out both.
        return cell.avatar == iCell::kNoAvatar && cell.LowestSurf() == cell.HighestSurf() &&
               cell.LowestSurf() != SURF_WATER;
    }

    const MapPlan& m_plan;
    std::string& m_error;
    iGameWorld& m_world;
    const int m_side;
    std::vector<uint8_t> m_taken;
    // Holds kNoId until DrawPaths sets it.
    uint16_t m_river = iItemMgr::kNoId;
};

}  // namespace

// Clearing first makes repeated calls independent, including one after a failed build. On false,
// error holds the reason, prefixed with the plan's file.
bool BuildWorld(const MapPlan& plan, std::string& error) {
    ClearWorld();
    ItemMgr().OnGameStart();
    return Builder(plan, error).Run();
}

void ClearWorld() {
    Game().World().CleanupGameWorld();
    // The check pairs OnGameEnd with an earlier OnGameStart, so ClearWorld can also be called
    // before the first build or twice in a row.
    if (ItemMgr().HeroObjectsCreated()) ItemMgr().OnGameEnd();
}

}  // namespace mapgen
