// A creature stack on the battlefield: one creature type, its count and hit points,
// its copy of the side's further skills, the spells on it, its cell and facing, its
// per-round flags and the reach maps rebuilt at every turn. A group holds the damage
// rules (attack against defence, luck, perks), death and healing, the morale roll and
// what a new round resets; it writes its survivors back to the world at the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/BattleGeometry.h"
#include "core/CreatureDesc.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MapT.h"
#include "core/WideString.h"
#include "world/FurtSkills.h"

struct iCreatBonus;
class iArmyOwner;
class iBattleMember;
class iBattleWrapper;
class iCombatSpell;
class iCreatGroup;

class iBattleGroup {
public:
    // The presentation state; the battle screen animates by it.
    enum STATE : int32_t {
        ST_IDLE = 0,
        ST_MOVING = 1,
        ST_ROTATING = 2,
        ST_MELEE = 3,
        ST_GETHIT = 5,
        ST_RESIST = 7,
        ST_DEAD = 8,
    };
    // The luck of one strike, and the result of a morale roll.
    enum MORLUCK_MOD : int32_t {
        MLM_NONE = 0,
        MLM_NEGATIVE = 1,
        MLM_POSITIVE = 2,
    };

    struct iSpellEntry {
        const iCombatSpell* spell;  // not owned
        int32_t duration;           // rounds left; -1 until removed
        int32_t param;              // handed back to the spell's OnRemove
    };

    // Steps needed to stand on a cell with each facing, and how the cell was entered;
    // 0xFF in both bytes for a cell the computation never reached.
    struct iDistCell {
        struct Entry {
            uint8_t dist = 0xFF;
            uint8_t step = 0xFF;
        };
        Entry data[2];
    };
    // What the group's last flood started from and what it left, kept by the path
    // finder: a flood of an unchanged field (after a spell that moved nobody) gives the
    // same maps, which are copied back instead of flooded again.
    struct iFloodMemo {
        static constexpr size_t CELLS = size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H;
        bool valid = false;
        bool unlimited = false;
        bool flies = false;
        uint8_t size = 0;
        uint8_t facing = 0;
        int32_t speed = 0;
        iPoint pos;
        std::array<uint8_t, CELLS> passIn{};
        std::array<uint8_t, CELLS> passOut{};
        std::array<iDistCell, CELLS> dists{};
    };
    struct iMeleeEntry {
        uint16_t mask;  // bit d: the cell can be struck from MELEE_DIR d
        iPoint cell;
    };
    struct iShootEntry {
        int32_t penalty;  // damage divisor
        iPoint cell;
    };

