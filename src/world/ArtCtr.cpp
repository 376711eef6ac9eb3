/*
 * Moves artifact ids between a hero's cells and backpack, running the prototype's hook when one is
 * put on or taken off. Push and SmartPush choose the place; PushDressed and PushToBackPack do the
 * storing and then the victory test. Worn artifacts come off through Pop, so their detach hook
 * runs; only ResetCells, used by the constructor and Update, empties cells without it. HAC_COUNT,
 * one past the last cell, doubles as the answer "no cell".
 */
#include "world/ArtCtr.h"

#include <algorithm>

#include "catalogue/ItemMgr.h"
#include "core/HeroDesc.h"
#include "core/Log.h"
#include "game/Game.h"
#include "world/Hero.h"

namespace {

constexpr const char* kLogGroup = "vd";

bool ValidCell(int cell) {
    return cell >= 0 && cell < HAC_COUNT;
}

}  // namespace

ART_ASSIGN_TYPE iArtCell::AssignType() const {
    if (!IsEmpty())
        if (const iArtT* art = ItemMgr().ArtifactMgr()[artId]) return art->Assign();
    // Reached for an empty cell and also for an id that has no prototype.
    return static_cast<ART_ASSIGN_TYPE>(HERO_ART_CELL_ASSIGN[cell]);
}

iArtCtr::iArtCtr(iHero* owner) : m_pOwner(owner) {
    ResetCells();
}

void iArtCtr::ResetCells() {
    for (int i = 0; i < HAC_COUNT; ++i) m_cells[i] = iArtCell{static_cast<HERO_ART_CELL>(i)};
}

void iArtCtr::Update(iHero* owner) {
    m_pOwner = owner;
    ResetCells();
}

// Pop hands m_pOwner to each detach hook, so this has to run while the old owner is still set. The
// ids it returns are discarded.
void iArtCtr::DropDressed() {
    for (int i = 0; i < HAC_COUNT; ++i)
        if (!m_cells[i].IsEmpty()) Pop(true, static_cast<uint32_t>(i));
}

const iArtT* iArtCtr::Proto(uint16_t id, const char* what) {
    const iArtT* art = ItemMgr().ArtifactMgr()[id];
    if (!art) LOG_WARN(kLogGroup, "artifact %d names no artifact: %s refused", static_cast<int>(id), what);
    return art;
}

void iArtCtr::CheckVictory() {
    // Without an owner, or with an owner that has no player, there is nobody to test.
    if (m_pOwner && m_pOwner->Owner()) Game().CheckPlayerWinAndLose(m_pOwner->Owner());
}

bool iArtCtr::CanAttach(uint16_t id) const {
    const iArtT* art = ItemMgr().ArtifactMgr()[id];
    return art && art->CanAttach(static_cast<const iHero*>(m_pOwner));
}

bool iArtCtr::PushDressed(uint16_t id, HERO_ART_CELL cell) {
    const iArtT* art = Proto(id, "wearing");
    if (!art) return false;
    // ValidCell comes first so that a bad number never indexes m_cells.
    if (!ValidCell(cell) || !m_cells[cell].IsEmpty()) {
        LOG_WARN(kLogGroup, "artifact %d cannot be worn in cell %d (%s); it goes to the backpack", static_cast<int>(id),
                 static_cast<int>(cell), ValidCell(cell) ? "occupied" : "no such cell");
        return PushToBackPack(id);
    }
    // Stored before the hook and the victory test, so either finds the artifact already worn if it
    // looks at this container.
    m_cells[cell].artId = id;
    art->Attach(m_pOwner);
    CheckVictory();
    return true;
}

bool iArtCtr::PushToBackPack(uint16_t id) {
    if (!Proto(id, "the backpack")) return false;
    m_backPack.push_back(id);
    CheckVictory();
    return true;
}

void iArtCtr::Push(uint16_t id) {
    const iArtT* art = Proto(id, "pushing");
    if (!art) return;
    if (CanAttach(id)) {
        for (int i = 0; i < HAC_COUNT; ++i) {
            // Only empty cells count here: a weaker artifact already worn is left alone, and the
            // new one goes to the backpack.
            if (m_cells[i].IsEmpty() && HERO_ART_CELL_ASSIGN[i] == art->Assign()) {
                PushDressed(id, static_cast<HERO_ART_CELL>(i));
                return;
            }
        }
    }
    PushToBackPack(id);
    CheckVictory();
}

