// A player's record in maps and saved games: the player made from its element's
// attributes, the elements inside it, its fog map's character data, and the record
// written back.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/XmlBuilder.h"
#include "game/Game.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

constexpr const char* kLogGroup = "vd";

// The nation of a map slot's start castle: castle type t is nation t + 1.
int NationOfStartCastle(const iMapHeader::iPlayerInfo* info) {
    // A slot the header does not know gives the neutral nation, so the caller needs no null check
    // of its own.
    if (!info) return NATION_NEUTRAL;
    const int32_t type = info->m_startCastleType;
    // CTLT_RANDOM is both the mark for an undecided castle and the argument of the draw. The drawn
    // type is shifted by one, as a fixed type is below.
    if (type == CTLT_RANDOM) {
        const uint32_t drawn = GameRand().Rand(CTLT_RANDOM);
        return static_cast<int>(drawn) + 1;
    }
    // This mark has to be caught before the plain shift, which would otherwise turn it into a
    // nation number one above the mark.
    if (type == iMapHeader::iPlayerInfo::kNoCastle) return NATION_HIGHMEN;
    return type + 1;
}

}  // namespace

// ---- Reading ---------------------------------------------------------------------------------

std::unique_ptr<iPlayer> iPlayer::createFromXML(const Attributes& attributes, bool flag, const iMapHeader& header) {
    (void)flag;
    const int id = ENUM_VALUE(PLAYER_WORD_COLORS, attributes[L"Id"], kLogGroup);
    const int mask = ENUM_VALUE(PLAYER_TYPE_MASK_ID, attributes[L"TypeMask"], kLogGroup);
    const iMapHeader::iPlayerInfo* info = header.FindPlayer(static_cast<PLAYER_ID>(id));
    int type = PT_UNDEFINED;
    // A record without Type takes the type of the header's slot for this colour. With no slot
    // either, PT_UNDEFINED stays and the type check below refuses the player.
    if (!attributes.Has(L"Type")) {
        if (info) type = info->m_type;
    } else {
        type = ENUM_VALUE(PLAYER_TYPE_ID, attributes[L"Type"], kLogGroup);
    }
    // Only one branch is evaluated, so the random generator is advanced only for a record that has
    // no Nation and whose slot asks for a random castle.
    int nation =
        attributes.Has(L"Nation") ? ENUM_VALUE(NATION_ID, attributes[L"Nation"], kLogGroup) : NationOfStartCastle(info);

    if (id < 0 || id >= PID_COUNT) {
        LOG_WARN(kLogGroup, "player %s: no such player colour, refused", attributes[L"Id"]);
        return nullptr;
    }
    if (mask < 0 || mask >= PTM_COUNT) {
        LOG_WARN(kLogGroup, "player %s: type mask %s names nothing, refused", attributes[L"Id"],
                 attributes[L"TypeMask"]);
        return nullptr;
    }
    if (type != PT_HUMAN && type != PT_COMPUTER) {
        LOG_WARN(kLogGroup, "player %s: a player of type %d takes no part in a game, refused", attributes[L"Id"], type);
        return nullptr;
    }
    // A bad nation is the one mistake that does not cost the player: it is replaced by neutral,
    // while a bad colour, mask or type returns null.
    if (nation < 0 || nation >= NATION_COUNT) {
        LOG_WARN(kLogGroup, "player %s: nation %d names nothing, neutral taken", attributes[L"Id"], nation);
        nation = NATION_NEUTRAL;
    }
    return Game().World().CreatePlayer(static_cast<PLAYER_TYPE_MASK>(mask), static_cast<PLAYER_ID>(id),
                                       static_cast<NATION_TYPE>(nation), static_cast<PLAYER_TYPE>(type));
}

// Called with the path of an element relative to the player's own; a path that matches no branch
// is ignored. The fog map does not come this way but through LoadFogMap.
void iPlayer::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)flag;
    if (path == iWideString(L"Obelisks")) {
        const int32_t opened = attributes[L"OpenedObelisks"].GetInt(10);
        // The member is 16 bits wide, so the count is clamped before the cast: 70000 becomes 65535
        // and -3 becomes 0, where a bare cast would wrap them to 4464 and 65533.
        const int32_t kept = std::clamp<int32_t>(opened, 0, UINT16_MAX);
        if (kept != opened)
            LOG_WARN(kLogGroup, "player %d: %d opened obelisks out of 0 to %d, %d taken", static_cast<int>(m_playerId),
                     opened, static_cast<int>(UINT16_MAX), kept);
        m_openedObelisks = static_cast<uint16_t>(kept);
    } else if (path == iWideString(L"Keys.Key")) {
        // A key needs a real table entry, hence the optional index: without one there is no bit to
        // set, and the key is dropped.
        const std::optional<int> color = ENUM_INDEX(PLAYER_WORD_COLORS, attributes[L"Color"], kLogGroup);
        if (!color) {
            LOG_WARN(kLogGroup, "player %d: key of colour %s refused", static_cast<int>(m_playerId),
                     attributes[L"Color"]);
            return;
        }
        AddKey(static_cast<uint8_t>(*color));
    } else if (path.View().substr(0, 8) == L"Minerals") {
        // "Minerals" has 8 characters and the ninth is the separator, so "Minerals.X" hands on
        // "X". For the bare "Minerals" the start is min(8, 9) = 8 and gives an empty rest;
        // substr(9) on it would throw.
        const std::wstring_view rest = path.View().substr(std::min<size_t>(path.View().size(), 9));
        m_minerals.LoadFromXML(iWideString(rest), attributes, flag);
    }
}

