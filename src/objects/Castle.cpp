/*
 * Runs a castle on the map from its creation out of a prototype through ownership, turns,
 * building, defence and the search for a ship's cell to its record. The constructor makes the
 * construction objects once, for a castle that is still neutral. createFromXML then sets the
 * owner, and LoadFromXML marks what stands, so bonuses find their player in place. Effects on a
 * player are kept as sums in that player's further skills, which SetOwner moves from the old owner
 * to the new one. Build clears m_bCanBuild and NewDay sets it again, and the construction states
 * are computed from it.
 */
#include "objects/Castle.h"

#include <algorithm>
#include <cstdint>

#include "catalogue/CastleProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/CastleDesc.h"
#include "core/CreatureDesc.h"
#include "core/DebugMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/TextMgr.h"
#include "core/XmlBuilder.h"
#include "game/Game.h"
#include "game/Tutorial.h"
#include "objects/CtlCnstKinds.h"
#include "objects/Ship.h"
#include "world/Path.h"
#include "world/PathFinder.h"
#include "world/Player.h"
#include "world/WeekDesc.h"

namespace {

// Debug switches: 15 lets a castle build more than once a day, 16 makes building free.
constexpr int kDbgBuildManyPerDay = 15;
constexpr int kDbgFreeBuilding = 16;

// The fortifications that each add to a castle's defence.
constexpr CTL_CONSTR kFortifications[] = {CTLCNST_COMMON_LTURRET, CTLCNST_COMMON_RTURRET, CTLCNST_COMMON_MTURRET,
                                          CTLCNST_COMMON_MOAT};
// Added once for a standing fortification, so a castle with both side turrets and the moat gains
// 3000.
constexpr int32_t kFortificationPower = 1000;

// Global property bit: castles may build ships.
constexpr uint32_t kShipBuildingProperty = 2;
// The path finder's direction masks for the way from a castle to a new ship.
constexpr unsigned char kShipPathEntryMask = 40;
constexpr unsigned char kShipPathExitMask = 255;

// Tests one bit of a descriptor row's castle or size mask. The range is checked before the shift,
// because shifting by a negative number is undefined; a bit outside 0 .. 15 counts as not allowed.
// Mask 5 (binary 101) allows bits 0 and 2.
bool Allows(uint32_t mask, int32_t bit) {
    return bit >= 0 && bit < 16 && (mask & (1u << bit)) != 0;
}

}  // namespace

// A new castle is neutral. The owner follows through SetOwner, which is where the income is
// booked. A missing prototype is tolerated with a warning, but then an empty name key cannot be
// filled, as the name is drawn by the prototype's type.
iCastle::iCastle(iCastleT* proto, const iPoint& pos, const iWideString& nameKey, const iWideString& customName,
                 bool flag)
    : iMapCnst(pos), m_pProto(proto), m_nameKey(nameKey), m_customName(customName) {
    (void)flag;
    if (!m_pProto) LOG_WARN("vd", "castle at (%d,%d) without a prototype: it has no constructions", pos.x, pos.y);
    if (m_nameKey.Empty()) {
        if (m_pProto) {
            m_nameKey = ItemMgr().CastleRepos().GetCastleName(m_pProto->Type());
        } else {
            LOG_ERROR("vd", "castle at (%d,%d) without a prototype or a name", pos.x, pos.y);
        }
    }
    // The constructions are made before the state update, which goes over the finished set.
    MakeConstructions();
    UpdateCnsts();
}

iCastle::~iCastle() = default;

