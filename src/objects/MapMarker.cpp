/*
 * Builds a marker that holds no grid cell and carries its channel between the record and memory;
 * values above 255 keep their low 8 bits, so 257 loads as channel 1.
 */
#include "objects/MapMarker.h"

#include "core/Helpers.h"
#include "core/XmlBuilder.h"

iMapMarker::iMapMarker(const iPoint& pos) : iBaseMapObject(pos, false) {}

iMapMarker::~iMapMarker() = default;

void iMapMarker::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    (void)flag;
    if (path.Empty()) m_channel = static_cast<uint8_t>(attributes[L"InIndex"].GetUInt(10));
}

void iMapMarker::WriteToXML(XmlBuilder& builder) const {
    builder.AddAttribute(L"x", sh_uint(static_cast<uint32_t>(m_Pos.x)));
    builder.AddAttribute(L"y", sh_uint(static_cast<uint32_t>(m_Pos.y)));
    builder.AddAttribute(L"InIndex", sh_uint(m_channel));
}
