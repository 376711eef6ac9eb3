/*
 * Keeps the state of a castle's towers, walls and gate, and turns it into pass map cells and
 * catapult targets. Attack, SetTurret and the gate's Enter and Leave change an element;
 * ProcessPassMap, Passable and CanBeHit read it afterwards, so a pass map filled before such a
 * change no longer matches the fort. The constructor and both copy operations fill the elements
 * first and then point m_gate at the new gate. The target choice draws from the game generator, so
 * the number and order of its draws affect later draws.
 */
#include "battle/CastleFort.h"

#include <algorithm>
#include <iterator>

#include "battle/BattleGeometry.h"
#include "core/Log.h"
#include "core/Random.h"

namespace {

constexpr const char* kEngineGroup = "battle_engine";

static_assert(CTLCNST_COMMON_MOAT == 58 && CTLCNST_COMMON_MTURRET == 59 && CTLCNST_COMMON_LTURRET == 60 &&
              CTLCNST_COMMON_RTURRET == 61 && CTLCNST_FORTIFICATION == 72);

// GetTarget lists standing walls in this order, so reordering them changes which wall a given draw
// picks.
constexpr iCastleFort::ElementType kWalls[] = {iCastleFort::ET_WALL_1, iCastleFort::ET_WALL_3, iCastleFort::ET_WALL_8,
                                               iCastleFort::ET_WALL_10};

// The layout reaches past the battlefield: cells the map lacks are skipped.
void WriteCell(iMapT<unsigned char>& map, const iPoint& cell, unsigned char kind) {
    if (map.IsValidPos(cell.x, cell.y)) map.SetAt(cell.x, cell.y, kind);
}

bool IsWall(iCastleFort::ElementType type) {
    return std::find(std::begin(kWalls), std::end(kWalls), type) != std::end(kWalls);
}

bool IsTurretTower(iCastleFort::ElementType type) {
    return std::find(std::begin(iCastleFort::TURRET_TOWERS), std::end(iCastleFort::TURRET_TOWERS), type) !=
           std::end(iCastleFort::TURRET_TOWERS);
}

// Whatever is neither the gate nor a wall becomes a tower: types 0, 2, 4, 6, 7, 9 and 11.
std::unique_ptr<iCastleFort::iElement> MakeElement(iCastleFort::ElementType type, int32_t hp) {
    if (type == iCastleFort::ET_GATE) return std::make_unique<iCastleFort::iElement_Bridge>(type, hp);
    if (IsWall(type)) return std::make_unique<iCastleFort::iElement_Wall>(type, hp);
    return std::make_unique<iCastleFort::iElement_Tower>(type, hp);
}

// One of the candidates, by a single draw when there are any.
iCastleFort::ElementType PickOne(const std::vector<iCastleFort::ElementType>& candidates) {
    // No draw is taken here, so an empty list leaves the generator where it was. A single
    // candidate still costs one draw.
    if (candidates.empty()) return iCastleFort::ET_INVALID;
    const uint32_t idx = GameRand().Rand(uint32_t(candidates.size()));
    return candidates[idx < candidates.size() ? idx : 0];
}

}  // namespace

// Elements.

iCastleFort::iElement::~iElement() = default;
iCastleFort::iElement_Wall::~iElement_Wall() = default;
iCastleFort::iElement_Tower::~iElement_Tower() = default;
iCastleFort::iElement_Bridge::~iElement_Bridge() = default;

// Each kind overrides this to copy itself as its own type. A kind that did not would come out of a
// fort copy as its parent class and lose its own pass map rules.
std::unique_ptr<iCastleFort::iElement> iCastleFort::iElement::Clone() const {
    return std::make_unique<iElement>(*this);
}

std::unique_ptr<iCastleFort::iElement> iCastleFort::iElement_Wall::Clone() const {
    return std::make_unique<iElement_Wall>(*this);
}

std::unique_ptr<iCastleFort::iElement> iCastleFort::iElement_Tower::Clone() const {
    return std::make_unique<iElement_Tower>(*this);
}

std::unique_ptr<iCastleFort::iElement> iCastleFort::iElement_Bridge::Clone() const {
    return std::make_unique<iElement_Bridge>(*this);
}

void iCastleFort::iElement::ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const {
    (void)map;
    (void)castleSide;
}

bool iCastleFort::iElement::Passable() const {
    return false;
}

void iCastleFort::iElement::Attack(int32_t damage) {
    // Hit points are not clamped and may go below zero. From 100, a hit of 60 leaves 40 and a
    // damaged element; a second one leaves -20 and a destroyed one.
    hitPoints -= damage;
    elementState = hitPoints <= 0 ? ES_DESTROYED : ES_DAMAGED;
}

