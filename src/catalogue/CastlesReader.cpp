/*
 * Turns each castle layout of the XML file into one prototype per castle type and attaches map
 * pictures to them. An item element creates the prototypes and registers them with the item
 * manager, keeping plain pointers in m_current. The avatar elements that follow use those
 * pointers, so they must come after their item and before the next one.
 */
#include "catalogue/CastlesReader.h"

#include <memory>
#include <optional>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"
#include "resources/Avatars.h"

namespace {
constexpr const char* kGroup = "castles_loading";
// The random type is resolved to a real one when a map places it; it has no picture.
constexpr int kPictured = CTLT_RANDOM;
}  // namespace

bool xmlCastlesReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"Castles.Item") {
        // Cleared before the attributes are checked, so that avatars after a skipped item cannot
        // reach the previous item's prototypes.
        m_current.fill(nullptr);
        m_haveItem = false;
        const iWideString id = attributes[L"id"];
        const std::optional<int> size = ENUM_INDEX(ctlsize, attributes[L"size"], kGroup);
        // Only the low byte is kept: 257 becomes 1.
        const uint32_t orient = attributes[L"orient"].GetUInt(10) & 0xFF;
        if (!size) {
            LOG_WARN(kGroup, "Castles.Item '%s' skipped", id);
            return true;
        }
        m_haveItem = true;
        for (int type = 0; type < CTLT_COUNT; ++type) {
            // Counted before registration, so a refused prototype still uses up its number. With 8
            // types the first valid item takes 1 to 8 and the second 9 to 16.
            ++m_made;
            auto proto = std::make_unique<iCastleT>(static_cast<uint16_t>(m_made), static_cast<CTL_TYPE>(type),
                                                    static_cast<CTL_SIZE>(*size), orient, 0, id);
            // Taken before the move below, which leaves proto empty.
            iCastleT* made = proto.get();
            const iWideString key = iFormat(L"%s_%s", castlenames[type], id);
            // On refusal the slot stays null and the pointer is not used again.
            if (ItemMgr().addCastleProto(std::move(proto), key) == iItemMgr::kNoId) continue;
            m_current[type] = made;
            LOG_DEBUG(kGroup, "Castle prototype %s: number %d, type %s, size %s, orientation %d", key,
                      static_cast<int>(m_made), CASTLE_TYPE_ID[type], ctlsize[*size], static_cast<int>(orient));
        }
    } else if (path == L"Castles.Item.Avatar") {
        if (!m_haveItem) {
            LOG_WARN(kGroup, "%s without a castle item, skipped", path);
            return true;
        }
        const iPoint offset = ParsePnt(attributes[L"offset"]);
        const iAvatarMgr& avatars = ItemMgr().AvatarMgr();
        // One avatar element serves all the pictured types: each has its own picture name, but
        // they share the offset.
        for (int type = 0; type < kPictured; ++type) {
            const iWideString name = iFormat(L"%s_%s", castlenames[type], attributes[L"id"]);
            const uint16_t aid = avatars.getId(name);
            if (aid == iAvatarMgr::kNoAvatar) {
                LOG_ERROR(kGroup, "Castles.Item.Avatar %s not found", name);
                continue;
            }
            LOG_DEBUG(kGroup, "Castles.Item.Avatar %s, aid=%d", name, static_cast<int>(aid));
            // Null where the item manager refused this type's prototype; the picture was still
            // looked up, so a missing one is logged either way.
            if (m_current[type])
                m_current[type]->AddAvatar(aid, static_cast<int16_t>(offset.x), static_cast<int16_t>(offset.y), kGroup);
        }
    }
    return true;
}

bool xmlCastlesLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlCastlesReader>(path, kGroup);
}

iWideString CastlesSummary() {
    const size_t count = ItemMgr().CastleCount();
    // Integer division: 64 prototypes make 8 layouts, while 63, after one refusal, would show as
    // 7.
    return iFormat("castles: %d prototypes of %d layouts", static_cast<int>(count),
                   static_cast<int>(count / CTLT_COUNT));
}
