// The map reader's record of who stands on which cell: a file that puts two objects on
// one cell would leave one of them in the lists but not on the map, unreachable, and a
// hero in another player's castle would hold a town it never took.
#include <cstdint>
#include <vector>

#include "catalogue/CastleProtos.h"
#include "core/EnumNames.h"
#include "core/RecordFile.h"
#include "game/MapReader.h"
#include "game/MapReaderDetail.h"
#include "objects/Castle.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// "Blue's", or "no player's" for a neutral castle.
iWideString Whose(int owner) {
    if (owner < 0 || owner >= PID_COUNT) return iWideString(L"no player's");
    return PLAYER_WORD_COLORS[owner] + iWideString(L"'s");
}

}  // namespace

bool iMapReader::Sized() {
    if (m_world.CellCount() != 0) return true;
    LOG_ERROR(mapreader::kRecordGroup, "%s%s", iRecordFile::Prefix(), mapreader::kNoMapSize);
    Refuse();
    return false;
}

bool iMapReader::MayStand(Stander kind, const iPoint& pos, int owner, const iWideString& what) {
    if (!Sized()) return false;
    const auto found = m_cells.find(CellKey(pos));
    if (found == m_cells.end()) return true;
    const CellUse& use = found->second;
    // Only a hero and a ship share a cell: the hero sails it. A second hero or a
    // second ship finds the cell taken, its pair or not.
    const wchar_t* holder = nullptr;
    if (use.blocker) {
        holder = use.blocker;
    } else if (use.hero && kind != Stander::kShip) {
        holder = L"a hero";
    } else if (use.ship && kind != Stander::kHero) {
        holder = L"a ship";
    }
    if (holder) {
        LOG_RECORD_WARN("%s at (%d,%d) refused: the cell holds %s already", what, pos.x, pos.y, holder);
        return false;
    }
    if (kind == Stander::kHero && use.castle && use.castleOwner != owner) {
        LOG_RECORD_WARN("%s at (%d,%d) refused: the castle there is %s", what, pos.x, pos.y, Whose(use.castleOwner));
        return false;
    }
    return true;
}

void iMapReader::Stand(Stander kind, const iPoint& pos, int owner, iHero* hero) {
    CellUse& use = m_cells[CellKey(pos)];
    switch (kind) {
        case Stander::kHero:
            use.hero = hero;
            use.heroOwner = owner;
            break;
        case Stander::kShip:
            use.ship = true;
            break;
        case Stander::kMapItem:
            use.blocker = L"a map item";
            break;
        case Stander::kGuard:
            use.blocker = L"a guard";
            break;
    }
}

bool iMapReader::MayBuild(const iCastle& castle) {
    if (!Sized()) return false;
    const iPoint& pos = castle.Pos();
    std::vector<iPoint> cells;
    if (const iCastleT* proto = castle.Proto()) {
        for (const auto& cover : proto->CoverCells()) cells.emplace_back(pos.x + cover.ox, pos.y + cover.oy);
    }
    cells.push_back(pos);
    for (const iPoint& cell : cells) {
        const auto found = m_cells.find(CellKey(cell));
        if (found == m_cells.end() || !found->second.castle) continue;
        LOG_RECORD_WARN("castle at (%d,%d) refused: its cell (%d,%d) holds the castle at (%d,%d) already", pos.x, pos.y,
                        cell.x, cell.y, found->second.castlePos.x, found->second.castlePos.y);
        return false;
    }
    const int owner = castle.Owner();
    for (const iPoint& cell : cells) {
        CellUse& use = m_cells[CellKey(cell)];
        use.castle = true;
        use.castleOwner = owner;
        use.castlePos = pos;
        if (!use.hero || use.heroOwner == owner) continue;
        iHero* hero = use.hero;
        use.hero = nullptr;
        // Only a hero the world still holds is taken off; one it refused is in the pool.
        bool inWorld = false;
        for (const auto& player : m_world.Players()) inWorld = inWorld || player->HasHero(hero);
        if (!inWorld) continue;
        LOG_RECORD_WARN("hero %s at (%d,%d) refused: the castle there is %s",
                        hero->Proto() ? hero->Proto()->Sid() : iWideString(), cell.x, cell.y, Whose(owner));
        m_world.RemoveHero(hero, false, false);
    }
    return true;
}
