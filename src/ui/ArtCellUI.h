// One artifact cell (the hero screen has one per equipment place, a backpack holds a
// page of them): the artifact's picture on a toggle button whose on state is the
// cell's selection, and a highlight shown while the cell may take the artifact being
// moved. The layout binds "btn" (image menu item, selector "onPress"), "articn"
// (sprite) and "highlight" (any node).
//
// A press asks the delegate first (a container takes its cells' presses whole); then
// the delegate hears that the cell is ready to send or no longer, and the first of the
// cell's receivers that is ready to send is swapped with it. A double press on a cell
// with an artifact shows the artifact's name and description in an icon dialog.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/ArtifactHolder.h"
#include "ui/RootLayers.h"

class ArtCellUILayer : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver,
                       public ArtifactHolder {
public:
    static constexpr uint16_t kEmpty = 0xFFFF;

    static engine::RefPtr<ArtCellUILayer> create() { return engine::MakeRef<ArtCellUILayer>(); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    bool isReadyToSend() override;
    int selectedCell() override { return isReadyToSend() ? 0 : -1; }
    void deselect() override;
    void highlight() override;
    void unhighlight() override;

    // The artifact's picture at the current resolution scale; null for an unknown id or
    // an artifact without one.
    static engine::SpriteFrame* ArtifactPicture(uint16_t id);

    // Deselects, then shows the artifact (kEmpty: none).
    void updateArtifact(uint16_t id);

    void onPress(engine::Object* sender);
    void onDoublePress(engine::Object* sender);

    ArtDelegate* delegate = nullptr;  // not owned

    uint16_t Artifact() const { return m_artifact; }
    engine::MenuItemImage* Button() const { return m_btn.Get(); }
    engine::Sprite* Icon() const { return m_icon.Get(); }
    engine::Node* Highlight() const { return m_highlight.Get(); }

private:
    engine::RefPtr<engine::MenuItemImage> m_btn;
    engine::RefPtr<engine::Sprite> m_icon;
    engine::RefPtr<engine::Node> m_highlight;
    uint16_t m_artifact = kEmpty;
};

using ArtCellUILoader = UILayerLoader<ArtCellUILayer>;
