/*
 * Fills the rows of the castle construction table while the XML is being parsed. Entering a
 * construction element picks its row by id and clears it, and entering a "depend" element moves on
 * to the next dependency; the text handler then stores the text of child elements in that row or
 * dependency. The place is kept between calls in m_current and m_depend, where -1 means none, so a
 * construction has to open before its contents and a "depend" before its own. A name or mask bit
 * outside its range leaves the field it was meant for unchanged.
 */
#include "catalogue/CastleCnstsReader.h"

#include <optional>

#include "core/EnumNames.h"
#include "core/EnumRead.h"

namespace {

constexpr const char* kGroup = "castlecnsts_loading";

// Masks of the row: sizes and castles are 16 bits wide, a dependency's castles 32.
constexpr unsigned kRowMaskBits = 16;
constexpr unsigned kDependMaskBits = 32;

// The child elements whose text is stored. None stands for every other path, whose text is
// ignored.
enum class TextField {
    None,
    Type,
    CreatureType,
    BaseDwelling,
    Level,
    Mineral,
    Skill,
    Dwelling,
    Quant,
    Mod,
    Size,
    Castle,
    OnConstruction,
    ForCastle,
};

// The string is built on the first call and shared by all later ones.
const iWideString& ConstructionPath() {
    static const iWideString path(L"CastleConstructions.CastleConstruction");
    return path;
}

// The part of a path below the construction element, or nothing for any other path.
std::optional<iWideString> BelowConstruction(const iWideString& path) {
    const iWideString& base = ConstructionPath();
    iWideString rest;
    // The length test comes first so that the character read after the base lies inside the path.
    // Requiring a dot there turns away an element whose name only starts the same:
    // "CastleConstructions.CastleConstructionX" has an X in that place.
    if (path.Length() <= base.Length() + 1 || path[base.Length()] != L'.' || !path.BeginsWith(base, rest))
        return std::nullopt;
    return rest;
}

// Matches the whole remaining path, so "mineral" here is a construction's parameter and has
// nothing to do with "cost.Mineral", whose data comes in attributes and is read when the element
// opens.
TextField FieldOf(const iWideString& rest) {
    struct Entry {
        const wchar_t* name;
        TextField field;
    };
    static const Entry kFields[] = {
        {L"type", TextField::Type},
        {L"creaturetype", TextField::CreatureType},
        {L"basedwelling", TextField::BaseDwelling},
        {L"level", TextField::Level},
        {L"mineral", TextField::Mineral},
        {L"skill", TextField::Skill},
        {L"dwelling", TextField::Dwelling},
        {L"quant", TextField::Quant},
        {L"mod", TextField::Mod},
        {L"conditions.sizes.size", TextField::Size},
        {L"conditions.castles.castle", TextField::Castle},
        {L"depends.depend.onconstruction", TextField::OnConstruction},
        {L"depends.depend.forcastle", TextField::ForCastle},
    };
    for (const Entry& e : kFields)
        if (rest == e.name) return e.field;
    return TextField::None;
}

// A name of the table (or a number) whose value becomes a bit of a mask of `bits` bits.
template <size_t N>
std::optional<int> MaskBit(const iWideString (&table)[N], const iWideString& text, unsigned bits) {
    const int value = ENUM_VALUE(table, text, kGroup);
    // The bound is the width of the mask, because a shift by that much or more would not give a
    // bit of it. For 16 bits the value 3 is accepted and later becomes the mask 8, while 16 is
    // refused.
    return CHECK_INDEX(value, bits, text, kGroup);
}

}  // namespace

CTLCNST_DESCRIPTOR* xmlCastleCnstsReader::CurrentRow(const iWideString& path) {
    // Points into the table itself, so whatever a caller writes changes the row at once.
    if (m_current >= 0) return &m_table[m_current];
    LOG_WARN(kGroup, "%s without a valid construction, skipped", path);
    return nullptr;
}

CTLCNST_DEPEND* xmlCastleCnstsReader::CurrentDepend(const iWideString& path) {
    CTLCNST_DESCRIPTOR* row = CurrentRow(path);
    if (!row) return nullptr;
    // A dependency beyond the last entry was reported when its element opened.
    if (m_depend < 0 || m_depend >= CTLCNST_MAX_DEPENDS) return nullptr;
    return &row->depends[m_depend];
}

