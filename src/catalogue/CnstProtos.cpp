/*
 * Resolves the texts of construction prototypes and builds the map objects that belong to them. A
 * prototype stores text keys, and its accessors look them up in gTextMgr. CreateObject tests the
 * prototype's exact class against a fixed list of kinds and creates the matching object at the
 * given cell, handing ownership to the caller. Dwellings take a separate route because their
 * object also needs a creature and its growth.
 */
#include "catalogue/CnstProtos.h"

#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "core/TypeAware.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "objects/VisCnstKinds.h"
#include "world/TreasureVariants.h"

iCnstT::~iCnstT() = default;

// Looked up at each call, as only the key is stored; the same holds for the message accessors
// below.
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

iPoint iOwnCnstT::FlagOffset(RESOLUTION_SCALE scale) const {
    // The range test protects the array index; a scale outside it yields a default point, and the
    // setter below ignores such a scale.
    return scale >= 0 && scale < RESOLUTION_SCALE_COUNT ? m_flagOffsets[scale] : iPoint();
}

void iOwnCnstT::SetFlagOffset(RESOLUTION_SCALE scale, const iPoint& offset) {
    if (scale >= 0 && scale < RESOLUTION_SCALE_COUNT) m_flagOffsets[scale] = offset;
}

iOwnCnstT_FurtSkill::~iOwnCnstT_FurtSkill() = default;

// ---- Object factories

namespace {

// The object of a kind that reads nothing from its prototype. ownDialogs: the kind
// shows its own dialogs, so the visit skips the generic message with the
// construction's name.
template <class Kind, class Object>
bool Build(iVisCnstT* proto, const iPoint& pos, bool ownDialogs, std::unique_ptr<iVisCnst>& object) {
    // The cast succeeds only for exactly this class, so a prototype of a derived kind does not
    // match its base. On a mismatch the object is left untouched and the caller goes on to the
    // next kind.
    Kind* kind = DynamicCast<Kind>(proto);
    if (!kind) return false;
    object = std::make_unique<Object>(kind, pos, ownDialogs);
    return true;
}

// Copies the creature's growth out of CREAT_DESC when the object is built. A creature outside the
// table is logged, yet the dwelling is still created, with that creature value and a growth of 0.
std::unique_ptr<iVisCnst> BuildDwelling(iVisCnstT_Dwelling* proto, const iPoint& pos) {
    const CREATURE_TYPE creature = proto->CreatType();
    int32_t growth = 0;
    // Both bounds are needed before the value may index CREAT_DESC.
    if (creature >= 0 && creature < CREAT_COUNT) {
        growth = CREAT_DESC[creature].growth;
    } else {
        LOG_ERROR("vd", "Dwelling at (%d, %d) of creature %d: no such creature, it grows nothing", pos.x, pos.y,
                  static_cast<int>(creature));
    }
    return std::make_unique<iVisCnst_Dwelling>(proto, pos, true, creature, growth);
}

}  // namespace

std::unique_ptr<iVisCnst> iVisCnstT::CreateObject(const iPoint& pos) {
    // Handled ahead of the list below, whose Build helper can pass only the prototype, the cell
    // and the dialog flag.
    if (auto* dwelling = DynamicCast<iVisCnstT_Dwelling>(this)) return BuildDwelling(dwelling, pos);
    // Filled by the first Build that matches; the || chain then stops. A sign prototype fails six
    // tests and the seventh creates an iVisCnst_Sign with its own dialogs. The plain iVisCnstT
    // entry takes only prototypes of exactly that class, so it is no fallback for other kinds. A
    // new visitable class needs its own entry here, or CreateObject returns null for it.
    std::unique_ptr<iVisCnst> object;
    // clang-format off
    if (Build<iVisCnstT_Stable, iVisCnst_Stable>(this, pos, false, object) ||
        Build<iVisCnstT_Gazebo, iVisCnst_Gazebo>(this, pos, true, object) ||
        Build<iVisCnstT_ManaSource, iVisCnst_ManaSource>(this, pos, false, object) ||
        Build<iVisCnstT_MLModifier, iVisCnst_MLModifier>(this, pos, true, object) ||
        Build<iVisCnstT_PSModifier, iVisCnst_PSModifier>(this, pos, true, object) ||
        Build<iVisCnstT_Obelisk, iVisCnst_Obelisk>(this, pos, false, object) ||
        Build<iVisCnstT_Sign, iVisCnst_Sign>(this, pos, true, object) ||
        Build<iVisCnstT_WitchHut, iVisCnst_WitchHut>(this, pos, true, object) ||
        Build<iVisCnstT_Shrine, iVisCnst_Shrine>(this, pos, true, object) ||
        Build<iVisCnstT_Treasury, iVisCnst_Treasury>(this, pos, true, object) ||
        Build<iVisCnstT_Keymaster, iVisCnst_Keymaster>(this, pos, true, object) ||
        Build<iVisCnstT_TreeOfKnowledge, iVisCnst_TreeOfKnowledge>(this, pos, true, object) ||
        Build<iVisCnstT_Windmill, iVisCnst_Windmill>(this, pos, true, object) ||
        Build<iVisCnstT_WeeklyMin, iVisCnst_WeeklyMin>(this, pos, true, object) ||
        Build<iVisCnstT_NewTeleport, iVisCnst_NewTeleport>(this, pos, true, object) ||
        Build<iVisCnstT_Harbor, iVisCnst_Harbor>(this, pos, true, object) ||
        Build<iVisCnstT_WarAcademy, iVisCnst_WarAcademy>(this, pos, true, object) ||
        Build<iVisCnstT, iVisCnst>(this, pos, false, object))
        return object;
    // clang-format on
    // Only a class missing from the list above gets here.
    LOG_ERROR("vd", "Visitable prototype '%s' of an unknown kind (type %d): no object built", NameKey(),
              static_cast<int>(Type()));
    // Callers have to expect null, which is returned after the error is logged.
    return nullptr;
}

std::unique_ptr<iOwnCnst> iOwnCnstT::CreateObject(const iPoint& pos) {
    // This kind gets its own object class, built from the already cast prototype so that the
    // object receives the derived type.
    if (auto* furtSkill = DynamicCast<iOwnCnstT_FurtSkill>(this))
        return std::make_unique<iOwnCnst_FurtSkill>(furtSkill, pos);
    // An exact-class test, not a formality: a further class derived from iOwnCnstT would fail it
    // and end in the error below until it gets a branch of its own.
    if (DynamicCast<iOwnCnstT>(this)) return std::make_unique<iOwnCnst>(this, pos);
    LOG_ERROR("vd", "Ownerable prototype '%s' of an unknown kind (type %d): no object built", NameKey(),
              static_cast<int>(Type()));
    return nullptr;
}

// ---- The treasury kind

iVisCnstT_Treasury::iVisCnstT_Treasury(const iWideString& nameKey, uint16_t id, const iWideString& msgKey,
                                       const iWideString& vmsgKey, bool flag, SURF_TYPE battleSurf)
    : iVisCnstT(nameKey, id, msgKey, vmsgKey, VCNST_TREASURY, flag, battleSurf),
      m_variants(std::make_unique<iTrVarCtr>()) {}

// Defined here, where iTrVarCtr should be a complete type: the header only forward-declares it,
// and the unique_ptr member needs the full class to delete the variants. Moving this destructor
// into the header would break files that include the header alone.
iVisCnstT_Treasury::~iVisCnstT_Treasury() = default;
