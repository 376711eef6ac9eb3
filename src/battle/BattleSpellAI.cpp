#include "battle/BattleSpellAI.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>

#include "battle/BattleArmy.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleUnit.h"
#include "battle/Spell.h"
#include "battle/Spells.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/SpellDesc.h"
#include "platform/Log.h"
#include "world/Army.h"
#include "world/Hero.h"

namespace {

constexpr const char* kLogGroup = "ai_battle";

// Area spells are aimed at every centre of a grid two columns and two rows larger than
// the field; covers are clipped to the field.
constexpr int32_t kCentreColumns = BATTLE_FIELD_W + 2;
constexpr int32_t kCentreRows = BATTLE_FIELD_H + 2;

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t MissingHitPoints(const iBattleGroup& group) {
    const int64_t full = int64_t{group.FullHitPoints()} * group.InitCount();
    return std::max<int64_t>(0, full - group.HitPointsLeft());
}

bool SameSide(const iBattleGroup& group, const iBattleMember* member) {
    return member && group.Member() && group.Member()->GetSide() == member->GetSide();
}

// The best aim found so far over all spells.
struct Choice {
    int32_t value = 0;
    const iCombatSpell* spell = nullptr;
    iPoint cell = cInvalidPoint;
    iBattleGroup* group = nullptr;

    void Offer(int32_t v, const iCombatSpell* s, const iPoint& c, iBattleGroup* g) {
        if (v <= value) return;
        value = v;
        spell = s;
        cell = c;
        group = g;
    }
};

// Scratch lists of the spell AI, emptied for each use and kept for their capacity: the
// AI values its spells at every turn of a side whose hero may still cast.
std::vector<iBattleGroup*>& Scratch(size_t which) {
    static thread_local std::vector<iBattleGroup*> lists[2];
    lists[which].clear();
    return lists[which];
}

// The on-field cells an area spell covers around each centre, as cell indices, and the
// other way round the centres whose covers take each cell. They depend on the area's
// shape alone, so each shape's table is filled once, from the engine's covers.
struct CoverTable {
    static constexpr size_t kCentres = size_t(kCentreColumns) * kCentreRows;
    static constexpr size_t kCells = size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H;
    static constexpr size_t kMaxCells = 24;
    static_assert(kCentres <= 0x100, "a centre's index fits a byte");
    uint8_t count[kCentres];
    uint8_t cells[kCentres][kMaxCells];
    static constexpr size_t kCentreWords = (kCentres + 63) / 64;
    uint8_t centreCount[kCells];
    uint8_t centres[kCells][kCentres];
    // The same centres of each cell as a set.
    uint64_t centreSet[kCells][kCentreWords];
};

const CoverTable& Covers(const iBattleEngine& engine, const iCombatSpell& spell, MAGIC_SCHOOL_LEVEL level) {
    constexpr int32_t kShapes = STM_RING_SET - STM_BALL_SET + 1;
    static_assert(STM_BLAST_SET > STM_BALL_SET && STM_BLAST_SET < STM_RING_SET, "the area shapes follow each other");
    static thread_local std::unique_ptr<CoverTable> tables[kShapes];
    const SPELL_TARGET_MODE mode = spell.TargetMode(level);
    std::unique_ptr<CoverTable>& table = tables[mode - STM_BALL_SET];
    if (table) return *table;
    table = std::make_unique<CoverTable>();
    std::vector<iPoint> covers;
    for (int32_t y = 0; y < kCentreRows; ++y) {
        for (int32_t x = 0; x < kCentreColumns; ++x) {
            const size_t at = size_t(y) * kCentreColumns + size_t(x);
            covers.clear();
            engine.GetSpellCovers(&spell, level, {x, y}, covers);
            uint8_t& count = table->count[at];
            count = 0;
            for (const iPoint& cell : covers) {
                if (!IsBattleCell(cell)) continue;
                if (count == CoverTable::kMaxCells) {
                    LOG_WARN(kLogGroup, "an area of more than %d cells: the AI weighs the first %d",
                             int(CoverTable::kMaxCells), int(CoverTable::kMaxCells));
                    break;
                }
                table->cells[at][count++] = uint8_t(cell.y * BATTLE_FIELD_W + cell.x);
            }
        }
    }
    std::fill(std::begin(table->centreCount), std::end(table->centreCount), uint8_t{0});
    for (size_t at = 0; at < CoverTable::kCentres; ++at) {
        for (size_t c = 0; c < table->count[at]; ++c) {
            const uint8_t cell = table->cells[at][c];
            uint8_t& count = table->centreCount[cell];
            // A cover that names a cell twice takes it once.
            if (count != 0 && table->centres[cell][count - 1] == at) continue;
            table->centres[cell][count++] = uint8_t(at);
        }
    }
    for (size_t cell = 0; cell < CoverTable::kCells; ++cell) {
        uint64_t* set = table->centreSet[cell];
        std::fill(set, set + CoverTable::kCentreWords, uint64_t{0});
        for (size_t k = 0; k < table->centreCount[cell]; ++k)
            set[table->centres[cell][k] / 64] |= uint64_t{1} << (table->centres[cell][k] % 64);
    }
    return *table;
}

// What one target adds to a value; a value is the sum over its targets, never below 0.
// Every class valued per target has one, so an area's many covers add up the parts of
// the few stacks on the field instead of valuing each cover's list anew. The spell is
// taken as its kind once per list, not once per target.
struct Terms {
    explicit Terms(const BattleStateDesc& d) : desc(d) {
        // Only the kind the class's term reads.
        switch (d.spell ? d.spell->Class() : SPC_COUNT) {
            case SPC_DAMAGE:
                damage = dynamic_cast<const iSpell_Damage*>(d.spell);
                if (damage && d.magic) casterDamage = damage->CasterDamage(*d.magic);
                break;
            case SPC_RESURRECT:
                resurrect = dynamic_cast<const iSpell_Resurrect*>(d.spell);
                break;
            case SPC_CURE:
                cure = dynamic_cast<const iSpell_Cure*>(d.spell);
                break;
            default:
                break;
        }
    }