    // armySlot: the slot of the side's army the stack came from, -1 for a summoned
    // stack. Makes the first morale roll.
    iBattleGroup(const iCreatGroup& stack, int32_t armySlot, iBattleMember* side, iBattleWrapper* driver,
                 int32_t moraleBonus);
    iBattleGroup(const iBattleGroup&) = delete;
    iBattleGroup& operator=(const iBattleGroup&) = delete;
    ~iBattleGroup();
    // A finished battle's groups leave their blocks, field maps and entry lists to the
    // next ones made on the same thread.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    void SetState(STATE state) {
        if ((state == ST_DEAD) != (m_state == ST_DEAD)) {
            LifeChanged(state != ST_DEAD);
            CellsChanged();
        }
        m_state = state;
    }
    // roundsAhead: 0 for this round, n for the n-th round from now. The turn order asks
    // it of every stack for several rounds at each step: most stacks carry no spell.
    bool CanAct(int32_t roundsAhead) const {
        if (!m_spells.empty() && BlindedFor(roundsAhead)) return false;
        return roundsAhead != 0 || !m_blinded;
    }
    void Wait() {
        m_waited = true;
        Touch();
    }
    void Defend();

    MORLUCK_MOD CalcLuck() const;
    void GoodMorale();
    void BadMorale();
    void GoodLuck();
    void BadLuck();

    // Extra percent of a melee strike from the given cell for a jousting creature.
    uint32_t CalcJoustingBonus(const iPoint& cell) const;
    int32_t CalcDamage(const iBattleGroup* target, int32_t baseDamage, bool ranged, int32_t divisor,
                       uint32_t bonusPercent) const;
    // flags bit 0: ranged. One strike of the whole group.
    void Attack(iBattleGroup* target, uint32_t flags, int32_t divisor, uint32_t bonusPercent, MORLUCK_MOD luck);
    // damage: in, out the damage actually taken. Returns the creatures killed.
    int32_t ReceiveDamage(int32_t& damage, bool ranged = false);
    // Kills the larger half; lost: the hit points taken away. Returns the creatures killed.
    int32_t Half(int32_t& lost);

    bool CanResurrect() const;
    int32_t CountResurrected(int32_t hitPoints) const;
    int32_t Resurrect(int32_t hitPoints);
    // Heals the wounded creature; never brings creatures back.
    void Restore(int32_t hitPoints);
    void DestroyGroup();
    void NewRound();

    void AddSpell(const iCombatSpell* spell, int32_t duration, int32_t param);
    // index must lie inside the spell list.
    void RemoveSpellAt(uint32_t index);
    void RemoveSpell(MAGIC_SPELL spell);
    // -1 no spell, 1 only helpful, 2 only harmful, 0 both.
    int32_t SpellsDispos() const;

    void EnterMoat();
    void LeaveMoat();
    // The cell must lie on the field, and so must a two-cell group's tail.
    void Place(const iPoint& cell);
    void Rotate();
    // Where and facing which way the group stands to strike the cell from MELEE_DIR dir.
    // Inline: the AI asks it for every direction of every entry it weighs.
    void GetMeleePosition(const iBattleGroup* target, const iPoint& cell, int32_t dir, iPoint& position,
                          uint8_t& facing) const {
        (void)target;
        const int32_t parity = cell.y & 1;
        const int32_t current = m_facing & 1;
        const int16_t* d;
        switch (dir) {
            case 0:
            case 2:
            case 4:
            case 6:
            case 8:
            case 10:
                d = HEX_MELEE_NEBS1[parity][dir / 2];
                facing = (dir == 2 || dir == 4 || dir == 6) ? 1 : 0;
                break;
            case 1:
            case 7:
                d = HEX_NEBS[parity][3 * current + (dir == 1 ? 0 : 2)];
                facing = static_cast<uint8_t>(current);
                break;
            case 3:
            case 5:
            case 9:
            case 11: {
                d = HEX_NEBS[parity][dir == 3 ? 0 : dir == 5 ? 2 : dir == 9 ? 5 : 3];
                const iPoint tail{cell.x + d[0] + TAIL_OFFSET[current], cell.y + d[1]};
                EnsurePassMap();
                const bool tailFree =
                    m_passMap.IsValidPos(tail.x, tail.y) && (m_passMap.GetAt(tail.x, tail.y) & 0x7F) == 2;
                facing = static_cast<uint8_t>(tailFree ? current : 1 - current);
                break;
            }
            default:
                position = cInvalidPoint;
                facing = static_cast<uint8_t>(current);
                return;
        }
        position = {cell.x + d[0], cell.y + d[1]};
    }
    void ApplyBonusList(const std::vector<iCreatBonus>& bonuses);
    void Synchronize(iArmyOwner* owner);

    // The reach data, rebuilt at every turn.
    // Both cells of a group lie in one row: most cells are told apart by it alone.
    bool IsGroupCell(const iPoint& cell) const {
        if (cell.y != m_pos.y) return false;
        return cell.x == m_pos.x || (m_size == 2 && cell.x == m_pos.x + TAIL_OFFSET[m_facing & 1]);
    }
    // The group may end its move on the cell: the last flood marked it, or the group
    // stands there.
    bool CanMove(int32_t x, int32_t y) const {
        EnsurePassMap();
        if (!m_passMap.IsValidPos(x, y)) return false;
        if (m_passMap.GetAt(x, y) & 0x80) return true;
        return IsGroupCell({x, y});
    }
    void AddMeleeMask(const iPoint& cell, uint16_t mask) { MeleeEntries().push_back({mask, cell}); }
    void AddPotTargetMask(const iPoint& cell, uint16_t mask) { PotTargets().push_back({mask, cell}); }
    void AddShootEntry(const iPoint& cell, int32_t penalty) { ShootEntries().push_back({penalty, cell}); }

    // The creature's descriptor row; groups exist only for valid creature types. The
    // rules read it at every turn of every stack, so the row is found once.
    const CREAT_DESCRIPTOR& Desc() const { return *m_desc; }
    uint32_t Perks() const { return m_desc->perks; }
    bool HasPerk(uint32_t perk) const { return (Perks() & perk) != 0; }
    // The creature's hit points plus the group's HITS.
    int32_t FullHitPoints() const;
    int32_t HitPointsLeft() const;
    // The creature's speed plus SPEED, never below 1. The descriptor's speed is an
    // unsigned byte.
    int32_t Speed() const {
        const int32_t speed = static_cast<uint8_t>(m_desc->speed) + m_furtSkills[FSK_SPEED];
        return speed < 1 ? 1 : speed;
    }
    // The group's creature name in a name form.
    iWideString CreatureName(int32_t form) const;

    // Any change of the skills goes through here, speed included.
    iFurtSkills& FurtSkills() {
        Touch();
        return m_furtSkills;
    }
    const iFurtSkills& FurtSkills() const { return m_furtSkills; }
    int32_t LingerDamage() const { return m_lingerDamage; }
    int32_t LingerRounds() const { return m_lingerRounds; }
    // The side credited with the lingering damage.
    iBattleMember* LingerSource() const { return m_lingerSource; }
    int32_t AntimagicMask() const { return m_antimagicMask; }
    void SetAntimagicMask(int32_t mask) { m_antimagicMask = mask; }
    const std::vector<iSpellEntry>& Spells() const { return m_spells; }
    std::vector<iSpellEntry>& Spells() {
        Touch();
        return m_spells;
    }
    bool IsBlinded() const { return m_blinded; }
    void SetBlinded(bool blinded) {
        m_blinded = blinded;
        Touch();
    }
    int32_t BlindRetaliation() const { return m_blindRetaliation; }
    void SetBlindRetaliation(int32_t strength) { m_blindRetaliation = strength; }
    iBattleMember* Member() const { return m_member; }
    iBattleWrapper* Wrapper() const { return m_wrapper; }
    const iPoint& Pos() const { return m_pos; }
    uint8_t Size() const { return m_size; }
    CREATURE_TYPE Type() const { return m_type; }
    int32_t Count() const { return m_count; }
    int32_t InitCount() const { return m_initCount; }
    int32_t ArmySlot() const { return m_armySlot; }
    int32_t DamageMode() const { return m_damageMode; }
    void SetDamageMode(int32_t mode) { m_damageMode = mode; }
    int32_t Casualties() const { return m_casualties; }
    bool Waited() const { return m_waited; }
    int32_t DefendBonus() const { return m_defendBonus; }
    int32_t Retaliations() const { return m_retaliations; }
    void AddRetaliation() { ++m_retaliations; }
    bool InMoat() const { return m_inMoat; }
    MORLUCK_MOD MoraleRoll() const { return m_moraleRoll; }
    void SetMoraleRoll(MORLUCK_MOD roll) { m_moraleRoll = roll; }
    int32_t TopHitPoints() const { return m_topHitPoints; }
    int32_t Shots() const { return m_shots; }
    STATE State() const { return m_state; }
    bool IsAlive() const { return m_state != ST_DEAD; }
    int32_t Facing() const { return m_facing; }
    void SetFacing(int32_t facing) {
        m_facing = facing;
        CellsChanged();
    }
    // The tail cell of a two-cell group (the head for a one-cell group).
    // Without a branch: the reach and the AI ask it of every group at every turn.
    iPoint TailPos() const { return {m_pos.x + TAIL_OFFSET[m_facing & 1] * int32_t(m_size == 2), m_pos.y}; }

    iMapT<iDistCell>& DistMap() { return m_distMap; }
    const iMapT<iDistCell>& DistMap() const { return m_distMap; }
    iMapT<uint8_t>& PassMap() {
        EnsurePassMap();
        return m_passMap;
    }
    const iMapT<uint8_t>& PassMap() const {
        EnsurePassMap();
        return m_passMap;
    }
    iFloodMemo& FloodMemo() { return m_floodMemo; }
    std::vector<iMeleeEntry>& MeleeEntries() {
        EnsurePassMap();
        return m_meleeEntries;
    }
    const std::vector<iMeleeEntry>& MeleeEntries() const {
        EnsurePassMap();
        return m_meleeEntries;
    }
    std::vector<iMeleeEntry>& PotTargets() {
        EnsurePassMap();
        return m_potTargets;
    }
    const std::vector<iMeleeEntry>& PotTargets() const {
        EnsurePassMap();
        return m_potTargets;
    }
    std::vector<iShootEntry>& ShootEntries() {
        EnsurePassMap();
        return m_shootEntries;
    }
    const std::vector<iShootEntry>& ShootEntries() const {
        EnsurePassMap();
        return m_shootEntries;
    }

    // At a turn start every living group's pass map is due, but in most turns only the
    // mover's is read. So the group keeps what its map is made of then, its side's view
    // of the field (the base with the fort, every living friend and enemy) and what lies
    // under its own cells, and copies the map out, emptying the three entry lists, when
    // one of them is first read. The view must stay unchanged until then: it lives in
    // SideView storage that is rewritten only after its deferred maps were made.
    static constexpr size_t FIELD_CELLS = size_t(BATTLE_FIELD_W) * BATTLE_FIELD_H;
    void DeferPassMap(const uint8_t* view, uint8_t head, uint8_t tail, uint8_t headKind, uint8_t tailKind) {
        m_deferred = {view, head, tail, headKind, tailKind};
    }
    bool PassMapDeferred() const { return m_deferred.view != nullptr; }
    // Room for the two ways an army's groups see the field, kept by its first group.
    uint8_t* SideView(bool castleSide) { return m_sideViews[castleSide]; }
    // Defers the map again from the same view, cells and kinds as the last DeferPassMap:
    // for a turn in which nothing the map is made of changed.
    void RedeferPassMap(const uint8_t* view) { m_deferred.view = view; }
    // Where the turns' pass maps last counted the group (not at all while dead), and
    // whether its cells or life changed since. Every such change also moves the
    // thread's CellsEpoch: a turn after which no group moved redoes no cell.
    struct FieldMark {
        uint8_t head = 0;
        uint8_t tail = 0;
        bool counted = false;
        bool moved = true;
    };
    FieldMark& Mark() { return m_mark; }
    static uint32_t CellsEpoch() { return s_cellsEpoch; }

    // Grows whenever what orders a watched group's turns may have changed: its speed,
    // row, life, spells, blindness or waiting (any hand-out of its skills or spells for
    // writing counts). One epoch for the thread's groups: the turn order is asked for
    // at every act and rebuilt only when the epoch moved, which one compare tells.
    static uint32_t OrderEpoch() { return s_orderEpoch; }
    // The turn order holds the group in so many entries of its lists; a group it holds
    // in none (one that has acted this round) moves no epoch.
    void AddOrderWatch(int32_t entries) { m_orderWatches += entries; }
    // The army's count of its living groups, kept by the group as it dies and comes back:
    // the end of the battle is checked after every act. Counts the group in if alive.
    void CountLivingIn(int32_t* living) {
        m_living = living;
        if (living && IsAlive()) ++*living;
    }
    // The army whose count this is holds the group.
    bool CountsLivingIn(const int32_t* living) const { return m_living == living; }

