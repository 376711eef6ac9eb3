// A map marker: an invisible point with a channel number, the destination of the
// teleports of that channel. It stands in no cell of the world's grid.
#pragma once

#include <cstdint>

#include "core/Geometry.h"
#include "objects/MapObject.h"

class iMapMarker : public iBaseMapObject {
public:
    IMPLEMENT_TYPE_AWARE(iMapMarker)

    // Channel 0 until the map's record sets it.
    explicit iMapMarker(const iPoint& pos);
    ~iMapMarker() override;

    uint8_t Channel() const { return m_channel; }
    void SetChannel(uint8_t channel) { m_channel = channel; }

private:
    uint8_t m_channel = 0;
};
