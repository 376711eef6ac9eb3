// The save and load dialog: the saved games in a scrolling list, one row each, and a
// tap on a row saves into it or loads it. In save mode the list offers a new save
// first (into the first free slot, asked nothing), then the quick save and the
// numbered saves; in load mode the quick save, the autosave and the numbered saves.
// Overwriting a save, and loading while a game runs, ask first ("CONFIRM_OVERWRITE",
// "CONFIRM_RELOAD"); the dialog closes before the game saves or loads.
//
// A save whose header cannot be read has no row; the numbered saves still count in the
// list's height, so its end may stay empty. A row shows the slot ("Q" the quick save,
// "A" the autosave, the number otherwise), the map's name in the current language and
// the date and time of the save when the save has one. The dialog's layout is the
// standard scrolling one; its text label is taken out and the rows fill the scroll
// view ("dialog/dialog-saveload-element" each, whose button is "onElement").
//
// The model is the presentation's own: only the screens open this dialog.
#pragma once

#include <string>
#include <vector>

#include "core/TypeAware.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "ui/DialogViews.h"
#include "ui/MessageDialogs.h"
#include "ui/ScrollBarUI.h"

class iMapHeader;

class DialogController_Saveload : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Saveload)
    // The tags of the rows that are no numbered save (those are tagged with their slot).
    static constexpr int kNewSaveRow = -3;
    static constexpr int kQuickSaveRow = -1;
    static constexpr int kAutosaveRow = -2;

    explicit DialogController_Saveload(bool saveMode) : m_saveMode(saveMode) {}
    bool SaveMode() const { return m_saveMode; }
    // The tag of the row last tapped.
    int ChosenRow() const { return m_chosenRow; }
    void SetChosenRow(int tag) { m_chosenRow = tag; }
    iWideString Describe() const override;

private:
    bool m_saveMode;
    int m_chosenRow = 0;
};

class DialogView_Saveload : public MessageDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-standard-scrolling";
    static constexpr const wchar_t* kRowLayout = L"dialog/dialog-saveload-element";

    explicit DialogView_Saveload(DialogController_Saveload& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    // A row's button: the row is its parent's parent.
    void onElement(engine::Object* sender);

    struct Row {
        int tag;
        engine::Node* node;  // in the scroll view's container
        engine::LabelBMFont* slotNumber;
        engine::LabelBMFont* mapName;
        engine::LabelBMFont* saveDate;
        engine::LabelBMFont* saveTime;
    };
    // The rows shown, top first.
    const std::vector<Row>& Rows() const { return m_rows; }
    engine::ScrollView* Content() const { return m_content.Get(); }
    ScrollBarUILayer* ScrollBar() const { return m_scrollbar.Get(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    void ClearRowMembers();
    // Adds the row at the index (0 the top); header null for the new-save row.
    void addRecord(int index, const iMapHeader* header, int slot, bool quick, bool autosave, bool newSave);
    // Closes the dialog, then saves into or loads the chosen row.
    void performAction();
    void questionAnswered(DialogController* question);

    bool m_saveMode;
    float m_rowHeight = 0.0f;
    std::vector<Row> m_rows;
    engine::RefPtr<engine::ScrollView> m_content;
    engine::RefPtr<ScrollBarUILayer> m_scrollbar;
    engine::RefPtr<engine::LabelBMFont> m_lbl;
    engine::RefPtr<engine::Sprite> m_sprite;
    // The labels of the row being built.
    engine::RefPtr<engine::LabelBMFont> m_slotNumber;
    engine::RefPtr<engine::LabelBMFont> m_mapName;
    engine::RefPtr<engine::LabelBMFont> m_saveDate;
    engine::RefPtr<engine::LabelBMFont> m_saveTime;
};
