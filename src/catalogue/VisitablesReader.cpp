/*
 * Turns the visitables file into prototypes held by the item manager. Each item element picks a
 * builder by its Type text, and the builder combines the values common to all kinds with those of
 * its own kind. The result is registered under the item's id and remembered as the current
 * prototype, to which the mineral, avatar, sound and treasure elements nested in the item are then
 * added. An item that fails a check leaves no current prototype, so its children are reported and
 * passed over while the rest of the file still loads.
 */
#include "catalogue/VisitablesReader.h"

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/TypeAware.h"
#include "world/TreasureVariants.h"

namespace {

constexpr const char* kGroup = "visitables_loading";

// What every kind's prototype takes before its own values.
struct Common {
    // ReadItem fills this struct by position, so the field order has to match its initializer;
    // swapping two of the string keys here would still compile and would mix up the texts.
    iWideString nameKey;
    uint16_t id;
    iWideString msgKey;
    iWideString vmsgKey;
    SURF_TYPE battleSurf;
};

// A number read whole and kept in the narrow field of its kind, as the low bits of it;
// a number that does not fit is reported with what it became.
template <class Narrow>
Narrow LowBits(const Attributes& attributes, const wchar_t* name) {
    const iWideString text = attributes[name];
    const int32_t value = text.GetInt(10);
    // With int16_t, 40000 becomes 40000 - 65536 = -25536. The comparison below widens it back to
    // int, so the difference is seen and logged, and the item still loads with the reduced value.
    const Narrow kept = static_cast<Narrow>(value);
    if (kept != value)
        LOG_WARN(kGroup, "%s=%s does not fit %d bits, kept as %d", name, text, static_cast<int>(8 * sizeof(Narrow)),
                 static_cast<int>(kept));
    return kept;
}

// Serves the kinds whose constructor needs nothing beyond the common values. The unnamed
// attributes parameter is there only to fit the KindBuilder signature.
template <class Kind>
std::unique_ptr<iVisCnstT> Plain(const Common& c, const Attributes&) {
    return std::make_unique<Kind>(c.nameKey, c.id, c.msgKey, c.vmsgKey, false, c.battleSurf);
}

// The base class itself stands for this kind, so the kind constant is passed here, unlike in the
// builders of derived classes.
std::unique_ptr<iVisCnstT> Basic(const Common& c, const Attributes&) {
    return std::make_unique<iVisCnstT>(c.nameKey, c.id, c.msgKey, c.vmsgKey, VCNST_BASIC, false, c.battleSurf);
}

std::unique_ptr<iVisCnstT> Stable(const Common& c, const Attributes& a) {
    return std::make_unique<iVisCnstT_Stable>(c.nameKey, c.id, c.msgKey, c.vmsgKey, false, c.battleSurf,
                                              LowBits<int16_t>(a, L"actpts"));
}

std::unique_ptr<iVisCnstT> ManaSource(const Common& c, const Attributes& a) {
    return std::make_unique<iVisCnstT_ManaSource>(c.nameKey, c.id, c.msgKey, c.vmsgKey, false, c.battleSurf,
                                                  LowBits<int16_t>(a, L"manapts"));
}

std::unique_ptr<iVisCnstT> MLModifier(const Common& c, const Attributes& a) {
    // Reading into locals fixes the order of the two reads and of their warnings; C++ leaves the
    // evaluation order of function arguments open.
    const int8_t morale = LowBits<int8_t>(a, L"morale");
    const int8_t luck = LowBits<int8_t>(a, L"luck");
    return std::make_unique<iVisCnstT_MLModifier>(c.nameKey, c.id, c.msgKey, c.vmsgKey, false, c.battleSurf, morale,
                                                  luck);
}

std::unique_ptr<iVisCnstT> PSModifier(const Common& c, const Attributes& a) {
    // Slot s takes the attribute named by PRSKILL_ID[s], so the array follows the order of that
    // name table. The slots are full int32_t, so no LowBits step is needed.
    std::array<int32_t, PRSKILL_COUNT> skills{};
    for (int s = 0; s < PRSKILL_COUNT; ++s) skills[s] = a[PRSKILL_ID[s]].GetInt(10);
    return std::make_unique<iVisCnstT_PSModifier>(c.nameKey, c.id, c.msgKey, c.vmsgKey, false, c.battleSurf, skills);
}

// A dwelling of no creature could offer nobody: it is not made.
std::unique_ptr<iVisCnstT> Dwelling(const Common& c, const Attributes& a) {
    const std::optional<int> creature = ENUM_INDEX(CREAT_ID, a[L"cType"], kGroup);
    if (!creature) return nullptr;
    return std::make_unique<iVisCnstT_Dwelling>(c.nameKey, c.id, c.msgKey, c.vmsgKey, false, c.battleSurf,
                                                static_cast<CREATURE_TYPE>(*creature));
}

// The level picks the spells a shrine may teach, so it must name one of the five.
std::unique_ptr<iVisCnstT> Shrine(const Common& c, const Attributes& a) {
    const iWideString text = a[L"SHRINE"];
    // The bound comes from the mask table itself, so the accepted range follows the table if its
    // size changes.
    const std::optional<int> level = CHECK_INDEX(text.GetInt(10), std::size(SPELL_LEVEL_MASKS), text, kGroup);
    if (!level) return nullptr;
    return std::make_unique<iVisCnstT_Shrine>(c.nameKey, c.id, c.msgKey, c.vmsgKey, false, c.battleSurf,
                                              static_cast<uint8_t>(*level));
}

// The key is a player colour; any other number opens no gate.
std::unique_ptr<iVisCnstT> Keymaster(const Common& c, const Attributes& a) {
    const std::optional<int> key = ENUM_INDEX(PLAYER_WORD_COLORS, a[L"key"], kGroup);
    if (!key) return nullptr;
    return std::make_unique<iVisCnstT_Keymaster>(c.nameKey, c.id, c.msgKey, c.vmsgKey, false, c.battleSurf,
                                                 static_cast<uint8_t>(*key));
}

using KindBuilder = std::unique_ptr<iVisCnstT> (*)(const Common&, const Attributes&);

// A new kind needs a row in the table below, and a builder of its own only when it takes more than
// the common values.
struct KindRow {
    const wchar_t* type;
    KindBuilder build;
};

// The stable's type keeps its final S. Kind 12, the old teleport, has no row: the
// teleports of maps are NEWTELEPORT.
constexpr KindRow kKinds[] = {
    {L"BASIC", Basic},
    {L"STABLES", Stable},
    {L"GAZEBO", Plain<iVisCnstT_Gazebo>},
    {L"MANASOURCE", ManaSource},
    {L"MLMODIFIER", MLModifier},
    {L"PSMODIFIER", PSModifier},
    {L"OBELISK", Plain<iVisCnstT_Obelisk>},
    {L"SIGN", Plain<iVisCnstT_Sign>},
    {L"DWELLING", Dwelling},
    {L"WITCHHUT", Plain<iVisCnstT_WitchHut>},
    {L"SHRINE", Shrine},
    {L"TREASURY", Plain<iVisCnstT_Treasury>},
    {L"KEYMASTER", Keymaster},
    {L"KNWLTREE", Plain<iVisCnstT_TreeOfKnowledge>},
    {L"WINDMILL", Plain<iVisCnstT_Windmill>},
    {L"WEEKLYMIN", Plain<iVisCnstT_WeeklyMin>},
    {L"NEWTELEPORT", Plain<iVisCnstT_NewTeleport>},
    {L"HARBOR", Plain<iVisCnstT_Harbor>},
    {L"WARACADEMY", Plain<iVisCnstT_WarAcademy>},
};

// Compares the rows in table order. The pointer refers to the constant table and stays valid; null
// means that no row has this type.
const KindRow* FindKind(const iWideString& type) {
    for (const KindRow& row : kKinds)
        if (type == row.type) return &row;
    return nullptr;
}

// None when the item names no surface; a surface outside the table is dropped.
SURF_TYPE BattleSurface(const Attributes& attributes) {
    // Asking first separates a missing attribute from an unknown name: only a name that is present
    // goes through the lookup with the log group.
    if (!attributes.Has(L"battleSurf")) return SURF_NONE;
    const std::optional<int> surf = ENUM_INDEX(SURF_TYPE_ID, attributes[L"battleSurf"], kGroup);
    return surf ? static_cast<SURF_TYPE>(*surf) : SURF_NONE;
}

}  // namespace

