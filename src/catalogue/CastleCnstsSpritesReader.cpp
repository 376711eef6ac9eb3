/*
 * Fills a table of picture names, one cell per castle type and construction, as the XML parser
 * reports elements and text. An opening construction element selects the column in m_current, and
 * the sprite text inside it then supplies the name, with the row taken from the castle type in its
 * path. The element must therefore come before its text.
 */
#include "catalogue/CastleCnstsSpritesReader.h"

#include <array>

#include "core/EnumNames.h"
#include "core/EnumRead.h"

namespace {

constexpr const char* kGroup = "castlecnstssprites_loading";

struct TypePaths {
    iWideString construction;
    iWideString sprite;
};

// The two paths of each castle type, formed once from the type names.
const std::array<TypePaths, CTLT_COUNT>& Paths() {
    // The lambda runs on the first call only; later callbacks compare against the stored strings
    // instead of formatting them again.
    static const std::array<TypePaths, CTLT_COUNT> paths = [] {
        std::array<TypePaths, CTLT_COUNT> p;
        for (int t = 0; t < CTLT_COUNT; ++t) {
            p[t].construction = iFormat(L"CastleConstructionsSprites.%s.Construction", CASTLE_TYPE_ID[t]);
            p[t].sprite = iFormat(L"CastleConstructionsSprites.%s.Construction.Sprite", CASTLE_TYPE_ID[t]);
        }
        return p;
    }();
    return paths;
}

}  // namespace

bool xmlCastleCnstsSpritesReader::OnEnterElement(const iWideString& path, const Attributes& attributes) {
    LOG_DEBUG(kGroup, "Parsing %s", path);
    for (const TypePaths& p : Paths()) {
        if (path != p.construction) continue;
        // An unknown id gives -1, so the sprite text that follows is skipped rather than written
        // over the previous construction's name.
        m_current = ENUM_INDEX(CTL_CONSTR_ID, attributes[L"id"], kGroup).value_or(-1);
        break;
    }
    return true;
}

bool xmlCastleCnstsSpritesReader::OnTextBlock(const iWideString& path, const iWideString& text) {
    for (int t = 0; t < CTLT_COUNT; ++t) {
        if (path != Paths()[t].sprite) continue;
        if (m_current < 0) {
            LOG_WARN(kGroup, "%s without a valid construction, skipped", path);
            return true;
        }
        m_table[t][m_current] = text;
        return true;
    }
    return true;
}

bool xmlCastleCnstsSpritesLoadFromFile(const iWideString& path) {
    return LoadXmlWithReader<xmlCastleCnstsSpritesReader>(path, kGroup);
}

iWideString CastleCnstsSpritesSummary() {
    int filled = 0;
    for (const auto& row : CTL_CONST_SPRITES)
        for (const iWideString& name : row)
            if (!name.Empty()) ++filled;
    // With 8 castle types and 125 constructions the total is 8 * 125 = 1000.
    return iFormat("castle construction sprites: %d of %d names", filled,
                   static_cast<int>(CTLT_COUNT) * static_cast<int>(CTLCNST_COUNT));
}
