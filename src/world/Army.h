// Creature stacks and the six-slot army that every army owner carries.
#pragma once

#include <array>
#include <cstdint>

#include "core/Enums.h"
#include "core/XmlSavable.h"

struct CREAT_DESCRIPTOR;

// The descriptor row of a creature, or null for the empty type, the random
// placeholders and any other number that names no creature.
const CREAT_DESCRIPTOR* FindCreatureDesc(CREATURE_TYPE type);

// Starting size of a stack from its level's power budget; draws the game generator
// once unless the budget gives a single value. 0, without a draw, for a type without
// a usable descriptor (logged).
int32_t InitialTroopQuantity(CREATURE_TYPE type);

// The name maps and saves give a creature type: its CREAT_ID name, "Random" or
// "Random1" .. "Random6" for the placeholders; null for any other number.
const wchar_t* CreatureTypeName(CREATURE_TYPE type);

// Random size of a guard stack; one draw of the game generator. 0, without a draw,
// for a type without a usable descriptor (logged).
int32_t RandCreaturesCount(CREATURE_TYPE type);

// Resolves the random placeholders: "Random" gives any creature but an upgraded one,
// "Random1" .. "Random6" such a creature of that level, drawn until one fits. A level
// without such a creature (the data has none, or the code names no level) falls back
// to any creature, with a warning, rather than drawing for ever. Other types stay.
CREATURE_TYPE NormalizeCreatType(CREATURE_TYPE type);

class iCreatGroup : public XMLSavable {
public:
    // The first or the second upgrade of a basic creature.
    enum UpgradeWay : int32_t {
        UW_FIRST = 0,
        UW_SECOND = 1,
    };

    // The basic creatures are 0 .. BASIC_CREATURES - 1; each has two upgrades, from
    // BASIC_CREATURES on.
    static constexpr int32_t BASIC_CREATURES = 42;

    explicit iCreatGroup(CREATURE_TYPE type = CREAT_UNKNOWN, int32_t count = 0) : m_creatType(type), m_count(count) {}
    iCreatGroup(const iCreatGroup&) = default;
    iCreatGroup& operator=(const iCreatGroup&) = default;
    ~iCreatGroup() override = default;

    CREATURE_TYPE Type() const { return m_creatType; }
    int32_t Count() const { return m_count; }
    void SetType(CREATURE_TYPE type) { m_creatType = type; }
    void SetCount(int32_t count) { m_count = count; }
    bool IsValid() const { return m_creatType != CREAT_UNKNOWN; }
    void Set(CREATURE_TYPE type, int32_t count) {
        m_creatType = type;
        m_count = count;
    }
    void Reset() { Set(CREAT_UNKNOWN, 0); }
    bool operator==(const iCreatGroup& other) const {
        return m_creatType == other.m_creatType && m_count == other.m_count;
    }

    // CREAT_UNKNOWN for anything but a basic creature, the empty type included.
    CREATURE_TYPE GetUpgradedType(UpgradeWay way) const;
    // The count stays; callers upgrade only stacks whose upgrade exists.
    void Upgrade(UpgradeWay way);

    // Weekly growth, steps times over: the count grows by its share at its level's
    // rate (slower from day 223 on, faster while the stack is below twice the weekly
    // growth). A stack of 0 stays; a type without a usable descriptor is refused with a
    // warning.
    void Grow(uint32_t steps);

    // A typed stack of 0 gets its starting size.
    void Init();
    // Sets the stack up for play as a wandering guard is: a random placeholder becomes a
    // creature (NormalizeCreatType) and then a typed stack of 0 gets a random guard size
    // (RandCreaturesCount), in that order of draws.
    void InitRandoms();
    // One of the codes "Random" and "Random1" .. "Random6" read from a file.
    bool IsPlaceholder() const { return m_creatType >= CREAT_RANDOM && m_creatType <= CREAT_RANDOM_L6; }

