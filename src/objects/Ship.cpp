/*
 * Keeps a ship, the hero aboard and the world's cell grid in agreement while a hero boards, lands
 * or dies, and reads and writes the ship's record. Attach and Detach hold the changes to the link
 * between the two objects; Occupy, Leave and HeroDeath add the grid changes, whose order matters
 * because ship and hero take turns on one cell. After a landing or a change of position the ship
 * searches the cells around it for a harbour and turns to suit its dock.
 */
#include "objects/Ship.h"

#include "core/EnumNames.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/ShipDesc.h"
#include "core/XmlBuilder.h"
#include "game/Game.h"
#include "objects/VisCnstKinds.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// How far around itself a ship looks for the harbour that docks it.
constexpr int kHarborReach = 3;
// The facing of a ship at each dock of a harbour.
constexpr uint8_t kDockAngles[iVisCnst_Harbor::DOCKS] = {5, 3};
// Facings run 0 .. 7.
constexpr int32_t kMaxAngle = 7;

}  // namespace

iShip::iShip(const iPoint& pos, SHIP_TYPE type) : iBaseMapObject(pos, true), m_type(type) {}

iShip::~iShip() = default;

// ---- Boarding and landing --------------------------------------------------------------------

void iShip::Occupy(iHero* hero) {
    if (!hero || m_pHero) return;
    const iPoint from = hero->Pos();
    // The link is made before the grid is touched, so a refusal, as for a hero who sails another
    // ship, leaves the world as it was.
    if (!Attach(hero)) return;
    Game().World().ClearShipPos(this);
    Game().World().MoveHero(from, m_Pos);
    hero->SetPos(m_Pos);
    if (iPlayer* owner = hero->Owner()) owner->UpdateFogMap(false);
}

void iShip::Leave(iHero* hero, const iPoint& cell) {
    if (!hero || m_pHero != hero) return;
    // The cell is checked before Detach, so a refused landing leaves the hero aboard with both
    // links intact.
    if (!Game().World().CellObjects().IsValidPos(cell.x, cell.y)) {
        LOG_WARN("vd", "ship at (%d,%d): landing at (%d,%d) outside the map refused", m_Pos.x, m_Pos.y, cell.x, cell.y);
        return;
    }
    Detach();
    // The hero moves off the ship's cell before SetShipPos puts the ship back there; in the other
    // order both would claim one cell.
    Game().World().MoveHero(m_Pos, cell);
    Game().World().SetShipPos(this, m_Pos);
    hero->SetPos(cell);
    OrientInHarbor();
}

void iShip::SetPos(const iPoint& pos) {
    m_Pos = pos;
    OrientInHarbor();
}

bool iShip::Attach(iHero* hero) {
    if (!hero || m_pHero || hero->Ship()) return false;
    m_pHero = hero;
    hero->SetShip(this);
    return true;
}

void iShip::HeroDeath(iHero* hero) {
    if (!hero || m_pHero != hero) return;
    Detach();
    Game().World().SetShipPos(this, m_Pos);
}

void iShip::Detach() {
    // The hero's link is cleared only while it names this ship, so a link to another ship
    // survives.
    if (m_pHero && m_pHero->Ship() == this) m_pHero->SetShip(nullptr);
    m_pHero = nullptr;
}

// ---- Harbours --------------------------------------------------------------------------------

iVisCnst_Harbor* iShip::GetHarborCnst(uint32_t& dock) const {
    const iMapT<iBaseMapObject*>& cells = Game().World().CellObjects();
    // The square is 7 by 7 cells: a ship at x = 10 looks at columns 7 to 13. Near the map's edge
    // the cells outside are skipped.
    for (int x = m_Pos.x - kHarborReach; x <= m_Pos.x + kHarborReach; ++x) {
        for (int y = m_Pos.y - kHarborReach; y <= m_Pos.y + kHarborReach; ++y) {
            if (!cells.IsValidPos(x, y)) continue;
            iBaseMapObject* object = cells.GetAt(x, y);
            // A hero in the cell stands in front of the construction there, so the search goes on
            // with the hero's location.
            if (auto* hero = dynamic_cast<iHero*>(object)) object = hero->Location();
            auto* harbor = dynamic_cast<iVisCnst_Harbor*>(object);
            // A harbour met on a cell other than its own position is passed over.
            if (!harbor || harbor->Pos() != iPoint(x, y)) continue;
            for (uint32_t d = 0; d < harbor->NumOfDocks(); ++d) {
                if (harbor->GetShip(static_cast<uint8_t>(d)) != this) continue;
                dock = d;
                return harbor;
            }
        }
    }
    return nullptr;
}

void iShip::OrientInHarbor() {
    uint32_t dock = 0;
    // The dock number is bounded by DOCKS because it indexes kDockAngles.
    if (GetHarborCnst(dock) && dock < iVisCnst_Harbor::DOCKS) m_angle = kDockAngles[dock];
}

// ---- Record ----------------------------------------------------------------------------------

std::unique_ptr<iShip> iShip::createFromXML(const Attributes& attributes, bool newGame) {
    (void)newGame;
    const iPoint pos = PointFromXY(attributes);
    const iWideString proto = attributes[L"Proto"];
    int type = -1;
    // The loop ends at the first match; -1 left in type means that no id matched.
    for (int t = 0; t < SHIP_TYPE_COUNT && type < 0; ++t)
        if (proto == SHIP_TYPE_DESC[t].id) type = t;
    if (type < 0) {
        LOG_WARN("vd", "ship at (%d,%d): kind '%s' names no ship type, ship refused", pos.x, pos.y, proto);
        return nullptr;
    }
    auto ship = std::make_unique<iShip>(pos, static_cast<SHIP_TYPE>(type));
    if (attributes.Has(L"Angle")) {
        // A hero boarding takes the ship's facing, which must name one of the eight
        // directions.
        const int32_t angle = attributes[L"Angle"].GetInt(10);
        if (angle >= 0 && angle <= kMaxAngle) {
            ship->m_angle = static_cast<uint8_t>(angle);
        } else {
            LOG_WARN("vd", "ship at (%d,%d): angle %s is no direction 0..7, 0 taken", pos.x, pos.y,
                     attributes[L"Angle"]);
        }
    }
    return ship;
}

void iShip::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)path;
    (void)attributes;
    (void)flag;
}

void iShip::WriteToXML(XmlBuilder& builder) const {
    // The type is used as a table index, so its range is tested first.
    if (m_type >= 0 && m_type < SHIP_TYPE_COUNT) {
        builder.AddAttribute(L"Proto", SHIP_TYPE_DESC[m_type].id);
    } else {
        LOG_WARN("vd", "ship at (%d,%d) of type %d is written without its kind", m_Pos.x, m_Pos.y,
                 static_cast<int>(m_type));
    }
    builder.AddAttribute(L"Angle", sh_int(m_angle));
    builder.AddAttribute(L"x", sh_uint(static_cast<uint32_t>(m_Pos.x)));
    builder.AddAttribute(L"y", sh_uint(static_cast<uint32_t>(m_Pos.y)));
}
