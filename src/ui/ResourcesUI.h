// The seven minerals in the order gold, ore, wood, mercury, gems, crystal, sulfur,
// each an amount label ("goldlbl" ... "sulflbl") with an optional icon ("goldicn" ...)
// and an optional button ("goldbtn" ...; selectors "onGold" ... "onSulfur"). It shows
// all seven at their layout places, or only those not 0 packed into the leftmost
// places in mineral order, optionally centred; a button moves with its icon. The
// buttons are toggles that make it a mineral picker for a delegate: at most one is on,
// and tapping the one that is on clears the choice (-1).
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/MineralSet.h"
#include "core/WideString.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/RootLayers.h"

class ResourcesUILayer;

class ResourcesDelegate {
public:
    // mineral is 0 to 6, or -1 when the choice was cleared.
    virtual void onResourceSelected(ResourcesUILayer* bar, int mineral) = 0;
    virtual ~ResourcesDelegate() = default;
};

class ResourcesUILayer : public engine::Layer,
                         public engine::LayoutMemberAssigner,
                         public engine::LayoutSelectorResolver {
public:
    static engine::RefPtr<ResourcesUILayer> create() { return engine::MakeRef<ResourcesUILayer>(); }

    ResourcesDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(ResourcesDelegate* delegate) { m_delegate = delegate; }

    // Writes the amounts and shows, hides and places the entries; the layout's places
    // are recorded at the first call (sorted left to right unless it shows all).
    void updateResources(const iMineralSet& minerals, bool showAll);
    // The same, then the shown entries moved right to centre them in the places.
    void updateResourcesAndCenter(const iMineralSet& minerals, bool showAll);
    // Seven texts for the labels; every label and icon shown.
    void updateText(const std::vector<iWideString>& texts);
    // The first mineral whose button is on, or -1.
    int Selected() const;
    // Every button off, with its normal look.
    void UnselectAll();

    void onGold(engine::Object*) { Tapped(MINERAL_GOLD); }
    void onOre(engine::Object*) { Tapped(MINERAL_ORE); }
    void onWood(engine::Object*) { Tapped(MINERAL_WOOD); }
    void onMercury(engine::Object*) { Tapped(MINERAL_MERCURY); }
    void onGems(engine::Object*) { Tapped(MINERAL_GEMS); }
    void onCrystal(engine::Object*) { Tapped(MINERAL_CRYSTAL); }
    void onSulfur(engine::Object*) { Tapped(MINERAL_SULFUR); }

    engine::LabelBMFont* Label(int mineral) const { return m_labels[mineral].Get(); }
    engine::Sprite* Icon(int mineral) const { return m_icons[mineral].Get(); }
    engine::MenuItem* Button(int mineral) const { return m_buttons[mineral].Get(); }
    // How many minerals the last update showed.
    int Shown() const { return m_shown; }
    const std::vector<engine::Point>& IconPlaces() const { return m_iconPlaces; }
    const std::vector<engine::Point>& LabelPlaces() const { return m_labelPlaces; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

private:
    void Tapped(int mineral);
    void RecordPlaces(bool sorted);
    void Shift(int mineral, const engine::Point& by);

    engine::RefPtr<engine::LabelBMFont> m_labels[MINERAL_COUNT];
    engine::RefPtr<engine::Sprite> m_icons[MINERAL_COUNT];
    engine::RefPtr<engine::MenuItem> m_buttons[MINERAL_COUNT];
    ResourcesDelegate* m_delegate = nullptr;
    std::vector<engine::Point> m_iconPlaces;
    std::vector<engine::Point> m_labelPlaces;
    int m_shown = 0;
};

using ResourcesUILoader = UILayerLoader<ResourcesUILayer>;