bool xmlVisitablesReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    LOG_DEBUG(kGroup, "Parsing %s", path);
    if (path == L"Visitables.Item") {
        ReadItem(attributes);
        return true;
    }
    // The known child paths are sorted out before m_current is looked at, so the root and unknown
    // elements pass silently, and the one null check below covers all four kinds of children.
    const bool mineral = path == L"Visitables.Item.Mineral";
    const bool avatar = path == L"Visitables.Item.Avatar";
    const bool sound = path == L"Visitables.Item.EnterSound";
    const bool treasure = path == L"Visitables.Item.TrVariant" || path == L"Visitables.Item.TrVariant.Guard" ||
                          path == L"Visitables.Item.TrVariant.Reward";
    if (!mineral && !avatar && !sound && !treasure) return true;
    if (!m_current) {
        LOG_WARN(kGroup, "%s without a visitable, skipped", path);
        return true;
    }
    if (mineral) {
        ReadMineral(path, attributes);
    } else if (treasure) {
        ReadTreasure(path, attributes);
    } else if (avatar) {
        const iPoint offset = ParsePnt(attributes[L"offset"]);
        // An avatar the avatars file lacks is refused with an error.
        m_current->AddAvatarById(attributes[L"id"], static_cast<int16_t>(offset.x), static_cast<int16_t>(offset.y),
                                 kGroup);
    } else {
        const iWideString file = attributes[L"file"];
        if (file.Empty()) {
            LOG_WARN(kGroup, "%s without a file, skipped", path);
            return true;
        }
        m_current->AddEnterSound(file);
    }
    return true;
}

