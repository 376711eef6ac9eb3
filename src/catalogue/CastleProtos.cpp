/*
 * Builds castle prototypes and hands out castle name keys from one shrinking list per castle type.
 * InitCastles refills the lists, and each successful GetCastleName removes the key it returns, so
 * later draws choose among fewer keys.
 */
#include "catalogue/CastleProtos.h"

#include <cstddef>

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"

namespace {

constexpr const char* kGroup = "resources_manager";

bool ValidCastleType(int type) {
    return type >= 0 && type < CTLT_COUNT;
}

iWideString CastleNameKey(CTL_TYPE type) {
    // Tested before the type indexes CASTLE_TYPE_ID, because the constructor passes its argument
    // on unchecked.
    if (!ValidCastleType(type)) {
        LOG_ERROR(kGroup, "Castle prototype of castle type %d: no such type", static_cast<int>(type));
        return dummy;
    }
    return iFormat(L"CASTLE_TYPE_%s", CASTLE_TYPE_ID[type]);
}

const std::vector<iWideString> kNoNames;

}  // namespace

iCastleT::iCastleT(uint16_t number, CTL_TYPE type, CTL_SIZE size, uint32_t orient, uint16_t group,
                   const iWideString& entryId)
    : iCnstT(CastleNameKey(type), number),
      m_group(group),
      m_type(type),
      m_size(size),
      m_orient(orient),
      m_entryId(entryId),
      m_number(number) {}

iCastleT::~iCastleT() = default;

void iCastleRepos::InitCastles() {
    for (int type = 0; type < CTLT_COUNT; ++type) {
        auto& list = m_names[type];
        list.clear();
        // Type 2 gets 16 * 2 + 1 = 33 up to 48; the last type reaches 128, since %02d sets only a
        // minimum width.
        for (int n = 1; n <= kNamesPerType; ++n) list.push_back(iFormat(L"CASTLE_NAME_%02d", kNamesPerType * type + n));
    }
}

iWideString iCastleRepos::GetCastleName(CTL_TYPE type) {
    if (!ValidCastleType(type)) {
        LOG_ERROR(kGroup, "Castle name asked for castle type %d: no such type", static_cast<int>(type));
        return L"Nomine";
    }
    auto& list = m_names[type];
    // Returning here also keeps the modulo below from dividing by zero.
    if (list.empty()) return L"Nomine";
    const uint32_t v = GameRand().Rand();
    // A draw of 35 takes position 3 of 16 keys, but position 5 once 15 are left.
    const size_t pos = v % list.size();
    iWideString key = list[pos];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(pos));
    return key;
}

const std::vector<iWideString>& iCastleRepos::Names(CTL_TYPE type) const {
    return ValidCastleType(type) ? m_names[type] : kNoNames;
}