    const BattleStateDesc& desc;
    const iSpell_Damage* damage = nullptr;
    int64_t casterDamage = 0;  // with the context's casting
    const iSpell_Resurrect* resurrect = nullptr;
    const iSpell_Cure* cure = nullptr;
};

using SpellTermFunc = int64_t (*)(const iBattleGroup& group, const Terms& terms);

int64_t DamageTerm(const iBattleGroup& group, const Terms& terms) {
    const iSpell_Damage* spell = terms.damage;
    if (!spell) return 0;
    const BattleStateDesc& desc = terms.desc;
    const int32_t damage =
        desc.magic ? spell->DamageTo(terms.casterDamage, &group) : spell->EstimateDamage(desc.hero, &group);
    const int32_t v = CalcTargetDmgValue(&group, std::min(damage, group.HitPointsLeft()));
    return SameSide(group, desc.member) ? -int64_t{10} * v : int64_t{v};
}

int64_t ResurrectTerm(const iBattleGroup& group, const Terms& terms) {
    const iSpell_Resurrect* spell = terms.resurrect;
    if (!spell || !group.CanResurrect()) return 0;
    const BattleStateDesc& desc = terms.desc;
    const int64_t estimate =
        std::max(0, desc.magic ? spell->HitPoints(*desc.magic) : spell->EstimateHitPoints(desc.hero));
    return std::min(MissingHitPoints(group), estimate);
}

int64_t BlindTerm(const iBattleGroup& group, const Terms& terms) {
    (void)terms;
    return group.IsBlinded() ? 0 : group.HitPointsLeft() / 2;
}

int64_t DispelTerm(const iBattleGroup& group, const Terms& terms) {
    (void)terms;
    if (group.IsBlinded()) return group.HitPointsLeft();
    return group.SpellsDispos() == 2 ? group.HitPointsLeft() / 3 : 0;
}

int64_t CureTerm(const iBattleGroup& group, const Terms& terms) {
    const iSpell_Cure* spell = terms.cure;
    if (!spell) return 0;
    const BattleStateDesc& desc = terms.desc;
    const int64_t healing = desc.magic ? spell->HitPoints(*desc.magic) : spell->EstimateHitPoints(desc.hero);
    const int64_t wound = int64_t{group.FullHitPoints()} - group.TopHitPoints();
    return 2 * std::min(healing, wound) + (group.IsBlinded() ? group.HitPointsLeft() : 0);
}

// Null for a class whose value is not a sum over its targets (a summon) or that has none.
SpellTermFunc GetSpellTermFunc(const iCombatSpell* spell) {
    switch (spell ? spell->Class() : SPC_COUNT) {
        case SPC_DAMAGE:
            return DamageTerm;
        case SPC_RESURRECT:
            return ResurrectTerm;
        case SPC_BLIND:
            return BlindTerm;
        case SPC_DISPEL:
            return DispelTerm;
        case SPC_CURE:
            return CureTerm;
        default:
            return nullptr;
    }
}

int32_t SumOfTerms(int64_t sum) {
    return sum < 0 ? 0 : Saturate(sum);
}

int32_t SumTerms(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc, SpellTermFunc term) {
    const Terms terms(desc);
    int64_t sum = 0;
    for (const iBattleGroup* group : targets) sum += term(*group, terms);
    return SumOfTerms(sum);
}

// The one group of the spell's valid targets worth most, and its value; none when
// every target is worth 0.
void ValueGroupSpell(iBattleEngine& engine, ProcessSpellValueFunc value, const BattleStateDesc& desc, Choice& best) {
    std::vector<iBattleGroup*>& candidates = Scratch(0);
    engine.SelectSpellTargets(desc.spell, candidates);
    // A list of one valued per target is that target's term.
    const SpellTermFunc term = GetSpellTermFunc(desc.spell);
    const Terms terms(desc);
    std::vector<iBattleGroup*>& one = Scratch(1);
    if (!term) one.resize(1);
    iBattleGroup* taken = nullptr;
    int32_t takenValue = 0;
    for (iBattleGroup* group : candidates) {
        int32_t v = 0;
        if (term) {
            v = SumOfTerms(term(*group, terms));
        } else {
            one[0] = group;
            v = value(one, desc);
        }
        if (v == 0) continue;
        if (taken && v <= takenValue) continue;
        taken = group;
        takenValue = v;
    }
    if (!taken) {
        LOG_DEBUG(kLogGroup, "No taget!\r\n");
        return;
    }
    best.Offer(takenValue, desc.spell, taken->Pos(), taken);
}

// The centre whose covered living groups are worth most. The groups are found through
// the pass map of the stack whose turn it is, which marks every other living stack, and
// on that stack's own cells.
void ValueAreaSpell(iBattleEngine& engine, const iBattleGroup& current, MAGIC_SCHOOL_LEVEL level,
                    ProcessSpellValueFunc value, const BattleStateDesc& desc, Choice& best) {
    const iMapT<uint8_t>& passMap = current.PassMap();
    const iBattleMember* side = desc.member;
    // CanCast's filter at the level of the hero the side casts with.
    const iBattleUnit_Hero caster(desc.member);
    const iSpellTargetFilter filter =
        desc.spell->TargetFilter(iBaseSpell::GetSchoolLevel(desc.spell->Id(), caster.GetHero()));

    // A cover takes on a cell the first living stack there (side A's first) when the
    // pass map shows one or it is the current stack's own cell, and the spell may be
    // cast on it. The stacks are walked in that order, each claiming its free cells.
    constexpr size_t kCells = CoverTable::kCells;
    uint64_t claimed[(kCells + 63) / 64] = {};
    // The groups a cover may take, each asked once whether the spell may be cast on it,
    // and the cells they are taken on with their place among them. No more than cells.
    struct Castable {
        iBattleGroup* group;
        bool yes;
    };
    struct Hit {
        uint8_t cell;
        uint8_t at;
    };
    Castable castable[kCells];
    size_t castableCount = 0;
    Hit hitCells[kCells];
    size_t hitCount = 0;
    for (const iBattleArmy* army : {&engine.GetAssaulterArmy(), &engine.GetDefenderArmy()}) {
        for (size_t i = 0; i < army->Count(); ++i) {
            iBattleGroup* group = army->At(i);
            if (!group->IsAlive()) continue;
            const iPoint cells[2] = {group->Pos(), group->TailPos()};
            const size_t cellCount = cells[1] == cells[0] ? 1 : 2;
            size_t at = kCells;  // its place once asked
            for (size_t n = 0; n < cellCount; ++n) {
                const iPoint& cell = cells[n];
                if (!IsBattleCell(cell)) continue;
                const size_t idx = size_t(cell.y) * BATTLE_FIELD_W + size_t(cell.x);
                uint64_t& word = claimed[idx / 64];
                const uint64_t bit = uint64_t{1} << (idx % 64);
                if (word & bit) continue;
                word |= bit;
                if (!passMap.IsValidPos(cell.x, cell.y)) continue;
                // The stack's own pass map leaves its own cells free, yet the spell hits it.
                const uint8_t kind = PassKind(passMap.GetAt(cell.x, cell.y));
                if (kind != BPASS_FRIEND && kind != BPASS_ENEMY && !current.IsGroupCell(cell)) continue;
                if (at == kCells) {
                    at = castableCount++;
                    castable[at] = {group, side && desc.spell->CanCastFor(*side, filter, group)};
                }
                if (castable[at].yes) hitCells[hitCount++] = {uint8_t(idx), uint8_t(at)};
            }
        }
    }

    // Each castable group's part, once.
    const SpellTermFunc term = GetSpellTermFunc(desc.spell);
    int64_t parts[kCells];  // read only for the castable
    if (term) {
        const Terms terms(desc);
        for (size_t i = 0; i < castableCount; ++i)
            if (castable[i].yes) parts[i] = term(*castable[i].group, terms);
    }

    iPoint taken = cInvalidPoint;
    int32_t takenValue = 0;
    const CoverTable& table = Covers(engine, *desc.spell, level);
    // Each centre's value, added up from the few cells the stacks stand on: a stack
    // counts once in a cover that takes both its cells. Only the centres whose covers
    // take any stack are visited; the others are worth nothing, and only a value above 0
    // is taken.
    uint64_t touched[CoverTable::kCentreWords] = {};
    uint8_t hits[kCells];
    if (term) {
        for (size_t h = 0; h < hitCount; ++h) {
            const uint8_t cell = hitCells[h].cell;
            for (size_t w = 0; w < CoverTable::kCentreWords; ++w) touched[w] |= table.centreSet[cell][w];
        }
        int64_t sums[CoverTable::kCentres];
        for (size_t w = 0; w < CoverTable::kCentreWords; ++w)
            for (uint64_t set = touched[w]; set; set &= set - 1) sums[w * 64 + size_t(std::countr_zero(set))] = 0;
        for (size_t h = 0; h < hitCount; ++h) {
            const uint8_t cell = hitCells[h].cell;
            const int64_t part = parts[hitCells[h].at];
            // A group's cells follow each other: its first cell's centres have it already.
            const uint64_t* before =
                h > 0 && hitCells[h - 1].at == hitCells[h].at ? table.centreSet[hitCells[h - 1].cell] : nullptr;
            for (size_t k = 0; k < table.centreCount[cell]; ++k) {
                const uint8_t centre = table.centres[cell][k];
                if (before && (before[centre / 64] >> (centre % 64)) & 1u) continue;
                sums[centre] += part;
            }
        }
        // The centres in order, as the long way visits them.
        size_t takenAt = CoverTable::kCentres;
        for (size_t w = 0; w < CoverTable::kCentreWords; ++w) {
            for (uint64_t set = touched[w]; set; set &= set - 1) {
                const size_t at = w * 64 + size_t(std::countr_zero(set));
                const int32_t v = SumOfTerms(sums[at]);
                const bool first = takenAt == CoverTable::kCentres;
                if ((first && v != 0) || (!first && v > takenValue)) {
                    takenAt = at;
                    takenValue = v;
                }
            }
        }
        if (takenAt != CoverTable::kCentres)
            taken = {int32_t(takenAt % size_t(kCentreColumns)), int32_t(takenAt / size_t(kCentreColumns))};
    } else {
        // A class not valued per target: each cover's list is valued whole. Each cell names its group by its place plus
        // one, 0 for none.
        std::fill(std::begin(hits), std::end(hits), uint8_t{0});
        for (size_t h = 0; h < hitCount; ++h) hits[hitCells[h].cell] = static_cast<uint8_t>(hitCells[h].at + 1);
        std::vector<iBattleGroup*>& targets = Scratch(0);
        for (int32_t y = 0; y < kCentreRows; ++y) {
            for (int32_t x = 0; x < kCentreColumns; ++x) {
                const size_t at = size_t(y) * kCentreColumns + size_t(x);
                targets.clear();
                for (size_t c = 0; c < table.count[at]; ++c) {
                    const uint8_t hit = hits[table.cells[at][c]];
                    if (!hit) continue;
                    iBattleGroup* group = castable[hit - 1].group;
                    if (std::find(targets.begin(), targets.end(), group) == targets.end()) targets.push_back(group);
                }
                const int32_t v = value(targets, desc);
                const bool first = taken == cInvalidPoint;
                if ((first && v != 0) || (!first && v > takenValue)) {
                    taken = {x, y};
                    takenValue = v;
                }
            }
        }
    }
    if (taken == cInvalidPoint) {
        LOG_DEBUG(kLogGroup, "No taget!\r\n");
        return;
    }
    best.Offer(takenValue, desc.spell, taken, nullptr);
}

}  // namespace

