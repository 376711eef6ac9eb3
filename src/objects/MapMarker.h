// A map marker: an invisible point with a channel number, an exit of the teleports that
// send heroes to that channel. It stands in no cell of the world's grid.
//
// The record in maps and saves ("MapMarker"): "x", "y" and the channel ("InIndex"). The
// map reader builds the marker at "x", "y" and hands it the element at the empty path.
#pragma once

#include <cstdint>

#include "core/Geometry.h"
#include "core/XmlSavable.h"
#include "objects/MapObject.h"

class iMapMarker : public iBaseMapObject, public XMLSavable {
public:
    IMPLEMENT_TYPE_AWARE(iMapMarker)

    // Channel 0 until the map's record sets it.
    explicit iMapMarker(const iPoint& pos);
    ~iMapMarker() override;

    uint8_t Channel() const { return m_channel; }
    void SetChannel(uint8_t channel) { m_channel = channel; }

    // The empty path sets the channel from "InIndex" (its low 8 bits); other paths are
    // ignored.
    void LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) override;
    void WriteToXML(XmlBuilder& builder) const override;

private:
    uint8_t m_channel = 0;
};
