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

// The best aim found so far over all spells: the first in the book of those worth
// most, whatever order the spells are valued in.
struct Choice {
    int32_t value = 0;
    size_t order = 0;  // the taken spell's place in the book
    const iCombatSpell* spell = nullptr;
    iPoint cell = cInvalidPoint;
    iBattleGroup* group = nullptr;
    size_t valuing = 0;  // the place of the spell whose aims are offered

    // Whether a spell at that place worth that much would be taken.
    bool Beats(int64_t v, size_t at) const { return v > value || (v == value && v > 0 && at < order); }

    void Offer(int32_t v, const iCombatSpell* s, const iPoint& c, iBattleGroup* g) {
        if (!Beats(v, valuing)) return;
        value = v;
        order = valuing;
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

// The debug lines, out of the way of the turn's own code.
[[gnu::noinline, gnu::cold]] void Note(const char* line) {
    LOG_DEBUG(kLogGroup, "%s", line);
}

[[gnu::noinline, gnu::cold]] void NoteSpell(const iCombatSpell& spell) {
    LOG_DEBUG(kLogGroup, "Processing %s: ", spell.Name());
}

// The on-field cells an area spell covers around each centre, as cell indices, and the
// other way round the centres whose covers take each cell. They depend on the area's
// shape alone, so each shape's table is filled once, from the engine's covers.
struct CoverTable {
    static constexpr size_t kCentres = size_t(kCentreColumns) * kCentreRows;
    static constexpr size_t kCells = size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H;
    static constexpr size_t kMaxCells = 24;
    static_assert(kCentres < 0xFF, "a centre's index fits a byte, with one to spare");
    // Where a padded list of centres sends its padding; read by nobody.
    static constexpr uint8_t kNoCentre = uint8_t(kCentres);
    uint8_t count[kCentres];
    uint8_t cells[kCentres][kMaxCells];
    static constexpr size_t kCentreWords = (kCentres + 63) / 64;
    // Each cell's centres as lists: whole, and less those of the cell to its left or to
    // its right in its row (the other cell of a two-cell stack, whose centres have it
    // already). Padded with kNoCentre up to width, a multiple of kBlock: the walks over
    // a list run whole blocks, a fixed count for the shape, and never branch inside.
    enum List : uint8_t { kWhole, kLessLeft, kLessRight, kLists };
    static constexpr size_t kBlock = 8;
    static constexpr size_t kMaxList = 32;
    uint8_t lists[kCells][kLists][kMaxList];
    size_t width;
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
    for (auto& set : table->centreSet) std::fill(std::begin(set), std::end(set), uint64_t{0});
    for (size_t at = 0; at < CoverTable::kCentres; ++at) {
        for (size_t c = 0; c < table->count[at]; ++c)
            table->centreSet[table->cells[at][c]][at / 64] |= uint64_t{1} << (at % 64);
    }
    // A list's centres as a set, into set; their count.
    auto listSet = [&table](size_t cell, size_t list, uint64_t* set) {
        const size_t x = cell % BATTLE_FIELD_W;
        const bool left = list == CoverTable::kLessLeft && x > 0;
        const bool right = list == CoverTable::kLessRight && x + 1 < size_t(BATTLE_FIELD_W);
        size_t count = 0;
        for (size_t w = 0; w < CoverTable::kCentreWords; ++w) {
            set[w] = table->centreSet[cell][w];
            if (left) set[w] &= ~table->centreSet[cell - 1][w];
            if (right) set[w] &= ~table->centreSet[cell + 1][w];
            count += size_t(std::popcount(set[w]));
        }
        return count;
    };
    uint64_t set[CoverTable::kCentreWords];
    size_t most = 0;
    for (size_t cell = 0; cell < CoverTable::kCells; ++cell)
        for (size_t list = 0; list < CoverTable::kLists; ++list) most = std::max(most, listSet(cell, list, set));
    if (most > CoverTable::kMaxList) {
        LOG_WARN(kLogGroup, "a cell in more than %d covers: the AI weighs the first %d", int(CoverTable::kMaxList),
                 int(CoverTable::kMaxList));
        most = CoverTable::kMaxList;
    }
    table->width = (most + CoverTable::kBlock - 1) / CoverTable::kBlock * CoverTable::kBlock;
    for (size_t cell = 0; cell < CoverTable::kCells; ++cell) {
        for (size_t list = 0; list < CoverTable::kLists; ++list) {
            listSet(cell, list, set);
            uint8_t* out = table->lists[cell][list];
            size_t count = 0;
            for (size_t w = 0; w < CoverTable::kCentreWords; ++w)
                for (uint64_t bits = set[w]; bits && count < most; bits &= bits - 1)
                    out[count++] = uint8_t(w * 64 + size_t(std::countr_zero(bits)));
            std::fill(out + count, out + CoverTable::kMaxList, CoverTable::kNoCentre);
        }
    }
    return *table;
}

// The further skill that resists the spell's school, -1 for a spell or school outside
// the tables, as iSpell_Damage::DamageTo reads it.
int32_t ResistSkillOf(const iCombatSpell& spell) {
    const MAGIC_SPELL id = spell.Id();
    const int32_t school = id >= 0 && id < MSP_COUNT ? SPELL_DESCRIPTORS[id].school : -1;
    return school >= 0 && school < MSCH_COUNT ? FSK_RES_AIR + school : -1;
}

// iSpell_Damage::DamageTo with the school looked up once for the spell instead of once
// per target, and in line: the AI weighs every target of every damage spell this way.
int32_t DamageAt(int64_t casterDamage, int32_t resistSkill, const iBattleGroup& target) {
    int64_t d = casterDamage;
    const int32_t resist = resistSkill >= 0 ? target.FurtSkills().Value(resistSkill) : 0;
    d = std::max<int64_t>(d + d * resist / -100, 0);
    if (target.HasPerk(CPERK_QUARTERDMG)) d = std::max<int64_t>(d >> 2, 1);
    return Saturate(d);
}

// What one target adds to a value; a value is the sum over its targets, never below 0.
// Every class valued per target has one, so an area's many covers add up the parts of
// the few stacks on the field instead of valuing each cover's list anew. The spell is
// taken as its kind once per list, not once per target.
struct SpellTerms {
    const iSpell_Damage* damage = nullptr;
    int64_t casterDamage = 0;  // with the context's casting
    int32_t resistSkill = -1;  // the further skill resisting the damage's school; -1 for none
    const iSpell_Resurrect* resurrect = nullptr;
    const iSpell_Cure* cure = nullptr;
    int32_t healing = 0;  // a resurrection's or a cure's, with the context's casting

    // Only the kind the class's term reads.
    static SpellTerms Of(const BattleStateDesc& d) {
        SpellTerms t;
        switch (d.spell ? d.spell->Class() : SPC_COUNT) {
            case SPC_DAMAGE:
                t.damage = AsKind<iSpell_Damage>(d.spell);
                if (t.damage && d.magic) t.casterDamage = t.damage->CasterDamage(*d.magic);
                if (t.damage) t.resistSkill = ResistSkillOf(*t.damage);
                break;
            case SPC_RESURRECT:
                t.resurrect = AsKind<iSpell_Resurrect>(d.spell);
                if (t.resurrect && d.magic) t.healing = t.resurrect->HitPoints(*d.magic);
                break;
            case SPC_CURE:
                t.cure = AsKind<iSpell_Cure>(d.spell);
                if (t.cure && d.magic) t.healing = t.cure->HitPoints(*d.magic);
                break;
            default:
                break;
        }
        return t;
    }
};

struct Terms : SpellTerms {
    explicit Terms(const BattleStateDesc& d) : SpellTerms(Of(d)), desc(d) {}
    // With what was taken of the spell and the context's casting before.
    Terms(const BattleStateDesc& d, const SpellTerms& taken) : SpellTerms(taken), desc(d) {}

    const BattleStateDesc& desc;
};

using SpellTermFunc = int64_t (*)(const iBattleGroup& group, const Terms& terms);

// CalcTargetDmgValue's weighing as arithmetic on the flags: the kinds of stack come in
// no order a predictor could learn.
int32_t WeighDamage(int32_t value, bool shooting, bool flying, bool lessened) {
    value += (value >> 1) & -int32_t{shooting};
    value += (value >> 2) & -int32_t{flying};
    return value >> (2 * int32_t{lessened});
}

// Whether a target's damage is weighed up or down, as CalcTargetDmgValue reads it.
struct DamageWeights {
    bool shooting;  // a shooter with shots left
    bool flying;
    bool lessened;  // dead or blinded

    explicit DamageWeights(const iBattleGroup& group)
        : shooting(Both(group.Desc().shots != 0, group.Shots() > 0)),
          flying(group.Desc().transtype == TRANS_FLY),
          lessened(!Both(group.IsAlive(), !group.IsBlinded())) {}

    // Without the short cut of &&: one more load is cheaper than a branch on the field.
    static bool Both(bool a, bool b) { return a & b; }
};

// The damage term, with what the caller took once of the group: its hit points left,
// its weights and whether it is on the casting side.
int64_t DamageTermFor(const iBattleGroup& group, const Terms& terms, int32_t hitPointsLeft, DamageWeights weights,
                      bool friendly) {
    const iSpell_Damage* spell = terms.damage;
    if (!spell) return 0;
    const BattleStateDesc& desc = terms.desc;
    const int32_t damage =
        desc.magic ? DamageAt(terms.casterDamage, terms.resistSkill, group) : spell->EstimateDamage(desc.hero, &group);
    const int64_t v = WeighDamage(std::min(damage, hitPointsLeft), weights.shooting, weights.flying, weights.lessened);
    // An own stack counts ten times against the cast; a product, as the sides come in
    // no order.
    return v * (1 - 11 * int64_t{friendly});
}

int64_t DamageTerm(const iBattleGroup& group, const Terms& terms) {
    return DamageTermFor(group, terms, group.HitPointsLeft(), DamageWeights(group), SameSide(group, terms.desc.member));
}

int64_t ResurrectTerm(const iBattleGroup& group, const Terms& terms) {
    const iSpell_Resurrect* spell = terms.resurrect;
    if (!spell || !group.CanResurrect()) return 0;
    const BattleStateDesc& desc = terms.desc;
    const int64_t estimate = std::max(0, desc.magic ? terms.healing : spell->EstimateHitPoints(desc.hero));
    return std::min(MissingHitPoints(group), estimate);
}

int64_t BlindTermFor(const iBattleGroup& group, int32_t hitPointsLeft) {
    return group.IsBlinded() ? 0 : hitPointsLeft / 2;
}

int64_t BlindTerm(const iBattleGroup& group, const Terms& terms) {
    (void)terms;
    return BlindTermFor(group, group.HitPointsLeft());
}

int64_t DispelTerm(const iBattleGroup& group, const Terms& terms) {
    (void)terms;
    if (group.IsBlinded()) return group.HitPointsLeft();
    return group.SpellsDispos() == 2 ? group.HitPointsLeft() / 3 : 0;
}

int64_t CureTermFor(const iBattleGroup& group, const Terms& terms, int32_t hitPointsLeft) {
    const iSpell_Cure* spell = terms.cure;
    if (!spell) return 0;
    const BattleStateDesc& desc = terms.desc;
    const int64_t healing = desc.magic ? terms.healing : spell->EstimateHitPoints(desc.hero);
    const int64_t wound = int64_t{group.FullHitPoints()} - group.TopHitPoints();
    return 2 * std::min(healing, wound) + (hitPointsLeft & -int32_t{group.IsBlinded()});
}

int64_t CureTerm(const iBattleGroup& group, const Terms& terms) {
    return CureTermFor(group, terms, group.HitPointsLeft());
}

// Whether a class's value is a sum over its targets (not a summon, not a class without
// a value).
bool HasTerms(SPELL_CLASS cls) {
    return cls == SPC_DAMAGE || cls == SPC_RESURRECT || cls == SPC_BLIND || cls == SPC_DISPEL || cls == SPC_CURE;
}

// Never below 0; as conditional moves, since the sign of a sum with own stacks in it
// follows the field.
int32_t SumOfTerms(int64_t sum) {
    return Saturate(std::max<int64_t>(sum, 0));
}

int32_t SumTerms(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc, SpellTermFunc term) {
    const Terms terms(desc);
    int64_t sum = 0;
    for (const iBattleGroup* group : targets) sum += term(*group, terms);
    return SumOfTerms(sum);
}

// The groups of both armies, side A's first in army order, as one turn of the spell AI
// sees them: what the target filters ask of each group is taken once for every spell of
// the book, and so are the cells area spells take them on.
struct Roster {
    struct Entry {
        iBattleGroup* group;
        uint32_t needs;  // iSpellTargetFilter::Needs for the casting side
        uint32_t perks;
        uint32_t antimagic;
        int32_t hitPointsLeft;
        DamageWeights weights;
        bool hasSide;
        bool friendly;
    };
    // A cell an area's cover takes a group on, with the group's entry and the list of
    // the cell's centres its part goes to (a CoverTable::List, or kApart).
    struct Hit {
        uint8_t cell;
        uint8_t list;
        uint16_t entry;
    };
    // A group's second cell that is not beside its first: the centres its first has are
    // found by their sets.
    static constexpr uint8_t kApart = CoverTable::kLists;
    static constexpr size_t kCells = CoverTable::kCells;

    std::vector<Entry> entries;
    // Per spell, for each entry: may the spell be cast on it, and its term (0 when not);
    // the castable entries in order.
    std::vector<uint8_t> castable;
    std::vector<int64_t> parts;
    std::vector<uint16_t> castableList;
    size_t castableCount = 0;
    bool hitsTaken = false;
    size_t hitCount = 0;
    Hit hits[kCells];

    // withDead: a spell of the book may be cast on the dead; without one, a dead group
    // is no spell's target and is left out.
    void Take(const iBattleEngine& engine, const iBattleMember& side, bool withDead) {
        entries.clear();
        hitsTaken = false;
        hitCount = 0;
        for (const iBattleArmy* army : {&engine.GetAssaulterArmy(), &engine.GetDefenderArmy()}) {
            for (size_t i = 0; i < army->Count(); ++i) {
                iBattleGroup* group = army->At(i);
                if (!withDead && !group->IsAlive()) continue;
                const iBattleMember* own = group->Member();
                const bool friendly = own && own->GetSide() == side.GetSide();
                entries.push_back({group, iSpellTargetFilter::Needs(*group, friendly), group->Perks(),
                                   static_cast<uint32_t>(group->AntimagicMask()), group->HitPointsLeft(),
                                   DamageWeights(*group), own != nullptr, friendly});
            }
        }
        castable.resize(entries.size());
        parts.resize(entries.size());
        castableList.resize(entries.size());
    }

    // A cover takes on a cell the first living stack there (side A's first) when the
    // pass map of the stack whose turn it is shows one or it is that stack's own cell
    // (its own pass map leaves them free, yet the spell hits it). The stacks are walked
    // in that order, each claiming its free cells.
    void TakeHits(const iBattleGroup& current) {
        if (hitsTaken) return;
        hitsTaken = true;
        const iMapT<uint8_t>& passMap = current.PassMap();
        uint64_t claimed[(kCells + 63) / 64] = {};
        for (size_t e = 0; e < entries.size(); ++e) {
            const iBattleGroup& group = *entries[e].group;
            if (!group.IsAlive()) continue;
            const iPoint cells[2] = {group.Pos(), group.TailPos()};
            const size_t cellCount = cells[1] == cells[0] ? 1 : 2;
            const size_t first = hitCount;
            for (size_t n = 0; n < cellCount; ++n) {
                const iPoint& cell = cells[n];
                if (!IsBattleCell(cell)) continue;
                const size_t idx = size_t(cell.y) * BATTLE_FIELD_W + size_t(cell.x);
                uint64_t& word = claimed[idx / 64];
                const uint64_t bit = uint64_t{1} << (idx % 64);
                if (word & bit) continue;
                word |= bit;
                if (!passMap.IsValidPos(cell.x, cell.y)) continue;
                const uint8_t kind = PassKind(passMap.GetAt(cell.x, cell.y));
                if (kind != BPASS_FRIEND && kind != BPASS_ENEMY && !current.IsGroupCell(cell)) continue;
                // The cells of a group share a row.
                uint8_t list = CoverTable::kWhole;
                if (hitCount > first) {
                    const size_t before = hits[first].cell;
                    list = idx == before + 1   ? uint8_t{CoverTable::kLessLeft}
                           : idx + 1 == before ? uint8_t{CoverTable::kLessRight}
                                               : kApart;
                }
                hits[hitCount++] = {uint8_t(idx), list, uint16_t(e)};
            }
        }
    }

    // castable for the spell at the filter, as CanCastFor (and, for a spell of the dead,
    // SelectSpellTargets) answers for each group.
    void TakeCastable(const iCombatSpell& spell, const iSpellTargetFilter& filter) {
        // Gathered without a branch: which groups a spell takes follows the field.
        castableCount = 0;
        for (size_t e = 0; e < entries.size(); ++e) {
            const Entry& entry = entries[e];
            const bool can =
                entry.hasSide && spell.CanCastForNeeds(filter, entry.needs, entry.perks, entry.antimagic, *entry.group);
            castable[e] = can;
            castableList[castableCount] = uint16_t(e);
            castableCount += can;
        }
        if (filter.toDead) LeaveCoveredDead();
    }

    // A dead group is a target only when no living group stands on either of its cells.
    [[gnu::noinline]] void LeaveCoveredDead() {
        for (size_t e = 0; e < entries.size(); ++e) {
            const iBattleGroup& dead = *entries[e].group;
            if (!castable[e] || dead.IsAlive()) continue;
            const iPoint cells[2] = {dead.Pos(), dead.TailPos()};
            const size_t cellCount = dead.Size() == 2 ? 2 : 1;
            for (const Entry& other : entries) {
                if (!other.group->IsAlive()) continue;
                for (size_t n = 0; n < cellCount; ++n)
                    if (other.group->IsGroupCell(cells[n])) castable[e] = 0;
            }
        }
        castableCount = 0;
        for (size_t e = 0; e < entries.size(); ++e) {
            castableList[castableCount] = uint16_t(e);
            castableCount += castable[e];
        }
    }

    // Each entry's term for the spell, 0 for an entry it may not be cast on.
    void TakeParts(const Terms& terms, SPELL_CLASS cls) {
        std::fill(parts.begin(), parts.end(), int64_t{0});
        auto fill = [this, &terms](auto term) {
            for (size_t i = 0; i < castableCount; ++i) parts[castableList[i]] = term(entries[castableList[i]], terms);
        };
        switch (cls) {
            case SPC_DAMAGE:
                fill([](const Entry& e, const Terms& t) {
                    return DamageTermFor(*e.group, t, e.hitPointsLeft, e.weights, e.friendly);
                });
                break;
            case SPC_RESURRECT:
                fill([](const Entry& e, const Terms& t) { return ResurrectTerm(*e.group, t); });
                break;
            case SPC_BLIND:
                fill([](const Entry& e, const Terms&) { return BlindTermFor(*e.group, e.hitPointsLeft); });
                break;
            case SPC_DISPEL:
                fill([](const Entry& e, const Terms& t) { return DispelTerm(*e.group, t); });
                break;
            case SPC_CURE:
                fill([](const Entry& e, const Terms& t) { return CureTermFor(*e.group, t, e.hitPointsLeft); });
                break;
            default:
                break;
        }
    }
};

Roster& TurnRoster() {
    static thread_local Roster roster;
    return roster;
}

// The one group of the spell's valid targets worth most, and its value; none when
// every target is worth 0.
void ValueGroupSpell(const Roster& roster, const BattleStateDesc& desc, bool debug, Choice& best) {
    // The first of the best: a later group must be worth more, and the first one taken
    // more than 0.
    size_t taken = roster.entries.size();
    int32_t takenValue = 0;
    for (size_t i = 0; i < roster.castableCount; ++i) {
        const size_t e = roster.castableList[i];
        const int32_t v = SumOfTerms(roster.parts[e]);
        const bool better = v > takenValue;
        takenValue = better ? v : takenValue;
        taken = better ? e : taken;
    }
    if (taken == roster.entries.size()) {
        if (debug) Note("No taget!\r\n");
        return;
    }
    iBattleGroup* group = roster.entries[taken].group;
    best.Offer(takenValue, desc.spell, group->Pos(), group);
}

// A second cell's part to the centres the group's first cell has not added it to.
[[gnu::noinline]] void AddApart(const CoverTable& table, size_t cell, size_t first, int64_t part, int64_t* sums) {
    for (size_t w = 0; w < CoverTable::kCentreWords; ++w)
        for (uint64_t set = table.centreSet[cell][w] & ~table.centreSet[first][w]; set; set &= set - 1)
            sums[w * 64 + size_t(std::countr_zero(set))] += part;
}

// The centre whose covered castable stacks are worth most, on the roster's hits: a
// stack counts once in a cover that takes both its cells. Only the centres whose covers
// take any stack are visited; the others are worth nothing, and only a value above 0 is
// taken.
void ValueAreaSpell(const Roster& roster, const int64_t* parts, const CoverTable& table, const BattleStateDesc& desc,
                    bool debug, Choice& best) {
    uint64_t touched[CoverTable::kCentreWords] = {};
    for (size_t h = 0; h < roster.hitCount; ++h)
        for (size_t w = 0; w < CoverTable::kCentreWords; ++w) touched[w] |= table.centreSet[roster.hits[h].cell][w];
    int64_t sums[CoverTable::kCentres + 1] = {};
    const size_t width = table.width;
    for (size_t h = 0; h < roster.hitCount; ++h) {
        const Roster::Hit& hit = roster.hits[h];
        const int64_t part = parts[hit.entry];
        if (hit.list == Roster::kApart) [[unlikely]] {
            AddApart(table, hit.cell, roster.hits[h - 1].cell, part, sums);
            continue;
        }
        const uint8_t* centres = table.lists[hit.cell][hit.list];
        for (size_t k = 0; k < width; k += CoverTable::kBlock)
            for (size_t b = 0; b < CoverTable::kBlock; ++b) sums[centres[k + b]] += part;
    }
    // The centres in order, as the long way visits them; the first of the best.
    size_t taken = CoverTable::kCentres;
    int32_t takenValue = 0;
    for (size_t w = 0; w < CoverTable::kCentreWords; ++w) {
        for (uint64_t set = touched[w]; set; set &= set - 1) {
            const size_t at = w * 64 + size_t(std::countr_zero(set));
            const int32_t v = SumOfTerms(sums[at]);
            const bool better = v > takenValue;
            takenValue = better ? v : takenValue;
            taken = better ? at : taken;
        }
    }
    if (taken == CoverTable::kCentres) {
        if (debug) Note("No taget!\r\n");
        return;
    }
    const iPoint centre{int32_t(taken % size_t(kCentreColumns)), int32_t(taken / size_t(kCentreColumns))};
    best.Offer(takenValue, desc.spell, centre, nullptr);
}

// A class not valued per target (a summon): each list is valued whole, a group spell on
// one group at a time, an area on each cover's list.
[[gnu::noinline]] void ValueWholeLists(const Roster& roster, const CoverTable* table, ProcessSpellValueFunc value,
                                       const BattleStateDesc& desc, bool debug, Choice& best) {
    if (!table) {
        std::vector<iBattleGroup*>& one = Scratch(1);
        one.resize(1);
        iBattleGroup* taken = nullptr;
        int32_t takenValue = 0;
        for (size_t e = 0; e < roster.entries.size(); ++e) {
            if (!roster.castable[e]) continue;
            one[0] = roster.entries[e].group;
            const int32_t v = value(one, desc);
            if (v <= takenValue) continue;
            taken = one[0];
            takenValue = v;
        }
        if (!taken) {
            if (debug) Note("No taget!\r\n");
            return;
        }
        best.Offer(takenValue, desc.spell, taken->Pos(), taken);
        return;
    }
    // Each cell names its castable group's entry plus one, 0 for none.
    uint16_t hits[CoverTable::kCells] = {};
    for (size_t h = 0; h < roster.hitCount; ++h)
        if (roster.castable[roster.hits[h].entry]) hits[roster.hits[h].cell] = uint16_t(roster.hits[h].entry + 1);
    std::vector<iBattleGroup*>& targets = Scratch(0);
    iPoint taken = cInvalidPoint;
    int32_t takenValue = 0;
    for (int32_t y = 0; y < kCentreRows; ++y) {
        for (int32_t x = 0; x < kCentreColumns; ++x) {
            const size_t at = size_t(y) * kCentreColumns + size_t(x);
            targets.clear();
            for (size_t c = 0; c < table->count[at]; ++c) {
                const uint16_t hit = hits[table->cells[at][c]];
                if (!hit) continue;
                iBattleGroup* group = roster.entries[hit - 1].group;
                if (std::find(targets.begin(), targets.end(), group) == targets.end()) targets.push_back(group);
            }
            const int32_t v = value(targets, desc);
            if (v <= takenValue) continue;
            taken = {x, y};
            takenValue = v;
        }
    }
    if (taken == cInvalidPoint) {
        if (debug) Note("No taget!\r\n");
        return;
    }
    best.Offer(takenValue, desc.spell, taken, nullptr);
}

// One combat spell of a hero's book as the AI weighs it through a battle: what it reads
// of the spell's tables and of the hero's skills and artifacts at the spell's school.
struct PlannedSpell {
    const iCombatSpell* spell;
    iCasterMagic magic;
    ProcessSpellValueFunc value;  // null: the AI does not cast it
    SPELL_CLASS cls;
    SPELL_TARGET_MODE mode;     // at the hero's level
    iSpellTargetFilter filter;  // at the hero's level
    uint8_t cost;               // at the hero's level
    SpellTerms terms;
};

// The combat spells of a hero's book, in the book's order, for one battle: neither the
// book nor the skills, artifacts and owner the casting reads change while a battle
// runs, and every battle begun has a serial of its own.
struct BookPlan {
    uint32_t battle = 0;  // iBattleEngine::BattleSerial; 0 for none
    const iHero* hero = nullptr;
    std::vector<PlannedSpell> spells;
    bool toDead = false;  // a spell of the book may be cast on the dead
};

void TakePlan(BookPlan& plan, iHero& hero) {
    plan.spells.clear();
    plan.toDead = false;
    // The hero's casting depends on the spell's school alone.
    iCasterMagic schools[MSCH_COUNT];
    bool schoolTaken[MSCH_COUNT] = {};
    const iSpellBook& book = hero.SpellBook();
    for (uint32_t idx = 0; idx < book.SpellsCount(); ++idx) {
        const auto* spell = DynamicCast<iCombatSpell>(book.SpellByIdx(idx));
        if (!spell) continue;
        const MAGIC_SPELL id = spell->Id();
        const int32_t school = id >= 0 && id < MSP_COUNT ? SPELL_DESCRIPTORS[id].school : -1;
        PlannedSpell planned{};
        planned.spell = spell;
        if (school >= 0 && school < MSCH_COUNT) {
            if (!schoolTaken[school]) schools[school] = CasterMagicOf(&hero, id);
            schoolTaken[school] = true;
            planned.magic = schools[school];
        } else {
            planned.magic = CasterMagicOf(&hero, id);
        }
        const MAGIC_SCHOOL_LEVEL level = planned.magic.level;
        planned.cost = iBaseSpell::GetSpellCostAt(id, level);
        planned.value = GetProcessSpellValueFunc(spell);
        planned.cls = spell->Class();
        planned.mode = spell->TargetMode(level);
        planned.filter = spell->TargetFilter(level);
        BattleStateDesc desc;
        desc.hero = &hero;
        desc.spell = spell;
        desc.magic = &planned.magic;
        planned.terms = SpellTerms::Of(desc);
        plan.toDead |= planned.filter.toDead;
        plan.spells.push_back(planned);
    }
}

// The hero's plan for the engine's battle, taken at the hero's first choice in it.
const BookPlan& PlanFor(const iBattleEngine& engine, iHero& hero) {
    // One hero a side.
    static thread_local BookPlan plans[2];
    const uint32_t battle = engine.BattleSerial();
    for (BookPlan& plan : plans)
        if (battle != 0 && plan.battle == battle && plan.hero == &hero) return plan;
    BookPlan& plan = battle != 0 && plans[0].battle == battle ? plans[1] : plans[0];
    TakePlan(plan, hero);
    plan.battle = battle;
    plan.hero = &hero;
    return plan;
}

// Whether a hero of the engine's battle wears a negation sphere, taken once a battle:
// artifacts are not put on or taken off while it runs.
bool Negated(const iBattleEngine& engine) {
    static thread_local uint32_t battle = 0;
    static thread_local bool negated = false;
    const uint32_t serial = engine.BattleSerial();
    if (serial == 0 || serial != battle) {
        negated = engine.Info().HasArtInBattle(ARTT_NEGSPHERE) != nullptr;
        battle = serial;
    }
    return negated;
}

// The area spells of a choice whose valuing waits for the other spells: a cover is
// worth at most what its stacks of positive part add up to, and most of the time a
// spell valued later has already beaten that. Kept for their capacity.
struct AreaQueue {
    struct Waiting {
        size_t at;  // the spell's place in the book
        const PlannedSpell* planned;
        size_t parts;    // where its parts start in the queue's parts
        int64_t utmost;  // the sum of its positive parts
    };
    std::vector<Waiting> waiting;
    std::vector<int64_t> parts;

    static AreaQueue& Emptied() {
        static thread_local AreaQueue queue;
        queue.waiting.clear();
        queue.parts.clear();
        return queue;
    }

    void Add(size_t at, const PlannedSpell& planned, const std::vector<int64_t>& spellParts) {
        int64_t utmost = 0;
        for (const int64_t part : spellParts) utmost += std::max<int64_t>(part, 0);
        waiting.push_back({at, &planned, parts.size(), utmost});
        parts.insert(parts.end(), spellParts.begin(), spellParts.end());
    }
};

// The turn's choice over the hero's book, and the cast.
[[gnu::noinline]] bool ChooseAndCast(iBattleEngine& engine, iBattleMember& member, iHero& hero,
                                     const iBattleGroup& current, bool debug) {
    BattleStateDesc desc;
    desc.hero = &hero;
    desc.member = &member;
    // Only a summon weighs the armies.
    bool powersTaken = false;
    Roster& roster = TurnRoster();
    bool rosterTaken = false;

    Choice best;
    // Without a listener, whose lines follow the book, area spells are valued last.
    AreaQueue& queue = AreaQueue::Emptied();
    const BookPlan& plan = PlanFor(engine, hero);
    const std::vector<PlannedSpell>& spells = plan.spells;
    for (size_t at = 0; at < spells.size(); ++at) {
        const PlannedSpell& planned = spells[at];
        best.valuing = at;
        const iCombatSpell* spell = planned.spell;
        if (debug) NoteSpell(*spell);
        if (hero.ManaPts() < planned.cost) {
            if (debug) Note("Not enough mana points!\r\n");
            continue;
        }
        const ProcessSpellValueFunc value = planned.value;
        if (!value) {
            if (debug) Note("This spell isn't supported by AI!\r\n");
            continue;
        }
        if (value == ProcessSpellValue_Summon && !powersTaken) {
            const iBattleMember::Side side = member.GetSide();
            desc.ownPower = engine.ArmyOf(side).ArmyPower();
            desc.enemyPower =
                engine.ArmyOf(side == iBattleMember::ASSAULTER ? iBattleMember::DEFENDER : iBattleMember::ASSAULTER)
                    .ArmyPower();
            powersTaken = true;
        }
        desc.spell = spell;
        desc.magic = &planned.magic;
        const MAGIC_SCHOOL_LEVEL level = planned.magic.level;
        const SPELL_TARGET_MODE mode = planned.mode;
        if (mode == STM_SUMMON) {
            best.Offer(value({}, desc), spell, cInvalidPoint, nullptr);
            continue;
        }
        const bool area = mode == STM_BALL_SET || mode == STM_BLAST_SET || mode == STM_RING_SET;
        if (!area && mode != STM_CREAT_GROUP && mode != STM_ALL) continue;
        const SPELL_CLASS cls = planned.cls;
        if (mode == STM_ALL && !HasTerms(cls)) {
            std::vector<iBattleGroup*>& targets = Scratch(0);
            engine.SelectSpellTargets(spell, targets);
            best.Offer(value(targets, desc), spell, cInvalidPoint, nullptr);
            continue;
        }
        if (!rosterTaken) roster.Take(engine, member, plan.toDead);
        rosterTaken = true;
        // CanCast's filter at the level of the hero the side casts with.
        roster.TakeCastable(*spell, planned.filter);
        if (!HasTerms(cls)) {
            const CoverTable* table = nullptr;
            if (area) {
                roster.TakeHits(current);
                table = &Covers(engine, *spell, level);
            }
            ValueWholeLists(roster, table, value, desc, debug, best);
            continue;
        }
        roster.TakeParts(Terms(desc, planned.terms), cls);
        if (area && !debug) {
            queue.Add(at, planned, roster.parts);
        } else if (area) {
            roster.TakeHits(current);
            ValueAreaSpell(roster, roster.parts.data(), Covers(engine, *spell, level), desc, debug, best);
        } else if (mode == STM_ALL) {
            int64_t sum = 0;
            for (const int64_t part : roster.parts) sum += part;
            best.Offer(SumOfTerms(sum), spell, cInvalidPoint, nullptr);
        } else {
            ValueGroupSpell(roster, desc, debug, best);
        }
    }
    for (const AreaQueue::Waiting& waiting : queue.waiting) {
        if (!best.Beats(waiting.utmost, waiting.at)) continue;
        const PlannedSpell& planned = *waiting.planned;
        best.valuing = waiting.at;
        desc.spell = planned.spell;
        desc.magic = &planned.magic;
        roster.TakeHits(current);
        ValueAreaSpell(roster, queue.parts.data() + waiting.parts, Covers(engine, *planned.spell, planned.magic.level),
                       desc, debug, best);
    }

    if (best.spell) {
        // A cast the engine refused queued nothing: the stack still has its turn.
        const bool cast = engine.CastSpell(best.spell, best.cell, best.group);
        if (debug) Note("----------------------------\r\n");
        return cast;
    }
    if (debug) {
        Note("Nothing to cast!");
        Note("----------------------------\r\n");
    }
    return false;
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
    const DamageWeights weights(*group);
    return WeighDamage(value, weights.shooting, weights.flying, weights.lessened);
}

int32_t ProcessSpellValue_Damage(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc) {
    return SumTerms(targets, desc, DamageTerm);
}

int32_t ProcessSpellValue_Resurrect(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc) {
    return SumTerms(targets, desc, ResurrectTerm);
}

int32_t ProcessSpellValue_Summon(const std::vector<iBattleGroup*>& targets, const BattleStateDesc& desc) {
    (void)targets;
    const auto* spell = AsKind<iSpell_Summon>(desc.spell);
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
    // The AI runs at every turn: its debug lines are made only for a listener. Most
    // turns end at the first tests (the hero has cast this round), so the choice itself
    // lies out of line.
    const bool debug = logkit::IsHeard(logkit::LEVEL_DEBUG, kLogGroup);
    if (debug) Note("-----Process AI Spell cast-----\r\n");
    iBattleUnit* unit = engine.CurUnit();
    iBattleMember* member = unit ? unit->Owner() : nullptr;
    iHero* hero = member ? member->SpellCaster() : nullptr;
    if (!hero) {
        if (debug) Note("No spell caster available!\r\n");
        return false;
    }
    if (member->SpellCast() || Negated(engine)) return false;
    const auto* stack = DynamicCast<iBattleUnit_CreatGroup>(unit);
    if (!stack) return false;
    return ChooseAndCast(engine, *member, *hero, *stack->GetCreatGroup(), debug);
}
