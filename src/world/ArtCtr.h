// The artifacts a hero carries: fourteen equipment cells, each worn on one place of
// the body, and a backpack of any length in arrival order. Worn artifacts act on the
// hero through their prototype's attach and detach hooks; the backpack does nothing.
// Push puts a new artifact where a player would (the first free cell of its place);
// SmartPush, for computer players, loading and digging, takes the best cell and sends
// a weaker artifact already there to the backpack.
//
// Artifacts are the artifact manager's numeric ids. Ids that name no prototype are
// refused with a warning in group "vd", so every id held names one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "core/Enums.h"

class iHero;

struct iArtCell {
    HERO_ART_CELL cell = HAC_HEAD;
    uint16_t artId = iArtifactMgr::kNoArtifact;

    bool IsEmpty() const { return artId == iArtifactMgr::kNoArtifact; }
    // The place the cell takes when empty, else the place of the artifact in it.
    ART_ASSIGN_TYPE AssignType() const;
};

class iArtCtr {
public:
    // Fourteen empty cells and an empty backpack.
    explicit iArtCtr(iHero* owner);
    iArtCtr(const iArtCtr&) = delete;
    iArtCtr& operator=(const iArtCtr&) = delete;

    // A new owner and fourteen empty cells. Worn artifacts are dropped without their
    // detach hooks (the owner's skills are rebuilt by the caller); the backpack stays.
    void Update(iHero* owner);
    // Takes every worn artifact off with its detach hook and drops it; the backpack
    // stays. What a hero that leaves play does before Update, so no bonus outlives it.
    void DropDressed();

    // Whether the owner meets the artifact's level and skill requirements.
    bool CanAttach(uint16_t id) const;
    // Wears the artifact in the cell, runs its attach hook and tests the owner's player
    // for victory. Whether it belongs on that place is not checked. An occupied cell or
    // a cell number outside the table sends it to the backpack instead, with a warning,
    // so nothing is lost. False when the id names no artifact.
    bool PushDressed(uint16_t id, HERO_ART_CELL cell);
    // Appends to the backpack, then the victory test. False when the id names no artifact.
    bool PushToBackPack(uint16_t id);
    // The first empty cell of the artifact's place when the owner may wear it,
    // otherwise the backpack (followed by one more victory test).
    void Push(uint16_t id);
    // The choice of SmartPush: true when the artifact would be worn.
    bool CanSmartPush(uint16_t id) const;
    void SmartPush(uint16_t id);

    // dressed: empties cell idx, runs the detach hook; otherwise removes backpack entry
    // idx (the rest move up). The id taken, or kNoArtifact with a warning for an empty
    // cell or an index outside the cells or the backpack.
    uint16_t Pop(bool dressed, uint32_t idx);
    // The last backpack entry; kNoArtifact with a warning when the backpack is empty.
    uint16_t Pop();
    // Every copy of the artifact: the worn ones with their detach hooks, then the
    // backpack's. How many were removed.
    uint32_t SmartPop(uint16_t id);
    // Appends the backpack to the list and empties it.
    void PopBackPack(std::vector<uint16_t>& out);
    // Appends the worn artifacts in cell order, taking each off with its detach hook,
    // then the backpack.
    void PopAll(std::vector<uint16_t>& out);
    // The same list, removing nothing.
    void GetAll(std::vector<uint16_t>& out) const;

    size_t TotalCount() const;
    bool HasArtifact(uint16_t id) const;
    // A worn artifact of the type; 0xF00 asks for the ultimate artifact.
    bool HasArtType(ART_TYPE type) const;
    bool HasMagicSphere(MAGIC_SCHOOL school) const;
    // Appends a copy of the creature bonus of every worn artifact whose bonus is for
    // the creature, in cell order; true when any was found.
    bool HasCreatBonus(CREATURE_TYPE creature, std::vector<iCreatBonus>& out) const;

    // The caller keeps the cell within 0 .. HAC_COUNT - 1.
    const iArtCell& DressedItem(HERO_ART_CELL cell) const { return m_cells[cell]; }
    const std::array<iArtCell, HAC_COUNT>& Cells() const { return m_cells; }
    const std::vector<uint16_t>& BackPack() const { return m_backPack; }
    iHero* Owner() const { return m_pOwner; }

private:
    // HAC_COUNT when the artifact goes to the backpack.
    HERO_ART_CELL SmartPushCell(uint16_t id) const;
    // The prototype; null, with a warning naming the operation, for an unknown id.
    static const iArtT* Proto(uint16_t id, const char* what);
    void CheckVictory();
    void ResetCells();

    std::array<iArtCell, HAC_COUNT> m_cells;
    std::vector<uint16_t> m_backPack;
    iHero* m_pOwner;  // not owned
};
