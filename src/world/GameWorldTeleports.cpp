// The world's lookup of teleport exits: the map markers and the teleport visitables of
// each channel.
#include <cstdint>
#include <vector>

#include "catalogue/CnstProtos.h"
#include "core/Random.h"
#include "objects/MapMarker.h"
#include "objects/VisCnstKinds.h"
#include "world/GameWorld.h"

namespace {

// A visitable of the teleport kind; null for any other.
iVisCnst_NewTeleport* AsTeleport(iVisCnst* cnst) {
    // The prototype's type and the object's class must both fit, so callers need only one null
    // test.
    if (!cnst || !cnst->Proto() || cnst->Proto()->Type() != VCNST_NEWTELEPORT) return nullptr;
    return dynamic_cast<iVisCnst_NewTeleport*>(cnst);
}

}  // namespace

// Visitables of other kinds on the same cell are passed over; the first teleport in list order
// wins.
iVisCnst_NewTeleport* iGameWorld::FindNewTeleport(int x, int y) const {
    for (const auto& cnst : m_visCnsts) {
        iVisCnst_NewTeleport* teleport = AsTeleport(cnst.get());
        if (teleport && teleport->Pos() == iPoint(x, y)) return teleport;
    }
    return nullptr;
}

// Markers come first, then teleports whose exit channel matches. Passing null as from leaves out
// no teleport. Channel 0 gets no special treatment here, unlike in FindTeleportDestination.
std::vector<iBaseMapObject*> iGameWorld::FindTeleportDestinations(const iVisCnst_NewTeleport* from,
                                                                  uint8_t channel) const {
    std::vector<iBaseMapObject*> exits;
    for (const auto& marker : m_mapMarkers)
        if (marker->Channel() == channel) exits.push_back(marker.get());
    for (const auto& cnst : m_visCnsts) {
        iVisCnst_NewTeleport* teleport = AsTeleport(cnst.get());
        if (teleport && teleport != from && teleport->ExitChannel() == channel) exits.push_back(teleport);
    }
    return exits;
}

iBaseMapObject* iGameWorld::FindTeleportDestination(const iVisCnst_NewTeleport* from, uint8_t channel) const {
    // Channel 0 leads nowhere, even if markers or teleports carry it.
    if (channel == 0) return nullptr;
    const std::vector<iBaseMapObject*> exits = FindTeleportDestinations(from, channel);
    if (exits.empty()) return nullptr;
    // A single exit is returned without a draw, so the game's random sequence does not advance.
    // Adding a draw here would shift later random results for the same seed.
    if (exits.size() == 1) return exits.front();
    const uint32_t pick = GameRand().Rand(static_cast<uint32_t>(exits.size()));
    return exits[pick];
}

// The reverse lookup: it compares the target channel, where the destination search compares the
// exit channel. Map markers are never origins.
std::vector<iVisCnst_NewTeleport*> iGameWorld::FindTeleportOrigins(const iVisCnst_NewTeleport* from,
                                                                   uint8_t channel) const {
    std::vector<iVisCnst_NewTeleport*> origins;
    for (const auto& cnst : m_visCnsts) {
        iVisCnst_NewTeleport* teleport = AsTeleport(cnst.get());
        if (teleport && teleport != from && teleport->TargetChannel() == channel) origins.push_back(teleport);
    }
    return origins;
}
