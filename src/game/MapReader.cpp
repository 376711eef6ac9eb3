#include "game/MapReader.h"

#include <cstdint>
#include <memory>

#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Geometry.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/MapDesc.h"
#include "core/TextMgr.h"
#include "game/MapFormat.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

constexpr const char* kGroup = "map_loading";

}  // namespace

bool iMapReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (m_refused) return true;
    if (path == L"Map.MapHeader") {
        ReadHeader(attributes);
    } else if (path == L"Map.TextResources.Text") {
        m_key = attributes[mapfmt::kKeyAttr];
        m_texts.clear();
        m_textType = static_cast<TextEntryType>(
            ENUM_INDEX(TEXT_ENTRY_TYPE_ID, attributes[mapfmt::kTetAttr], kGroup).value_or(TET_DEFAULT));
    } else if (path == L"Map.TextResources.Text.Translation") {
        m_language = attributes[mapfmt::kLangAttr];
    } else if (path == L"Map.MapProperties") {
        ReadProperties(attributes);
    } else if (path == L"Map.UltimateArtifact") {
        const iPoint pos = PointFromXY(attributes);
        const uint8_t radius = static_cast<uint8_t>(attributes[L"Radius"].GetUInt(10) & 0xFFu);
        m_world.setUltimateArtifact(pos, radius);
    }
    return true;
}

void iMapReader::ReadHeader(const Attributes& attributes) {
    if (attributes.Has(mapfmt::kFileVersionAttr)) {
        const uint32_t version = attributes[mapfmt::kFileVersionAttr].GetUInt(10);
        if (version > mapfmt::kFileVersion) {
            LOG_ERROR(kGroup, "Map version: %d is not suppported on this build", static_cast<int>(version));
            m_refused = true;
            return;
        }
    }
    if (attributes.Has(mapfmt::kMapSizeAttr)) {
        const uint32_t size = attributes[mapfmt::kMapSizeAttr].GetUInt(10) & 0xFFu;
        if (size >= static_cast<uint32_t>(MAP_SIZE_CODES)) {
            LOG_ERROR(kGroup, "Invalid map size");
            m_refused = true;
            return;
        }
        const int side = MAP_SIZ_SIZE[size];
        LOG_DEBUG(kGroup, "Map size: %dx%d", side, side);
        m_world.SetMapSize(static_cast<int32_t>(size));
        if (!m_world.InitMap(side, side)) {
            LOG_ERROR(kGroup, "cannot build a %dx%d map", side, side);
            m_refused = true;
            return;
        }
    }
    m_world.SetGameMode(m_header.m_gameMode);
    m_world.MapName() = m_header.m_name;
    m_world.MapDesc() = m_header.m_description;
}

void iMapReader::ReadProperties(const Attributes& attributes) {
    m_world.Version() = attributes[mapfmt::kVersionAttr];
    m_world.Author() = attributes[mapfmt::kAuthorAttr];
    m_world.SetGlobalProperties(attributes[mapfmt::kGlobalPropertiesAttr].GetUInt(10));
    m_world.SetLevelCap(static_cast<uint8_t>(attributes[mapfmt::kLevelCapAttr].GetUInt(10) & 0xFFu));
    m_world.SetDay(attributes[mapfmt::kDayAttr].GetUInt(10));
    if (attributes.Has(mapfmt::kGameModeAttr)) {
        const auto mode = ENUM_INDEX(GAME_MODE_ID, attributes[mapfmt::kGameModeAttr], kGroup);
        if (mode) m_world.SetGameMode(*mode);
    }
    // A value no table names keeps the header's rather than indexing with it.
    int32_t difficulty = m_header.m_difficulty;
    if (attributes.Has(mapfmt::kDifficultyAttr)) {
        const auto read = ENUM_INDEX(DIFF_ID, attributes[mapfmt::kDifficultyAttr], kGroup);
        if (read) difficulty = *read;
    }
    m_world.SetDifficulty(difficulty);
}

bool iMapReader::OnLeaveElement(const iWideString& path) {
    if (m_refused) return true;
    if (path == L"Map.TextResources.Text") {
        LocalizedString text;
        text.texts = m_texts;
        m_world.TextMgr().Add(m_key, text, m_textType);
    }
    return true;
}

bool iMapReader::OnTextBlock(const iWideString& path, const iWideString& text) {
    if (m_refused) return true;
    // A language given twice in one entry keeps both texts, one after the other.
    if (path == L"Map.TextResources.Text.Translation") m_texts[m_language] += text;
    return true;
}

bool xmlMapRead(iGameWorld& world, const iMapHeader& header, bool newGame) {
    LOG_INFO(kGroup, "Reading map file: %s", header.m_fileName);
    iMapReader reader(world, header, newGame);
    const bool ok = reader.run(header.m_fileName) && !reader.Refused();
    if (ok) {
        LOG_INFO(kGroup, "Reading map done");
    } else {
        LOG_ERROR(kGroup, "failed reading map file: %s", header.m_fileName);
    }
    LOG_INFO(kGroup, "Total castles: %d", static_cast<int>(world.Castles().size()));
    for (const std::unique_ptr<iPlayer>& player : world.Players()) {
        LOG_INFO(kGroup, "Player: heroes %d, castles %d", static_cast<int>(player->Heroes().size()),
                 static_cast<int>(player->Castles().size()));
    }
    return ok;
}