HERO_ART_CELL iArtCtr::SmartPushCell(uint16_t id) const {
    const iArtT* art = ItemMgr().ArtifactMgr()[id];
    // An artifact the owner could wear but does not need gets no cell, even when one is free.
    if (!art || !CanAttach(id) || !m_pOwner || !m_pOwner->NeedArtifact(id)) return HAC_COUNT;
    uint32_t level = art->Level();
    // An empty matching cell wins at once, even after a weaker worn artifact was found. Otherwise
    // level falls with each candidate, so the weakest artifact below the new one is replaced. For
    // a new level 3 against worn levels 2, 1 and 1, chosen goes to the first, then the second, and
    // stays there because an equal level does not count as weaker.
    HERO_ART_CELL chosen = HAC_COUNT;
    for (int i = 0; i < HAC_COUNT; ++i) {
        if (HERO_ART_CELL_ASSIGN[i] != art->Assign()) continue;
        if (m_cells[i].IsEmpty()) return static_cast<HERO_ART_CELL>(i);
        const iArtT* worn = ItemMgr().ArtifactMgr()[m_cells[i].artId];
        if (worn && worn->Level() < level) {
            chosen = static_cast<HERO_ART_CELL>(i);
            level = worn->Level();
        }
    }
    return chosen;
}

bool iArtCtr::CanSmartPush(uint16_t id) const {
    return SmartPushCell(id) != HAC_COUNT;
}

void iArtCtr::SmartPush(uint16_t id) {
    if (!Proto(id, "pushing")) return;
    const HERO_ART_CELL cell = SmartPushCell(id);
    if (cell == HAC_COUNT) {
        PushToBackPack(id);
        return;
    }
    // The old artifact has to leave first: PushDressed does not replace, and would send the new
    // one to the backpack if the cell were still occupied.
    if (!m_cells[cell].IsEmpty()) PushToBackPack(Pop(true, static_cast<uint32_t>(cell)));
    LOG_DEBUG(kLogGroup, "Artifact id=%d assigned to cell id=%d", static_cast<int>(id), static_cast<int>(cell));
    PushDressed(id, cell);
}

uint16_t iArtCtr::Pop(bool dressed, uint32_t idx) {
    if (dressed) {
        if (idx >= static_cast<uint32_t>(HAC_COUNT) || m_cells[idx].IsEmpty()) {
            LOG_WARN(kLogGroup, "no worn artifact in cell %u to take off", idx);
            return iArtifactMgr::kNoArtifact;
        }
        const uint16_t id = m_cells[idx].artId;
        // Emptied before the detach hook, which therefore finds the artifact already gone; id
        // keeps the value for the lookup and the result.
        m_cells[idx].artId = iArtifactMgr::kNoArtifact;
        if (const iArtT* art = ItemMgr().ArtifactMgr()[id]) art->Dettach(m_pOwner);
        return id;
    }
    if (idx >= m_backPack.size()) {
        LOG_WARN(kLogGroup, "no backpack entry %u of %u to take", idx, static_cast<uint32_t>(m_backPack.size()));
        return iArtifactMgr::kNoArtifact;
    }
    const uint16_t id = m_backPack[idx];
    // Later entries move down by one, so indexes a caller noted earlier go stale: once entry 1 is
    // taken, the former entry 2 is entry 1.
    m_backPack.erase(m_backPack.begin() + idx);
    return id;
}

uint16_t iArtCtr::Pop() {
    if (m_backPack.empty()) {
        LOG_WARN(kLogGroup, "no backpack entry to take: the backpack is empty");
        return iArtifactMgr::kNoArtifact;
    }
    const uint16_t id = m_backPack.back();
    m_backPack.pop_back();
    return id;
}

