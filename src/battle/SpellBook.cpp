/*
 * Keeps two growing id lists and turns a position in either into a spell object through the item
 * manager's spell manager. Adds of both kinds pass one range check, so neither list holds an id of
 * MSP_COUNT or above, and later reads rely on that.
 */
#include "battle/SpellBook.h"

#include <algorithm>

#include "catalogue/ItemMgr.h"
#include "core/Enums.h"
#include "core/Log.h"
#include "core/SpellDesc.h"

namespace {

constexpr const char* kLogGroup = "vd";

// Ids come from maps, saves and prototypes.
bool Accepted(uint16_t spell, const char* list) {
    // The id is unsigned, so the upper bound is the only one to test.
    if (spell < MSP_COUNT) return true;
    LOG_WARN(kLogGroup, "spell book: spell %d refused for the %s", static_cast<int>(spell), list);
    return false;
}

iBaseSpell* SpellAt(const std::vector<uint16_t>& list, uint32_t idx, const char* name) {
    if (idx >= list.size()) {
        LOG_WARN(kLogGroup, "spell book: no %s at %u of %u", name, static_cast<unsigned>(idx),
                 static_cast<unsigned>(list.size()));
        return nullptr;
    }
    return ItemMgr().SpellMgr().Spell(list[idx]);
}

}  // namespace

void iSpellBook::Reset() {
    m_spells.clear();
    m_favorites.clear();
}

void iSpellBook::Add(uint16_t spell) {
    if (Accepted(spell, "known spells")) m_spells.push_back(spell);
}

void iSpellBook::Add(const std::vector<uint16_t>& spells) {
    // Each id is judged alone: a refused one is logged and skipped, and the rest still go in.
    for (uint16_t spell : spells) Add(spell);
}

void iSpellBook::AddFavorite(uint16_t spell) {
    if (Accepted(spell, "favourites")) m_favorites.push_back(spell);
}

iBaseSpell* iSpellBook::SpellByIdx(uint32_t idx) const {
    return SpellAt(m_spells, idx, "known spell");
}

iBaseSpell* iSpellBook::FavoriteByIdx(uint32_t idx) const {
    return SpellAt(m_favorites, idx, "favourite");
}

bool iSpellBook::HasOverlandSpells() const {
    // The descriptor table is indexed without a range check here, which holds only while Accepted
    // guards what enters m_spells.
    return std::any_of(m_spells.begin(), m_spells.end(),
                       [](uint16_t spell) { return SPELL_DESCRIPTORS[spell].type == SPT_OVERLAND; });
}

bool iSpellBook::HasSpell(uint16_t spell) const {
    return std::find(m_spells.begin(), m_spells.end(), spell) != m_spells.end();
}
