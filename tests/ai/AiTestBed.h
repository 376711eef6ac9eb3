// The computer player's test worlds: the hero map test bed (every surface costs 10,
// water 15; a human Red and a computer Blue) with the objects the computer's rules look
// at: creatures of a chosen power, rocks and cells of a chosen cost, teleports and their
// exits, map items, guards, harbours and heroes with armies.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ai/AI_Player.h"
#include "ai/DistMapProcessor.h"
#include "catalogue/CnstProtos.h"
#include "objects/MapGuard.h"
#include "objects/MapItemKinds.h"
#include "objects/MapMarker.h"
#include "objects/VisCnstKinds.h"
#include "world/HeroTestBed.h"

namespace testing_support {

class AiTestBed : public HeroMapTestBed {
protected:
    // Creatures of power 1, 10 and 100 (speed 5, so a hero of them walks 70 points a day).
    static constexpr CREATURE_TYPE kPower1 = CREAT_PEASANT;
    static constexpr CREATURE_TYPE kPower10 = CREAT_ARCHER;
    static constexpr CREATURE_TYPE kPower100 = CREAT_PIKEMAN;

    void SetUp() override {
        HeroMapTestBed::SetUp();
        SetCreature(kPower1, {.level = 1, .power = 1});
        SetCreature(kPower10, {.level = 2, .power = 10});
        SetCreature(kPower100, {.level = 3, .power = 100});
        rock = AddTestAvatar(L"rock", {{0, 0, -1}});
    }

    iAI_Player* Ai() const { return DynamicCast<iAI_Player>(computer); }

    // An avatar that gives its cell the pass value.
    uint16_t CostAvatar(int value) {
        return AddTestAvatar((L"cost" + std::to_wstring(value)).c_str(), {{0, 0, static_cast<signed char>(value)}});
    }

    // A hero of the owner on the map with count creatures of the type as its army.
    iHero* HeroWith(iPlayer* owner, const iPoint& pos, CREATURE_TYPE type, int32_t count) {
        iHero* hero = PlacedHero(owner, pos);
        if (!hero) {
            ADD_FAILURE() << "no hero placed at " << pos.x << "," << pos.y;
            return nullptr;
        }
        hero->ResetArmy();
        hero->AddGroupToArmy(type, count);
        return hero;
    }
    iCastle* CastleWith(const iPoint& pos, PLAYER_ID owner, CREATURE_TYPE type, int32_t count) {
        iCastle* castle = Castle(pos, owner);
        if (count > 0) castle->AddGroupToArmy(type, count);
        return castle;
    }
    template <class Kind>
    Kind* Item(std::unique_ptr<Kind> item) {
        return static_cast<Kind*>(World().AddMapItem(std::move(item)));
    }
    iMapGuard* Guard(const iPoint& pos, CREATURE_TYPE type, int32_t count) {
        return World().AddMapGuard(std::make_unique<iMapGuard>(pos, iCreatGroup(type, count)));
    }
    iVisCnst_NewTeleport* Teleport(const iPoint& pos, uint8_t exitChannel, uint8_t targetChannel) {
        iVisCnstT* proto =
            AddTestVisKindProto<iVisCnstT_NewTeleport>((L"tele" + std::to_wstring(protos++)).c_str(), {{anchor, 0, 0}});
        auto* teleport = dynamic_cast<iVisCnst_NewTeleport*>(World().AddVisCnst(proto->CreateObject(pos)));
        if (teleport) teleport->SetChannels(exitChannel, targetChannel);
        return teleport;
    }
    iMapMarker* Marker(const iPoint& pos, uint8_t channel) {
        auto marker = std::make_unique<iMapMarker>(pos);
        marker->SetChannel(channel);
        return World().AddMapMarker(std::move(marker));
    }
    iVisCnst_Harbor* Harbor(const iPoint& pos) {
        iVisCnstT* proto =
            AddTestVisKindProto<iVisCnstT_Harbor>((L"harbor" + std::to_wstring(protos++)).c_str(), {{anchor, 0, 0}});
        return dynamic_cast<iVisCnst_Harbor*>(World().AddVisCnst(proto->CreateObject(pos)));
    }

    // A visitable of the prototype kind (iVisCnstT_Dwelling, iVisCnstT_Stable...) with
    // the kind's own values, on the map.
    template <class Kind, class... Args>
    iVisCnst* KindVisitable(const iPoint& pos, Args&&... args) {
        auto proto = std::make_unique<Kind>(L"CNST_NAME", static_cast<uint16_t>(ItemMgr().VisCnstCount()), L"CNST_MSG",
                                            L"CNST_VMSG", false, SURF_NONE, std::forward<Args>(args)...);
        proto->AddAvatar(anchor, 0, 0);
        iVisCnstT* added = ItemMgr().addVisCnstProto(std::move(proto), (L"kind" + std::to_wstring(protos++)).c_str());
        return World().AddVisCnst(added->CreateObject(pos));
    }

    // Both players see the whole map and every object on it; their pass maps follow.
    void SeeAll() {
        World().InitPassMap();
        for (iPlayer* p : {human, computer}) {
            p->DiscoverFullMap();
            p->UpdateVisItems();
            p->SetPassMapDirty();
        }
    }

    // The world pass map anew (objects placed after the world was built change it), then
    // the flood.
    const iDistMapProcessor& Flood(const iPoint& origin, uint32_t power, bool inShip = false, int32_t limit = 10000,
                                   PLAYER_ID owner = PID_BLUE, int32_t moveBonus = 0) {
        World().InitPassMap();
        if (!flood || flood->Width() != World().GetWidth() || flood->Height() != World().GetHeight())
            flood = std::make_unique<iDistMapProcessor>(iSize(World().GetWidth(), World().GetHeight()));
        flood->MakeDistMap(origin, power, moveBonus, inShip, owner, limit);
        return *flood;
    }

    uint16_t rock = 0;
    std::unique_ptr<iDistMapProcessor> flood;
};

}  // namespace testing_support