// Walks the descriptor table in id order and keeps the rows whose masks allow both the type and
// the size. A type or size outside 0 .. 15 matches no row, so such a castle is left without
// constructions.
void iCastle::MakeConstructions() {
    if (!m_pProto) return;
    const int32_t type = m_pProto->Type();
    const int32_t size = m_pProto->Size();
    for (int id = 0; id < CTLCNST_COUNT; ++id) {
        const CTLCNST_DESCRIPTOR& row = CTLCNSTS_DESC[id];
        if (!Allows(row.castles, type) || !Allows(row.sizes, size)) continue;
        m_cnsts.Add(CreateCtlCnst(this, static_cast<CTL_CONSTR>(id)));
    }
    // A prerequisite this castle cannot have keeps its construction from ever standing.
    for (const auto& cnst : m_cnsts.Items()) {
        // This is a second pass because a prerequisite may have a higher id than the construction
        // that needs it and would still be missing during the first loop.
        for (const CTLCNST_DEPEND& depend : cnst->Row().depends) {
            // An entry of -1 ends the row's list of prerequisites.
            if (depend.onconstruction == -1) break;
            // A prerequisite applies only to the castle types in its own mask. For type 2 the mask
            // must contain the value 4, otherwise the entry is passed over.
            if (type < 0 || type >= 32 || (depend.forcastle & (1u << type)) == 0) continue;
            if (depend.onconstruction >= 0 && depend.onconstruction < CTLCNST_COUNT &&
                m_cnsts.GetCnst(static_cast<CTL_CONSTR>(depend.onconstruction)))
                continue;
            LOG_WARN("vd",
                     "castle at (%d,%d): %s needs construction %d, which this castle cannot have; it never stands",
                     m_Pos.x, m_Pos.y, CTL_CONSTR_ID[cnst->Id()], depend.onconstruction);
        }
    }
}

// ---- Owner -----------------------------------------------------------------------------------

iPlayer* iCastle::OwnerPlayer() const {
    // Null stands for two cases: a neutral castle, and an owner whose player is not in the world.
    // Code that needs the player therefore tests this pointer and not m_owner.
    return m_owner == PID_NEUTRAL ? nullptr : Game().World().FindPlayer(m_owner);
}

// Income is kept as a running sum on the players, so what one side loses must equal what the other
// gains. Passing from player 0 to player 2 takes 500 from the first and adds 500 to the second;
// turning neutral only takes.
void iCastle::SetOwner(PLAYER_ID newOwner) {
    if (newOwner == m_owner) return;
    if (newOwner < PID_NEUTRAL || newOwner >= PID_COUNT) {
        LOG_WARN("vd", "castle at (%d,%d): owner %d names no player, refused", m_Pos.x, m_Pos.y,
                 static_cast<int>(newOwner));
        return;
    }
    const PLAYER_ID oldOwner = m_owner;
    // The new owner is stored before OwnerPlayer() is called below, since that reads m_owner. The
    // old id is kept aside so that the income and the constructions' bonuses can be taken back
    // from the right player.
    m_owner = newOwner;
    if (oldOwner != PID_NEUTRAL) {
        if (iPlayer* old = Game().World().FindPlayer(oldOwner)) old->FurtSkills()[FSK_MIN_GOLD] -= CTL_INCOME;
    }
    if (iPlayer* now = OwnerPlayer()) now->FurtSkills()[FSK_MIN_GOLD] += CTL_INCOME;
    m_cnsts.OnOwnerChanged(m_bCanBuild, newOwner, oldOwner);
}

// ---- Names -----------------------------------------------------------------------------------

int32_t iCastle::CastleType() const {
    return m_pProto ? m_pProto->Type() : -1;
}

iWideString iCastle::Name() const {
    // The custom name serves only as a marker here. The text shown comes from the world, looked up
    // for this castle, and not from the string itself.
    if (!m_customName.Empty()) return Game().World().GetText(TET_CASTLE_CNAME, this);
    return gTextMgr[m_nameKey];
}

// Orientation 1 gives facing 7. Any other orientation, and a castle without a prototype, gives
// facing 1.
int8_t iCastle::HeroFacing() const {
    static constexpr int8_t kFacingByOrient[2] = {1, 7};
    return kFacingByOrient[m_pProto && m_pProto->Orient() == 1 ? 1 : 0];
}

iWideString iCastle::Desc() const {
    const int32_t type = CastleType();
    // The type indexes CASTLE_TYPE_ID below, so -1 or a value past the table has to end here with
    // the VOID text.
    if (type < 0 || type >= CTLT_COUNT) return gTextMgr[L"VOID"];
    return gTextMgr[iFormat(L"CASTLE_TYPE_%s", CASTLE_TYPE_ID[type])];
}