iPoint iCastleFort::iElement::Cell() const {
    return IsElement(elementType) ? ElCells[elementType] : cInvalidPoint;
}

void iCastleFort::iElement_Wall::ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const {
    (void)castleSide;
    if (!IsDestroyed()) WriteCell(map, Cell(), BPASS_BLOCKED);
}

void iCastleFort::iElement_Tower::ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const {
    (void)castleSide;
    if (elementType != ET_TOWER_MAIN) WriteCell(map, Cell(), BPASS_BLOCKED);
}

void iCastleFort::iElement_Bridge::ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const {
    const iPoint cell = Cell();
    if (cell == cInvalidPoint) return;
    // The castle's side gets a gate even while it is closed; for the attacker an intact or damaged
    // gate blocks.
    const unsigned char kind = castleSide || Passable() ? BPASS_GATE : BPASS_BLOCKED;
    // The gate's cell is 7,5, so columns 6 to 8 of row 5 are written. Cell 7,5 is also a moat
    // cell, which this replaces.
    for (int32_t dx = -1; dx <= 1; ++dx) WriteCell(map, {cell.x + dx, cell.y}, kind);
}

void iCastleFort::iElement_Bridge::Enter(iBattleGroup* group) {
    // A null group is not listed, yet the gate still opens below.
    if (group && std::find(gateGroups.begin(), gateGroups.end(), group) == gateGroups.end())
        gateGroups.push_back(group);
    if (!IsDestroyed()) elementState = ES_ACTIVE;
}

void iCastleFort::iElement_Bridge::Leave(iBattleGroup* group) {
    // A group that is not listed changes nothing in the list, but the gate still closes below if
    // the list is empty.
    gateGroups.erase(std::remove(gateGroups.begin(), gateGroups.end(), group), gateGroups.end());
    // A destroyed gate stays open whoever leaves it.
    if (gateGroups.empty() && !IsDestroyed()) elementState = ES_INTACT;
}

// Works.

iCastleFort::Works iCastleFort::Works::FromBuilt(const std::function<bool(CTL_CONSTR)>& isBuilt) {
    Works works;
    // Calling an empty function would throw, so without one nothing counts as built.
    if (!isBuilt) return works;
    works.fortification = isBuilt(CTLCNST_FORTIFICATION);
    works.moat = isBuilt(CTLCNST_COMMON_MOAT);
    works.rightTurret = isBuilt(CTLCNST_COMMON_RTURRET);
    works.middleTurret = isBuilt(CTLCNST_COMMON_MTURRET);
    works.leftTurret = isBuilt(CTLCNST_COMMON_LTURRET);
    return works;
}

// The fort.

iCastleFort::iCastleFort() : iCastleFort(Works()) {}

iCastleFort::iCastleFort(const Works& works) : m_hasMoat(works.moat) {
    // The fortification raises every element, towers and gate included, from 100 to 200 hit
    // points.
    const int32_t hp = works.fortification ? FORTIFIED_HP : ELEMENT_HP;
    for (int32_t i = 0; i < ET_COUNT; ++i) m_elements[size_t(i)] = MakeElement(ElementType(i), hp);
    // The cast holds because MakeElement builds an iElement_Bridge for ET_GATE and for no other
    // type.
    m_gate = static_cast<iElement_Bridge*>(m_elements[ET_GATE].get());
    // The turrets come last because SetTurret works on elements that must already exist.
    SetTurret(ET_TOWER_TOP, works.rightTurret);
    SetTurret(ET_TOWER_MAIN, works.middleTurret);
    SetTurret(ET_TOWER_BOTTOM, works.leftTurret);
}

iCastleFort::~iCastleFort() = default;

iCastleFort::iCastleFort(const iCastleFort& other) : m_hasMoat(other.m_hasMoat) {
    for (size_t i = 0; i < m_elements.size(); ++i) m_elements[i] = other.m_elements[i]->Clone();
    // Taken from this fort's own clones; copying the other fort's pointer would tie this gate to
    // that fort's lifetime.
    m_gate = static_cast<iElement_Bridge*>(m_elements[ET_GATE].get());
}

iCastleFort& iCastleFort::operator=(const iCastleFort& other) {
    // Assigning a fort to itself keeps its elements in place, so references to them stay valid.
    if (this == &other) return *this;
    // Each assignment deletes the element it replaces, so references from Element or Gate taken
    // earlier end here, and m_gate dangles until it is set again below.
    for (size_t i = 0; i < m_elements.size(); ++i) m_elements[i] = other.m_elements[i]->Clone();
    m_gate = static_cast<iElement_Bridge*>(m_elements[ET_GATE].get());
    m_hasMoat = other.m_hasMoat;
    return *this;
}

