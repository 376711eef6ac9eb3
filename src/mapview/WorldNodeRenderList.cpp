// The render lists: what each map cell draws, filled from the world in a fixed order
// (decorations and path elements, ownerables, visitables, castles, map items, guards,
// ships, heroes), each item in the list of the cell it is drawn at.
#include <algorithm>

#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "mapview/MapAnimations.h"
#include "mapview/WorldNode.h"
#include "objects/Castle.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "resources/Avatars.h"
#include "resources/ResolutionManager.h"
#include "resources/UnitCache.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

constexpr const char* kGroup = "world_render";
// Flags wave one frame every this many seconds.
constexpr float kFlagPeriod = 0.1f;

bool InRect(const iRect& rect, const iPoint& cell) {
    return rect.PtInRect(cell);
}

// An id can be valid and still have no frame loaded, so both are asked.
bool HasFrame(uint32_t id) {
    return id != iSpriteMgr::kNoSprite && gSpriteMgr.getFrame(id) != nullptr;
}

// Render items keep their sprite signed, with -1 for none, while the sprite manager uses unsigned
// ids with kNoSprite. This keeps the two forms of "none" in step.
int32_t AsItemSprite(uint32_t id) {
    return id == iSpriteMgr::kNoSprite ? -1 : static_cast<int32_t>(id);
}

}  // namespace

// The lists lie row by row in one vector. x needs its own upper check: with width 10, cell (10, 0)
// would give index 10, which is cell (0, 1). A y that is too large is caught by the vector's size.
std::vector<iWorldNode::RenderItem>* iWorldNode::cellList(const iPoint& cell) {
    if (m_renderListWidth <= 0 || cell.x < 0 || cell.y < 0 || cell.x >= m_renderListWidth) return nullptr;
    const size_t index =
        static_cast<size_t>(cell.y) * static_cast<size_t>(m_renderListWidth) + static_cast<size_t>(cell.x);
    return index < m_renderLists.size() ? &m_renderLists[index] : nullptr;
}

// The cast lets both forms share one lookup; cellList changes nothing, and the result is const
// again.
const std::vector<iWorldNode::RenderItem>* iWorldNode::RenderList(const iPoint& cell) const {
    return const_cast<iWorldNode*>(this)->cellList(cell);
}

// Gives the first item of the type in the cell, or nullptr. The pointer holds until the cell's
// list grows or the lists are rebuilt.
iWorldNode::RenderItem* iWorldNode::findRI(const iPoint& cell, RenderItemType type) {
    std::vector<RenderItem>* list = cellList(cell);
    if (!list) return nullptr;
    for (RenderItem& item : *list)
        if (item.type == type) return &item;
    return nullptr;
}

// Adds an item to a cell's list and notes the cell under its object, so destroyFrame can find all
// parts of a building later. The returned pointer may dangle once the same list grows again.
iWorldNode::RenderItem* iWorldNode::pushItem(const iPoint& cell, RenderItem item) {
    std::vector<RenderItem>* list = cellList(cell);
    if (!list) {
        // A construction whose picture reaches past the map's edge: that part is not drawn.
        LOG_WARN(kGroup, "render item of sprite %d off the map at (%d,%d) left out", item.sprite, cell.x, cell.y);
        return nullptr;
    }
    // The list's cell replaces whatever the caller gave, which is why some callers pass an empty
    // point.
    item.cell = cell;
    if (item.object) {
        // Several pictures of one object may share a cell; the cell is noted once.
        std::vector<iPoint>& cells = m_objectCells[item.object];
        if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    }
    list->push_back(item);
    return &list->back();
}

