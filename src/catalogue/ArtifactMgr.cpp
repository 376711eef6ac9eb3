/*
 * Holds the artifacts by numeric id and applies their bonuses to the hero who wears them. An
 * ordinary artifact's id is its position in m_arts, and m_names maps its text id to that position;
 * the ultimate artifact is kept apart under kUltimateId and is in neither container. CanAttach
 * only answers whether a hero meets the requirements: Attach and Dettach do not ask it. Those two
 * work out the same bonuses from the hero's type, one adding them and the other taking them away.
 * Init has to come before ResolveUltimateSprites, which fills in the sprite ids for each supported
 * scale.
 */
#include "catalogue/ArtifactMgr.h"

#include "catalogue/HeroProtos.h"
#include "core/HeroDesc.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/TextMgr.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"
#include "world/Hero.h"

namespace {

constexpr const char* kGroup = "resources_manager";

// The scale is used as an index into m_sprites, so RESOLUTION_SCALE_COUNT itself is refused too.
bool ValidScale(RESOLUTION_SCALE scale) {
    return scale >= RESOLUTION_1X && scale < RESOLUTION_SCALE_COUNT;
}

}  // namespace

iArtT::iArtT(const iWideString& id, const iWideString& nameKey, const iWideString& descKey, ART_TYPE type,
             uint32_t level, ART_ASSIGN_TYPE assign, uint16_t reqLevel, SECONDARY_SKILLS reqSecSkill)
    : m_id(id),
      m_nameKey(nameKey),
      m_descKey(descKey),
      m_type(type),
      m_level(level),
      m_assign(assign),
      m_reqLevel(reqLevel),
      m_reqSecSkill(reqSecSkill) {
    // Until SetSprite is called for a scale, Sprite answers kNoSprite for it.
    m_sprites.fill(iSpriteMgr::kNoSprite);
}

iArtT::~iArtT() = default;

iWideString iArtT::Name() const {
    return gTextMgr[m_nameKey];
}
iWideString iArtT::Desc() const {
    return gTextMgr[m_descKey];
}

iFurtSkills iArtT::WearerFurtSkills(HERO_TYPE wearerType) const {
    (void)wearerType;
    return iFurtSkills();
}

// A required level of 0 asks for nothing; with 5, a hero of level 4 is refused and one of level 5
// passes. For the skill, -1 means the hero lacks it, and any other level is enough.
bool iArtT::CanAttach(uint32_t heroLevel, int reqSecSkillLevel) const {
    if (m_reqLevel != 0 && heroLevel < m_reqLevel) return false;
    if (m_reqSecSkill == SECSK_NONE) return true;
    return reqSecSkillLevel != -1;
}

void iArtT::NewDay(iHero* hero) const {
    (void)hero;
}
void iArtT::NewWeek(iHero* hero) const {
    (void)hero;
}

uint32_t iArtT::Sprite(RESOLUTION_SCALE scale) const {
    return ValidScale(scale) ? m_sprites[scale] : iSpriteMgr::kNoSprite;
}

void iArtT::SetSprite(RESOLUTION_SCALE scale, uint32_t sid) {
    if (ValidScale(scale)) m_sprites[scale] = sid;
}

iArtT_FurtSkill::~iArtT_FurtSkill() = default;

iFurtSkills iArtT_FurtSkill::WearerFurtSkills(HERO_TYPE wearerType) const {
    (void)wearerType;
    return m_furtSkills;
}

iArtT_NegSphere::~iArtT_NegSphere() = default;
iArtT_ShOfWar::~iArtT_ShOfWar() = default;
iArtT_CurSword::~iArtT_CurSword() = default;
iArtT_IceAmulet::~iArtT_IceAmulet() = default;
iArtT_Arrow::~iArtT_Arrow() = default;
iArtT_FastCrossbow::~iArtT_FastCrossbow() = default;
iArtT_MagicSphere::~iArtT_MagicSphere() = default;

iArtT_Ultimate::iArtT_Ultimate()
    : iArtT(L"UltimateArt", L"ART_ULTIMATE", L"ART_ULTIMATE_DESC", kType, kLevel, AAT_HEAD, 0, SECSK_NONE) {}

iArtT_Ultimate::~iArtT_Ultimate() = default;

iFurtSkills iArtT_Ultimate::WearerFurtSkills(HERO_TYPE wearerType) const {
    iFurtSkills skills;
    if (wearerType < 0 || wearerType >= HERO_TYPE_COUNT) {
        LOG_WARN(kGroup, "Ultimate artifact worn by hero type %d: no bonuses for it", static_cast<int>(wearerType));
        return skills;
    }
    // Amounts are added up, so two entries of 2 and 1 for the same skill give 3. An entry with no
    // valid skill is skipped, and is logged only when its amount is not zero.
    for (const ULTART_MODIF& modif : ULTART_STDMODIF[wearerType]) {
        if (modif.skill < 0 || modif.skill >= FSK_COUNT) {
            if (modif.amount != 0) {
                LOG_WARN(kGroup, "Ultimate artifact bonus of hero type %d names no further skill (%d)",
                         static_cast<int>(wearerType), modif.skill);
            }
            continue;
        }
        skills[modif.skill] += modif.amount;
    }
    return skills;
}