// ---- Turns -----------------------------------------------------------------------------------

void iCastle::NewDay() {
    // The building day reopens first, then the constructions have their own new day, and the
    // states are computed last, from what that day left behind.
    m_bCanBuild = true;
    m_cnsts.NewDay();
    m_cnsts.UpdateState(true);
}

void iCastle::NewWeek(const iWeekDesc& week) {
    m_cnsts.NewWeek(week);
    if (m_owner == PID_NEUTRAL) GenerateGuards();
    // The allowance is set and not added to, so an unsold ship does not carry over into the next
    // week.
    m_weeklyShips = 1;
}

// Creature ids lie in blocks of six for a castle type, so type 2 tries 12, 13 and 14. A draw of 9
// is divisible by 3 and brings that creature's growth, a draw of 10 brings none. One number is
// drawn per creature whatever the outcome, which keeps the count of draws fixed. A creature
// without a descriptor row is left out.
void iCastle::GenerateGuards() {
    const int32_t type = CastleType();
    if (type < 0) return;
    for (int32_t i = 0; i < 3; ++i) {
        const uint32_t value = GameRand().Rand();
        if (value % 3 != 0) continue;
        const auto creature = static_cast<CREATURE_TYPE>(type * 6 + i);
        if (const CREAT_DESCRIPTOR* row = FindCreatureDesc(creature)) AddGroupToArmy(creature, row->growth);
    }
}

void iCastle::OnSelect() {
    gTutorial.Trigger(TUT_CASTLE_SELECTED);
    Game().OnCastleChanged(this);
}

// ---- Building --------------------------------------------------------------------------------

void iCastle::Build(iCtlCnst* cnst, const DebugMgr& debug) {
    // The cost is taken from this castle's owner, so a construction of another castle would be
    // paid for by the wrong player.
    if (!cnst || cnst->Castle() != this) {
        LOG_WARN("vd", "castle at (%d,%d): build of a construction of another castle refused", m_Pos.x, m_Pos.y);
        return;
    }
    // The cost goes in with its sign reversed. Whether the owner can afford it has to be settled
    // before the call, as nothing here compares the stock with the price.
    if (!debug.IsOn(kDbgFreeBuilding)) {
        if (iPlayer* owner = OwnerPlayer()) owner->AddMineralSet(-cnst->Row().cost);
    }
    cnst->Build();
    // The flag falls before UpdateCnsts passes it on. In the other order the states would be
    // computed as if the castle could still build today.
    if (!debug.IsOn(kDbgBuildManyPerDay)) m_bCanBuild = false;
    UpdateCnsts();
}

// A castle that may have a tavern holds the object from the start, so finding it does not mean
// that it stands. With builtOnly an unbuilt one is reported as null.
iTavernCtlCnst* iCastle::GetTavern(bool builtOnly) const {
    auto* tavern = DynamicCast<iTavernCtlCnst>(m_cnsts.GetCnst(CTLCNST_COMMON_TAVERN));
    if (!tavern || (builtOnly && !tavern->IsBuilt())) return nullptr;
    return tavern;
}

iDwellCtlCnst* iCastle::GetDwelling(CREATURE_TYPE creature) const {
    for (const auto& cnst : m_cnsts.Items()) {
        auto* dwelling = DynamicCast<iDwellCtlCnst>(cnst.get());
        // An unbuilt dwelling of the right creature does not end the search, so a built one
        // further on is still found.
        if (dwelling && dwelling->IsBuilt() && dwelling->CreatType() == creature) return dwelling;
    }
    return nullptr;
}

bool iCastle::IsEverythingBuilt() const {
    // std::all_of is true for an empty list, so a castle without constructions counts as fully
    // built.
    return std::all_of(m_cnsts.Items().begin(), m_cnsts.Items().end(), [](const auto& c) { return c->IsBuilt(); });
}

// ---- Defence and sight -----------------------------------------------------------------------