// Each cell takes two characters, and only the second carries the value, so "0001" is two cells, 0
// and 1. The first character of a pair is not checked. An odd character at the end is dropped by
// the division: 7 characters make 3 pairs.
void iPlayer::LoadFogMap(std::string_view digits) {
    const size_t pairs = digits.size() / 2;
    const size_t cells = m_fogMap.CellCount();
    if (pairs != cells)
        LOG_WARN(kLogGroup, "player %d: fog map of %u cells read into a grid of %u", static_cast<int>(m_playerId),
                 static_cast<unsigned>(pairs), static_cast<unsigned>(cells));
    const unsigned char* text = reinterpret_cast<const unsigned char*>(digits.data());
    unsigned char* out = m_fogMap.GetPtr();
    // The shorter of the two lengths bounds the loops. Surplus text is ignored, and cells the text
    // does not reach keep what the grid already held.
    const size_t taken = std::min(pairs, cells);
    // A large map's fog is hundreds of thousands of cells: one branch-free pass the
    // compiler can vectorise, and the bad cells counted only when there are any.
    unsigned char anyBad = 0;
    for (size_t k = 0; k < taken; ++k) {
        // The unsigned subtraction lets one comparison reject both sides: a character below '0'
        // wraps to a large value, such as '/' to 255, and fails the test just as a letter does.
        const unsigned char value = static_cast<unsigned char>(text[2 * k + 1] - '0');
        const bool fog = value <= iFogMap::FOG_VISIBLE;
        anyBad |= static_cast<unsigned char>(!fog);
        out[k] = fog ? value : static_cast<unsigned char>(iFogMap::FOG_UNDISCOVERED);
    }
    size_t bad = 0;
    if (anyBad != 0)
        for (size_t k = 0; k < taken; ++k)
            if (static_cast<unsigned char>(text[2 * k + 1] - '0') > iFogMap::FOG_VISIBLE) ++bad;
    if (bad != 0)
        LOG_WARN(kLogGroup, "player %d: %u fog map cells hold no fog value, left undiscovered",
                 static_cast<int>(m_playerId), static_cast<unsigned>(bad));
}

// ---- Writing ---------------------------------------------------------------------------------

void iPlayer::WriteToXML(XmlBuilder& builder) const {
    // These four names come from the same tables createFromXML reads. Type and Nation are written
    // every time, so a saved player does not fall back on the map header.
    builder.AddAttribute(L"Id", ENUM_NAME(PLAYER_WORD_COLORS, m_playerId, kLogGroup));
    builder.AddAttribute(L"TypeMask", ENUM_NAME(PLAYER_TYPE_MASK_ID, m_typeMask, kLogGroup));
    builder.AddAttribute(L"Type", ENUM_NAME(PLAYER_TYPE_ID, PlayerType(), kLogGroup));
    builder.AddAttribute(L"Nation", ENUM_NAME(NATION_ID, m_nation, kLogGroup));

    builder.StartElement(L"Obelisks");
    // The getter is written, not the member: on a map without obelisks it gives 0 whatever count
    // is stored.
    builder.AddAttribute(L"OpenedObelisks", sh_int(OpenedObelisks()));
    builder.EndElement();

    builder.StartElement(L"Keys");
    // One Key element is written per colour held, and its path is the "Keys.Key" that LoadFromXML
    // expects. The bound is the one AddKey enforces.
    for (uint8_t color = 0; color < PID_COUNT; ++color) {
        if (!HasKey(color)) continue;
        builder.StartElement(L"Key");
        builder.AddAttribute(L"Color", PLAYER_WORD_COLORS[color]);
        builder.EndElement();
    }
    builder.EndElement();

    builder.StartElement(L"FogMap");
    // The grid is handed over as one byte per cell, while LoadFogMap reads text with two
    // characters per cell.
    builder.AddCData(m_fogMap.GetPtr(), static_cast<uint32_t>(m_fogMap.CellCount()));
    builder.EndElement();

    builder.StartElement(L"Minerals");
    m_minerals.WriteToXML(builder);
    builder.EndElement();
}