ProcessSpellValueFunc GetProcessSpellValueFunc(const iCombatSpell* spell) {
    if (!spell) return nullptr;
    switch (spell->Class()) {
        case SPC_DAMAGE:
            return ProcessSpellValue_Damage;
        case SPC_RESURRECT:
            return ProcessSpellValue_Resurrect;
        case SPC_SUMMON:
            return ProcessSpellValue_Summon;
        case SPC_BLIND:
            return ProcessSpellValue_Blind;
        case SPC_DISPEL:
            return ProcessSpellValue_Dispel;
        case SPC_CURE:
            return ProcessSpellValue_Cure;
        default:
            return nullptr;
    }
}

int32_t CalcTargetDmgValue(const iBattleGroup* group, int32_t value) {
    if (!group) return value;
    if (group->Desc().shots != 0 && group->Shots() > 0) value += value >> 1;
    if (group->Desc().transtype == TRANS_FLY) value += value >> 2;
    if (!group->IsAlive() || group->IsBlinded()) value >>= 2;
    return value;
}

int32_t ProcessSpellValue_Damage(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc) {
    return SumTerms(targets, desc, DamageTerm);
}

int32_t ProcessSpellValue_Resurrect(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc) {
    return SumTerms(targets, desc, ResurrectTerm);
}