iWideString iArtT_Ultimate::Desc(HERO_TYPE wearerType) const {
    // The number is padded to two digits: type 3 reads ART_ULTIMATE_DESC_03.
    return gTextMgr[iFormat(L"ART_ULTIMATE_DESC_%02d", static_cast<int>(wearerType))];
}

void iArtifactMgr::Init() {
    if (m_ultimate) {
        LOG_WARN(kGroup, "Ultimate artifact made already; kept");
        return;
    }
    m_ultimate = std::make_unique<iArtT_Ultimate>();
}

iArtifactMgr::~iArtifactMgr() {
    m_ultimate.reset();
    Cleanup();
}

void iArtifactMgr::ResolveUltimateSprites() {
    if (!m_ultimate) {
        LOG_ERROR(kGroup, "Ultimate artifact sprites: no ultimate artifact yet");
        return;
    }
    for (const RESOLUTION_SCALE s : gDeviceMgr.SupportedScales())
        m_ultimate->SetSprite(s, gSpriteMgr.getId(L"Ultimate_Art_" + ResolutionManager::Suffix(s)));
}

// Takes ownership even when it fails: an artifact that is not stored is destroyed on return. A
// null one only looks up the id already held under that name. For a duplicate name the first
// artifact stays and its id is returned with false.
iArtifactMgr::AddResult iArtifactMgr::add(std::unique_ptr<iArtT> art, const iWideString& id) {
    if (!art) return {getId(id), false};
    if (const auto found = m_names.find(id); found != m_names.end()) {
        LOG_WARN(kGroup, "Artifact '%s' already loaded", id);
        return {found->second, false};
    }
    // operator[] tests for kUltimateId before it looks in m_arts, so an artifact stored at that
    // position could never be reached.
    if (m_arts.size() >= kUltimateId) {
        LOG_ERROR(kGroup, "Artifact '%s' not loaded: no numeric id left below the ultimate artifact's", id);
        return {kNoArtifact, false};
    }
    const uint16_t index = static_cast<uint16_t>(m_arts.size());
    m_arts.push_back(std::move(art));
    m_names.emplace(id, index);
    return {index, true};
}

const iArtT* iArtifactMgr::operator[](uint16_t id) const {
    if (id == kUltimateId) return m_ultimate.get();
    return id < m_arts.size() ? m_arts[id].get() : nullptr;
}

uint16_t iArtifactMgr::getId(const iWideString& id) const {
    const auto found = m_names.find(id);
    return found == m_names.end() ? kNoArtifact : found->second;
}

uint16_t iArtifactMgr::SelectRandomArtifact(uint32_t level) const {
    if (level == 0) {
        if (m_names.empty()) return kNoArtifact;
        const uint32_t v = GameRand().Rand();
        // Each add puts one entry in both containers, so the ids run from 0 without gaps and the
        // remainder is itself an id: 87 with 40 names gives 7.
        return static_cast<uint16_t>(v % m_names.size());
    }
    std::vector<uint16_t> matching;
    for (const auto& [name, index] : m_names)
        if (m_arts[index]->Level() == level) matching.push_back(index);
    if (matching.empty()) return kNoArtifact;
    const uint32_t v = GameRand().Rand();
    return matching[v % matching.size()];
}

// Both go together because the names hold positions in m_arts. Ids start from 0 again afterwards,
// and the ultimate artifact stays.
void iArtifactMgr::Cleanup() {
    m_arts.clear();
    m_names.clear();
}

// ---- Effects on the hero who wears an artifact

iWideString iArtT_Ultimate::Desc(const iHero* hero) const {
    if (!hero || !hero->Proto()) return Desc();
    return Desc(hero->Proto()->Type());
}

bool iArtT::CanAttach(const iHero* hero) const {
    if (!hero) return false;
    // A requirement outside the skill range is never looked up; it counts as a skill the hero
    // lacks, unless it is SECSK_NONE.
    const int skillLevel =
        ReqSecSkill() >= 0 && ReqSecSkill() < SECSK_COUNT ? hero->SecSkills().SkillLevel(ReqSecSkill()) : -1;
    return CanAttach(hero->Level(), skillLevel);
}

void iArtT::Attach(iHero* hero) const {
    if (!hero || !hero->Proto()) return;
    const iFurtSkills gained = WearerFurtSkills(hero->Proto()->Type());
    if (!gained.IsZero()) hero->AddVarFurtSkills(gained);
}

// Nothing records what Attach gave: the bonuses are worked out again, so each call must match one
// earlier Attach with the hero's type unchanged.
void iArtT::Dettach(iHero* hero) const {
    if (!hero || !hero->Proto()) return;
    const iFurtSkills gained = WearerFurtSkills(hero->Proto()->Type());
    if (!gained.IsZero()) hero->AddVarFurtSkills(-gained);
}