bool xmlCastleCnstsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    LOG_DEBUG(kGroup, "Parsing %s", path);
    if (path == ConstructionPath()) {
        // An unknown id gives -1, so the children of this element are refused by CurrentRow and do
        // not overwrite the row of the construction before it.
        m_current = ENUM_INDEX(CTL_CONSTR_ID, attributes[L"id"], kGroup).value_or(-1);
        m_depend = -1;
        if (m_current < 0) return true;
        // The kind stays: a second entry for a construction may leave it out.
        CTLCNST_DESCRIPTOR& row = m_table[m_current];
        // The text handler only ever adds bits to the two masks, so without this a second entry
        // for a construction would be merged with the first.
        row.castles = 0;
        row.sizes = 0;
        row.param1 = 0;
        row.param2 = 0;
        row.cost.Reset();
        // -1 names no construction, and the castle mask starts empty because its bits are added
        // one at a time.
        for (CTLCNST_DEPEND& d : row.depends) d = CTLCNST_DEPEND{-1, 0};
        return true;
    }
    const std::optional<iWideString> rest = BelowConstruction(path);
    if (!rest) return true;
    if (*rest == L"depends") {
        // Counting starts again, so the next "depend" is entry 0.
        if (CurrentRow(path)) m_depend = -1;
    } else if (*rest == L"depends.depend") {
        if (!CurrentRow(path)) return true;
        // Goes on past the last entry on purpose: CurrentDepend then finds the index out of range
        // and drops the contents of the surplus elements.
        ++m_depend;
        // Equality makes the warning appear once per block. With a limit of 4, the fifth element
        // brings the index to 4 and warns, and the sixth brings it to 5 and stays silent.
        if (m_depend == CTLCNST_MAX_DEPENDS)
            LOG_WARN(kGroup, "%s %s has more than %d dependencies; the rest are skipped", path,
                     CTL_CONSTR_ID[m_current], CTLCNST_MAX_DEPENDS);
    } else if (*rest == L"cost.Mineral") {
        CTLCNST_DESCRIPTOR* row = CurrentRow(path);
        if (!row) return true;
        const std::optional<int> mineral = ENUM_INDEX(MINERAL_ID, attributes[L"MineralType"], kGroup);
        // Assigned, not added: a mineral listed twice keeps the later quantity. Minerals not
        // listed keep what the reset left.
        if (mineral) row->cost[*mineral] = attributes[L"Quantity"].GetInt(10);
    }
    return true;
}

bool xmlCastleCnstsReader::OnTextBlock(const iWideString& path, const iWideString& text) {
    const std::optional<iWideString> rest = BelowConstruction(path);
    if (!rest) return true;
    const TextField field = FieldOf(*rest);
    if (field == TextField::None) return true;
    // These two belong to a dependency and not to the row, so they are dealt with before the row
    // is fetched.
    if (field == TextField::OnConstruction || field == TextField::ForCastle) {
        CTLCNST_DEPEND* depend = CurrentDepend(path);
        if (!depend) return true;
        if (field == TextField::OnConstruction) {
            if (const auto c = ENUM_INDEX(CTL_CONSTR_ID, text, kGroup)) depend->onconstruction = *c;
        } else if (const auto bit = MaskBit(CASTLE_TYPE_ID, text, kDependMaskBits)) {
            // Several castles add up in one mask: bits 0 and 2 give 5. The shift is unsigned
            // because the bit can be as high as 31.
            depend->forcastle |= 1u << *bit;
        }
        return true;
    }
    CTLCNST_DESCRIPTOR* row = CurrentRow(path);
    if (!row) return true;
    // The parameters index other tables later, so a value outside them is refused and
    // the field keeps what it held.
    switch (field) {
        case TextField::Type:
            if (const auto v = ENUM_INDEX(CASTLE_CNST_TYPE_ID, text, kGroup)) row->type = *v;
            break;
        // The cases from here to Skill all write param1, and Quant and Mod both write param2. A
        // construction with two such elements keeps the last value accepted.
        case TextField::CreatureType:
            if (const auto v = ENUM_INDEX(CREAT_ID, text, kGroup)) row->param1 = *v;
            break;
        case TextField::BaseDwelling:
        case TextField::Dwelling:
            if (const auto v = ENUM_INDEX(CTL_CONSTR_ID, text, kGroup)) row->param1 = *v;
            break;
        case TextField::Level:
            row->param1 = text.GetInt(10);
            break;
        case TextField::Mineral:
            if (const auto v = ENUM_INDEX(MINERAL_ID, text, kGroup)) row->param1 = *v;
            break;
        case TextField::Skill:
            if (const auto v = ENUM_INDEX(FURTSKILL_ID, text, kGroup)) row->param1 = *v;
            break;
        case TextField::Quant:
        case TextField::Mod:
            row->param2 = text.GetInt(10);
            break;
        case TextField::Size:
            // Sizes add up as castles do: bits 0 and 2 leave 5. The bit is below 16, so the cast
            // back to 16 bits loses nothing.
            if (const auto bit = MaskBit(ctlsize, text, kRowMaskBits)) row->sizes |= static_cast<uint16_t>(1u << *bit);
            break;
        case TextField::Castle:
            if (const auto bit = MaskBit(CASTLE_TYPE_ID, text, kRowMaskBits))
                row->castles |= static_cast<uint16_t>(1u << *bit);
            break;
        // Already handled above. They are listed, with no default case, so that a compiler can
        // warn when a new TextField has no case here.
        case TextField::OnConstruction:
        case TextField::ForCastle:
        case TextField::None:
            break;
    }
    return true;
}

bool xmlCastleCnstsLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlCastleCnstsReader>(path, kGroup);
}

iWideString CastleCnstsSummary() {
    int filled = 0;
    // Counts over the global table, so rows filled by an earlier load are included.
    for (const CTLCNST_DESCRIPTOR& row : CTLCNSTS_DESC)
        if (!IsEmptyRow(row)) ++filled;
    return iFormat("castle constructions: %d of %d rows", filled, static_cast<int>(CTLCNST_COUNT));
}
