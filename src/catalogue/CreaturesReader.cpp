/*
 * Fills rows of the creature table from parser events. Entering a creature element picks the row
 * by its id, and that choice, kept in m_current, directs the events that follow until the next
 * creature. Costs and ammunition arrive as attributes in OnEnterElement, while the plain values,
 * perks and sounds arrive as text, which OnTextBlock routes through a path lookup and a switch.
 * Elements under a creature whose id is unknown are skipped with a warning, and parsing goes on.
 */
#include "catalogue/CreaturesReader.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "resources/SfxMgr.h"

namespace {

constexpr const char* kGroup = "creatures_loading";

enum class TextField {
    None,
    Level,
    Nation,
    Attack,
    Defence,
    Speed,
    Size,
    Transtype,
    Shots,
    Hp,
    MinDamage,
    MaxDamage,
    Growth,
    PowerIndex,
    Perk,
    Sprite,
    MoveAnimType,
    SoundWalk,
    SoundAttack,
    SoundShoot,
    SoundGetHit,
    SoundDead,
    SoundTeleportBegin,
    SoundTeleportEnd,
};

// Sorts a text path into a field, with None for anything that is not a listed value below a
// creature, so that containers and foreign elements are ignored by the caller.
TextField FieldOfPath(const iWideString& path) {
    static const iWideString kCreature(L"Creatures.Creature");
    iWideString rest;
    // The length test comes first so that the index is in range. The character after the 18 of the
    // prefix must be a dot, which keeps out a longer element name such as "Creatures.CreatureX".
    if (path.Length() <= kCreature.Length() || !path.BeginsWith(kCreature, rest) || path[kCreature.Length()] != L'.')
        return TextField::None;
    struct Entry {
        const wchar_t* name;
        TextField field;
    };
    static const Entry kFields[] = {
        {L"level", TextField::Level},
        {L"nation", TextField::Nation},
        {L"attack", TextField::Attack},
        {L"defence", TextField::Defence},
        {L"speed", TextField::Speed},
        {L"size", TextField::Size},
        {L"transtype", TextField::Transtype},
        {L"shots", TextField::Shots},
        {L"hp", TextField::Hp},
        {L"mindamage", TextField::MinDamage},
        {L"maxdamage", TextField::MaxDamage},
        {L"growth", TextField::Growth},
        {L"powerindex", TextField::PowerIndex},
        {L"perks.perk", TextField::Perk},
        {L"sprite", TextField::Sprite},
        {L"moveanimtype", TextField::MoveAnimType},
        {L"sounds.walk", TextField::SoundWalk},
        {L"sounds.attack", TextField::SoundAttack},
        {L"sounds.shoot", TextField::SoundShoot},
        {L"sounds.gethit", TextField::SoundGetHit},
        {L"sounds.dead", TextField::SoundDead},
        {L"sounds.teleport_begin", TextField::SoundTeleportBegin},
        {L"sounds.teleport_end", TextField::SoundTeleportEnd},
    };
    for (const Entry& e : kFields)
        if (rest == e.name) return e.field;
    return TextField::None;
}

// Numbers are stored in their field's width: only the low bits survive.
template <class T>
T Narrow(int32_t value) {
    // For example, 200 stored as int8_t becomes -56, and -1 stored as uint8_t becomes 255. No
    // range is checked here and nothing is logged.
    return static_cast<T>(value);
}

}  // namespace

// A null answer tells the caller to drop just this element; callers still answer true to the
// parser.
CREAT_DESCRIPTOR* xmlCreaturesReader::CurrentRow(const iWideString& path) {
    if (m_current >= 0) return &m_table[m_current];
    LOG_WARN(kGroup, "%s without a valid creature, skipped", path);
    return nullptr;
}

void xmlCreaturesReader::ReadCost(iMineralSet& cost, const Attributes& attributes) {
    const std::optional<int> mineral = ENUM_INDEX(MINERAL_ID, attributes[L"MineralType"], kGroup);
    if (!mineral) return;
    // The quantity is assigned, not added: when a mineral is given twice the later one stands.
    // Minerals that are not mentioned keep the value left by the reset at the start of the
    // creature.
    cost[*mineral] = attributes[L"Quantity"].GetInt(10);
}

bool xmlCreaturesReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"Creatures.Creature") {
        // The index is replaced even when the id is unknown. Keeping the old one would let the
        // children of a bad creature overwrite the row of the creature before it.
        m_current = ENUM_INDEX(CREAT_ID, attributes[L"id"], kGroup).value_or(-1);
        if (m_current < 0) return true;
        CREAT_DESCRIPTOR& row = m_table[m_current];
        // Perks gather by OR and a cost element writes only its own mineral, so both must start
        // empty, or values already in the row would mix with those of the file.
        row.perks = 0;
        row.buycost.Reset();
        row.upgradecost.Reset();
        // Stays -1 unless an ammo element with a known type follows.
        row.ammo.type = -1;
    } else if (path == L"Creatures.Creature.buycost.Mineral") {
        if (CREAT_DESCRIPTOR* row = CurrentRow(path)) ReadCost(row->buycost, attributes);
    } else if (path == L"Creatures.Creature.upgradecost.Mineral") {
        if (CREAT_DESCRIPTOR* row = CurrentRow(path)) ReadCost(row->upgradecost, attributes);
    } else if (path == L"Creatures.Creature.ammo") {
        CREAT_DESCRIPTOR* row = CurrentRow(path);
        if (!row) return true;
        // An unknown type leaves -1 in place, but the sprite, frames and offset below are still
        // taken.
        if (const auto type = ENUM_INDEX(AMMO_TYPE_ID, attributes[L"type"], kGroup)) row->ammo.type = *type;
        row->ammo.sprite = attributes[L"sprite"];
        row->ammo.frames = attributes[L"frames"].GetInt(10);
        row->ammo.offset4x = ParsePnt(attributes[L"offset4x"]);
    }
    return true;
}

