// Avatars: the composite pictures of the adventure map. An avatar is a set of sprites
// per resolution scale, each at a cell offset and on a drawing layer, plus the cells
// whose passability it changes, its ambient sounds and its flag places. Constructions,
// castles and decorations are drawn from groups of avatars (catalogue/AvatarsHolder.h);
// a map cell's avatar word holds the index of a decoration or dig-hole avatar.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/AudioArray.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "resources/ResolutionManager.h"

class iAvatar {
public:
    struct iSpriteEntry {
        uint32_t sid;
        int16_t ox, oy;  // in cells from the avatar's cell, the same at every scale
        int8_t level;    // SPRITE_LEVEL
    };
    struct iFlagEntry {
        int16_t x, y;
    };
    struct iPassModEntry {
        int16_t ox, oy;  // in cells from the avatar's cell
        int8_t mod;      // the pass value the cell gets
    };

    explicit iAvatar(uint16_t nameId) : m_name(nameId) {}
    ~iAvatar() = default;

    // Offsets are cut to 16 bits. A scale outside 0..2 is refused with an error.
    void AddSprite(uint32_t sid, RESOLUTION_SCALE scale, SPRITE_LEVEL level, const iPoint& offset);
    void AddPassMod(int16_t x, int16_t y, int8_t value) { m_passMods.push_back({x, y, value}); }
    void AddFlag(int16_t x, int16_t y) { m_flags.push_back({x, y}); }
    void AddAmbientSoundId(const iWideString& name) { m_ambientSounds.push(name); }

    // The text id of the name key.
    uint16_t Name() const { return m_name; }
    // The localised name.
    iWideString NameText() const;

    // Empty for a scale outside 0..2.
    const std::vector<iSpriteEntry>& Sprites(RESOLUTION_SCALE scale) const;
    const std::vector<iFlagEntry>& Flags() const { return m_flags; }
    const std::vector<iPassModEntry>& PassMods() const { return m_passMods; }
    const AudioArray<iWideString>& AmbientSounds() const { return m_ambientSounds; }

private:
    uint16_t m_name;
    AudioArray<iWideString> m_ambientSounds;
    std::array<std::vector<iSpriteEntry>, RESOLUTION_SCALE_COUNT> m_sprites;
    std::vector<iFlagEntry> m_flags;
    std::vector<iPassModEntry> m_passMods;
};

class iAvatarMgr {
public:
    static constexpr uint16_t kNoAvatar = 0xFFFF;
    // A cell's avatar word marks path elements from 0xFF00 up, so avatar indexes stay below.
    static constexpr size_t kMaxAvatars = 0xFF00;

    iAvatarMgr() = default;
    iAvatarMgr(const iAvatarMgr&) = delete;
    iAvatarMgr& operator=(const iAvatarMgr&) = delete;
    ~iAvatarMgr() = default;

    // Creates an empty avatar named by the text id of the key and gives it the next
    // index. An id given before keeps resolving to its first avatar. Null, with an
    // error, once the indexes a cell can hold are used up.
    iAvatar* AddAvatar(const iWideString& id, const iWideString& nameKey);

    // kNoAvatar when the id is unknown.
    uint16_t getId(const iWideString& id) const;
    // The index must be below Count(); use Find where it comes from outside.
    const iAvatar& operator[](uint16_t idx) const { return *m_avatars[idx]; }
    iAvatar& operator[](uint16_t idx) { return *m_avatars[idx]; }
    // Null for an index that names no avatar.
    const iAvatar* Find(uint16_t idx) const { return idx < m_avatars.size() ? m_avatars[idx].get() : nullptr; }
    size_t Count() const { return m_avatars.size(); }

    // The first avatar made of exactly this one sprite at some supported scale;
    // kNoAvatar when there is none, so that "none" never reads as avatar 0.
    uint16_t FindAvatarBySprite(uint32_t sid) const;

private:
    std::vector<std::unique_ptr<iAvatar>> m_avatars;
    std::map<iWideString, uint16_t> m_ids;
};