void xmlVisitablesReader::ReadItem(const Attributes& attributes) {
    // Cleared before any check, so that each early return leaves it null; otherwise the children
    // of a skipped item would be added to the item before it.
    m_current = nullptr;
    // Taken before the checks, so a number depends only on the item's place in the file: if the
    // second item (1) is skipped, the third still gets 2.
    const uint16_t number = m_nextId++;
    const iWideString type = attributes[L"Type"];
    const iWideString id = attributes[L"id"];
    const Common common{attributes[L"name"], number, attributes[L"msg"], attributes[L"vmsg"],
                        BattleSurface(attributes)};
    const KindRow* kind = FindKind(type);
    if (!kind) {
        LOG_ERROR(kGroup, "unknown visitable type: %s", type);
        return;
    }
    if (id.Empty()) {
        LOG_WARN(kGroup, "Visitable of type %s without an id, skipped with its children", type);
        return;
    }
    // The first prototype under an id stays; a repeat would reach nobody.
    if (ItemMgr().getVisCnstProto(id)) {
        LOG_WARN(kGroup, "Visitable '%s' given before, skipped with its children", id);
        return;
    }
    // Only the dwelling, shrine and keymaster builders can return null, when their creature, level
    // or key is not accepted.
    std::unique_ptr<iVisCnstT> proto = kind->build(common, attributes);
    if (!proto) {
        LOG_WARN(kGroup, "Visitable '%s' skipped with its children", id);
        return;
    }
    // Ownership moves to the item manager; m_current only borrows the object, which must stay
    // alive while the item's children are read.
    m_current = ItemMgr().addVisCnstProto(std::move(proto), id);
}

void xmlVisitablesReader::ReadMineral(const iWideString& path, const Attributes& attributes) {
    auto* weekly = DynamicCast<iVisCnstT_WeeklyMin>(m_current);
    if (!weekly) {
        LOG_WARN(kGroup, "%s of a visitable that is no weekly mineral source, skipped", path);
        return;
    }
    const std::optional<int> mineral = ENUM_INDEX(MINERAL_ID, attributes[L"Type"], kGroup);
    if (!mineral) return;
    const iWideString text = attributes[L"Amount"];
    const uint32_t amount = text.GetUInt(10);
    // The amount is read unsigned but stored as int32_t. 3000000000 fits the first and would turn
    // negative in the second, so it is skipped, not cut down as LowBits does.
    if (amount > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        LOG_WARN(kGroup, "%s Amount=%s out of range, skipped", path, text);
        return;
    }
    // A later amount of the same mineral replaces the earlier one.
    weekly->Minerals()[*mineral] = static_cast<int32_t>(amount);
}

void xmlVisitablesReader::ReadTreasure(const iWideString& path, const Attributes& attributes) {
    auto* treasury = DynamicCast<iVisCnstT_Treasury>(m_current);
    if (!treasury) {
        LOG_WARN(kGroup, "%s of a visitable that is no treasury, skipped", path);
        return;
    }
    iTrVarCtr& variants = treasury->Variants();
    if (path == L"Visitables.Item.TrVariant") {
        // Opens a new variant. The Guard and Reward elements inside it arrive after this event and
        // go to the last variant, so they fill the one just added.
        variants.AddVariant(attributes[L"prob"].GetUInt(10));
        return;
    }
    // Last() below needs at least one variant to exist.
    if (variants.IsEmpty()) {
        LOG_WARN(kGroup, "%s before the treasury's first variant, skipped", path);
        return;
    }
    if (path == L"Visitables.Item.TrVariant.Guard")
        variants.Last().LoadFromXML(L"Creature", attributes, true);
    else
        variants.Last().Rewards().LoadFromXML(L"Reward", attributes, true);
}

// Each call makes a fresh reader, so item numbers start again from 0. The result tells whether the
// file was read and parsed; skipped items do not make it false.
bool xmlVisitablesLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlVisitablesReader>(path, kGroup);
}

iWideString VisitablesSummary() {
    // The set keeps each kind once: three stables and one shrine give 4 visitables of 2 kinds.
    std::set<int> kinds;
    for (const auto& [id, proto] : ItemMgr().VisCnstProtos()) kinds.insert(proto->Type());
    return iFormat("visitables: %d of %d kinds", static_cast<int>(ItemMgr().VisCnstCount()),
                   static_cast<int>(kinds.size()));
}
