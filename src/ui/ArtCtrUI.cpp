/*
 * Shows a list of artifacts page by page in a fixed row of cells and acts towards the outside as a
 * single artifact holder. It is the delegate of its own cells, takes their presses whole in
 * onArtPressed and passes them on in its own name. updateCtr stores the list, and updateCurPage
 * deals the current page's share out to the cells, which is also how the page buttons redraw.
 */
#include "ui/ArtCtrUI.h"

#include "ui/UICommon.h"

bool ArtCtrUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (BindLayoutMember(name, node, "btn", m_btn, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "articn", m_icon, VD_LAYOUT_PLACE))
        return true;
    for (int i = 0; i < kMaxCells; ++i) {
        // Layout names count from 1 and the array from 0, so "cell1" lands in m_cells[0].
        const std::string cell = "cell" + std::to_string(i + 1);
        if (BindLayoutMember(name, node, cell.c_str(), m_cells[size_t(i)], VD_LAYOUT_PLACE)) return true;
    }
    return false;
}

engine::MenuHandler ArtCtrUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onNextPage") return engine::MakeMenuHandler(&ArtCtrUILayer::onNextPage);
    if (name == "onPrevPage") return engine::MakeMenuHandler(&ArtCtrUILayer::onPrevPage);
    if (name == "onEmptySpacePress") return engine::MakeMenuHandler(&ArtCtrUILayer::onEmptySpacePress);
    return nullptr;
}

// The count doubles as the page size and as the bound of the loops below, which index from 0
// without a null check. A layout must therefore bind its cells from "cell1" on without gaps.
int ArtCtrUILayer::realCells() const {
    int n = 0;
    for (const auto& cell : m_cells)
        if (cell) ++n;
    return n;
}

bool ArtCtrUILayer::isReadyToSend() {
    for (int i = 0; i < realCells(); ++i)
        if (m_cells[size_t(i)]->isReadyToSend()) return true;
    return false;
}

int ArtCtrUILayer::selectedCell() {
    const int n = realCells();
    // The result is an index into the whole list, not the page: with 6 cells, the fourth cell of
    // page 2 gives 2 * 6 + 3 = 15. It can lie past the list's end when an empty cell is selected.
    for (int i = 0; i < n; ++i)
        if (m_cells[size_t(i)]->isReadyToSend()) return m_page * n + i;
    return -1;
}

void ArtCtrUILayer::deselect() {
    for (int i = 0; i < realCells(); ++i) m_cells[size_t(i)]->deselect();
}

void ArtCtrUILayer::highlight() {
    for (int i = 0; i < realCells(); ++i) m_cells[size_t(i)]->highlight();
}

void ArtCtrUILayer::unhighlight() {
    for (int i = 0; i < realCells(); ++i) m_cells[size_t(i)]->unhighlight();
}

void ArtCtrUILayer::updateCtr(const std::vector<uint16_t>& ids) {
    deselect();
    unhighlight();
    m_artifacts = ids;
    updateCurPage();
}

// Also drops the selection, since updateArtifact deselects each cell, so a selection does not
// survive turning the page.
void ArtCtrUILayer::updateCurPage() {
    const int n = realCells();
    for (int i = 0; i < n; ++i) {
        ArtCellUILayer* cell = m_cells[size_t(i)].Get();
        cell->delegate = this;
        // Cells past the end of the list are set to kEmpty; with 8 artifacts on 6 cells, page 1
        // fills two cells and empties four.
        const size_t index = size_t(m_page) * size_t(n) + size_t(i);
        cell->updateArtifact(index < m_artifacts.size() ? m_artifacts[index] : ArtCellUILayer::kEmpty);
    }
}

// Pages count from 0. 8 artifacts on 6 cells give 1, while 12 give 2, an empty page after two full
// ones. A layout without cells gives 0, which also avoids dividing by zero.
int ArtCtrUILayer::LastPage() const {
    const int n = realCells();
    return n > 0 ? static_cast<int>(m_artifacts.size()) / n : 0;
}

void ArtCtrUILayer::onNextPage(engine::Object* sender) {
    (void)sender;
    if (m_page >= LastPage()) return;
    ++m_page;
    updateCurPage();
}

void ArtCtrUILayer::onPrevPage(engine::Object* sender) {
    (void)sender;
    if (m_page <= 0) return;
    --m_page;
    updateCurPage();
}

void ArtCtrUILayer::onEmptySpacePress(engine::Object* sender) {
    (void)sender;
    // A press beside the cells runs the same path as one on a cell; null is fine because the
    // holder is not looked at.
    onArtPressed(nullptr);
}

bool ArtCtrUILayer::onArtPressed(ArtifactHolder* holder) {
    (void)holder;
    engine::RefPtr<ArtCtrUILayer> self(this);
    if (delegate) {
        if (selectedCell() == -1)
            delegate->onArtNotReadyToSend(this);
        else
            delegate->onArtReadyToSend(this);
    }
    for (ArtifactHolder* receiver : receivers) {
        if (!receiver->isReadyToSend()) continue;
        if (delegate) delegate->onArtReceiversSwapped(this, receiver);
        break;
    }
    // True tells the cell's onPress to stop, so the cell does not go through its own receivers as
    // well.
    return true;
}

void ArtCtrUILayer::onArtReadyToSend(ArtifactHolder* holder) {
    (void)holder;
    if (delegate) delegate->onArtReadyToSend(this);
}

void ArtCtrUILayer::onArtNotReadyToSend(ArtifactHolder* holder) {
    (void)holder;
    if (delegate) delegate->onArtNotReadyToSend(this);
}