void iWorldNode::prepareRenderList(const iRect& rect) {
    // The animations hold pointers to render items, so they must go before the lists are cleared.
    deleteAllAnimations();
    m_renderLists.clear();
    m_objectCells.clear();
    // A world without size gives width 0 and no lists, and cellList then returns nullptr for each
    // cell.
    m_renderListWidth = std::max(0, m_world.GetWidth());
    m_renderLists.resize(static_cast<size_t>(m_renderListWidth) *
                         static_cast<size_t>(std::max(0, m_world.GetHeight())));
    // The order of these calls is the order within each cell's list, and so decides what covers
    // what: heroes come last and lie over the other items of their cell.
    pushDecorRenderData(rect);
    pushOwnerablesRenderData(rect);
    pushVisitablesRenderData(rect);
    pushCastlesRenderData();
    pushMapItemsRenderData(rect);
    pushMapGuardsRenderData(rect);
    pushShipsRenderData(rect);
    pushHeroesRenderData(rect);

    // The flag loops point at items, so they are made once no list grows any more.
    for (const PendingFlag& flag : m_pendingFlags) {
        std::vector<RenderItem>* list = cellList(flag.cell);
        // A pending flag holds a cell and an index, not a pointer, because a list may have moved
        // as later items were added. An index that no longer fits is skipped.
        if (!list || flag.index >= list->size()) continue;
        RenderItem* item = &(*list)[flag.index];
        if (flag.cnst) {
            // The flag was pushed without a sprite; it gets its first frame here, so it can be
            // drawn before the loop makes its first step.
            item->sprite = FlagSpriteId(flag.cnst->Owner(), 0);
            addAnimation(std::make_unique<AniOwnerableFlagLoop>(*this, item, kFlagPeriod, flag.cnst));
        } else if (flag.hero) {
            startHeroFlagLoop(item, flag.hero, flag.cell);
        }
    }
    m_pendingFlags.clear();
}

// The flag item must stay where it is in memory from now on, or be relocated as in onShipAdded,
// since the loop keeps the pointer.
void iWorldNode::startHeroFlagLoop(RenderItem* flag, iHero* hero, const iPoint& cell) {
    // A hero without an owner uses -1 as the player for the flag's sprites.
    const int32_t player = hero->Owner() ? hero->Owner()->PlayerId() : -1;
    std::vector<int32_t> high, low;
    // Gives low the frames 0, 1, 2 and high the frames 3, 4, 5. The first frame of each run
    // matches the still frame set for a hero's angle in onHeroAdded and pushHeroItems.
    for (int k = 0; k < 3; ++k) {
        high.push_back(FlagSpriteId(player, 3 + k));
        low.push_back(FlagSpriteId(player, k));
    }
    addAnimation(
        std::make_unique<AniHeroFlagLoop>(*this, flag, kFlagPeriod, std::move(high), std::move(low), hero, cell));
}

void iWorldNode::pushDecorRenderData(const iRect& rect) {
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    const iAvatarMgr& avatars = ItemMgr().AvatarMgr();
    int missing = 0;
    for (int y = rect.y; y <= rect.y2(); ++y) {
        for (int x = rect.x; x <= rect.x2(); ++x) {
            if (!m_world.IsValidPos(x, y)) continue;
            const iCell& cell = m_world.GetAt(x, y);
            if (cell.HasDecoration()) {
                const iAvatar* avatar = avatars.Find(cell.avatar);
                if (!avatar) {
                    // Missing pictures are counted and reported once at the end, instead of one
                    // warning for each cell.
                    ++missing;
                    continue;
                }
                for (const iAvatar::iSpriteEntry& sprite : avatar->Sprites(scale)) {
                    // Decorations have no object, so destroyFrame leaves them alone when something
                    // standing on them vanishes.
                    RenderItem item(RIT_MAP_OBJECT, AsItemSprite(sprite.sid), iPoint(x, y));
                    item.castsShadow = gSpriteMgr.hasShadow(sprite.sid);
                    pushItem(iPoint(x, y), item);
                }
            } else if (cell.HasPathElement()) {
                if (cell.PathElementIdx() >= ItemMgr().PathElCount()) {
                    ++missing;
                    continue;
                }
                const iPathElT* element = ItemMgr().getPathElProto(cell.PathElementIdx());
                if (element->Level() == SPL_GROUND) continue;  // drawn with the terrain
                const uint32_t id = element->SpriteConfig(m_world.PathElConfig(x, y), scale);
                if (!HasFrame(id)) continue;
                RenderItem item(RIT_MAP_OBJECT, AsItemSprite(id), iPoint(x, y));
                item.castsShadow = gSpriteMgr.hasShadow(id);
                pushItem(iPoint(x, y), item);
            }
        }
    }
    if (missing)
        LOG_WARN(kGroup, "%d cells show a decoration or path element that does not exist; left undrawn", missing);
}

