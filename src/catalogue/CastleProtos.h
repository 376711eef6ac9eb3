// Castle prototypes, one per castle shape and castle type, and the pool of castle
// name keys that castles placed without a name of their own draw from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "catalogue/CnstProtos.h"
#include "core/Enums.h"
#include "core/TypeAware.h"
#include "core/WideString.h"

class iCastleT : public iCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iCastleT)

    // The name key is "CASTLE_TYPE_" and the type's name; a type outside the castle
    // types gets the placeholder name key with an error.
    iCastleT(uint16_t number, CTL_TYPE type, CTL_SIZE size, uint32_t orient, uint16_t group,
             const iWideString& entryId);
    ~iCastleT() override;

    // Compared by iItemMgr::AlterCtlNation; the castles reader gives every prototype 0.
    uint16_t Group() const { return m_group; }
    CTL_TYPE Type() const { return m_type; }
    CTL_SIZE Size() const { return m_size; }
    uint32_t Orient() const { return m_orient; }
    // The castles-file entry; written into maps and saves as "ProtoId".
    const iWideString& EntryId() const { return m_entryId; }
    uint16_t Number() const { return m_number; }

private:
    uint16_t m_group;
    CTL_TYPE m_type;
    CTL_SIZE m_size;
    uint32_t m_orient;  // CTL_ORIENT
    iWideString m_entryId;
    uint16_t m_number;
};

// Eight lists of 16 name keys, one per CTL_TYPE (the last for RANDOM). A castle draws
// a key out of its type's list, so no two castles of a type share a name until the
// list runs out.
class iCastleRepos {
public:
    static constexpr int kNamesPerType = 16;

    iCastleRepos() { InitCastles(); }

    // Every list full again, in ascending order: type t holds "CASTLE_NAME_%02d" of
    // 16t + 1 .. 16t + 16.
    void InitCastles();

    // Takes a key out of the type's list with one draw of the game generator;
    // "Nomine", without a draw, once the list is empty or for a type outside the lists
    // (the latter with an error).
    iWideString GetCastleName(CTL_TYPE type);

    // The keys left for a type; empty for a type outside the lists.
    const std::vector<iWideString>& Names(CTL_TYPE type) const;

private:
    std::array<std::vector<iWideString>, CTLT_COUNT> m_names;
};
