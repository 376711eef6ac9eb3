// A container of artifact cells with pages: the backpack of the hero and meeting
// screens. The layout binds up to 16 cells "cell1" .. "cell16" (the cells it binds,
// in order, make a page) and its buttons "onPrevPage", "onNextPage" and
// "onEmptySpacePress"; "btn" and "articn" are taken and not used.
//
// The container is its cells' delegate: a press on a cell, or on the empty space,
// tells the container's delegate whether the container is now ready to send (with the
// container as the holder), then swaps with the first of the container's receivers
// that is ready to send. selectedCell answers the index in the whole list.
//
// The last page is the whole part of (list size / cells per page): a list that fills
// its pages exactly has one more, empty page for an artifact to be dropped on.
// updateCtr keeps the page shown, even past the end of a shorter list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/ArtCellUI.h"
#include "ui/ArtifactHolder.h"
#include "ui/RootLayers.h"

class ArtCtrUILayer : public engine::Layer,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutSelectorResolver,
                      public ArtifactHolder,
                      public ArtDelegate {
public:
    static constexpr int kMaxCells = 16;

    static engine::RefPtr<ArtCtrUILayer> create() { return engine::MakeRef<ArtCtrUILayer>(); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    bool isReadyToSend() override;
    void deselect() override;
    int selectedCell() override;
    void highlight() override;
    void unhighlight() override;

    bool onArtPressed(ArtifactHolder* holder) override;
    void onArtReceiversSwapped(ArtifactHolder*, ArtifactHolder*) override {}
    void onArtReadyToSend(ArtifactHolder* holder) override;
    void onArtNotReadyToSend(ArtifactHolder* holder) override;

    void updateCtr(const std::vector<uint16_t>& ids);
    void updateCurPage();
    // The cells the layout bound.
    int realCells() const;

    void onNextPage(engine::Object* sender);
    void onPrevPage(engine::Object* sender);
    void onEmptySpacePress(engine::Object* sender);

    ArtDelegate* delegate = nullptr;  // not owned

    int Page() const { return m_page; }
    // The index of the last page of the list shown.
    int LastPage() const;
    const std::vector<uint16_t>& Artifacts() const { return m_artifacts; }
    ArtCellUILayer* Cell(int i) const { return i >= 0 && i < kMaxCells ? m_cells[size_t(i)].Get() : nullptr; }

private:
    std::array<engine::RefPtr<ArtCellUILayer>, kMaxCells> m_cells;
    engine::RefPtr<engine::MenuItemImage> m_btn;
    engine::RefPtr<engine::Sprite> m_icon;
    int m_page = 0;
    std::vector<uint16_t> m_artifacts;
};

using ArtCtrUILoader = UILayerLoader<ArtCtrUILayer>;
