// An object's picture made of avatars: the base of every construction prototype and
// the value of every decoration prototype. The avatars come from the item manager's
// avatar list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/WideString.h"

// The cells an object covers, as offsets from its cell.
class iCoverHolder {
public:
    struct iCoverEntry {
        int16_t ox, oy;
        bool operator==(const iCoverEntry&) const = default;
    };

    const std::vector<iCoverEntry>& CoverCells() const { return m_cover; }

protected:
    std::vector<iCoverEntry> m_cover;
};

// An object's picture: avatars at cell offsets, and the cells they cover (each
// avatar's pass-modifier cells moved by its offset, repeats kept). A plain value.
class iAvatarsHolder : public iCoverHolder {
public:
    struct iAvatarEntry {
        uint16_t aid;
        int16_t ox, oy;
        bool operator==(const iAvatarEntry&) const = default;
    };

    // Adds an avatar of the item manager's avatar list. An index that names no avatar
    // (kNoAvatar from a failed getId among them) is refused with an error in the
    // caller's log group; false then.
    bool AddAvatar(uint16_t aid, int16_t dx, int16_t dy, const char* group = "vd");
    // The same by string id; an unknown id is refused with an error naming it.
    bool AddAvatarById(const iWideString& id, int16_t dx, int16_t dy, const char* group = "vd");

    const std::vector<iAvatarEntry>& Avatars() const { return m_avatars; }
    size_t AvatarsCount() const { return m_avatars.size(); }

private:
    std::vector<iAvatarEntry> m_avatars;
};