// Constructions held by the world are tested against the rectangle; those held by a player are
// added wherever they stand.
void iWorldNode::pushOwnerablesRenderData(const iRect& rect) {
    for (const auto& cnst : m_world.OwnCnsts())
        if (InRect(rect, cnst->Pos())) pushOwnerableRenderData(*cnst);
    for (const auto& player : m_world.Players())
        for (const auto& cnst : player->Ownerables()) pushOwnerableRenderData(*cnst);
}

void iWorldNode::pushOwnerableRenderData(iOwnCnst& cnst) {
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    const iOwnCnstT* proto = cnst.Proto();
    if (!proto) return;
    for (const iAvatarsHolder::iAvatarEntry& entry : proto->Avatars()) {
        const iAvatar* avatar = ItemMgr().AvatarMgr().Find(entry.aid);
        if (!avatar) continue;
        for (const iAvatar::iSpriteEntry& sprite : avatar->Sprites(scale)) {
            RenderItem item(RIT_MAP_OBJECT, AsItemSprite(sprite.sid), iPoint());
            item.castsShadow = gSpriteMgr.hasShadow(sprite.sid);
            item.object = &cnst;
            // Each picture may belong to another cell: a construction at (10, 7) with an entry
            // offset of (-1, 0) puts it on (9, 7). Parts that fall off the map are left out by
            // pushItem.
            pushItem(iPoint(cnst.Pos().x + entry.ox, cnst.Pos().y + entry.oy), item);
        }
    }
    // The flag goes in last, over the building, and has no sprite until prepareRenderList starts
    // its loop.
    RenderItem flag(RIT_OWNER_FLAG, -1, cnst.Pos());
    const iPoint offset = proto->FlagOffset(scale);
    flag.offset = engine::Point{static_cast<float>(offset.x), static_cast<float>(offset.y)};
    flag.object = &cnst;
    // The pointer to the list stays good across the push: the outer vector has its full size
    // already, so just the items inside can move. The flag is then the last item.
    std::vector<RenderItem>* list = cellList(cnst.Pos());
    if (!list || !pushItem(cnst.Pos(), flag)) return;
    m_pendingFlags.push_back(PendingFlag{cnst.Pos(), list->size() - 1, &cnst, nullptr});
}

// Shared by visitables and castles, which have the same prototype layout. Unlike the ownerables,
// each sprite's own offset counts here too.
template <class Cnst>
void iWorldNode::pushAvatarsOf(const Cnst& cnst, bool castle) {
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    const auto* proto = cnst.Proto();
    if (!proto) return;
    for (const iAvatarsHolder::iAvatarEntry& entry : proto->Avatars()) {
        const iAvatar* avatar = ItemMgr().AvatarMgr().Find(entry.aid);
        if (!avatar) continue;
        for (const iAvatar::iSpriteEntry& sprite : avatar->Sprites(scale)) {
            // A castle part without a frame is logged and dropped. For other constructions the
            // item is kept, and it gets no quad when the block is built.
            if (castle && !HasFrame(sprite.sid)) {
                LOG_ERROR(kGroup, "castle avatar cannot be renderered");
                continue;
            }
            RenderItem item(RIT_MAP_OBJECT, AsItemSprite(sprite.sid), iPoint());
            item.castsShadow = gSpriteMgr.hasShadow(sprite.sid);
            item.object = &cnst;
            // The three offsets add up: position 10, entry -1 and sprite 2 give column 11.
            pushItem(iPoint(cnst.Pos().x + entry.ox + sprite.ox, cnst.Pos().y + entry.oy + sprite.oy), item);
        }
    }
}

