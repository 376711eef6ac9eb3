/*
 * Writes a movement cost for each surface named in the XML into a table of bytes, treating every
 * item on its own, and counts the filled entries for a report.
 */
#include "catalogue/MoveCostReader.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"

namespace {
constexpr const char* kGroup = "movecost_loading";
}

bool xmlMoveCostReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (!(path == L"MoveCosts.Item")) return true;
    const std::optional<int> surface = ENUM_INDEX(SURF_TYPE_ID, attributes[L"surface"], kGroup);
    // An unknown surface leaves the table as it was.
    if (!surface) return true;
    // The table holds bytes: only the low 8 bits of the cost survive.
    m_table[*surface] = static_cast<uint8_t>(attributes[L"cost"].GetInt(10));
    return true;
}

bool xmlMoveCostLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlMoveCostReader>(path, kGroup);
}

iWideString MoveCostSummary() {
    int set = 0;
    // Zero counts as not set, which includes a cost of 256, whose low 8 bits are 0.
    for (uint8_t cost : SURF_MOVE_COST)
        if (cost != 0) ++set;
    return iFormat("move costs: %d of %d surfaces", set, static_cast<int>(SURF_COUNT));
}