bool xmlCreaturesReader::OnTextBlock(const iWideString& path, const iWideString& text) {
    const TextField field = FieldOfPath(path);
    // Tested before the row is looked up, so text in unlisted elements passes silently; CurrentRow
    // would log a warning for it when no creature is current.
    if (field == TextField::None) return true;
    CREAT_DESCRIPTOR* row = CurrentRow(path);
    if (!row) return true;
    switch (field) {
        case TextField::Level:
            row->level = static_cast<int8_t>(text.GetUInt(10));
            break;
        case TextField::Nation:
            // Names index tables of their own later: a number outside them is refused.
            if (const auto v = ENUM_INDEX(NATION_ID, text, kGroup)) row->nation = Narrow<int8_t>(*v);
            break;
        case TextField::Attack:
            row->attack = Narrow<int8_t>(text.GetInt(10));
            break;
        case TextField::Defence:
            row->defence = Narrow<int8_t>(text.GetInt(10));
            break;
        case TextField::Speed:
            row->speed = Narrow<int8_t>(text.GetInt(10));
            break;
        case TextField::Size:
            row->size = Narrow<int8_t>(text.GetInt(10));
            break;
        case TextField::Transtype:
            // An unknown name leaves the row's former value, as it does for the nation and the
            // movement animation.
            if (const auto v = ENUM_INDEX(TRANSTYPE_ID, text, kGroup)) row->transtype = *v;
            break;
        case TextField::Shots:
            row->shots = Narrow<uint8_t>(text.GetInt(10));
            break;
        case TextField::Hp:
            row->hp = Narrow<int16_t>(text.GetInt(10));
            break;
        case TextField::MinDamage:
            row->mindamage = Narrow<int16_t>(text.GetInt(10));
            break;
        case TextField::MaxDamage:
            row->maxdamage = Narrow<int16_t>(text.GetInt(10));
            break;
        case TextField::Growth:
            row->growth = Narrow<uint16_t>(text.GetInt(10));
            break;
        case TextField::PowerIndex:
            row->powerindex = Narrow<uint16_t>(text.GetInt(10));
            break;
        case TextField::Perk: {
            // The perk number becomes a shift: only 0 to 31 name a bit of the set.
            const int perk = ENUM_VALUE(CREAT_PERK_ID, text, kGroup);
            // Perk 5 sets bit 0x20, for example, while 40 is refused, since shifting a 32-bit
            // value that far is undefined. Naming a perk twice changes nothing.
            if (const auto bit = CHECK_INDEX(perk, 32, text, kGroup)) row->perks |= 1u << *bit;
            break;
        }
        case TextField::Sprite:
            row->sprite = text;
            break;
        case TextField::MoveAnimType:
            if (const auto v = ENUM_INDEX(MOVE_ANIMTYPE_ID, text, kGroup)) row->moveanimtype = *v;
            break;
        case TextField::SoundWalk:
            // Each sound element adds one more entry, so a creature may have several sounds for
            // the same event.
            row->sounds.walk.push(text);
            // Walking sounds are the one kind also preloaded while reading; the other kinds are
            // just added to their lists.
            gSfxMgr.preloadSound(text);
            break;
        case TextField::SoundAttack:
            row->sounds.attack.push(text);
            break;
        case TextField::SoundShoot:
            row->sounds.shoot.push(text);
            break;
        case TextField::SoundGetHit:
            row->sounds.gethit.push(text);
            break;
        case TextField::SoundDead:
            row->sounds.dead.push(text);
            break;
        case TextField::SoundTeleportBegin:
            row->sounds.teleport_begin.push(text);
            break;
        case TextField::SoundTeleportEnd:
            row->sounds.teleport_end.push(text);
            break;
        // Cannot be reached, because None has returned above; it keeps the switch complete over
        // the enumeration.
        case TextField::None:
            break;
    }
    return true;
}

bool xmlCreaturesLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlCreaturesReader>(path, kGroup);
}

iWideString CreaturesSummary() {
    int filled = 0;
    // Looks at the global table, so rows read into another table passed to the reader's
    // constructor are not counted.
    for (const CREAT_DESCRIPTOR& row : CREAT_DESC)
        if (!IsEmptyRow(row)) ++filled;
    return iFormat("creatures: %d of %d rows", filled, static_cast<int>(CREAT_COUNT));
}
