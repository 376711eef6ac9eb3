#include "world/Hero.h"

#include "catalogue/HeroProtos.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "game/Game.h"

iHero::iHero(iHeroT* proto, int unused, bool keepArmyEmpty) : iBaseMapObject(cInvalidPoint, true), m_pProto(proto) {
    (void)unused;
    Init(nullptr, cInvalidPoint, -1, keepArmyEmpty);
}

iHero::~iHero() = default;

void iHero::Init(iPlayer* owner, const iPoint& pos, int8_t angle, bool keepArmyEmpty) {
    // The starting army, the secondary skills, the spell book, the artifacts, the
    // enchantments, the path and the world's visit records join this sequence, in its
    // order, as those parts of the hero come in.
    (void)keepArmyEmpty;
    m_bRemoved = false;
    m_bMoving = false;
    m_pLocation = nullptr;

    m_experience = static_cast<int32_t>(InitialExpPts());
    m_level = 1;
    m_bCanDig = true;
    m_pOwner = owner;

    if (m_pProto) m_constFurtSkills = m_pProto->m_furtSkills;

    m_Pos = pos;
    m_angle = angle >= 0 ? angle : static_cast<int8_t>(GameRand().Rand(8));
    m_bNoExp = false;
}

void iHero::Deinit(bool resetArmy) {
    (void)resetArmy;
    m_bRemoved = true;
    m_pOwner = nullptr;
    m_Pos = cInvalidPoint;
    m_pLocation = nullptr;
}

int32_t iHero::FurtSkill(FURTHER_SKILLS skill) const {
    return m_constFurtSkills.Value(skill) + m_varFurtSkills.Value(skill);
}

iFurtSkills iHero::GetFullFurtSkills() const {
    return m_constFurtSkills + m_varFurtSkills;
}

namespace {

bool CheckedSkill(FURTHER_SKILLS skill) {
    if (skill >= 0 && skill < FSK_COUNT) return true;
    LOG_WARN("vd", "further skill %d refused", static_cast<int>(skill));
    return false;
}

}  // namespace

void iHero::AddConstFurtSkill(FURTHER_SKILLS skill, int32_t amount) {
    if (!CheckedSkill(skill)) return;
    m_constFurtSkills[skill] += amount;
    Game().OnHeroChanged(this);
}

void iHero::AddVarFurtSkill(FURTHER_SKILLS skill, int32_t amount) {
    if (!CheckedSkill(skill)) return;
    m_varFurtSkills[skill] += amount;
    Game().OnHeroChanged(this);
}

void iHero::AddConstFurtSkills(const iFurtSkills& skills) {
    m_constFurtSkills += skills;
    Game().OnHeroChanged(this);
}

void iHero::AddVarFurtSkills(const iFurtSkills& skills) {
    m_varFurtSkills += skills;
    Game().OnHeroChanged(this);
}
