/*
 * Answers for the map-object kinds with texts and flag offsets. The objects hold text keys, not
 * texts: each call looks its key up in gTextMgr, so the answer follows what that table holds at
 * the time. Flag offsets are kept per scale, and both their reader and their writer check the
 * scale first.
 */
#include "mgr/CnstProtos.h"

#include "mgr/TextMgr.h"

// CreateObject and the treasury kind are compiled with the map objects
// (src/game/CnstFactories.cpp).

iCnstT::~iCnstT() = default;

iWideString iCnstT::Name() const {
    return gTextMgr[m_nameKey];
}

// ---- Visitables

iVisCnstT::~iVisCnstT() = default;

iWideString iVisCnstT::Message() const {
    return gTextMgr[m_msgKey];
}
iWideString iVisCnstT::VisMessage() const {
    return gTextMgr[m_vmsgKey];
}

// These destructors are declared in the class and defaulted here; a further kind that declares its
// own the same way needs a definition too, or linking fails.
iVisCnstT_Stable::~iVisCnstT_Stable() = default;
iVisCnstT_Gazebo::~iVisCnstT_Gazebo() = default;
iVisCnstT_ManaSource::~iVisCnstT_ManaSource() = default;
iVisCnstT_MLModifier::~iVisCnstT_MLModifier() = default;
iVisCnstT_PSModifier::~iVisCnstT_PSModifier() = default;
iVisCnstT_Obelisk::~iVisCnstT_Obelisk() = default;
iVisCnstT_Sign::~iVisCnstT_Sign() = default;
iVisCnstT_Dwelling::~iVisCnstT_Dwelling() = default;
iVisCnstT_WitchHut::~iVisCnstT_WitchHut() = default;
iVisCnstT_Shrine::~iVisCnstT_Shrine() = default;
iVisCnstT_Keymaster::~iVisCnstT_Keymaster() = default;
iVisCnstT_TreeOfKnowledge::~iVisCnstT_TreeOfKnowledge() = default;
iVisCnstT_Windmill::~iVisCnstT_Windmill() = default;
iVisCnstT_WeeklyMin::~iVisCnstT_WeeklyMin() = default;
iVisCnstT_NewTeleport::~iVisCnstT_NewTeleport() = default;
iVisCnstT_Harbor::~iVisCnstT_Harbor() = default;
iVisCnstT_WarAcademy::~iVisCnstT_WarAcademy() = default;

// ---- Ownerables

iOwnCnstT::~iOwnCnstT() = default;

iWideString iOwnCnstT::Message() const {
    return gTextMgr[m_msgKey];
}

// A scale outside the table gives a default iPoint instead of a read past the array.
iPoint iOwnCnstT::FlagOffset(RESOLUTION_SCALE scale) const {
    return scale >= 0 && scale < RESOLUTION_SCALE_COUNT ? m_flagOffsets[scale] : iPoint();
}

// A scale out of range is dropped without a message.
void iOwnCnstT::SetFlagOffset(RESOLUTION_SCALE scale, const iPoint& offset) {
    if (scale >= 0 && scale < RESOLUTION_SCALE_COUNT) m_flagOffsets[scale] = offset;
}

iOwnCnstT_FurtSkill::~iOwnCnstT_FurtSkill() = default;