int32_t ProcessSpellValue_Summon(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc) {
    (void)targets;
    const auto* spell = dynamic_cast<const iSpell_Summon*>(desc.spell);
    if (!spell) return 0;
    if (int64_t{desc.enemyPower} * 2 < desc.ownPower) return 0;
    const CREATURE_TYPE type = spell->CreatType();
    if (type < 0 || type >= CREAT_COUNT) return 0;
    const int64_t value = int64_t{spell->EstimateQuant(desc.hero)} * CREAT_DESC[type].hp;
    return Saturate(desc.enemyPower < desc.ownPower ? value >> 2 : value);
}

int32_t ProcessSpellValue_Blind(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc) {
    return SumTerms(targets, desc, BlindTerm);
}

int32_t ProcessSpellValue_Dispel(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc) {
    return SumTerms(targets, desc, DispelTerm);
}

int32_t ProcessSpellValue_Cure(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc) {
    return SumTerms(targets, desc, CureTerm);
}

bool ProcessSpellCastAI(iBattleEngine& engine) {
    // The AI runs at every turn: its debug lines are made only for a listener.
    const bool debug = logkit::IsHeard(logkit::LEVEL_DEBUG, kLogGroup);
    if (debug) LOG_DEBUG(kLogGroup, "-----Process AI Spell cast-----\r\n");
    iBattleUnit* unit = engine.CurUnit();
    iBattleMember* member = unit ? unit->Owner() : nullptr;
    iHero* hero = member ? member->SpellCaster() : nullptr;
    if (!hero) {
        if (debug) LOG_DEBUG(kLogGroup, "No spell caster available!\r\n");
        return false;
    }
    if (member->SpellCast() || engine.Info().HasArtInBattle(ARTT_NEGSPHERE)) return false;
    const auto* stack = DynamicCast<iBattleUnit_CreatGroup>(unit);
    if (!stack) return false;

    BattleStateDesc desc;
    desc.hero = hero;
    desc.member = member;
    // Only a summon weighs the armies.
    bool powersTaken = false;

    // The hero's casting depends on the spell's school alone: each school's is taken
    // once a turn, for the cost and for every target's estimate.
    iCasterMagic schools[MSCH_COUNT];
    bool schoolTaken[MSCH_COUNT] = {};
    Choice best;
    const iSpellBook& book = hero->SpellBook();
    for (uint32_t idx = 0; idx < book.SpellsCount(); ++idx) {
        const auto* spell = DynamicCast<iCombatSpell>(book.SpellByIdx(idx));
        if (!spell) continue;
        if (debug) LOG_DEBUG(kLogGroup, "Processing %s: ", spell->Name());
        const MAGIC_SPELL id = spell->Id();
        const int32_t school = id >= 0 && id < MSP_COUNT ? SPELL_DESCRIPTORS[id].school : -1;
        iCasterMagic unschooled;
        iCasterMagic* magic = &unschooled;
        if (school >= 0 && school < MSCH_COUNT) {
            magic = &schools[school];
            if (!schoolTaken[school]) *magic = CasterMagicOf(hero, id);
            schoolTaken[school] = true;
        } else {
            unschooled = CasterMagicOf(hero, id);
        }
        const MAGIC_SCHOOL_LEVEL level = magic->level;
        if (hero->ManaPts() < iBaseSpell::GetSpellCostAt(id, level)) {
            if (debug) LOG_DEBUG(kLogGroup, "Not enough mana points!\r\n");
            continue;
        }
        const ProcessSpellValueFunc value = GetProcessSpellValueFunc(spell);
        if (!value) {
            if (debug) LOG_DEBUG(kLogGroup, "This spell isn't supported by AI!\r\n");
            continue;
        }
        if (value == ProcessSpellValue_Summon && !powersTaken) {
            const iBattleMember::Side side = member->GetSide();
            desc.ownPower = engine.ArmyOf(side).ArmyPower();
            desc.enemyPower =
                engine.ArmyOf(side == iBattleMember::ASSAULTER ? iBattleMember::DEFENDER : iBattleMember::ASSAULTER)
                    .ArmyPower();
            powersTaken = true;
        }
        desc.spell = spell;
        desc.magic = magic;
        switch (spell->TargetMode(level)) {
            case STM_SUMMON:
                best.Offer(value({}, desc), spell, cInvalidPoint, nullptr);
                break;
            case STM_ALL: {
                std::vector<iBattleGroup*>& targets = Scratch(0);
                engine.SelectSpellTargets(spell, targets);
                best.Offer(value(targets, desc), spell, cInvalidPoint, nullptr);
                break;
            }
            case STM_CREAT_GROUP:
                ValueGroupSpell(engine, value, desc, best);
                break;
            case STM_BALL_SET:
            case STM_BLAST_SET:
            case STM_RING_SET:
                ValueAreaSpell(engine, *stack->GetCreatGroup(), level, value, desc, best);
                break;
            default:
                break;
        }
    }

    if (best.spell) {
        // A cast the engine refused queued nothing: the stack still has its turn.
        const bool cast = engine.CastSpell(best.spell, best.cell, best.group);
        if (debug) LOG_DEBUG(kLogGroup, "----------------------------\r\n");
        return cast;
    }
    if (debug) {
        LOG_DEBUG(kLogGroup, "Nothing to cast!");
        LOG_DEBUG(kLogGroup, "----------------------------\r\n");
    }
    return false;
}
