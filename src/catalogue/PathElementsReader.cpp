/*
 * Turns XML items into path-element prototypes registered with the item manager, then adds the
 * ambient sounds nested in each item to the prototype just made. The link between the two is a
 * plain pointer, null after an item that was skipped or refused, in which case its sounds are
 * skipped too. The summary reads the prototypes back from the manager and counts them by type.
 */
#include "catalogue/PathElementsReader.h"

#include <memory>
#include <optional>

#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Log.h"

namespace {
constexpr const char* kGroup = "path_elements_loading";
}

bool xmlPathElementsReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    if (path == L"PathElements.Item") {
        m_current = nullptr;
        const iWideString id = attributes[L"id"];
        const std::optional<int> type = ENUM_INDEX(PATH_ELEMENT_TYPE_ID, attributes[L"type"], kGroup);
        const int32_t pass = attributes[L"pass"].GetInt(10);
        // An item without a level counts as plants. A level that is given but unknown replaces
        // this with an empty value, and the item is skipped below.
        std::optional<int> level = SPL_PLANTS;
        if (attributes.Has(L"level")) level = ENUM_INDEX(SPRITE_LEVEL_ID, attributes[L"level"], kGroup);
        if (!type || !level) {
            LOG_WARN(kGroup, "Path element '%s' skipped", id);
            return true;
        }
        auto proto = std::make_unique<iPathElT>(attributes[L"name"], static_cast<PATH_ELEMENT_TYPE>(*type),
                                                attributes[L"sprite"], static_cast<SPRITE_LEVEL>(*level), pass);
        // Taken before the move, which leaves proto empty; the manager returns an id and not a
        // pointer. It is kept only on success, since a refused prototype has been freed by then.
        iPathElT* made = proto.get();
        // Past the ids a map cell can hold the item manager refuses it with an error.
        if (ItemMgr().addPathElProto(std::move(proto), id) != iItemMgr::kNoId) m_current = made;
    } else if (path == L"PathElements.Item.AmbientSound") {
        if (!m_current) {
            LOG_WARN(kGroup, "%s without a path element, skipped", path);
            return true;
        }
        m_current->AddAmbientSound(attributes[L"file"]);
    }
    return true;
}

bool xmlPathElementsLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlPathElementsReader>(path, kGroup);
}

iWideString PathElementsSummary() {
    const iItemMgr& mgr = ItemMgr();
    int counts[PET_COUNT] = {};
    for (size_t i = 0; i < mgr.PathElCount(); ++i) {
        // The cast loses nothing, because the manager holds no more than 256 path elements.
        const int type = mgr.getPathElProto(static_cast<uint16_t>(i))->Type();
        if (type >= 0 && type < PET_COUNT) ++counts[type];
    }
    return iFormat("path elements: %d (%d roads, %d rivers, %d walls)", static_cast<int>(mgr.PathElCount()),
                   counts[PET_ROAD], counts[PET_RIVER], counts[PET_WALL]);
}