void iWorldNode::pushVisitablesRenderData(const iRect& rect) {
    for (const auto& cnst : m_world.VisCnsts())
        if (InRect(rect, cnst->Pos())) pushAvatarsOf(*cnst, false);
}

// Takes the world's castles and those of each player, with no rectangle to limit them.
void iWorldNode::pushCastlesRenderData() {
    for (const auto& castle : m_world.Castles()) pushAvatarsOf(*castle, true);
    for (const auto& player : m_world.Players())
        for (const auto& castle : player->Castles()) pushAvatarsOf(*castle, true);
}

void iWorldNode::pushMapItemsRenderData(const iRect& rect) {
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    for (const auto& mapItem : m_world.MapItems()) {
        if (!InRect(rect, mapItem->Pos())) continue;
        const int32_t sprite = mapItem->Sprite(scale);
        RenderItem item(RIT_MAP_OBJECT, sprite, mapItem->Pos());
        // The sign is tested before the cast, since -1 would turn into a huge sprite id.
        item.castsShadow = sprite >= 0 && gSpriteMgr.hasShadow(static_cast<uint32_t>(sprite));
        // Map items are drawn just while their cell is in sight, so under the fog a player does
        // not see them change.
        item.hiddenInFog = true;
        item.object = mapItem.get();
        pushItem(mapItem->Pos(), item);
    }
}

void iWorldNode::pushMapGuardsRenderData(const iRect& rect) {
    const UnitCache* cache = UnitCache::cache();
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    for (const auto& guard : m_world.MapGuards()) {
        if (!InRect(rect, guard->Pos())) continue;
        // Without the unit cache the guard still gets an item, with sprite -1, and so no quad.
        const int32_t sprite = cache ? cache->getSpriteId(guard->Creatures().Type(), CFT_STAY, scale, 0) : -1;
        RenderItem item(RIT_MAP_OBJECT, sprite, guard->Pos());
        item.object = guard.get();
        pushItem(guard->Pos(), item);
    }
}

// Makes the item for a ship but does not add it, so the full build and onShipAdded give a ship the
// same look.
iWorldNode::RenderItem iWorldNode::shipItem(const iShip& ship) const {
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    const size_t type = static_cast<size_t>(ship.Type());
    int32_t sprite = -1;
    if (type < gSpriteMgr.m_shipIds.size()) {
        const std::vector<uint32_t>& frames = gSpriteMgr.m_shipIds[type][scale];
        // Each angle has six frames in a row and the first is used here: angle 3 starts at frame
        // 18. A type or frame outside the tables leaves the sprite at -1.
        const size_t frame = static_cast<size_t>(ship.Angle()) * 6;
        if (frame < frames.size()) sprite = AsItemSprite(frames[frame]);
    }
    RenderItem item(RIT_MAP_OBJECT, sprite, ship.Pos());
    // An occupied ship disappears in the fog like a hero does; an empty one stays visible there.
    item.hiddenInFog = ship.IsOccupied();
    item.object = &ship;
    return item;
}

void iWorldNode::pushShipsRenderData(const iRect& rect) {
    for (const auto& ship : m_world.Ships())
        if (InRect(rect, ship->Pos())) pushItem(ship->Pos(), shipItem(*ship));
}

// Before the first full prerender there is nothing to patch, as that pass draws the ship from the
// lists anyway.
void iWorldNode::onShipAdded(iShip* ship) {
    if (!ship || !m_mapRendered) return;
    std::vector<RenderItem>* list = cellList(ship->Pos());
    if (!list) return;
    // The list may move as it grows: the animations find their items again.
    const RenderItem* oldBegin = list->data();
    // Address and size are taken before the push, since the push may move the items. Together they
    // describe the old range in which an animation's pointer may lie.
    const size_t oldSize = list->size();
    pushItem(ship->Pos(), shipItem(*ship));
    for (const auto& ani : m_animations) ani->relocate(oldBegin, oldSize, list->data(), 0);
    // The new item has no quad in the buffer yet, so its whole block is built again.
    prerenderObjects(BlockSet{getRenderGridIndex(ship->Pos())}, false);
}