int32_t iCastle::GarrisonPower(bool withoutGarrison) const {
    // The sum is kept in 64 bits because a large stack times its power index can pass the 32-bit
    // range. With 200 creatures of index 30 and two turrets the result is 6000 + 2000 = 8000.
    int64_t power = 0;
    if (!withoutGarrison) {
        for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) {
            const iCreatGroup& group = m_Army[slot];
            if (const CREAT_DESCRIPTOR* row = FindCreatureDesc(group.Type()))
                power += int64_t{group.Count()} * row->powerindex;
        }
        // The test looks at the sum and not at the slots, so a garrison whose creatures have no
        // descriptor row is treated like an empty one.
        if (power == 0) return 0;
    }
    for (CTL_CONSTR id : kFortifications) {
        const iCtlCnst* cnst = m_cnsts.GetCnst(id);
        if (cnst && cnst->IsBuilt()) power += kFortificationPower;
    }
    // The value is held at the 32-bit limits, since a plain cast could turn a huge garrison into a
    // negative power.
    return static_cast<int32_t>(std::clamp<int64_t>(power, INT32_MIN, INT32_MAX));
}

int32_t iCastle::Scouting() const {
    const int32_t size = m_pProto ? m_pProto->Size() : 0;
    // For size 2 and a bonus of 4 this is 3 * 2 + 5 = 11, plus 4, so 15. A castle without a
    // prototype is counted as size 0.
    return m_scoutingBonus + static_cast<uint8_t>(3 * size + 5);
}

// ---- Harbour ---------------------------------------------------------------------------------

void iCastle::ShipBought(uint8_t dock) {
    (void)dock;
    // The allowance is a byte: a sale past it would turn into 255 ships for sale.
    if (m_weeklyShips > 0) --m_weeklyShips;
}

// The number is 1 until the first sale of the week and 0 from then until NewWeek restores it.
uint8_t iCastle::ShipsAvailable(uint8_t dock) {
    (void)dock;
    return m_weeklyShips;
}

iShip* iCastle::GetShip(uint8_t dock) {
    const iPoint pos = GetShipPos(dock);
    if (pos == cInvalidPoint) return nullptr;
    return DynamicCast<iShip>(Game().World().CellObjects().GetAt(pos.x, pos.y));
}

iPoint iCastle::GetShipPos(uint8_t dock) {
    (void)dock;
    // An owner missing from the game cannot be asked what it sees.
    if (m_owner == PID_NEUTRAL || !OwnerPlayer()) return cInvalidPoint;
    // The owner's pass map has the world's size.
    if (!Game().World().PassMap().IsValidPos(m_Pos.x, m_Pos.y)) return cInvalidPoint;
    // The full check is asked for because a ship is to be placed now, which takes a cell that is
    // free and that the owner can see.
    return FindShipCell(true);
}

bool iCastle::IsShipBuildSupported() {
    // The two cheap conditions come first, as the walk behind them may start a path search for
    // many cells. The walk runs without the full check, so an occupied or unseen cell still counts
    // as support for ship building.
    if ((Game().World().GlobalProperties() & kShipBuildingProperty) == 0 || m_owner == PID_NEUTRAL) return false;
    return FindShipCell(false) != cInvalidPoint;
}

bool iCastle::CheckPathToShip(iPlayer* player, const iPoint& cell) const {
    (void)player;
    iPathFinder finder(Game().World().PassMap());
    iPath path(m_Pos);
    // The finder answers -1 when there is no route. The path it fills in is dropped, because only
    // its existence matters here.
    return finder.FindPathToShip(m_Pos, cell, path, kShipPathEntryMask, kShipPathExitMask) != -1;
}

