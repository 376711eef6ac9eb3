// The terrain dumps, the players' fog maps and the editor's avatar elements of the map
// reader.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "game/MapReader.h"
#include "game/MapReaderDetail.h"
#include "resources/Avatars.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
#include "world/Player.h"

using mapreader::kRecordGroup;

namespace {

// One hexadecimal digit as the dumps are written (upper case); any other character
// gives a value above 15 or wraps, and is counted as bad.
inline uint8_t Hex2Uint(char c, size_t& bad) {
    const auto u = static_cast<unsigned char>(c);
    const bool digit = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F');
    if (!digit) ++bad;
    return static_cast<uint8_t>(u > 0x40 ? u - 55 : u - 48);
}

inline uint8_t HexByte(const char* at, size_t& bad) {
    const uint8_t high = Hex2Uint(at[0], bad);
    const uint8_t low = Hex2Uint(at[1], bad);
    return static_cast<uint8_t>((high << 4) | low);
}

// Two cells of the dump, sixteen upper-case digits, decoded in one 16-byte vector (a
// large map's dump is half a megabyte of digits) into their four words. False when any
// of the sixteen is no digit, or on a host whose byte order the lane trick below does
// not fit; the caller then decodes the cells one digit at a time.
inline bool HexTwoCells(const char* at, uint16_t (&words)[4]) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    } else {
        using Bytes = uint8_t __attribute__((vector_size(16)));
        using Pairs = uint16_t __attribute__((vector_size(16)));
        using Packed = uint8_t __attribute__((vector_size(8)));
        Bytes c;
        std::memcpy(&c, at, sizeof c);
        const Bytes digit = reinterpret_cast<Bytes>((c >= '0') & (c <= '9'));
        const Bytes letter = reinterpret_cast<Bytes>((c >= 'A') & (c <= 'F'));
        const Bytes either = digit | letter;
        uint64_t valid[2];
        std::memcpy(valid, &either, sizeof valid);
        if ((valid[0] & valid[1]) != ~uint64_t{0}) return false;
        // '0'..'9' are 0x30..0x39 and 'A'..'F' 0x41..0x46: the low four bits, plus
        // nine for a letter.
        const Bytes nibbles = (c & 0x0F) + (letter & 9);
        // Each pair of digits is one 16-bit lane, the first digit in its low byte.
        const Pairs pairs = reinterpret_cast<Pairs>(nibbles);
        const Packed bytes = __builtin_convertvector(((pairs & 0xFF) << 4) | (pairs >> 8), Packed);
        // Each word low byte first, as the host holds it.
        std::memcpy(words, &bytes, sizeof words);
        return true;
    }
}

// The value of the hexadecimal digits at the start of two characters, up to the first
// character that is none.
inline uint8_t LeadingHexByte(char first, char second) {
    uint32_t value = 0;
    for (const char c : {first, second}) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        value = value * 16 + digit;
    }
    return static_cast<uint8_t>(value);
}

void WarnBadDigits(size_t bad, const char* what) {
    if (bad != 0)
        LOG_WARN(kRecordGroup, "%s holds %zu characters that are no upper-case hexadecimal digits", what, bad);
}

}  // namespace

bool iMapReader::OnCDataRun(const iWideString& path, std::string_view utf8) {
    if (m_refused) return true;
    if (path == L"Map.MapDumpPrepared") return LoadMapPrepared(utf8);
    if (path == L"Map.MapDump") return LoadMap(utf8);
    if (path == L"Map.Players.Player.FogMap" && m_pPlayer) m_pPlayer->LoadFogMap(utf8);
    return true;
}