uint32_t iArtCtr::SmartPop(uint16_t id) {
    uint32_t removed = 0;
    for (int i = 0; i < HAC_COUNT; ++i) {
        // The IsEmpty test matters when id is kNoArtifact: each empty cell would match, and Pop
        // would warn about it.
        if (m_cells[i].artId != id || m_cells[i].IsEmpty()) continue;
        Pop(true, static_cast<uint32_t>(i));
        ++removed;
    }
    const size_t before = m_backPack.size();
    // The kept ids stay in order, and the shrinkage gives the count: taking 5 out of 5, 7, 5
    // leaves 7 and adds 2 to the result.
    m_backPack.erase(std::remove(m_backPack.begin(), m_backPack.end(), id), m_backPack.end());
    return removed + static_cast<uint32_t>(before - m_backPack.size());
}

void iArtCtr::PopBackPack(std::vector<uint16_t>& out) {
    out.insert(out.end(), m_backPack.begin(), m_backPack.end());
    m_backPack.clear();
}

void iArtCtr::PopAll(std::vector<uint16_t>& out) {
    for (int i = 0; i < HAC_COUNT; ++i)
        if (!m_cells[i].IsEmpty()) out.push_back(Pop(true, static_cast<uint32_t>(i)));
    PopBackPack(out);
}

void iArtCtr::GetAll(std::vector<uint16_t>& out) const {
    for (const iArtCell& c : m_cells)
        if (!c.IsEmpty()) out.push_back(c.artId);
    out.insert(out.end(), m_backPack.begin(), m_backPack.end());
}

size_t iArtCtr::TotalCount() const {
    const auto worn = std::count_if(m_cells.begin(), m_cells.end(), [](const iArtCell& c) { return !c.IsEmpty(); });
    return static_cast<size_t>(worn) + m_backPack.size();
}

bool iArtCtr::HasArtifact(uint16_t id) const {
    // Empty cells hold this very id, so without the test a free cell would pass for an owned
    // artifact.
    if (id == iArtifactMgr::kNoArtifact) return false;
    return std::any_of(m_cells.begin(), m_cells.end(), [id](const iArtCell& c) { return c.artId == id; }) ||
           std::find(m_backPack.begin(), m_backPack.end(), id) != m_backPack.end();
}

namespace {

// Any cell holds an artifact. Without a branch per cell: the battle AI asks at every
// turn, mostly of heroes that wear little or nothing.
bool AnyWorn(const std::array<iArtCell, HAC_COUNT>& cells) {
    bool worn = false;
    for (const iArtCell& c : cells) worn |= !c.IsEmpty();
    return worn;
}

}  // namespace

bool iArtCtr::HasArtType(ART_TYPE type) const {
    // Spares the walk over the cells when nothing is worn; the answer would be the same without
    // it.
    if (!AnyWorn(m_cells)) return false;
    return std::any_of(m_cells.begin(), m_cells.end(), [type](const iArtCell& c) {
        const iArtT* art = c.IsEmpty() ? nullptr : ItemMgr().ArtifactMgr()[c.artId];
        return art && art->Type() == type;
    });
}

bool iArtCtr::HasMagicSphere(MAGIC_SCHOOL school) const {
    if (!AnyWorn(m_cells)) return false;
    return std::any_of(m_cells.begin(), m_cells.end(), [school](const iArtCell& c) {
        const iArtT* art = c.IsEmpty() ? nullptr : ItemMgr().ArtifactMgr()[c.artId];
        // The type test guards the cast: only a prototype of this type is read as an
        // iArtT_MagicSphere.
        return art && art->Type() == ARTT_MAGICSPHERE &&
               static_cast<const iArtT_MagicSphere*>(art)->School() == static_cast<uint32_t>(school);
    });
}

bool iArtCtr::HasCreatBonus(CREATURE_TYPE creature, std::vector<iCreatBonus>& out) const {
    bool found = false;
    for (const iArtCell& c : m_cells) {
        const iArtT* art = c.IsEmpty() ? nullptr : ItemMgr().ArtifactMgr()[c.artId];
        const iCreatBonus* bonus = art ? art->CreatureBonus() : nullptr;
        // A negative m_creatType matches nothing, even if the caller passes the same negative
        // value.
        if (!bonus || bonus->m_creatType < 0 || bonus->m_creatType != creature) continue;
        out.push_back(*bonus);
        found = true;
    }
    return found;
}