// Scans a block of 8 by 8 cells around each avatar cell, column by column, and returns the first
// match, which need not be the nearest. An avatar at (20,30) covers x from 16 to 23 and y from 26
// to 33. The path search is the dearest test and therefore comes last.
iPoint iCastle::FindShipCell(bool fullCheck) const {
    if (!m_pProto) return cInvalidPoint;
    const iGameWorld& world = Game().World();
    iPlayer* owner = OwnerPlayer();
    for (const auto& avatar : m_pProto->Avatars()) {
        const int cx = m_Pos.x + avatar.ox;
        const int cy = m_Pos.y + avatar.oy;
        for (int x = cx - 4; x <= cx + 3; ++x) {
            for (int y = cy - 4; y <= cy + 3; ++y) {
                // The block can reach past the edge of the map, so this has to come before the
                // cell is read.
                if (x < 0 || y < 0 || x >= world.GetWidth() || y >= world.GetHeight()) continue;
                if (world.GetAt(x, y).surf != 0) continue;
                if (fullCheck && world.CellObjects().GetAt(x, y)) continue;
                const iPoint cell(x, y);
                // Sight is judged by the owner's fog map. Without an owner there is none to ask,
                // and the cell is passed over.
                if (fullCheck && (!owner || owner->FogMap().IsHidden(cell) || owner->FogMap().IsInvisible(cell)))
                    continue;
                if (!world.IsCellNearBeach(cell)) continue;
                if (!CheckPathToShip(owner, cell)) continue;
                return cell;
            }
        }
    }
    return cInvalidPoint;
}

// ---- Record ----------------------------------------------------------------------------------

std::unique_ptr<iCastle> iCastle::createFromXML(const Attributes& attributes, bool newGame) {
    (void)newGame;
    const iPoint pos(static_cast<int32_t>(attributes[L"x"].GetUInt(10)),
                     static_cast<int32_t>(attributes[L"y"].GetUInt(10)));
    const int type = ENUM_VALUE(CASTLE_TYPE_ID, attributes[L"ProtoType"], "vd");
    if (type < 0 || type >= CTLT_COUNT) {
        LOG_WARN("vd", "castle at (%d,%d): castle type %d names nothing, castle refused", pos.x, pos.y, type);
        return nullptr;
    }
    // The catalogue key is the type's name and the record's id joined by an underscore. The type
    // indexes castlenames, which is why it was checked first.
    const iWideString key = iFormat(L"%s_%s", castlenames[type], attributes[L"ProtoId"]);
    iCastleT* proto = ItemMgr().getCastleProto(key);
    if (!proto) {
        LOG_WARN("vd", "castle at (%d,%d): prototype %s names nothing, castle refused", pos.x, pos.y, key);
        return nullptr;
    }
    int owner = PID_NEUTRAL;
    if (attributes.Has(L"OwnerId")) {
        owner = ENUM_VALUE(PLAYER_WORD_COLORS, attributes[L"OwnerId"], "vd");
        // An unknown owner costs the castle only its owner, while an unknown type or prototype
        // above refuses the whole castle.
        if (owner < PID_NEUTRAL || owner >= PID_COUNT) {
            LOG_WARN("vd", "castle at (%d,%d): owner %d names no player, castle kept neutral", pos.x, pos.y, owner);
            owner = PID_NEUTRAL;
        }
    }
    // A random castle takes its type from the owner's nation, and nations are counted one higher
    // than types: nation 3 gives type 2. A neutral castle, a missing player or a nation without a
    // type leads to a draw. The remainder stays below CTLT_RANDOM, so the draw cannot give the
    // random type again.
    if (proto->Type() == CTLT_RANDOM) {
        int real = -1;
        if (owner != PID_NEUTRAL) {
            const iPlayer* player = Game().World().FindPlayer(static_cast<PLAYER_ID>(owner));
            real = player ? player->Nation() - 1 : -1;
            if (real < 0 || real >= CTLT_RANDOM)
                LOG_WARN("vd", "castle at (%d,%d): owner %d gives a random castle no type; one is drawn", pos.x, pos.y,
                         owner);
        }
        if (real < 0 || real >= CTLT_RANDOM) {
            const uint32_t value = GameRand().Rand();
            real = static_cast<int>(value % CTLT_RANDOM);
        }
        const uint16_t id = ItemMgr().AlterCtlNation(proto->Number(), static_cast<CTL_TYPE>(real));
        // An id outside the catalogue leaves the random prototype in place.
        if (id < ItemMgr().CastleCount()) proto = ItemMgr().getCastleProto(id);
    }
    auto castle = std::make_unique<iCastle>(proto, pos, attributes[L"NameKey"], attributes[L"CustomName"], false);
    // The owner is set before LoadFromXML builds anything, so the constructions' bonuses find
    // their player when they are built.
    castle->SetOwner(static_cast<PLAYER_ID>(owner));
    return castle;
}

