// A small world for castle, town-construction, ownerable and ship tests: a recording
// game with a 12 x 12 map of grass, the towns' texts, players on demand, castles of a prototype
// that covers its own cell (so a hero standing there is the castle's visitor) and test
// heroes placed on cells.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "catalogue/ItemMgr.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "objects/CtlCnstKinds.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/TempDir.h"
#include "support/WorldBuilder.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace testing_support {

class TownTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        gTextMgr.Reset();
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", FixturePath("towns/texts.txt"), true, false));
        ASSERT_TRUE(WorldBuilder::Uniform(12, 12, 'g').Build(World()));
    }
    void TearDown() override {
        gTextMgr.Reset();
        ResetGameState();
    }

    iGameWorld& World() { return game.World(); }

    iPlayer* AddPlayer(PLAYER_ID id, PLAYER_TYPE type = PT_HUMAN, NATION_TYPE nation = NATION_HIGHMEN) {
        return World().AddPlayer(World().CreatePlayer(PTM_HUMAN_OR_COMPUTER, id, nation, type));
    }

    // A castle prototype registered as "<castlename>_<entry>", covering its own cell; the
    // entry is "s0", "m0", "l0" or "g0" by size unless given.
    iCastleT* CastleProto(CTL_TYPE type = CTLT_CITADEL, CTL_SIZE size = CTLSZ_M, std::wstring entry = {}) {
        if (entry.empty()) entry = std::wstring(1, L"smlg"[size & 3]) + L"0";
        const iWideString key = iFormat(L"%s_%s", castlenames[type], iWideString(entry.c_str()));
        if (iCastleT* known = ItemMgr().getCastleProto(key)) return known;
        const uint16_t avatar = AddTestAvatar(key.CStr(), {{0, 0, 1}});
        auto proto = std::make_unique<iCastleT>(static_cast<uint16_t>(ItemMgr().CastleCount()), type, size, 0, 0,
                                                iWideString(entry.c_str()));
        proto->AddAvatar(avatar, 0, 0);
        return ItemMgr().getCastleProto(ItemMgr().addCastleProto(std::move(proto), key));
    }

    // A castle in the world, owned by an existing player or neutral.
    iCastle* PlaceCastle(const iPoint& pos, PLAYER_ID owner = PID_NEUTRAL, CTL_TYPE type = CTLT_CITADEL,
                         CTL_SIZE size = CTLSZ_M) {
        auto castle = std::make_unique<iCastle>(CastleProto(type, size), pos, L"CASTLE_NAME_01", iWideString(), false);
        castle->SetOwner(owner);
        return World().AddCastle(std::move(castle), false);
    }

    iHero* PlaceHero(const std::wstring& sid, iPlayer* player, const iPoint& pos) {
        std::unique_ptr<iHero> hero = MakeTestHero(sid);
        hero->Init(player, pos, 0, true);
        return World().AddHero(std::move(hero), player, pos, 0, false, false);
    }

    // The castle's construction of the id, as its kind; null when it has none of that kind.
    template <class Kind = iCtlCnst>
    static Kind* Cnst(const iCastle* castle, CTL_CONSTR id) {
        iCtlCnst* cnst = castle->Cnsts().GetCnst(id);
        if constexpr (std::is_same_v<Kind, iCtlCnst>) {
            return cnst;
        } else {
            return DynamicCast<Kind>(cnst);
        }
    }

    SeededRandom seeded{1};
    RecordingGame game;
};

}  // namespace testing_support