private:
    void Touch() { s_orderEpoch += m_orderWatches != 0 ? 1u : 0u; }
    void LifeChanged(bool alive) {
        Touch();
        if (m_living) *m_living += alive ? 1 : -1;
    }
    static inline thread_local uint32_t s_orderEpoch = 0;
    void CellsChanged() {
        m_mark.moved = true;
        ++s_cellsEpoch;
    }
    static inline thread_local uint32_t s_cellsEpoch = 0;
    void EnsurePassMap() const {
        if (m_deferred.view != nullptr) [[unlikely]]
            MakeDeferredPassMap();
    }
    [[gnu::noinline]] void MakeDeferredPassMap() const;
    // CalcDamage in two parts: the attack against defence factor, then the damage of a
    // base amount with it, for the two ends of a strike's range at once: they take the
    // same steps, so each test is made once for both.
    struct DamageEnds {
        int32_t low;
        int32_t high;
    };
    float DamageFactor(const iBattleGroup* target, bool ranged) const;
    DamageEnds ScaleDamage(const iBattleGroup* target, float factor, DamageEnds base, bool ranged, int32_t divisor,
                           uint32_t bonusPercent) const;
    // A blinding spell on the group still lasts in the round so many rounds ahead.
    bool BlindedFor(int32_t roundsAhead) const;
    // Luck and morale: 5 % a point up to 15 %; one draw whatever the value.
    static MORLUCK_MOD RollMorLuck(int32_t value);
    void FuryCheck();
    void LogMoraleLuck(const wchar_t* key);
    // The rare parts of a strike dealt and taken, out of its way: the debug lines, and
    // the texts of a driver that shows them.
    [[gnu::cold, gnu::noinline]] void ShowDamageDealt(int32_t damage) const;
    [[gnu::cold, gnu::noinline]] void LogDamageDealt(const iBattleGroup& target, int32_t damage, int32_t divisor) const;
    [[gnu::cold, gnu::noinline]] void LogDamageReceived(int32_t damage) const;
    [[gnu::cold, gnu::noinline]] void ShowDamageTexts(int32_t damage, int32_t killed);
    // The group has a driver that shows the battle texts.
    bool ShowsTexts() const;

    iFurtSkills m_furtSkills;
    int32_t m_lingerDamage = 0;
    int32_t m_lingerRounds = 0;
    iBattleMember* m_lingerSource = nullptr;  // the side whose strike poisoned the group
    int32_t m_antimagicMask = 0;
    std::vector<iSpellEntry> m_spells;
    bool m_blinded = false;
    int32_t m_blindRetaliation = 1;
    iBattleMember* m_member;    // not owned
    iBattleWrapper* m_wrapper;  // not owned
    iPoint m_pos = cInvalidPoint;
    uint8_t m_size;
    CREATURE_TYPE m_type;
    const CREAT_DESCRIPTOR* m_desc;  // the type's row, or an empty one
    int32_t m_count;
    int32_t m_initCount;
    int32_t m_armySlot;
    int32_t m_damageMode = 0;
    int32_t m_casualties = 0;
    bool m_waited = false;
    int32_t m_defendBonus = 0;
    int32_t m_retaliations = 0;
    bool m_inMoat = false;
    MORLUCK_MOD m_moraleRoll = MLM_NONE;
    int32_t m_topHitPoints;
    int32_t m_shots;
    STATE m_state = ST_IDLE;
    int32_t m_facing;
    iMapT<iDistCell> m_distMap;
    // Mutable: a deferred map is made by whichever reader comes first, const or not.
    struct DeferredPass {
        const uint8_t* view = nullptr;  // null once the map is made
        uint8_t head = 0;
        uint8_t tail = 0;
        uint8_t headKind = 0;
        uint8_t tailKind = 0;
    };
    mutable DeferredPass m_deferred;
    mutable iMapT<uint8_t> m_passMap;
    iFloodMemo m_floodMemo;
    mutable std::vector<iMeleeEntry> m_meleeEntries;
    mutable std::vector<iMeleeEntry> m_potTargets;
    mutable std::vector<iShootEntry> m_shootEntries;
    uint8_t m_sideViews[2][FIELD_CELLS];
    FieldMark m_mark;
    int32_t m_orderWatches = 0;
    int32_t* m_living = nullptr;  // the army's count, if an army holds the group
};
