// The army strip: the six cells ("cell1" .. "cell6") of one army owner, with optional
// hero and castle icons ("heroicon", "castleicon") and a tavern button ("tavernbtn";
// selectors "onTavern", "onHero", "onCastle"). As the delegate of its cells it turns
// taps into army operations on its owner (and on a partner strip's owner):
// - a tap selects a stack; a tap on another cell moves the selected stack there,
//   merging it into a stack of the same creature and swapping it with another;
// - with a partner strip holding a selection, the move crosses the two armies, and
//   both strips' delegates hear -1;
// - in split mode (the delegate answers isSplittingGarrison) a tap on an empty cell or
//   a cell of the same creature opens the split dialog (SplitArmyDialog.h) for the
//   two slots, and its answer rewrites both;
// - a double tap opens the creature information screen (CreatInfoDialog.h) when the
//   info flag is set.
// It reports the selection (once for a redraw or a clearing, as it then stands) and the
// three buttons to its GarrisonDelegate.
//
// A screen that shows an army sets the fields after loading its layout, then the owner:
//
//   strip->SetDelegate(this);                 // a GarrisonDelegate
//   strip->SetMoveAllowed(true);              // false: taps only select
//   strip->SetInfoAllowed(true);              // double taps open the information screen
//   strip->SetDismissAllowed(true);           // ... which may dismiss the stack
//   strip->SetPartner(otherStrip);            // moves between two armies (meeting, castle)
//   strip->SetOwner(hero);                    // shows the army; UpdateCells() after a change
//
// The owner, delegate and partner are plain references, set again after each layout
// load. An army whose owner may not be left empty (a hero) never gives its last stack
// away across strips. The strip never changes an army but by the player's taps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "core/Enums.h"
#include "game/Dialogs.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/GarrisonCellUI.h"
#include "ui/RootLayers.h"

class iArmyOwner;
class iCasualtList;
class SingleGarrisonUILayer;

// What a strip tells its owner; each operation takes the strip.
class GarrisonDelegate {
public:
    // index: the strip's selected cell 0 .. 5, or -1 for none.
    virtual void onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) = 0;
    virtual void onGarrisonTavern(SingleGarrisonUILayer* strip) = 0;
    virtual void onGarrisonHero(SingleGarrisonUILayer* strip) = 0;
    virtual void onGarrisonCastle(SingleGarrisonUILayer* strip) = 0;
    // True: a tap on a second cell splits rather than moves.
    virtual bool isSplittingGarrison(SingleGarrisonUILayer* strip) {
        (void)strip;
        return false;
    }
    virtual ~GarrisonDelegate() = default;
};

