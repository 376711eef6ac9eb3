/*
 * Lists a hero's spells by kind and school and spreads them over the slots the layout bound.
 * updateSpells does all the drawing: it rebuilds the list from the two masks, then fills the slots
 * for the current spread. Page buttons and bookmarks change one field and call it again. Each
 * filled icon carries its spell as user data, which is how a tap finds the spell to hand to the
 * delegate.
 */
#include "ui/SpellbookUI.h"

#include <algorithm>

#include "battle/Spell.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "core/WideString.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

namespace {

// The bookmarks in their binding order, with the school mask each selects.
struct Bookmark {
    const char* normal;
    const char* selected;
    int mask;
};
// A row's index is also its index in m_bookmarks, so binding, drawing and lookup rely on this one
// order.
constexpr Bookmark kBookmarks[5] = {
    {"firebookmark", "firebookmarkselected", SpellbookUILayer::kFireMask},
    {"airbookmark", "airbookmarkselected", SpellbookUILayer::kAirMask},
    {"waterbookmark", "waterbookmarkselected", SpellbookUILayer::kWaterMask},
    {"earthbookmark", "earthbookmarkselected", SpellbookUILayer::kEarthMask},
    {"allbookmark", "allbookmarkselected", SpellbookUILayer::kAllMask},
};

void ShowIf(engine::Node* node, bool shown) {
    if (node) node->SetVisible(shown);
}

// "spell7icn": the slot's number in a member name of the stem's kind, 0 for none.
int SlotNumber(const std::string& name, const char* suffix) {
    const std::string stem = "spell";
    const std::string tail = suffix;
    // The name must be longer than stem and suffix together, so "spellicn" gives 0.
    if (name.size() <= stem.size() + tail.size() || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = name.substr(stem.size(), name.size() - stem.size() - tail.size());
    // Two digits at most, and digits only, so stoi can neither throw nor overflow.
    if (digits.empty() || digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int n = std::stoi(digits);
    // Comparing the number written back with the digits refuses leading zeros: "spell07icn" gives
    // 7, "7" differs from "07", and the result is 0. "spell13icn" fails the range.
    return n >= 1 && n <= SpellbookUILayer::kSlots && std::to_string(n) == digits ? n : 0;
}

// Appends the node when it is of the list's kind; reports it otherwise.
template <class T>
void Append(engine::Node* node, std::vector<engine::RefPtr<T>>& list, const LayoutPlace& place) {
    // The cast gives null for a missing node as well as for one of another kind. Neither gets an
    // entry, so the lists hold no null pointers.
    T* typed = dynamic_cast<T*>(node);
    if (!typed) {
        engine::AssertBox(place.file, place.function, place.line);
        return;
    }
    list.emplace_back(typed);
}

}  // namespace

int SpellbookUILayer::SlotCount() const {
    return static_cast<int>(std::min({m_icons.size(), m_names.size(), m_costs.size()}));
}

engine::MenuItemImage* SpellbookUILayer::SlotIcon(int slot) const {
    // Checked against this list alone, so a part beyond SlotCount can still be returned.
    return slot >= 0 && slot < static_cast<int>(m_icons.size()) ? m_icons[size_t(slot)].Get() : nullptr;
}
engine::LabelBMFont* SpellbookUILayer::SlotName(int slot) const {
    return slot >= 0 && slot < static_cast<int>(m_names.size()) ? m_names[size_t(slot)].Get() : nullptr;
}
engine::LabelBMFont* SpellbookUILayer::SlotCost(int slot) const {
    return slot >= 0 && slot < static_cast<int>(m_costs.size()) ? m_costs[size_t(slot)].Get() : nullptr;
}

engine::MenuItemImage* SpellbookUILayer::Bookmark(int schoolMask, bool selected) const {
    // A mask that is no bookmark's, such as 3, finds no row and gives null.
    for (size_t i = 0; i < std::size(kBookmarks); ++i)
        if (kBookmarks[i].mask == schoolMask) return m_bookmarks[i][selected ? 1 : 0].Get();
    return nullptr;
}

int SpellbookUILayer::LastPage() const {
    const int slots = SlotCount();
    // Without slots the division below would be by zero.
    if (slots == 0) return 0;
    const int listed = static_cast<int>(m_listed.size());
    // Rounds up, with at least one spread: 25 spells in 12 slots make (25 + 11) / 12 = 3 spreads,
    // so the last index is 2. No spells give 0.
    return std::max(1, (listed + slots - 1) / slots) - 1;
}

void SpellbookUILayer::updateSpells() {
    // Leaves before the list is cleared, so without a hero the previous list stays.
    if (!m_hero) return;
    m_listed.clear();
    if (m_mana) m_mana->SetString(iFormat(L"%d", m_hero->ManaPts()).View());
    for (size_t i = 0; i < std::size(kBookmarks); ++i) {
        // Of each pair one image shows: the selected one for the current school, the normal one
        // for the others.
        ShowIf(m_bookmarks[i][0].Get(), m_schoolMask != kBookmarks[i].mask);
        ShowIf(m_bookmarks[i][1].Get(), m_schoolMask == kBookmarks[i].mask);
    }
    for (const uint16_t id : m_hero->SpellBook().Spells()) {
        // The id indexes SPELL_DESCRIPTORS next, so one at or past MSP_COUNT must not get through.
        if (id >= MSP_COUNT) continue;
        const SPELL_DESCRIPTOR& desc = SPELL_DESCRIPTORS[id];
        // Type and school are bit positions: school 2 gives 1 << 2 = 4, which is kFireMask. A
        // spell must pass both masks.
        if ((m_spellKindMask & (1 << desc.type)) && (m_schoolMask & (1 << desc.school))) m_listed.push_back(id);
    }
    // A spread counts as two pages: with 3 spreads, spread index 1 reads "3/6" and "4/6".
    const int spreads = LastPage() + 1;
    if (m_page1) m_page1->SetString(iFormat(L"%d/%d", 2 * m_page + 1, 2 * spreads).View());
    if (m_page2) m_page2->SetString(iFormat(L"%d/%d", 2 * m_page + 2, 2 * spreads).View());

    const bool large = gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen;
    const int slots = SlotCount();
    // Parts of a slot the layout did not bind in full are never filled: out of sight.
    for (size_t i = size_t(slots); i < m_icons.size(); ++i) m_icons[i]->SetVisible(false);
    for (size_t i = size_t(slots); i < m_names.size(); ++i) m_names[i]->SetVisible(false);
    for (size_t i = size_t(slots); i < m_costs.size(); ++i) m_costs[i]->SetVisible(false);
    for (int i = 0; i < slots; ++i) {
        engine::MenuItemImage* icon = m_icons[size_t(i)].Get();
        engine::LabelBMFont* name = m_names[size_t(i)].Get();
        engine::LabelBMFont* cost = m_costs[size_t(i)].Get();
        // Spread 1 with 12 slots starts at entry 12, so its slot 3 shows entry 15. An index past
        // the list's end leaves the slot empty and hidden.
        const size_t index = size_t(m_page) * size_t(slots) + size_t(i);
        iBaseSpell* spell = index < m_listed.size() ? ItemMgr().SpellMgr().Spell(m_listed[index]) : nullptr;
        ShowIf(icon, spell != nullptr);
        ShowIf(name, spell != nullptr);
        ShowIf(cost, spell != nullptr);
        if (!spell) {
            // Without this the icon would keep the spell it last showed, and onSpellSelected would
            // still find it.
            icon->SetUserData(nullptr);
            continue;
        }
        const MAGIC_SPELL id = spell->Id();
        name->SetString(spell->Name().View());
        icon->SetNormalSpriteFrame(
            gSpriteFrameMgr.getSpellIcon(id, large ? SpriteFrameMgr::SIT_EXTRA_LARGE : SpriteFrameMgr::SIT_LARGE));
        // onSpellSelected casts this untyped pointer back to iBaseSpell, so nothing of another
        // type may be stored here.
        icon->SetUserData(spell);
        cost->SetString(
            iFormat(L"%d %s", static_cast<int>(iBaseSpell::GetSpellCost(id, m_hero)), gTextMgr[L"MANA"]).View());
    }
}

void SpellbookUILayer::onSpellSelected(engine::Object* sender) {
    auto* icon = dynamic_cast<engine::Node*>(sender);
    // Null when the sender is no node or its slot is empty; the delegate then hears nothing.
    const auto* spell = icon ? static_cast<const iBaseSpell*>(icon->GetUserData()) : nullptr;
    if (spell && m_delegate) m_delegate->onSpellbookSpellSelected(this, spell->Id());
}

void SpellbookUILayer::onNextPage(engine::Object*) {
    // LastPage counts the list of the last updateSpells. A spread already past the end, as a
    // change of school can leave it, stops here too.
    if (m_page >= LastPage()) return;
    ++m_page;
    updateSpells();
}

void SpellbookUILayer::onPrevPage(engine::Object*) {
    if (m_page <= 0) return;
    // One spread at a time, also on the way back from beyond the last one.
    --m_page;
    updateSpells();
}

void SpellbookUILayer::SetSchool(int mask) {
    // The spread stays where it was, even past the school's last spell.
    m_schoolMask = mask;
    updateSpells();
}

bool SpellbookUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // The number only decides whether the name is a slot's; the node's place in the list is the
    // order of arrival. The layout must therefore write the slots in ascending order.
    if (SlotNumber(name, "icn")) {
        Append(node, m_icons, VD_LAYOUT_PLACE);
        return true;
    }
    if (SlotNumber(name, "lbl")) {
        Append(node, m_names, VD_LAYOUT_PLACE);
        return true;
    }
    if (SlotNumber(name, "cost")) {
        Append(node, m_costs, VD_LAYOUT_PLACE);
        return true;
    }
    if (BindLayoutMember(name, node, "pagenumber1", m_page1, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "pagenumber2", m_page2, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "spellptslbl", m_mana, VD_LAYOUT_PLACE))
        return true;
    // Tries both names of each bookmark; a name that matches none is left to the caller with
    // false.
    for (size_t i = 0; i < std::size(kBookmarks); ++i)
        if (BindLayoutMember(name, node, kBookmarks[i].normal, m_bookmarks[i][0], VD_LAYOUT_PLACE) ||
            BindLayoutMember(name, node, kBookmarks[i].selected, m_bookmarks[i][1], VD_LAYOUT_PLACE))
            return true;
    return false;
}

engine::MenuHandler SpellbookUILayer::onResolveMenuSelector(const std::string& name) {
    using Handler = void (SpellbookUILayer::*)(engine::Object*);
    struct Row {
        const char* name;
        Handler handler;
    };
    static const Row kRows[] = {
        {"onSpellSelected", &SpellbookUILayer::onSpellSelected},
        {"onNextPage", &SpellbookUILayer::onNextPage},
        {"onPrevPage", &SpellbookUILayer::onPrevPage},
        {"onBookmarkFire", &SpellbookUILayer::onBookmarkFire},
        {"onBookmarkAir", &SpellbookUILayer::onBookmarkAir},
        {"onBookmarkWater", &SpellbookUILayer::onBookmarkWater},
        {"onBookmarkEarth", &SpellbookUILayer::onBookmarkEarth},
        {"onBookmarkAll", &SpellbookUILayer::onBookmarkAll},
    };
    for (const Row& row : kRows)
        if (name == row.name) return engine::MakeMenuHandler(row.handler);
    return nullptr;
}
