// The victory and lose tests of a player, and the completion of the map's conditions
// at the start of a new game.
#include <algorithm>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/OwnCnst.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// A hero without a prototype yields kNoHero, so callers need no null test.
uint16_t ProtoId(const iHero& hero) {
    return hero.Proto() ? hero.Proto()->Id() : iHeroesMgr::kNoHero;
}

// Looks through the heroes in play only; a tavern visitor does not count. The id stays a 32-bit
// value in the comparison, so a negative one matches no hero.
bool HasHeroOf(const iPlayer& player, int32_t protoId) {
    return std::any_of(player.Heroes().begin(), player.Heroes().end(),
                       [protoId](const auto& hero) { return ProtoId(*hero) == protoId; });
}

bool HasCastleAt(const iPlayer& player, const iPoint& pos) {
    return std::any_of(player.Castles().begin(), player.Castles().end(),
                       [&pos](const auto& castle) { return castle->Pos() == pos; });
}

// Day count + 1 has passed the limit (0: none).
bool TimeIsUp(const iGameWorld& world) {
    // With a limit of 30, Day() 29 gives 30 and is still in time, while Day() 30 gives 31 and is
    // too late.
    const uint32_t limit = static_cast<uint32_t>(world.Victory().timeLimit);
    return limit != 0 && world.Day() + 1 > limit;
}

}  // namespace

void iGameWorld::SetupVictoryHeroOwner() {
    // For other kinds value2 has another meaning, such as the castle's second coordinate or the
    // amount of a mineral, and must not be overwritten.
    if (m_victory.kind != VC_DEFEAT_HERO) return;
    // The hero's owner may not win by losing its own hero.
    m_victory.value2 = PID_NEUTRAL;
    for (const auto& player : m_players)
        if (HasHeroOf(*player, m_victory.value1)) m_victory.value2 = player->PlayerId();
}

// Records who holds the named hero or castle at the moment of the call, so it has to run once the
// players have their heroes and castles and before the conditions are tested.
void iGameWorld::SetupVC() {
    SetupVictoryHeroOwner();
    if (m_lose.kind == LC_LOSE_HERO) {
        m_lose.value2 = PID_NEUTRAL;
        for (const auto& player : m_players)
            if (HasHeroOf(*player, m_lose.value1)) m_lose.value2 = player->PlayerId();
    } else if (m_lose.kind == LC_LOSE_CASTLE) {
        // The owner goes into value3 here, because value1 and value2 already hold the castle's
        // cell.
        m_lose.value3 = PID_NEUTRAL;
        const iPoint pos(m_lose.value1, m_lose.value2);
        for (const auto& player : m_players) {
            if (HasCastleAt(*player, pos)) {
                m_lose.value3 = player->PlayerId();
                break;
            }
        }
    }
}

int32_t iPlayer::MeetsVictoryCondition() const {
    if (!Game().Started() || m_bDefeated) return -1;
    const iGameWorld& world = Game().World();
    // Once the time is up no kind of victory counts any more, whatever the player has achieved.
    if (TimeIsUp(world)) return -1;
    const iGameWorld::VictoryCondition& vc = world.Victory();
    bool met = false;
    switch (vc.kind) {
        case VC_DEFEAT_ALL_ENEMIES:
            // Defeated players stay in the list but are out of the game.
            met = world.PlayersInGame() <= 1;
            break;
        case VC_DEFEAT_HERO:
            // The hero has to be gone from every player's list, no matter who beat it. The owner
            // recorded in value2 is shut out.
            met = m_playerId != vc.value2 && std::none_of(world.Players().begin(), world.Players().end(),
                                                          [&vc](const auto& p) { return HasHeroOf(*p, vc.value1); });
            break;
        case VC_CAPTURE_CASTLE:
            met = HasCastleAt(*this, iPoint(vc.value1, vc.value2));
            break;
        case VC_SURVIVE:
            // A computer player cannot win this way. With value1 at 30 the condition is met from
            // Day() 30 on, as 30 < 31.
            met = PlayerType() != PT_COMPUTER && static_cast<int64_t>(vc.value1) < int64_t{world.Day()} + 1;
            break;
        case VC_RESOURCE:
            // The range tests stand first so that a bad mineral number never reaches the index.
            met = vc.value1 >= 0 && vc.value1 < MINERAL_COUNT && m_minerals[vc.value1] >= vc.value2;
            break;
        case VC_ARTIFACT:
            met = std::any_of(m_heroes.begin(), m_heroes.end(), [&vc](const auto& hero) {
                // Checked before the cast, which would otherwise wrap: 65537 would be taken for
                // artifact 1.
                return vc.value1 >= 0 && vc.value1 <= 0xFFFF &&
                       hero->Artifacts().HasArtifact(static_cast<uint16_t>(vc.value1));
            });
            break;
        case VC_MONSTER: {
            // Creatures are added up over all armies the player holds: 20 with heroes, 15 in
            // castles and 5 in constructions meet a goal of 40. The 64-bit total leaves room for
            // many large stacks.
            int64_t count = 0;
            const auto type = static_cast<CREATURE_TYPE>(vc.value1);
            for (const auto& hero : m_heroes) count += hero->Army().CreatureCount(type);
            for (const auto& castle : m_castles) count += castle->Army().CreatureCount(type);
            for (const auto& cnst : m_cnsts) count += cnst->Army().CreatureCount(type);
            met = count >= vc.value2;
            break;
        }
        case VC_SPELL:
            met = vc.value1 >= 0 && vc.value1 < MSP_COUNT &&
                  std::any_of(m_heroes.begin(), m_heroes.end(), [&vc](const auto& hero) {
                      return hero->SpellBook().HasSpell(static_cast<uint16_t>(vc.value1));
                  });
            break;
        case VC_ULTIMATE_ART:
            // Matches by artifact type and not by id, so value1 plays no part and any artifact of
            // that type will do.
            met = std::any_of(m_heroes.begin(), m_heroes.end(),
                              [](const auto& hero) { return hero->Artifacts().HasArtType(iArtT_Ultimate::kType); });
            break;
        default:
            return -1;
    }
    return met ? vc.kind : -1;
}

int32_t iPlayer::MeetsLoseCondition() const {
    if (!Game().Started() || m_bDefeated) return -1;
    const iGameWorld& world = Game().World();
    // Tested before the map's own lose condition, so the limit holds under every kind. Computer
    // players do not lose by time.
    if (PlayerType() != PT_COMPUTER && TimeIsUp(world)) return LR_TIME_LIMIT;
    const iGameWorld::LoseCondition& lc = world.Lose();
    switch (lc.kind) {
        case LC_DEFAULT:
            // Both lists must be empty: a player with a castle but no hero, or a hero but no
            // castle, plays on.
            return m_heroes.empty() && m_castles.empty() ? LR_NOTHING_LEFT : -1;
        case LC_LOSE_HERO:
            // Only the owner recorded by SetupVC can lose by this hero; for the others its absence
            // means nothing.
            if (m_playerId != lc.value2) return -1;
            return HasHeroOf(*this, lc.value1) ? -1 : LR_HERO_LOST;
        case LC_LOSE_CASTLE:
            if (HasCastleAt(*this, iPoint(lc.value1, lc.value2))) return -1;
            // Lacking the castle is a defeat only for the player who held it when SetupVC ran.
            // Taking it back before the next test clears the condition, as the check above looks
            // at the present owner.
            return m_playerId == lc.value3 ? LR_CASTLE_LOST : -1;
        default:
            return -1;
    }
}