void iCastle::LoadFromXML(const iWideString& path, const Attributes& attributes, bool newGame) {
    iWideString rest;
    if (path.BeginsWith(L"Garrison", rest)) {
        iArmyOwner::LoadFromXML(rest, attributes, newGame);
        return;
    }
    if (path != L"Constructions.Construction") return;
    const int id = ENUM_VALUE(CTL_CONSTR_ID, attributes[L"Type"], "vd");
    // Any other state means that the construction does not stand. Its object already exists
    // unbuilt, so there is nothing to do, and the entry is dropped before its id is looked at.
    if (attributes[L"State"].GetUInt(10) != 1) return;
    // The id is checked before the cast. Null also covers a valid construction that this castle's
    // type or size does not allow.
    iCtlCnst* cnst = id >= 0 && id < CTLCNST_COUNT ? m_cnsts.GetCnst(static_cast<CTL_CONSTR>(id)) : nullptr;
    if (!cnst) {
        LOG_WARN("vd", "castle at (%d,%d): construction %d is not one of the castle's, skipped", m_Pos.x, m_Pos.y, id);
        return;
    }
    // Built twice, its bonus would reach the owner twice.
    if (cnst->IsBuilt()) {
        LOG_WARN("vd", "castle at (%d,%d): construction %s is listed twice, skipped", m_Pos.x, m_Pos.y,
                 CTL_CONSTR_ID[id]);
        return;
    }
    // A new map's hero standing in the town walks in as the town is built up.
    if (newGame) {
        // This calls the construction's own Build and not the castle's, so nothing is paid and
        // today's building is not used up.
        cnst->Build();
    } else {
        cnst->Restore();
    }
}

// Attributes belong to the opening tag in XML, so the castle's own are written before the first
// child element is started.
void iCastle::WriteToXML(XmlBuilder& builder) const {
    const int32_t type = CastleType();
    if (m_pProto && type >= 0 && type < CTLT_COUNT) {
        builder.AddAttribute(L"ProtoId", m_pProto->EntryId());
        builder.AddAttribute(L"ProtoType", CASTLE_TYPE_ID[type]);
    } else {
        LOG_WARN("vd", "castle at (%d,%d) without a prototype is written without one", m_Pos.x, m_Pos.y);
    }
    if (m_owner >= 0 && m_owner < PID_COUNT) builder.AddAttribute(L"OwnerId", PLAYER_WORD_COLORS[m_owner]);
    builder.AddAttribute(L"x", sh_uint(static_cast<uint32_t>(m_Pos.x)));
    builder.AddAttribute(L"y", sh_uint(static_cast<uint32_t>(m_Pos.y)));
    // Exactly one of the two names is written, and a custom name takes precedence over the key.
    if (!m_customName.Empty()) {
        builder.AddAttribute(L"CustomName", m_customName);
    } else {
        builder.AddAttribute(L"NameKey", m_nameKey);
    }
    // A type or a count alone is enough for a slot to be kept, so a half-filled slot survives
    // saving. With no such slot the element is left out.
    bool garrison = false;
    for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot)
        garrison = garrison || m_Army[slot].Type() != CREAT_UNKNOWN || m_Army[slot].Count() != 0;
    if (garrison) {
        builder.StartElement(L"Garrison");
        m_Army.WriteToXML(builder);
        builder.EndElement();
    }
    // This element is written even when nothing stands. Unbuilt constructions are left out, and on
    // loading their objects simply stay unbuilt.
    builder.StartElement(L"Constructions");
    for (const auto& cnst : m_cnsts.Items()) {
        if (!cnst->IsBuilt()) continue;
        builder.StartElement(L"Construction");
        builder.AddAttribute(L"Type", CTL_CONSTR_ID[cnst->Id()]);
        builder.AddAttribute(L"State", L"1");
        builder.EndElement();
    }
    builder.EndElement();
}
