/*
 * Draws one army cell from its fields and turns taps and mouse movement into delegate calls.
 * Setting the creature, text or style only stores it, so a change shows after update(), which
 * works on the members the layout has bound by then. update() clears the selection, then shows or
 * hides the parts and picks the picture. select() and unselect() keep the flag, the mark and the
 * button in step, and both taps and redraws go through them.
 */
#include "ui/GarrisonCellUI.h"

#include "platform/engine/Rect.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "ui/UICommon.h"

namespace {

void ShowIf(engine::Node* node, bool shown) {
    if (node) node->SetVisible(shown);
}

}  // namespace

GarrisonCellUILayer::GarrisonCellUILayer()
    : m_resolution(gDeviceMgr.MaxScale()),
      m_cellScale(gDeviceMgr.IsRetina() && gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen ? 2.0f : 1.0f) {
    // Touches on: the mouse reaches the layer only while it takes them.
    SetTouchEnabled(true);
}

void GarrisonCellUILayer::setCellScale(float scale) {
    m_cellScale = scale;
    update();
}

void GarrisonCellUILayer::select() {
    if (!HasCreature()) return;
    m_selected = true;
    ShowIf(m_select.Get(), true);
    if (m_btn) {
        m_btn->SetOn(true);
        m_btn->selected();
    }
    if (m_delegate) m_delegate->onGarrisonCellCellSelected(this, true);
}

// Tells the delegate even when the cell was not selected, so each update() sends a false notice. A
// delegate that answers that notice with update() on the same cell would recurse without end.
void GarrisonCellUILayer::unselect() {
    m_selected = false;
    if (m_btn) {
        m_btn->SetOn(false);
        m_btn->unselected();
    }
    ShowIf(m_select.Get(), false);
    if (m_delegate) m_delegate->onGarrisonCellCellSelected(this, false);
}

void GarrisonCellUILayer::SetActive(bool active) {
    if (m_btn) m_btn->SetEnabled(active);
}

void GarrisonCellUILayer::update() {
    const bool full = HasCreature();
    if (m_background && full)
        m_background->SetSpriteFrame(gSpriteFrameMgr.getMonsterStatBg(m_creature, gDeviceMgr.IsRetina()));
    unselect();
    if (m_btn) {
        m_btn->SetToggle(full);
        m_btn->SetDoublePressTarget(this, engine::MakeMenuHandler(&GarrisonCellUILayer::onDoublePress));
    }
    ShowIf(m_ripsign.Get(), false);
    ShowIf(m_shadow.Get(), full);
    if (m_creaticon) {
        // A card takes the cell scale alone, while a unit sprite also takes the coefficient of its
        // resolution: at cell scale 0.5 a card gets 0.5 and a unit 0.5 times scaleCoeff.
        const float coeff = m_style == DS_CARD ? 1.0f : ResolutionManager::scaleCoeff(m_resolution);
        m_creaticon->SetScale(m_cellScale * coeff);
    }
    // An empty cell stops here, so its labels and picture keep their last content, hidden, until a
    // creature is set and update() runs again.
    if (!full) {
        SetVisible(false);
        ShowIf(m_colorband.Get(), false);
        return;
    }
    ShowIf(m_colorband.Get(), true);
    SetVisible(true);
    if (m_qty) m_qty->SetString(m_quantity.View());
    if (m_qtyShadow) m_qtyShadow->SetString(m_quantity.View());
    ShowPicture();
}

