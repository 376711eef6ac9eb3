/*
 * Shows one artifact in a cell and reports presses on it. The button's on state is the only record
 * of the selection: isReadyToSend reads it and deselect clears it, while updateArtifact resets it
 * whenever the cell is given another artifact. A press goes to the delegate, which may take it
 * whole, and otherwise ends with a look for a receiver to swap with.
 */
#include "ui/ArtCellUI.h"

#include <memory>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "core/Geometry.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"
#include "ui/UICommon.h"

bool ArtCellUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "btn", m_btn, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "articn", m_icon, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "highlight", m_highlight, VD_LAYOUT_PLACE);
}

engine::MenuHandler ArtCellUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onPress") return engine::MakeMenuHandler(&ArtCellUILayer::onPress);
    return nullptr;
}

bool ArtCellUILayer::isReadyToSend() {
    return m_btn && m_btn->IsOn();
}

void ArtCellUILayer::deselect() {
    unhighlight();
    // The highlight is already off here, since it is a separate node and does not depend on the
    // button.
    if (!m_btn) return;
    m_btn->SetOn(false);
    m_btn->unselected();
}

void ArtCellUILayer::highlight() {
    if (m_highlight) m_highlight->SetVisible(true);
}

void ArtCellUILayer::unhighlight() {
    if (m_highlight) m_highlight->SetVisible(false);
}

// kEmpty is sorted out before the catalogue is asked; an id without a catalogue entry and an entry
// without a sprite both end as null too.
engine::SpriteFrame* ArtCellUILayer::ArtifactPicture(uint16_t id) {
    const iArtT* art = id == kEmpty ? nullptr : ItemMgr().ArtifactMgr()[id];
    const uint32_t sprite = art ? art->Sprite(gResolutionMgr.CurrentScale()) : iSpriteMgr::kNoSprite;
    return sprite == iSpriteMgr::kNoSprite ? nullptr : gSpriteMgr.getFrame(sprite);
}

void ArtCellUILayer::updateArtifact(uint16_t id) {
    // Comes first so that a selection made for the old artifact does not carry over to the new
    // one.
    deselect();
    m_artifact = id;
    const iArtT* art = id == kEmpty ? nullptr : ItemMgr().ArtifactMgr()[id];
    // A cell is reused for other artifacts, so an empty one must also drop the double press target
    // left from before.
    if (m_btn) {
        m_btn->SetToggle(true);
        if (art)
            m_btn->SetDoublePressTarget(this, engine::MakeMenuHandler(&ArtCellUILayer::onDoublePress));
        else
            m_btn->SetDoublePressTarget(nullptr, nullptr);
    }
    if (!m_icon) return;
    engine::SpriteFrame* frame = ArtifactPicture(id);
    if (frame) m_icon->SetSpriteFrame(frame);
    // Without a picture the sprite keeps its old frame and is merely hidden.
    m_icon->SetVisible(frame != nullptr);
}

void ArtCellUILayer::onPress(engine::Object* sender) {
    (void)sender;
    // Holds a reference for the length of the handler, because a delegate's reaction may release
    // the cell while it is still in use below.
    engine::RefPtr<ArtCellUILayer> self(this);
    if (delegate) {
        if (delegate->onArtPressed(this)) return;
        if (selectedCell() != -1) {
            delegate->onArtReadyToSend(this);
            highlight();
        } else {
            delegate->onArtNotReadyToSend(this);
            unhighlight();
        }
    }
    // At most one swap per press: the loop stops at the first ready receiver, so the order of the
    // receivers decides when several are ready.
    for (ArtifactHolder* receiver : receivers) {
        if (!receiver->isReadyToSend()) continue;
        if (delegate) delegate->onArtReceiversSwapped(this, receiver);
        break;
    }
}

void ArtCellUILayer::onDoublePress(engine::Object* sender) {
    (void)sender;
    const iArtT* art = m_artifact == kEmpty ? nullptr : ItemMgr().ArtifactMgr()[m_artifact];
    // Covers kEmpty as well as an id the catalogue does not know.
    if (!art) return;
    const iWideString icon = gSpriteMgr.getName(art->Sprite(gResolutionMgr.CurrentScale()));
    gDialogMgr.DoModal(
        std::make_unique<DialogController_Glyph>(icon, art->Name(), art->Desc(), art->Name(), iPoint(), -1.0f));
}
