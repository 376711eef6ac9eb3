/*
 * Turns a spell id into a new object of the kind its descriptor row asks for. The row's class
 * alone picks the type, so spells that share a class differ only by the id handed to the
 * constructor.
 */
#include "battle/SpellFactory.h"

#include "battle/Spells.h"
#include "common/SpellDesc.h"

iBaseSpell* CreateSpell(MAGIC_SPELL spell) {
    // The range test must come before the table read, since the id is the index; MSP_COUNT itself
    // is already out of range.
    if (spell < 0 || spell >= MSP_COUNT) return nullptr;
    switch (SPELL_DESCRIPTORS[spell].spellClass) {
        case SPC_DAMAGE:
            return new iSpell_Damage(spell);
        case SPC_FURTSKILL:
            return new iSpell_FurtSkill(spell);
        case SPC_DISRAY:
            return new iSpell_DisRay(spell);
        case SPC_RESURRECT:
            return new iSpell_Resurrect(spell);
        case SPC_SUMMON:
            return new iSpell_Summon(spell);
        case SPC_BLESS:
            return new iSpell_Bless(spell);
        case SPC_BLIND:
            return new iSpell_Blind(spell);
        case SPC_EARTHQUAKE:
            return new iSpell_Earthquake(spell);
        case SPC_DISPEL:
            return new iSpell_Dispel(spell);
        case SPC_CURE:
            return new iSpell_Cure(spell);
        case SPC_TOWNPORTAL:
            return new iSpell_TownPortal(spell);
        case SPC_ANTIMAGIC:
            return new iSpell_Antimagic(spell);
        case SPC_PRAYER:
            return new iSpell_Prayer(spell);
        case SPC_VISION:
            return new iSpell_Vision(spell);
        default:
            // A new spell class yields null until it gets a case here.
            return nullptr;
    }
}
