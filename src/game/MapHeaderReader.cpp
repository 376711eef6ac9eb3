/*
 * Fills an iMapHeader from a map or saved game by reacting to the elements the XML parser reports.
 * Entering an element hands its attributes to a Read method or remembers a text entry's key and
 * language, and the text block that follows uses both to pick the name or the description. Leaving
 * a listed section marks it as done, and delivery stops once the set is complete. xmlMapReadHeader
 * builds the reader over the caller's header, runs it on the file that header names and logs the
 * outcome.
 */
#include "game/MapHeaderReader.h"

#include <cstdint>
#include <iterator>

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"
#include "core/MapDesc.h"
#include "world/MapHeader.h"

namespace {

constexpr const char* kGroup = "mapheader_loading";

// The sections the header comes from; nothing after the last of them is read.
const wchar_t* const kSections[] = {L"Map.MapHeader", L"Map.MapProperties", L"Map.TextResources", L"Map.Players"};
// One bit per entry of kSections: four entries give (1 << 4) - 1 = 15, so a path added to the
// table widens the mask by itself.
constexpr unsigned kAllSections = (1u << std::size(kSections)) - 1;

}  // namespace

bool iMapHeaderReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"Map.MapHeader") {
        ReadHeader(attributes);
    } else if (path == L"Map.MapProperties") {
        ReadProperties(attributes);
    } else if (path == L"Map.TextResources.Text") {
        m_key = attributes[L"Key"];
    } else if (path == L"Map.TextResources.Text.Translation") {
        m_language = attributes[L"Lang"];
    } else if (path == L"Map.Players") {
        if (attributes.Has(L"Current")) {
            // A colour the table does not name leaves m_curPlayerId as the caller's header had it,
            // and so does a missing attribute.
            const auto current = ENUM_INDEX(PLAYER_WORD_COLORS, attributes[L"Current"], kGroup);
            if (current) m_header.m_curPlayerId = static_cast<PLAYER_ID>(*current);
        }
    } else if (path == L"Map.Players.Player") {
        ReadPlayer(attributes);
    }
    return true;
}

bool iMapHeaderReader::OnLeaveElement(const iWideString& path) {
    // The bit is the section's index, so the sections may end in any order: MapHeader and Players
    // alone give 1 | 8 = 9, which is not yet 15. A file that lacks one of the four is walked to
    // its end.
    for (size_t i = 0; i < std::size(kSections); ++i)
        if (path == kSections[i]) m_sectionsDone |= 1u << i;
    if (m_sectionsDone == kAllSections) stopDelivery();
    return true;
}

void iMapHeaderReader::ReadHeader(const Attributes& attributes) {
    if (attributes.Has(L"MapSize")) {
        // Only the low byte counts, so 258 is tested as 2. The range check comes before the store
        // because the full reader indexes a table with such a code.
        const uint32_t size = attributes[L"MapSize"].GetUInt(10) & 0xFFu;
        if (size >= static_cast<uint32_t>(MAP_SIZE_CODES)) {
            // The save time of a header with a bad size is not taken either.
            LOG_ERROR(kGroup, "Invalid map size");
            return;
        }
        m_header.m_mapSize = static_cast<int32_t>(size);
    }
    if (attributes.Has(L"SaveTime")) m_header.m_saveTime = attributes[L"SaveTime"].GetUInt(10);
}

void iMapHeaderReader::ReadProperties(const Attributes& attributes) {
    m_header.m_author = attributes[L"Author"];
    if (attributes.Has(L"GameMode")) {
        const auto mode = ENUM_INDEX(GAME_MODE_ID, attributes[L"GameMode"], kGroup);
        if (mode) m_header.m_gameMode = *mode;
    }
}

void iMapHeaderReader::ReadPlayer(const Attributes& attributes) {
    // A slot without a real colour would index every per-player table with it.
    const auto id = ENUM_INDEX(PLAYER_WORD_COLORS, attributes[L"Id"], kGroup);
    if (!id) {
        LOG_WARN(kGroup, "player record with the id \"%s\" skipped", attributes[L"Id"]);
        return;
    }
    // An unknown mask does not cost the player its record: it falls back to PTM_HUMAN_ONLY,
    // whereas an unknown id above drops the slot.
    const auto mask = ENUM_INDEX(PLAYER_TYPE_MASK_ID, attributes[L"TypeMask"], kGroup);
    iMapHeader::iPlayerInfo info;
    info.m_id = static_cast<PLAYER_ID>(*id);
    info.m_typeMask = static_cast<PLAYER_TYPE_MASK>(mask.value_or(PTM_HUMAN_ONLY));
    info.m_type = PT_UNDEFINED;
    if (attributes.Has(L"FreeStartCastle")) {
        // Only the attribute's presence counts.
        info.m_startCastleType = CTLT_RANDOM;
        info.m_freeStartCastle = true;
    } else if (attributes.Has(L"StartCastle")) {
        const auto castle = ENUM_INDEX(CASTLE_TYPE_ID, attributes[L"StartCastle"], kGroup);
        info.m_startCastleType = castle.value_or(iMapHeader::iPlayerInfo::kNoCastle);
    } else {
        info.m_startCastleType = iMapHeader::iPlayerInfo::kNoCastle;
    }
    m_header.m_players.push_back(info);
}

bool iMapHeaderReader::OnTextBlock(const iWideString& path, const iWideString& text) {
    if (path != L"Map.TextResources.Text.Translation") return true;
    if (m_key == L"Map name") {
        m_header.m_name.texts[m_language] = text;
    } else if (m_key == L"Map Description") {
        m_header.m_description.texts[m_language] = text;
    }
    return true;
}

bool xmlMapReadHeader(iMapHeader& header) {
    LOG_INFO(kGroup, "Reading map header: %s", header.m_fileName);
    iMapHeaderReader reader(header);
    // Loading a saved game reads its header, then the whole file.
    reader.KeepDocumentForNextRun(true);
    const bool ok = reader.run(header.m_fileName);
    if (ok) {
        LOG_INFO(kGroup, "Reading map header done");
    } else {
        LOG_ERROR(kGroup, "Failed reading map header");
        LOG_ERROR(kGroup, "Cannot read %s: %s", header.m_fileName, reader.FailureReason());
    }
    return ok;
}
