// A hero's spells as an open book: a spread of spell slots (icon, name and cost), the
// page numbers, the hero's mana, and five school bookmarks (fire, air, water, earth,
// all) that filter the list. A tap on a spell goes to the delegate, which decides what
// it does; the widget changes nothing in the game. The battle screen, the map screen,
// the hero screen and the spellbook dialog hold one.
//
// Its owner sets the delegate, the hero and the spell-kind mask (bit k: spells of
// SPELL_TYPE k, 1 overland, 2 combat, 3 both) and calls updateSpells. The layout binds
// "spell%dicn" (image menu items), "spell%dlbl" and "spell%dcost" (labels) for slots 1
// to 12, in the order they are written, then "pagenumber1", "pagenumber2",
// "spellptslbl" and the bookmarks "<school>bookmark" and "<school>bookmarkselected";
// its buttons call "onSpellSelected", "onNextPage", "onPrevPage" and
// "onBookmark<School>". A slot is the i-th entry of each of the three lists: lists of
// unequal length give as many slots as the shortest, and a layout with none has a
// single spread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "ui/RootLayers.h"

class iHero;
class SpellbookUILayer;

class SpellbookDelegate {
public:
    virtual ~SpellbookDelegate() = default;
    virtual void onSpellbookSpellSelected(SpellbookUILayer* book, MAGIC_SPELL spell) = 0;
};

class SpellbookUILayer : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver {
public:
    static constexpr int kSlots = 12;
    // The school masks (bit k: MAGIC_SCHOOL k) of the bookmarks.
    static constexpr int kAirMask = 1, kEarthMask = 2, kFireMask = 4, kWaterMask = 8, kAllMask = 15;
    enum SpellKindMask : int { kOverland = 1, kCombat = 2, kBothKinds = 3 };

    static engine::RefPtr<SpellbookUILayer> create() { return engine::MakeRef<SpellbookUILayer>(); }

    // Each takes effect at the next updateSpells.
    SpellbookDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(SpellbookDelegate* delegate) { m_delegate = delegate; }
    iHero* GetHero() const { return m_hero; }
    void SetHero(iHero* hero) { m_hero = hero; }
    int GetSpellKindMask() const { return m_spellKindMask; }
    void SetSpellKindMask(int mask) { m_spellKindMask = mask; }

    // Redraws the spread; nothing without a hero.
    void updateSpells();

    void onSpellSelected(engine::Object* sender);
    void onNextPage(engine::Object* sender);
    void onPrevPage(engine::Object* sender);
    void onBookmarkFire(engine::Object*) { SetSchool(kFireMask); }
    void onBookmarkAir(engine::Object*) { SetSchool(kAirMask); }
    void onBookmarkWater(engine::Object*) { SetSchool(kWaterMask); }
    void onBookmarkEarth(engine::Object*) { SetSchool(kEarthMask); }
    void onBookmarkAll(engine::Object*) { SetSchool(kAllMask); }

    int Page() const { return m_page; }
    int SchoolMask() const { return m_schoolMask; }
    // The spells that pass both masks, in the order of the hero's book.
    const std::vector<uint16_t>& Listed() const { return m_listed; }
    // The slots the layout binds in full.
    int SlotCount() const;
    engine::MenuItemImage* SlotIcon(int slot) const;
    engine::LabelBMFont* SlotName(int slot) const;
    engine::LabelBMFont* SlotCost(int slot) const;
    engine::LabelBMFont* PageNumber(int which) const { return which == 1 ? m_page1.Get() : m_page2.Get(); }
    engine::LabelBMFont* ManaLabel() const { return m_mana.Get(); }
    // The school's (by its mask) bookmark, normal or selected.
    engine::MenuItemImage* Bookmark(int schoolMask, bool selected) const;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

private:
    void SetSchool(int mask);
    // The index of the last spread.
    int LastPage() const;

    std::vector<engine::RefPtr<engine::MenuItemImage>> m_icons;
    std::vector<engine::RefPtr<engine::LabelBMFont>> m_names;
    std::vector<engine::RefPtr<engine::LabelBMFont>> m_costs;
    engine::RefPtr<engine::LabelBMFont> m_page1;
    engine::RefPtr<engine::LabelBMFont> m_page2;
    engine::RefPtr<engine::LabelBMFont> m_mana;
    // By bookmark, in the order fire, air, water, earth, all: normal, selected.
    std::array<std::array<engine::RefPtr<engine::MenuItemImage>, 2>, 5> m_bookmarks;
    SpellbookDelegate* m_delegate = nullptr;  // not owned
    iHero* m_hero = nullptr;                  // not owned
    int m_spellKindMask = kBothKinds;
    int m_page = 0;
    int m_schoolMask = kAllMask;
    std::vector<uint16_t> m_listed;
};

using SpellbookUILoader = UILayerLoader<SpellbookUILayer>;
