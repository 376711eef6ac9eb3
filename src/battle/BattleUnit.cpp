/*
 * Answers the turn order's questions about its entries and deals the fixed damage of towers and
 * moat. A creature group's unit asks its group at every call and keeps no copy, so its answers
 * change as the group does. The turret and the moat share one strike and differ only in the text
 * key and the name they pass.
 */
#include "battle/BattleUnit.h"

#include "battle/BattleGroup.h"
#include "battle/BattleMember.h"
#include "battle/BattleWrapper.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "platform/Log.h"

namespace {

constexpr const char* kEngineGroup = "battle_engine";

// A fortification's strike: a fixed 50 points that no side's experience counts.
void FortStrike(iBattleWrapper* driver, iBattleGroup* group, const wchar_t* key, const char* name) {
    // Without a group there is no strike, so no battle text is written either.
    if (!group) return;
    constexpr int32_t kDamage = 50;
    // Formatted only for a driver that shows texts; the damage below is dealt even without a
    // driver.
    if (driver && driver->ShowsTexts()) driver->AddLogEvent(iFormat(gTextMgr[key].CStr(), kDamage));
    int32_t damage = kDamage;
    group->ReceiveDamage(damage);
    if (logkit::IsHeard(logkit::LEVEL_DEBUG, "vd"))
        LOG_DEBUG("vd", "%s do %d damage to %s", name, damage, group->CreatureName(1));
}

}  // namespace

iBattleUnit::~iBattleUnit() = default;
iBattleUnit_Hero::~iBattleUnit_Hero() = default;
iBattleUnit_CreatGroup::~iBattleUnit_CreatGroup() = default;
iBattleUnit_Catapult::~iBattleUnit_Catapult() = default;
iBattleUnit_Turret::~iBattleUnit_Turret() = default;
iBattleUnit_Moat::~iBattleUnit_Moat() = default;

iHero* iBattleUnit_Hero::GetHero() const {
    // Looked up at each call, so a unit without an owner has no hero.
    return Owner() ? Owner()->SpellCaster() : nullptr;
}

// The base is built from the group's side, so the group is read before m_group is set.
iBattleUnit_CreatGroup::iBattleUnit_CreatGroup(iBattleGroup* group)
    : iBattleUnit(group->Member(), CREAT_GROUP), m_group(group) {}

bool iBattleUnit_CreatGroup::IsAlive() const {
    return m_group->IsAlive();
}
bool iBattleUnit_CreatGroup::CanWait() const {
    return !m_group->Waited();
}
int32_t iBattleUnit_CreatGroup::Speed() const {
    return m_group->Speed();
}

void iBattleUnit_Turret::Attack(iBattleGroup* group) {
    FortStrike(m_wrapper, group, L"MSG_BAT_TURRET_DODAMAGE", "Turret");
}

void iBattleUnit_Moat::Attack(iBattleGroup* group) {
    FortStrike(m_wrapper, group, L"MSG_BAT_MOAT_DODAMAGE", "Moat");
}

void DumpBattleUnit(const iBattleUnit* unit) {
    if (!unit) return;
    // Siege units have no cell of their own.
    switch (unit->GetKind()) {
        case iBattleUnit::CATAPULT:
            LOG_DEBUG(kEngineGroup, "* Catapult at %d,%d", -1, -1);
            break;
        case iBattleUnit::MOAT:
            LOG_DEBUG(kEngineGroup, "* Moat at %d,%d", -1, -1);
            break;
        case iBattleUnit::TURRET:
            LOG_DEBUG(kEngineGroup, "* Turret at %d,%d", -1, -1);
            break;
        default:
            break;
    }
}
