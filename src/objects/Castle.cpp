#include "objects/Castle.h"

#include "catalogue/ItemMgr.h"
#include "core/Log.h"

iCastle::iCastle(iCastleT* proto, const iPoint& pos, const iWideString& nameKey, const iWideString& customName,
                 bool flag)
    : iMapCnst(pos), m_pProto(proto), m_nameKey(nameKey), m_customName(customName) {
    (void)flag;
    if (m_nameKey.Empty()) {
        if (m_pProto) {
            m_nameKey = ItemMgr().CastleRepos().GetCastleName(m_pProto->Type());
        } else {
            LOG_ERROR("vd", "castle at (%d,%d) without a prototype or a name", pos.x, pos.y);
        }
    }
}

iCastle::~iCastle() = default;