    // Reads the stack from one element's "Type" and "Count"; the path is the caller's.
    // A count below 0 or past the 32-bit range is refused with a warning: the stack
    // gets a random size, as without a count.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    // "Type" by name (the random placeholders by theirs), then "Count", on the element
    // the caller opened. A type with no name is refused with a warning.
    void WriteToXML(XmlBuilder& builder) const override;

private:
    CREATURE_TYPE m_creatType;
    int32_t m_count;
};

class iArmy : public XMLSavable {
public:
    static constexpr uint32_t SLOTS = 6;

    iArmy() = default;
    iArmy(const iArmy&) = default;
    iArmy& operator=(const iArmy&) = default;
    ~iArmy() override = default;

    // idx must be below SLOTS.
    const iCreatGroup& At(uint32_t idx) const { return m_groups[idx]; }
    iCreatGroup& At(uint32_t idx) { return m_groups[idx]; }
    const iCreatGroup& operator[](uint32_t idx) const { return m_groups[idx]; }
    iCreatGroup& operator[](uint32_t idx) { return m_groups[idx]; }

    bool IsEmpty() const;
    bool CanAddGroup(CREATURE_TYPE type) const;
    int32_t CreatureCount(CREATURE_TYPE type) const;
    // n > 0 adds to the first slot of the type, else to the first empty slot; n <= 0
    // takes creatures away slot by slot. Returns the slot that ended it, or -1.
    int32_t AddGroup(CREATURE_TYPE type, int32_t count);
    // The first empty slot takes the stack; -1, and no change, when none is empty.
    int32_t PushGroup(CREATURE_TYPE type, int32_t count);
    // Merges slots of one type into the earliest of them; true when anything merged.
    bool JoinGroups();
    void ResetGroup(uint32_t idx) { m_groups[idx].Reset(); }
    void ResetArmy();
    void SetGroup(uint32_t idx, CREATURE_TYPE type, int32_t count) { m_groups[idx].Set(type, count); }

    // The queries below look at the occupied slots; a slot whose type names no
    // creature (an unresolved random placeholder) has no speed, power or nation and
    // is passed over.

    // The lowest speed of the occupied slots, never above 21.
    int32_t SlowestSpeed() const;
    // The slot whose creature has the lowest power index (first on ties), -1 when empty.
    int32_t WeakestCreaturesIdx() const;
    // The slot with the lowest count x power index (first on ties), -1 when empty.
    int32_t WeakestGroupIdx() const;
    // Only for an army that is not empty.
    const iCreatGroup& WeakestCreatures() const { return m_groups[WeakestCreaturesIdx()]; }
    const iCreatGroup& WeakestGroup() const { return m_groups[WeakestGroupIdx()]; }
    // The type of the highest power index (first on ties, 0 never wins), or CREAT_UNKNOWN.
    CREATURE_TYPE StrongestCreature() const;
    // +1 for one nation down to -3 for five or more; one less with undead present.
    int32_t MoraleModifier() const;
    // Distinct creature types that spread fear.
    int32_t FearFactor() const;

    // Reads one "Creature" element into its "Slot", or into the first empty slot, set
    // up for play (InitRandoms); the empty path is the army's own element, where its
    // record begins. Reading adds to what the army holds; a slot one record names twice
    // keeps the first creature, with a warning.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    // The same for a template that objects copy (a treasury's variant): a random
    // placeholder stays one, with the count it was given, so that each copy draws its
    // own creature when it is set up (InitRandoms).
    void LoadTemplateFromXML(const iWideString& path, const Attributes& attributes, bool flag);
    // One "Creature" element ("Slot", then the stack's attributes) per occupied slot,
    // inside the element the caller opened; a stack whose type has no name is left out
    // with a warning.
    void WriteToXML(XmlBuilder& builder) const override;

private:
    void ReadCreature(const iWideString& path, const Attributes& attributes, bool flag, bool keepPlaceholder);
    // False when the record being read named the slot already; else the slot is named.
    bool FirstInSlot(uint32_t slot);

    std::array<iCreatGroup, SLOTS> m_groups;
    // Bit n: the record being read gave slot n. A record's army element begins afresh.
    uint8_t m_namedSlots = 0;
};
