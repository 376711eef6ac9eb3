/*
 * Builds an object's picture by checking each avatar against the item manager's list, then
 * recording its offset and the cells it covers. Adding by string id ends in the same path, and a
 * refused avatar leaves both lists unchanged.
 */
#include "catalogue/AvatarsHolder.h"

#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "resources/Avatars.h"

bool iAvatarsHolder::AddAvatar(uint16_t aid, int16_t dx, int16_t dy, const char* group) {
    const iAvatar* avatar = ItemMgr().AvatarMgr().Find(aid);
    if (!avatar) {
        if (aid == iAvatarMgr::kNoAvatar) {
            LOG_ERROR(group, "Avatar entry at (%d, %d) names no avatar; skipped", dx, dy);
        } else {
            LOG_ERROR(group, "Avatar %d does not exist; entry at (%d, %d) skipped", aid, dx, dy);
        }
        return false;
    }
    m_avatars.push_back({aid, dx, dy});
    // The cells are copied now, so pass modifiers given to the avatar later do not reach this
    // object. A modifier at (-1, 0) of an avatar placed at (2, 3) covers (1, 3).
    for (const auto& pm : avatar->PassMods()) {
        m_cover.push_back({static_cast<int16_t>(pm.ox + dx), static_cast<int16_t>(pm.oy + dy)});
    }
    return true;
}

bool iAvatarsHolder::AddAvatarById(const iWideString& id, int16_t dx, int16_t dy, const char* group) {
    const uint16_t aid = ItemMgr().AvatarMgr().getId(id);
    // Checked here because only this method can still name the string id in the error.
    if (aid == iAvatarMgr::kNoAvatar) {
        LOG_ERROR(group, "Avatar '%s' not found; entry at (%d, %d) skipped", id, dx, dy);
        return false;
    }
    return AddAvatar(aid, dx, dy, group);
}
