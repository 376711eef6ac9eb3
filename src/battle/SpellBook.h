// A hero's spell book: the spells it knows, in the order they were learnt, and its
// favourites, in the order they were cast in battle. Neither list refuses a spell it
// already holds; both refuse a number that names no spell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class iBaseSpell;

class iSpellBook {
public:
    iSpellBook() = default;

    // Both lists empty.
    void Reset();
    void Add(uint16_t spell);
    // Every id of the list, in order.
    void Add(const std::vector<uint16_t>& spells);
    void AddFavorite(uint16_t spell);

    // The spell object of the idx-th known or favourite spell; null, with a warning,
    // past the end of the list.
    iBaseSpell* SpellByIdx(uint32_t idx) const;
    iBaseSpell* FavoriteByIdx(uint32_t idx) const;
    // A known spell is cast on the adventure map.
    bool HasOverlandSpells() const;
    bool HasSpell(uint16_t spell) const;

    size_t SpellsCount() const { return m_spells.size(); }
    size_t FavoritesCount() const { return m_favorites.size(); }
    const std::vector<uint16_t>& Spells() const { return m_spells; }
    const std::vector<uint16_t>& Favorites() const { return m_favorites; }

private:
    std::vector<uint16_t> m_spells;
    std::vector<uint16_t> m_favorites;
};