iCastleFort::iElement& iCastleFort::Invalid(int32_t type) const {
    LOG_WARN(kEngineGroup, "invalid fortification element: %d", type);
    // Every field is set again because a caller may have written to the shared object since the
    // last call. It is mutable so that the const Element can return it too.
    m_invalid.hitPoints = 0;
    m_invalid.elementType = ET_INVALID;
    m_invalid.elementState = ES_DESTROYED;
    m_invalid.underFire = false;
    m_invalid.hasTurret = false;
    return m_invalid;
}

iCastleFort::iElement& iCastleFort::Element(ElementType type) {
    return IsElement(type) ? *m_elements[size_t(type)] : Invalid(type);
}

const iCastleFort::iElement& iCastleFort::Element(ElementType type) const {
    return IsElement(type) ? *m_elements[size_t(type)] : Invalid(type);
}

void iCastleFort::SetTurret(ElementType tower, bool turret) {
    if (!IsTurretTower(tower)) {
        LOG_WARN(kEngineGroup, "no turret can stand on fortification element: %d", int32_t(tower));
        return;
    }
    iElement& element = *m_elements[size_t(tower)];
    // Set whatever the tower's state is. A damaged tower given a turret stays ES_DAMAGED but can
    // now be hit, since CanBeHit looks at this flag and not at ES_ACTIVE.
    element.hasTurret = turret;
    // A damaged or ruined tower keeps its state.
    if (element.elementState == ES_INTACT || element.elementState == ES_ACTIVE)
        element.elementState = turret ? ES_ACTIVE : ES_INTACT;
}

void iCastleFort::ProcessPassMap(iMapT<unsigned char>& map, bool castleSide) const {
    if (m_hasMoat)
        for (const iPoint& cell : MoatCells) WriteCell(map, cell, BPASS_MOAT);
    for (const std::unique_ptr<iElement>& element : m_elements) element->ProcessPassMap(map, castleSide);
}

void iCastleFort::BlockSiegeCells(iMapT<unsigned char>& base) const {
    for (const iPoint& cell : SiegeBlockedCells) WriteCell(base, cell, BPASS_BLOCKED);
}

bool iCastleFort::HasWalls() const {
    for (ElementType wall : kWalls)
        if (!m_elements[size_t(wall)]->IsDestroyed()) return true;
    return false;
}

// Uses the same tests as GetTarget, so it is false exactly when GetTarget would return ET_INVALID.
// Keep the two in step.
bool iCastleFort::HasTarget() const {
    if (HasWalls() || !m_gate->IsDestroyed()) return true;
    for (ElementType tower : TURRET_TOWERS)
        if (CanBeHit(tower)) return true;
    return false;
}

bool iCastleFort::CanBeHit(ElementType type) const {
    // Rejects ET_INVALID before it is used as an index, so GetTarget may pass its aim on
    // unchecked.
    if (!IsElement(type)) return false;
    const iElement& element = *m_elements[size_t(type)];
    if (element.IsDestroyed()) return false;
    if (IsWall(type) || type == ET_GATE) return true;
    // A tower without a turret is no target even while it stands, and towers outside TURRET_TOWERS
    // never are.
    return IsTurretTower(type) && element.hasTurret;
}

iCastleFort::ElementType iCastleFort::GetTarget(ElementType aim, int32_t chance) const {
    if (aim != ET_INVALID && !IsElement(aim)) LOG_WARN(kEngineGroup, "invalid fortification element: %d", int32_t(aim));
    if (CanBeHit(aim) && chance > 0) {
        // A certain hit returns without a draw, and so does a chance of 0 or less, which skips
        // this block.
        if (chance >= 100) return aim;
        const uint32_t roll = GameRand().Rand(100);
        // With a chance of 75, rolls 0 to 74 hit the aim and 75 to 99 fall through to the choice
        // below.
        if (int32_t(roll) < chance) return aim;
    }
    std::vector<ElementType> candidates;
    // The aim is not left out, so a shot that failed its roll may still land on it. With four
    // walls standing, one of them aimed at and a chance of 60, an even draw hits it in 60 + 40 / 4
    // = 70 percent of shots.
    for (ElementType wall : kWalls)
        if (CanBeHit(wall)) candidates.push_back(wall);
    if (!candidates.empty()) return PickOne(candidates);
    // Reached only when no wall stands; the gate is a single choice and takes no draw.
    if (CanBeHit(ET_GATE)) return ET_GATE;
    // The list is still empty here, since any standing wall would have returned above.
    for (ElementType tower : TURRET_TOWERS)
        if (CanBeHit(tower)) candidates.push_back(tower);
    // With no turret tower left either, the empty list gives ET_INVALID.
    return PickOne(candidates);
}
