#include "catalogue/DecorationsReader.h"

#include <cstdint>

#include "core/EnumNames.h"
#include "core/Log.h"

namespace {
constexpr const char* kGroup = "decorations_loading";
}

bool xmlDecorationsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"Decorations.Group") {
        // Groups only gather items.
    } else if (path == L"Decorations.Group.Item") {
        // A repeated id continues the holder stored first.
        m_current = ItemMgr().addDecorProto(attributes[L"id"]);
    } else if (path == L"Decorations.Group.Item.Avatar") {
        if (!m_current) {
            LOG_WARN(kGroup, "%s without a decoration, skipped", path);
            return true;
        }
        const iPoint offset = ParsePnt(attributes[L"offset"]);
        // An id the avatars file does not hold is refused with an error here.
        m_current->AddAvatarById(attributes[L"id"], static_cast<int16_t>(offset.x), static_cast<int16_t>(offset.y),
                                 kGroup);
    }
    return true;
}

bool xmlDecorationsLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlDecorationsReader>(path, kGroup);
}

iWideString DecorationsSummary() {
    return iFormat("decorations: %d", static_cast<int>(ItemMgr().DecorCount()));
}