bool iMapReader::LoadMapPrepared(std::string_view digits) {
    constexpr const char* kWhat = "the terrain dump";
    if (m_world.IsEmpty()) {
        LOG_WARN(kRecordGroup, "%s comes before the map size, ignored", kWhat);
        return true;
    }
    const size_t cells = m_world.CellCount();
    const size_t bytes = digits.size() / 2;
    if (bytes != cells * 4) {
        LOG_WARN(kRecordGroup, "%s holds %zu bytes for the %dx%d map's %zu; %s", kWhat, bytes, m_world.GetWidth(),
                 m_world.GetHeight(), cells * 4,
                 bytes > cells * 4 ? "the rest is dropped" : "the cells it leaves out stay as they were");
    }
    const size_t used = std::min(bytes, cells * 4);
    iCell* cell = m_world.GetPtr();
    size_t bad = 0;
    const char* at = digits.data();
    // Whole cells: the surface word, then the avatar word, each low byte first.
    const size_t whole = used / 4;
    const auto oneAtATime = [&bad](const char* digitsOf, iCell& c) {
        c.surf = static_cast<uint16_t>(HexByte(digitsOf, bad) | (HexByte(digitsOf + 2, bad) << 8));
        c.avatar = static_cast<uint16_t>(HexByte(digitsOf + 4, bad) | (HexByte(digitsOf + 6, bad) << 8));
    };
    size_t k = 0;
    for (; k + 2 <= whole; k += 2, at += 16) {
        uint16_t words[4];
        if (HexTwoCells(at, words)) {
            cell[k].surf = words[0];
            cell[k].avatar = words[1];
            cell[k + 1].surf = words[2];
            cell[k + 1].avatar = words[3];
        } else {
            oneAtATime(at, cell[k]);
            oneAtATime(at + 8, cell[k + 1]);
        }
    }
    if (k < whole) {
        oneAtATime(at, cell[k]);
        at += 8;
    }
    // A dump cut inside a cell changes the bytes it gives.
    for (size_t b = whole * 4; b < used; ++b, at += 2) {
        const uint8_t byte = HexByte(at, bad);
        iCell& target = cell[b / 4];
        uint16_t& word = b % 4 < 2 ? target.surf : target.avatar;
        word = b % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00u) | byte)
                          : static_cast<uint16_t>((word & 0x00FFu) | (byte << 8));
    }
    WarnBadDigits(bad, kWhat);
    return true;
}

bool iMapReader::LoadMap(std::string_view digits) {
    constexpr const char* kWhat = "the corner dump";
    if (m_world.IsEmpty()) {
        LOG_WARN(kRecordGroup, "%s comes before the map size, ignored", kWhat);
        return true;
    }
    const size_t width = static_cast<size_t>(m_world.GetWidth());
    const size_t height = static_cast<size_t>(m_world.GetHeight());
    const size_t row = width + 1;
    const size_t needed = row * (height + 1);
    const size_t groups = digits.size() / 4;
    if (groups != needed) {
        LOG_WARN(kRecordGroup, "%s holds %zu corners for the %zux%zu map's %zu; %s", kWhat, groups, width, height,
                 needed, groups > needed ? "the rest is dropped" : "cells missing a corner stay as they were");
    }
    std::vector<uint8_t> corners(std::min(groups, needed));
    for (size_t k = 0; k < corners.size(); ++k) corners[k] = LeadingHexByte(digits[4 * k], digits[4 * k + 1]);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const size_t top = y * row + x;
            const size_t bottom = top + row;
            // Its bottom-right corner is the last of a cell's four in the dump.
            if (bottom + 1 >= corners.size()) continue;
            const uint32_t surf = (uint32_t{corners[top]} << 12) | (uint32_t{corners[top + 1]} << 8) |
                                  (uint32_t{corners[bottom + 1]} << 4) | uint32_t{corners[bottom]};
            m_world.GetAt(static_cast<int32_t>(x), static_cast<int32_t>(y)).surf = static_cast<uint16_t>(surf);
        }
    }
    return true;
}

void iMapReader::ReadLegacyAvatar(const Attributes& attributes, bool pathElement) {
    const char* what = pathElement ? "path element" : "decoration";
    const uint32_t x = attributes[L"x"].GetUInt(10);
    const uint32_t y = attributes[L"y"].GetUInt(10);
    const iWideString id = attributes[L"id"];
    if (x >= static_cast<uint32_t>(m_world.GetWidth()) || y >= static_cast<uint32_t>(m_world.GetHeight())) {
        LOG_WARN(kRecordGroup, "%s '%s' at (%u,%u) lies outside the %dx%d map, ignored", what, id, x, y,
                 m_world.GetWidth(), m_world.GetHeight());
        return;
    }
    uint16_t word = iCell::kMissingAvatar;
    if (pathElement) {
        const uint16_t proto = ItemMgr().getPathElProtoId(id);
        // Only the low byte of the word can name the template.
        if (proto < 0xFF) word = static_cast<uint16_t>(iCell::kPathElementBase | proto);
    } else {
        word = ItemMgr().AvatarMgr().getId(id);
    }
    if (word == iCell::kMissingAvatar) LOG_WARN(kRecordGroup, "%s '%s' at (%u,%u) names none", what, id, x, y);
    m_world.GetAt(static_cast<int32_t>(x), static_cast<int32_t>(y)).avatar = word;
}
