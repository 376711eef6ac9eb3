// One army cell: a creature's picture (its monster card, small or big, or its standing
// unit sprite) with the quantity text, a selection mark and a tap button. The owner
// sets the fields (creature, quantity text, style, big flag, resolution) and calls
// update(); the cell reports taps, double taps, selection changes and the mouse
// crossing its rectangle to its GarrisonCellDelegate. A cell never changes an army.
//
// Layout members (all optional but "creaticon"): "qty", "qtyshadow" (labels),
// "creaticon", "shadow", "background", "ripsign" (sprites), "select" (any node: the
// selection mark), "btn" (a menu item; selector "onPress"), "colorband" and "darken"
// (colour layers). Every redraw clears the selection (and tells the delegate); an
// empty cell hides itself. The tap button is a toggle while the cell holds a creature,
// so it shows its pressed look while the cell is selected.
//
//   cell->SetCreature(CREAT_PEASANT);
//   cell->SetQuantityText(L"12");
//   cell->SetDisplayStyle(GarrisonCellUILayer::DS_UNIT);
//   cell->update();
#pragma once

#include <optional>
#include <string>

#include "core/Enums.h"
#include "core/WideString.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/MouseDispatcher.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "resources/ResolutionManager.h"
#include "ui/RootLayers.h"

class GarrisonCellUILayer;

// What a cell tells its owner; each operation takes the cell.
class GarrisonCellDelegate {
public:
    virtual void onGarrisonCellCellClicked(GarrisonCellUILayer* cell) = 0;
    virtual void onGarrisonCellCellDoubleClicked(GarrisonCellUILayer* cell) = 0;
    // The cell's selection changed to the state given.
    virtual void onGarrisonCellCellSelected(GarrisonCellUILayer* cell, bool selected) = 0;
    virtual void onGarrisonCellCellMouseEntered(GarrisonCellUILayer* cell) = 0;
    virtual void onGarrisonCellCellMouseLeft(GarrisonCellUILayer* cell) = 0;
    virtual ~GarrisonCellDelegate() = default;
};

class GarrisonCellUILayer : public engine::Layer,
                            public engine::LayoutMemberAssigner,
                            public engine::LayoutSelectorResolver {
public:
    // 0 the monster card; any other value the unit sprite.
    enum DisplayStyle : int32_t {
        DS_CARD = 0,
        DS_UNIT = 1,
    };

    // An empty cell at the device's largest scale, scaled 2 on an HD large screen.
    GarrisonCellUILayer();
    static engine::RefPtr<GarrisonCellUILayer> create() { return engine::MakeRef<GarrisonCellUILayer>(); }

    GarrisonCellDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(GarrisonCellDelegate* delegate) { m_delegate = delegate; }
    // CREAT_UNKNOWN for an empty cell.
    CREATURE_TYPE Creature() const { return m_creature; }
    void SetCreature(CREATURE_TYPE creature) { m_creature = creature; }
    bool HasCreature() const { return m_creature != CREAT_UNKNOWN; }
    // Shown as it is.
    const iWideString& QuantityText() const { return m_quantity; }
    void SetQuantityText(const iWideString& text) { m_quantity = text; }
    DisplayStyle GetDisplayStyle() const { return m_style; }
    void SetDisplayStyle(DisplayStyle style) { m_style = style; }
    // The big monster card rather than the small one.
    bool IsBig() const { return m_big; }
    void SetBig(bool big) { m_big = big; }
    // The scale of the unit sprite's frames.
    RESOLUTION_SCALE Resolution() const { return m_resolution; }
    void SetResolution(RESOLUTION_SCALE resolution) { m_resolution = resolution; }
    float CellScale() const { return m_cellScale; }
    // Stores the scale and redraws.
    void setCellScale(float scale);
    bool IsMouseInside() const { return m_mouseInside; }

    // Only for a cell with a creature: the mark shows, the button stays pressed, and
    // the delegate hears true.
    void select();
    // The mark hides, the button is released, and the delegate hears false.
    void unselect();
    bool selected() const { return m_selected; }
    // The tap button's enabled state.
    void SetActive(bool active);
    // Redraws the cell from its fields.
    void update();

    // A tap: a cell with a creature toggles its selection; then the delegate hears it.
    void onPress(engine::Object* sender);
    // The second tap of a double tap: the cell is unselected; then the delegate hears it.
    void onDoublePress(engine::Object* sender);

    // Tells the delegate once per crossing of the cell's rectangle; never handled.
    bool ccMouseMoved(const engine::MouseEvent& event) override;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    engine::LabelBMFont* QtyLabel() const { return m_qty.Get(); }
    engine::LabelBMFont* QtyShadowLabel() const { return m_qtyShadow.Get(); }
    engine::Sprite* CreatureIcon() const { return m_creaticon.Get(); }
    engine::Sprite* Shadow() const { return m_shadow.Get(); }
    engine::Node* SelectMark() const { return m_select.Get(); }
    engine::MenuItem* Button() const { return m_btn.Get(); }
    engine::LayerColor* ColorBand() const { return m_colorband.Get(); }
    engine::LayerColor* Darken() const { return m_darken.Get(); }
    engine::Sprite* Background() const { return m_background.Get(); }
    engine::Sprite* RipSign() const { return m_ripsign.Get(); }

private:
    void ShowPicture();

    GarrisonCellDelegate* m_delegate = nullptr;
    CREATURE_TYPE m_creature = CREAT_UNKNOWN;
    iWideString m_quantity;
    bool m_selected = false;
    DisplayStyle m_style = DS_CARD;
    bool m_big = false;
    bool m_mouseInside = false;
    RESOLUTION_SCALE m_resolution;
    float m_cellScale;
    // Where the layout put the picture; a unit sprite is placed from there by its anchor.
    std::optional<engine::Point> m_iconPlace;
    engine::Point m_iconAnchor;
    bool m_iconIgnoresAnchor = false;

    engine::RefPtr<engine::LabelBMFont> m_qty;
    engine::RefPtr<engine::LabelBMFont> m_qtyShadow;
    engine::RefPtr<engine::Sprite> m_creaticon;
    engine::RefPtr<engine::Sprite> m_shadow;
    engine::RefPtr<engine::Node> m_select;
    engine::RefPtr<engine::MenuItem> m_btn;
    engine::RefPtr<engine::LayerColor> m_colorband;
    engine::RefPtr<engine::LayerColor> m_darken;
    engine::RefPtr<engine::Sprite> m_background;
    engine::RefPtr<engine::Sprite> m_ripsign;
};

using GarrisonCellUILoader = UILayerLoader<GarrisonCellUILayer>;
