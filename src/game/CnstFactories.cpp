// The construction prototypes' object factories (declared in mgr/CnstProtos.h),
// compiled with the map objects they build, and the treasury kind, which holds the
// game layer's treasure variants.
#include "common/CreatureDesc.h"
#include "common/Log.h"
#include "common/TypeAware.h"
#include "game/OwnCnst.h"
#include "game/TreasureVariants.h"
#include "game/VisCnst.h"
#include "game/VisCnstKinds.h"
#include "mgr/CnstProtos.h"

namespace {

// The object of a kind that reads nothing from its prototype. ownDialogs: the kind
// shows its own dialogs, so the visit skips the generic message with the
// construction's name.
template <class Kind, class Object>
bool Build(iVisCnstT* proto, const iPoint& pos, bool ownDialogs, iVisCnst*& object) {
    // When the prototype is not of this kind, the output pointer stays untouched and false lets
    // the caller's chain try the next kind.
    Kind* kind = DynamicCast<Kind>(proto);
    if (!kind) return false;
    object = new Object(kind, pos, ownDialogs);
    return true;
}

// Dwellings have their own builder because their object also takes a creature and its growth,
// which the three-argument constructor call in Build cannot pass.
iVisCnst* BuildDwelling(iVisCnstT_Dwelling* proto, const iPoint& pos) {
    const CREATURE_TYPE creature = proto->CreatType();
    int32_t growth = 0;
    // The check keeps the index inside CREAT_DESC. A creature outside the table is logged and the
    // dwelling is still built, with the growth left at 0.
    if (creature >= 0 && creature < CREAT_COUNT) {
        growth = CREAT_DESC[creature].growth;
    } else {
        LOG_ERROR("vd", "Dwelling at (%d, %d) of creature %d: no such creature, it grows nothing", pos.x, pos.y,
                  static_cast<int>(creature));
    }
    return new iVisCnst_Dwelling(proto, pos, true, creature, growth);
}

}  // namespace

// Finds the prototype's kind and creates the matching map object at the position. The object comes
// from new and no pointer to it is kept here, so it is the caller's to own.
iVisCnst* iVisCnstT::CreateObject(const iPoint& pos) {
    if (auto* dwelling = DynamicCast<iVisCnstT_Dwelling>(this)) return BuildDwelling(dwelling, pos);
    // Filled by the one Build call that succeeds. The || chain stops there, so no second object is
    // created. Kinds are tried from top to bottom with plain iVisCnstT last, so a specific kind is
    // tested for its own class before the general one. A new kind with the same constructor
    // arguments needs a line above that last entry.
    iVisCnst* object = nullptr;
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
    // Null tells the caller that no object exists for this prototype, so the result has to be
    // tested before use.
    return nullptr;
}

// Works like the visitable factory with two kinds: the skill-giving prototype is tested first and
// passed on under its own type, then the plain one. An unknown kind is logged and gives null.
iOwnCnst* iOwnCnstT::CreateObject(const iPoint& pos) {
    if (auto* furtSkill = DynamicCast<iOwnCnstT_FurtSkill>(this)) return new iOwnCnst_FurtSkill(furtSkill, pos);
    if (DynamicCast<iOwnCnstT>(this)) return new iOwnCnst(this, pos);
    LOG_ERROR("vd", "Ownerable prototype '%s' of an unknown kind (type %d): no object built", NameKey(),
              static_cast<int>(Type()));
    return nullptr;
}

// ---- The treasury kind

iVisCnstT_Treasury::iVisCnstT_Treasury(const iWideString& nameKey, uint16_t id, const iWideString& msgKey,
                                       const iWideString& vmsgKey, bool flag, SURF_TYPE battleSurf)
    : iVisCnstT(nameKey, id, msgKey, vmsgKey, VCNST_TREASURY, flag, battleSurf),
      m_variants(std::make_unique<iTrVarCtr>()) {}

// Destroying the unique_ptr to iTrVarCtr needs the complete class, so the destructor is defined
// here, where the treasure variants header is included, even though it is defaulted.
iVisCnstT_Treasury::~iVisCnstT_Treasury() = default;
