/*
 * Makes a spell object by looking up the spell's class in its descriptor row and constructing the
 * matching type with the spell number, which tells apart spells that share a class.
 */
#include "catalogue/SpellFactory.h"

#include <memory>

#include "battle/Spells.h"
#include "core/SpellDesc.h"

std::unique_ptr<iBaseSpell> CreateSpell(MAGIC_SPELL spell) {
    // The range has to be checked first, as the number indexes the descriptor table next.
    if (spell < 0 || spell >= MSP_COUNT) return nullptr;
    // The class is read at the time of the call, so the descriptor rows must be loaded before any
    // object is made.
    switch (SPELL_DESCRIPTORS[spell].spellClass) {
        case SPC_DAMAGE:
            return std::make_unique<iSpell_Damage>(spell);
        case SPC_FURTSKILL:
            return std::make_unique<iSpell_FurtSkill>(spell);
        case SPC_DISRAY:
            return std::make_unique<iSpell_DisRay>(spell);
        case SPC_RESURRECT:
            return std::make_unique<iSpell_Resurrect>(spell);
        case SPC_SUMMON:
            return std::make_unique<iSpell_Summon>(spell);
        case SPC_BLESS:
            return std::make_unique<iSpell_Bless>(spell);
        case SPC_BLIND:
            return std::make_unique<iSpell_Blind>(spell);
        case SPC_EARTHQUAKE:
            return std::make_unique<iSpell_Earthquake>(spell);
        case SPC_DISPEL:
            return std::make_unique<iSpell_Dispel>(spell);
        case SPC_CURE:
            return std::make_unique<iSpell_Cure>(spell);
        case SPC_TOWNPORTAL:
            return std::make_unique<iSpell_TownPortal>(spell);
        case SPC_ANTIMAGIC:
            return std::make_unique<iSpell_Antimagic>(spell);
        case SPC_PRAYER:
            return std::make_unique<iSpell_Prayer>(spell);
        case SPC_VISION:
            return std::make_unique<iSpell_Vision>(spell);
        default:
            return nullptr;
    }
}