void GarrisonCellUILayer::ShowPicture() {
    if (!m_creaticon) return;
    // The layout's placement, taken at the first redraw of this cell: a unit sprite is
    // shifted from it by its anchor, a card stands as the layout put it.
    if (!m_iconPlace) {
        m_iconPlace = m_creaticon->GetPosition();
        m_iconAnchor = m_creaticon->GetAnchorPoint();
        m_iconIgnoresAnchor = m_creaticon->IsIgnoreAnchorPointForPosition();
    }
    if (m_style == DS_CARD) {
        // The same sprite may have shown a unit before, which moves it and can change its anchor
        // settings, so all three are put back.
        m_creaticon->SetPosition(*m_iconPlace);
        m_creaticon->SetAnchorPoint(m_iconAnchor);
        m_creaticon->SetIgnoreAnchorPointForPosition(m_iconIgnoresAnchor);
        m_creaticon->SetSpriteFrame(gSpriteFrameMgr.getMonsterCard(m_creature, m_big));
        return;
    }
    const UnitCache* cache = UnitCache::cache();
    // No cache, or a negative id, ends as kNoSprite: the frame is then null and the anchor zero.
    const int32_t id = cache ? cache->getSpriteId(m_creature, CFT_STAY, m_resolution, 0) : -1;
    const uint32_t sprite = id < 0 ? iSpriteMgr::kNoSprite : static_cast<uint32_t>(id);
    m_creaticon->SetSpriteFrame(sprite == iSpriteMgr::kNoSprite ? nullptr : gSpriteMgr.getFrame(sprite));
    const engine::Point anchor =
        sprite == iSpriteMgr::kNoSprite ? engine::Point{} : gSpriteMgr.getAnchor(sprite, iSpriteMgr::FOR_INTERFACE);
    // Added to the stored placement, not the current position: with x 50 from the layout and an
    // anchor of -10 each redraw gives 40, where adding to the current position would give 30 the
    // second time.
    m_creaticon->SetPosition(engine::Point{m_iconPlace->x + anchor.x, m_iconPlace->y + anchor.y});
    if (anchor.x == 0.0f && anchor.y == 0.0f)
        m_creaticon->SetAnchorPoint(engine::Point{0, 0});
    else
        m_creaticon->SetIgnoreAnchorPointForPosition(true);
}

void GarrisonCellUILayer::onPress(engine::Object* sender) {
    (void)sender;
    // Held: the delegate may rebuild the screen this cell is on.
    engine::RefPtr<GarrisonCellUILayer> self(this);
    if (HasCreature()) {
        if (m_selected)
            unselect();
        else
            select();
    }
    // Read again after the toggle, since the selection notice may have cleared the delegate. It
    // hears the selection change first and the click second; an empty cell sends only the click.
    if (m_delegate) m_delegate->onGarrisonCellCellClicked(this);
}

void GarrisonCellUILayer::onDoublePress(engine::Object* sender) {
    (void)sender;
    engine::RefPtr<GarrisonCellUILayer> self(this);
    if (HasCreature()) unselect();
    if (m_delegate) m_delegate->onGarrisonCellCellDoubleClicked(this);
}

bool GarrisonCellUILayer::ccMouseMoved(const engine::MouseEvent& event) {
    if (!m_delegate) return false;
    const engine::Point origin = ConvertToWorldSpace(engine::Point{0, 0});
    const engine::Size& size = GetContentSize();
    const engine::Point at = event.getLocation();
    // The right and top edges are outside: an origin of 100 and a width of 50 cover 100 up to but
    // not including 150, so cells laid edge to edge do not both claim the shared edge.
    const bool inside =
        at.x >= origin.x && at.y >= origin.y && at.x < origin.x + size.width && at.y < origin.y + size.height;
    if (inside == m_mouseInside) return false;
    m_mouseInside = inside;
    if (inside)
        m_delegate->onGarrisonCellCellMouseEntered(this);
    else
        m_delegate->onGarrisonCellCellMouseLeft(this);
    return false;
}

bool GarrisonCellUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "qty", m_qty, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "qtyshadow", m_qtyShadow, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "creaticon", m_creaticon, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "shadow", m_shadow, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "select", m_select, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "btn", m_btn, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "colorband", m_colorband, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "darken", m_darken, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "background", m_background, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "ripsign", m_ripsign, VD_LAYOUT_PLACE);
}

engine::MenuHandler GarrisonCellUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onPress") return engine::MakeMenuHandler(&GarrisonCellUILayer::onPress);
    return nullptr;
}
