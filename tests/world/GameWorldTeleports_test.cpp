// The world's teleport lookup: exits of a channel among the map markers and the
// teleports, the one drawn among several, and the teleports that send to a channel.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/CnstProtos.h"
#include "core/Random.h"
#include "objects/MapMarker.h"
#include "objects/VisCnstKinds.h"
#include "support/WorldBuilder.h"
#include "world/HeroTestBed.h"

namespace {

using testing_support::WorldBuilder;

// Registers a teleport and a plain well as prototypes; the helpers place markers and teleports
// with given channels. A teleport carries two: the channel it is an exit of and the channel it
// sends to.
class TeleportLookupTest : public testing_support::HeroTestBed {
protected:
    void SetUp() override {
        HeroTestBed::SetUp();
        UseWorld(WorldBuilder::Uniform(12, 12, 'g'));
        teleportProto = testing_support::AddTestVisKindProto<iVisCnstT_NewTeleport>(L"teleport", {});
        wellProto = testing_support::AddTestVisProto(L"well", {});
    }
    iMapMarker* Marker(const iPoint& pos, uint8_t channel) {
        auto marker = std::make_unique<iMapMarker>(pos);
        marker->SetChannel(channel);
        return game.World().AddMapMarker(std::move(marker));
    }
    iVisCnst_NewTeleport* Teleport(const iPoint& pos, uint8_t exitChannel, uint8_t targetChannel) {
        // AddVisCnst returns a more general pointer. The cast gives null if the object is no
        // teleport, and the helper then returns null without setting channels.
        auto* teleport = dynamic_cast<iVisCnst_NewTeleport*>(game.World().AddVisCnst(teleportProto->CreateObject(pos)));
        if (teleport) teleport->SetChannels(exitChannel, targetChannel);
        return teleport;
    }

    iVisCnstT* teleportProto = nullptr;
    iVisCnstT* wellProto = nullptr;
};

TEST_F(TeleportLookupTest, ExitsAreTheMarkersThenTheOtherTeleportsOfTheChannel) {
    iMapMarker* first = Marker(iPoint(1, 1), 3);
    Marker(iPoint(2, 1), 4);
    iMapMarker* second = Marker(iPoint(3, 1), 3);
    iVisCnst_NewTeleport* from = Teleport(iPoint(5, 5), 3, 7);
    iVisCnst_NewTeleport* other = Teleport(iPoint(7, 5), 3, 7);
    // Sends to channel 3 but is an exit of 4, so it is missing from the exits of 3 and is the
    // single origin for 3 below.
    Teleport(iPoint(9, 5), 4, 3);
    // Lists run newest first.
    EXPECT_EQ(game.World().FindTeleportDestinations(from, 3), (std::vector<iBaseMapObject*>{second, first, other}));
    // The first argument is the teleport to leave out; with null, from is listed as well, last
    // because it was added first.
    EXPECT_EQ(game.World().FindTeleportDestinations(nullptr, 3),
              (std::vector<iBaseMapObject*>{second, first, other, from}));
    EXPECT_TRUE(game.World().FindTeleportDestinations(from, 9).empty());

    // Both from and other send to 7, and the one passed in is skipped again.
    EXPECT_EQ(game.World().FindTeleportOrigins(from, 7), (std::vector<iVisCnst_NewTeleport*>{other}));
    EXPECT_EQ(game.World().FindTeleportOrigins(nullptr, 3).size(), 1u);
    EXPECT_EQ(game.World().FindNewTeleport(7, 5), other);
    EXPECT_EQ(game.World().FindNewTeleport(1, 1), nullptr);
}

TEST_F(TeleportLookupTest, SeveralExitsTakeOneDrawAndASingleOneNone) {
    Marker(iPoint(1, 1), 3);
    Marker(iPoint(3, 1), 3);
    iVisCnst_NewTeleport* from = Teleport(iPoint(5, 5), 3, 3);
    Teleport(iPoint(7, 5), 3, 3);
    const std::vector<iBaseMapObject*> exits = game.World().FindTeleportDestinations(from, 3);
    ASSERT_EQ(exits.size(), 3u);
    // Three exits are left once from is excluded. A copy of the generator predicts the index, and
    // the equal states afterwards show that exactly this one draw was made.
    iRandomGen expected(GameRand().State());
    const uint32_t pick = expected.Rand(3);
    EXPECT_EQ(game.World().FindTeleportDestination(from, 3), exits[pick]);
    EXPECT_EQ(GameRand().State(), expected.State());

    iMapMarker* lonely = Marker(iPoint(1, 9), 6);
    // With one exit or none there is nothing to choose, so the generator must stay untouched
    // across both calls.
    const uint32_t state = GameRand().State();
    EXPECT_EQ(game.World().FindTeleportDestination(from, 6), lonely);
    EXPECT_EQ(game.World().FindTeleportDestination(from, 8), nullptr);
    EXPECT_EQ(GameRand().State(), state);
}

TEST_F(TeleportLookupTest, ChannelZeroLeadsNowhereAndOtherVisitablesAreNoExits) {
    Marker(iPoint(1, 1), 0);
    game.World().AddVisCnst(wellProto->CreateObject(iPoint(4, 4)));
    const uint32_t state = GameRand().State();
    EXPECT_EQ(game.World().FindTeleportDestination(nullptr, 0), nullptr);
    // The list still holds the marker of channel 0; refusing that channel is up to
    // FindTeleportDestination.
    EXPECT_EQ(game.World().FindTeleportDestinations(nullptr, 0).size(), 1u);
    EXPECT_EQ(game.World().FindNewTeleport(4, 4), nullptr);
    EXPECT_EQ(GameRand().State(), state);
}

}  // namespace