class SingleGarrisonUILayer : public engine::Layer,
                              public engine::LayoutMemberAssigner,
                              public engine::LayoutSelectorResolver,
                              public GarrisonCellDelegate {
public:
    static constexpr int kCells = 6;

    // How "tavernbtn" shows.
    enum RecruitButtonState : int32_t {
        RBS_HIDDEN = 0,
        RBS_DISABLED = 1,
        RBS_TOGGLE = 2,     // shown, a toggle
        RBS_TOGGLE_ON = 3,  // shown, a toggle switched on
    };

    static engine::RefPtr<SingleGarrisonUILayer> create() { return engine::MakeRef<SingleGarrisonUILayer>(); }

    iArmyOwner* Owner() const { return m_owner; }
    // Shows the army (or empty cells for none) and the owner's hero or castle icon.
    void SetOwner(iArmyOwner* owner);
    GarrisonDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(GarrisonDelegate* delegate) { m_delegate = delegate; }
    bool MoveAllowed() const { return m_moveAllowed; }
    void SetMoveAllowed(bool allowed) { m_moveAllowed = allowed; }
    bool InfoAllowed() const { return m_infoAllowed; }
    void SetInfoAllowed(bool allowed) { m_infoAllowed = allowed; }
    bool DismissAllowed() const { return m_dismissAllowed; }
    void SetDismissAllowed(bool allowed) { m_dismissAllowed = allowed; }
    SingleGarrisonUILayer* Partner() const { return m_partner; }
    void SetPartner(SingleGarrisonUILayer* partner) { m_partner = partner; }
    // How the quantities show (VISION_LEVEL: 1 words, 2 numbers).
    int32_t VisionLevel() const { return m_vision; }
    void SetVisionLevel(int32_t vision) { m_vision = vision; }
    // The cells' tap buttons' enabled state, applied at each UpdateCells.
    bool CellsActive() const { return m_cellsActive; }
    void SetCellsActive(bool active) { m_cellsActive = active; }
    RecruitButtonState GetRecruitButtonState() const { return m_recruitState; }
    // Stores the state, then UpdateCells.
    void SetRecruitButtonState(RecruitButtonState state);

    // Redraws the tavern button and the six cells from the owner (clearing the
    // selection), then tells the delegate the selection.
    void UpdateCells();
    // The cells show the losses of a battle (at most six), each marked.
    void UpdateCellsWithCasualties(const iCasualtList& casualties);
    // The first selected cell, or -1.
    int SelectedIndex() const;
    void UnselectAll();
    // Every cell's style, then UpdateCells.
    void SetDisplayStyle(GarrisonCellUILayer::DisplayStyle style);
    // Every cell's big-card flag, each redrawn.
    void setBig(bool big);
    void setCellsScale(float scale);

    // The split dialog's answer: the target takes amount of the two slots' total, the
    // source keeps the rest. Nothing when the slots no longer hold what was split.
    void onFinishedSplit(int32_t amount, int32_t fromSlot, int32_t toSlot);
    // The creature information screen closed: the army may have changed.
    void onCreatInfoClosed(DialogController* dialog);

    void onTavern(engine::Object* sender);
    void onHero(engine::Object* sender);
    void onCastle(engine::Object* sender);

    void onGarrisonCellCellClicked(GarrisonCellUILayer* cell) override;
    void onGarrisonCellCellDoubleClicked(GarrisonCellUILayer* cell) override;
    void onGarrisonCellCellMouseEntered(GarrisonCellUILayer* cell) override { (void)cell; }
    void onGarrisonCellCellMouseLeft(GarrisonCellUILayer* cell) override { (void)cell; }
    void onGarrisonCellCellSelected(GarrisonCellUILayer* cell, bool selected) override;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    // Null when the layout lacks the cell.
    GarrisonCellUILayer* Cell(int index) const;
    engine::MenuItemImage* HeroIcon() const { return m_heroIcon.Get(); }
    engine::MenuItemImage* CastleIcon() const { return m_castleIcon.Get(); }
    engine::MenuItem* TavernButton() const { return m_tavernBtn.Get(); }

private:
    int IndexOf(const GarrisonCellUILayer* cell) const;
    void TellSelection();
    // A move that would leave an owner that may not be empty without a stack.
    static bool WouldEmpty(const iArmyOwner& owner, int slot);
    void MoveAcross(int slot, SingleGarrisonUILayer& partner, int partnerSlot);
    void MoveWithin(int slot, int from);
    void OpenSplit(int from, int to);

    // Holds the cells' reports back while the strip redraws or clears them all.
    class Quiet {
    public:
        explicit Quiet(int& depth) : m_depth(&depth) { ++*m_depth; }
        ~Quiet() { End(); }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;
        void End() {
            if (m_depth) --*std::exchange(m_depth, nullptr);
        }

    private:
        int* m_depth;
    };

    std::array<engine::RefPtr<GarrisonCellUILayer>, kCells> m_cells;
    engine::RefPtr<engine::MenuItemImage> m_heroIcon;
    engine::RefPtr<engine::MenuItemImage> m_castleIcon;
    engine::RefPtr<engine::MenuItem> m_tavernBtn;
    iArmyOwner* m_owner = nullptr;
    GarrisonDelegate* m_delegate = nullptr;
    SingleGarrisonUILayer* m_partner = nullptr;
    bool m_moveAllowed = true;
    bool m_infoAllowed = true;
    bool m_dismissAllowed = false;
    RecruitButtonState m_recruitState = RBS_HIDDEN;
    int32_t m_vision = 2;
    bool m_cellsActive = true;
    int m_quiet = 0;
};

using SingleGarrisonUILoader = UILayerLoader<SingleGarrisonUILayer>;
