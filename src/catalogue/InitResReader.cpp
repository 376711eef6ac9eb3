/*
 * Fills a table of starting amounts from nested XML elements: the set chooses the row, the
 * difficulty inside it the column, and each mineral element writes one amount. Row and column are
 * kept between calls, so a parent has to be entered before its children.
 */
#include "catalogue/InitResReader.h"

#include "core/EnumNames.h"
#include "core/EnumRead.h"

namespace {
constexpr const char* kGroup = "intitial_resources_loading";
}

bool xmlInitResReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"InitialResources.InitResSet") {
        m_playerKind = attributes[L"PT"] == L"HUMAN" ? 1 : 2;
    } else if (path == L"InitialResources.InitResSet.Diff") {
        // An id that is no known difficulty becomes -1, and the minerals under it are then skipped
        // instead of landing in the column chosen before.
        m_difficulty = ENUM_INDEX(DIFF_ID, attributes[L"id"], kGroup).value_or(-1);
    } else if (path == L"InitialResources.InitResSet.Diff.Mineral") {
        if (m_difficulty < 0) {
            LOG_WARN(kGroup, "%s without a valid difficulty, skipped", path);
            return true;
        }
        const std::optional<int> mineral = ENUM_INDEX(MINERAL_ID, attributes[L"MineralType"], kGroup);
        if (!mineral) return true;
        const int row = m_playerKind == 1 ? 0 : 1;
        m_table[row][m_difficulty][*mineral] = attributes[L"Quantity"].GetInt(10);
    }
    return true;
}

bool xmlInitResLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlInitResReader>(path, kGroup);
}

iWideString InitResSummary() {
    int filled = 0;
    for (const auto& row : INITIAL_RESOURCES)
        for (const iMineralSet& set : row)
            if (!set.IsZero()) ++filled;
    return iFormat("initial resources: %d of %d sets", filled, INITIAL_RESOURCES_KINDS * static_cast<int>(DIFF_COUNT));
}