// Puts the hero into the two slots that pushHeroItems made for the cell. Nothing is added to the
// list, so the items stay in place and no animation has to be relocated.
void iWorldNode::onHeroAdded(iHero* hero) {
    if (!hero || !m_mapRendered) return;
    const iPoint cell = hero->Pos();
    std::vector<RenderItem>* list = cellList(cell);
    if (!list) return;
    RenderItem* heroSlot = nullptr;
    RenderItem* flagSlot = nullptr;
    for (RenderItem& item : *list) {
        if (item.type == RIT_HERO && !heroSlot) heroSlot = &item;
        if (item.type == RIT_HERO_FLAG && !flagSlot) flagSlot = &item;
    }
    // A slot that still holds an object is taken; overwriting it would lose the hero drawn there.
    // destroyFrame frees a slot by clearing its object.
    if (!heroSlot || !flagSlot || heroSlot->object) {
        LOG_WARN(kGroup, "no free hero slot at (%d,%d): the hero added there is not drawn", cell.x, cell.y);
        return;
    }
    const int32_t player = hero->Owner() ? hero->Owner()->PlayerId() : -1;
    heroSlot->sprite = HeroSpriteId(*hero, 0);
    heroSlot->object = hero;
    // Angles above 4 use the flag frames from 3 on, the others those from 0, the same two runs
    // that the flag loop is given.
    flagSlot->sprite = FlagSpriteId(player, hero->Angle() > 4 ? 3 : 0);
    flagSlot->offset = HeroFlagOffset(*hero);
    flagSlot->object = hero;
    // The loop can start at once here, without going through the pending flags, because the list
    // does not grow.
    startHeroFlagLoop(flagSlot, hero, cell);
    // An empty slot has no quad of its own in the buffer, so the block is rebuilt to give the hero
    // and the flag theirs.
    prerenderObjects(BlockSet{getRenderGridIndex(cell)}, false);
}

void iWorldNode::pushHeroesRenderData(const iRect& rect) {
    const iMapT<iBaseMapObject*>& objects = m_world.CellObjects();
    for (int y = rect.y; y <= rect.y2(); ++y) {
        for (int x = rect.x; x <= rect.x2(); ++x) {
            if (!objects.IsValidPos(x, y)) continue;
            // The cast gives null for a cell with no hero, and the cell still gets its empty
            // slots.
            pushHeroItems(DynamicCast<iHero>(objects.GetAt(x, y)), iPoint(x, y));
        }
    }
}

void iWorldNode::pushHeroItems(iHero* hero, const iPoint& cell) {
    // Every cell keeps one hero slot and one flag slot: a move swaps their contents.
    RenderItem heroItem(RIT_HERO, -1, cell);
    RenderItem flagItem(RIT_HERO_FLAG, -1, cell);
    // Set on empty slots as well, so a hero put into one later is hidden in the fog without
    // further work.
    heroItem.hiddenInFog = flagItem.hiddenInFog = true;
    if (hero) {
        const int32_t player = hero->Owner() ? hero->Owner()->PlayerId() : -1;
        heroItem.sprite = HeroSpriteId(*hero, 0);
        heroItem.object = hero;
        flagItem.sprite = FlagSpriteId(player, hero->Angle() > 4 ? 3 : 0);
        flagItem.offset = HeroFlagOffset(*hero);
        flagItem.object = hero;
    }
    pushItem(cell, heroItem);
    std::vector<RenderItem>* list = cellList(cell);
    // An empty slot needs no flag loop; onHeroAdded starts one when a hero comes.
    if (!pushItem(cell, flagItem) || !hero) return;
    // The flag was pushed last, so its index is the list's size less one; prepareRenderList turns
    // this into a pointer once all lists are complete.
    m_pendingFlags.push_back(PendingFlag{cell, list->size() - 1, nullptr, hero});
}
