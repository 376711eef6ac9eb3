/*
 * Lists the saved games as rows in a scroll view and turns a tap on a row into a save or a load.
 * Fill reads the header of each save, sizes the scroll container and calls addRecord once per row,
 * which tags the row with its slot or with one of the model's negative constants. onElement finds
 * the tapped row by its node and stores its tag in the model, and performAction reads the tag
 * back, either at once or after the yes/no question. Row layouts are loaded with the view itself
 * as owner, so the row label members are scratch space that holds one row at a time.
 */
#include "ui/SaveloadDialog.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "core/Helpers.h"
#include "core/Log.h"
#include "core/TextHelpers.h"
#include "core/TextMgr.h"
#include "game/Game.h"
#include "game/MapHeaderReader.h"
#include "game/SaveManager.h"
#include "platform/FileUtils.h"
#include "ui/ResourceNaming.h"
#include "ui/TargetCallback.h"
#include "ui/UICommon.h"
#include "world/MapHeader.h"

namespace {

// A file that is not there is no save to list, and not worth a failed read's lines.
bool ReadHeader(const iWideString& path, iMapHeader& header) {
    if (path.Empty() || !platform::FileUtils::Instance().IsFileExist(path.toUTF().Std())) return false;
    // The header is reset first so that nothing from an earlier read stays in it. The path goes in
    // after the reset, because the reader is given only the header and takes the file name from
    // there.
    header = iMapHeader();
    header.m_fileName = path;
    return xmlMapReadHeader(header);
}

}  // namespace

iWideString DialogController_Saveload::Describe() const {
    return iWideString(m_saveMode ? L"Save game" : L"Load game");
}

DialogView_Saveload::DialogView_Saveload(DialogController_Saveload& model)
    : MessageDialogView(model, kLayout, {"onOk"}), m_saveMode(model.SaveMode()) {}

// Serves both the dialog's own layout and every row's layout, since both are loaded with this view
// as owner. Each row load therefore binds slotnumber, mapname, savedate and savetime anew.
bool DialogView_Saveload::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "content", m_content, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "scrollbar", m_scrollbar, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "text", m_text, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "lbl", m_lbl, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "sprite", m_sprite, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "slotnumber", m_slotNumber, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "mapname", m_mapName, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "savedate", m_saveDate, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "savetime", m_saveTime, VD_LAYOUT_PLACE) ||
           DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_Saveload::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&DialogViewController::onOk);
    if (name == "onElement") return engine::MakeMenuHandler(&DialogView_Saveload::onElement);
    return nullptr;
}

// m_rows holds bare pointers into the scroll view's nodes, so it is emptied together with the
// references to them.
void DialogView_Saveload::ClearMembers() {
    MessageDialogView::ClearMembers();
    m_content.Reset();
    m_scrollbar.Reset();
    m_lbl.Reset();
    m_sprite.Reset();
    m_rows.clear();
    ClearRowMembers();
}

// Runs before each row load, so that a row whose layout lacks a label finds null here and does not
// write into the previous row's label.
void DialogView_Saveload::ClearRowMembers() {
    m_slotNumber.Reset();
    m_mapName.Reset();
    m_saveDate.Reset();
    m_saveTime.Reset();
}

// Needs the dialog's layout members bound. Without the content view, or without a row height to
// measure, it returns early and no row is added.
void DialogView_Saveload::Fill() {
    if (Present(m_title.Get(), "title"))
        m_title->SetString((m_saveMode ? gTextMgr[L"SAVE"] : gTextMgr[L"LOAD"]).View());
    if (!Present(m_content.Get(), "content")) return;
    // The rows take the text's place.
    if (m_text) {
        // The text may be the scroll view's container itself or an ordinary child of some node,
        // and each case is detached in its own way.
        if (m_content->GetContainer() == m_text.Get())
            m_content->SetContainer(nullptr);
        else
            m_text->RemoveFromParent();
        m_text.Reset();
    }

    const std::vector<SaveManager::saveSlot> slots = gSaveManager.getAllSlots();
    iMapHeader quick;
    const bool hasQuick = ReadHeader(gSaveManager.getQuickSavePath(), quick);
    iMapHeader autosave;
    // In save mode the autosave's header is not even read, so the player is offered no row that
    // would overwrite it.
    const bool hasAuto = !m_saveMode && ReadHeader(gSaveManager.getAutosavePath(), autosave);

    const iWideString rowPath = constructLayoutName(iWideString(kRowLayout), true, false, true);
    // This row is loaded only to measure its height and is never shown. Loading it also binds the
    // row labels, which is why they are cleared right after.
    engine::RefPtr<engine::Node> probe = LoadNodeFromLayout(rowPath, this);
    ClearRowMembers();
    m_rowHeight = probe ? probe->GetContentSize().height : 0.0f;
    if (m_rowHeight <= 0.0f) {
        LOG_ERROR("vd", "the saved games' row %s is missing or has no height: the list stays empty", rowPath);
        return;
    }

    // Load mode with three slots, a quick save and an autosave gives 3 + 0 + 1 + 1 = 5 rows; at a
    // row height of 40 the container is 200 high.
    const size_t rows = slots.size() + (m_saveMode ? 1 : 0) + (hasQuick ? 1 : 0) + (hasAuto ? 1 : 0);
    m_content->SetContainerSize(engine::Size{m_content->GetViewSize().width, static_cast<float>(rows) * m_rowHeight});
    // Rows are placed downwards from the container's top edge, so the list opens at the minimum
    // offset, which brings that edge into view.
    m_content->SetContentOffset(engine::Point{0, m_content->MinContainerOffset().y});
    if (m_scrollbar) {
        m_scrollbar->SetScrollView(m_content.Get());
        m_scrollbar->updateFromScrollview();
        m_content->SetDelegate(m_scrollbar.Get());
    }

    // The index moves on only for saves whose header could be read, so a skipped slot leaves no
    // gap between rows: with the second of three slots unreadable, the other two still get
    // neighbouring indices.
    int index = 0;
    if (m_saveMode) addRecord(index++, nullptr, 0, false, false, true);
    if (hasQuick) addRecord(index++, &quick, 0, true, false, false);
    if (hasAuto) addRecord(index++, &autosave, 0, false, true, false);
    for (const SaveManager::saveSlot& slot : slots) {
        iMapHeader header;
        if (!ReadHeader(slot.path, header)) continue;
        addRecord(index++, &header, slot.slot, false, false, false);
    }
}

// Expects Fill to have set m_rowHeight and sized the container. The header may be null only when
// newSave is true, as every other kind of row reads it.
void DialogView_Saveload::addRecord(int index, const iMapHeader* header, int slot, bool quick, bool autosave,
                                    bool newSave) {
    const iWideString rowPath = constructLayoutName(iWideString(kRowLayout), true, false, true);
    ClearRowMembers();
    engine::RefPtr<engine::Node> row = LoadNodeFromLayout(rowPath, this);
    if (!row) return;
    auto show = [](engine::LabelBMFont* label, const iWideString& text) {
        if (label) label->SetString(text.View());
    };
    auto hide = [](engine::LabelBMFont* label) {
        if (label) label->SetVisible(false);
    };
    // A numbered save keeps its slot as the tag. The special rows use -1, -2 and -3, so a slot
    // number must never be negative.
    int tag = slot;
    if (newSave) {
        show(m_mapName.Get(), iWideString(L"..."));
        hide(m_slotNumber.Get());
        hide(m_saveDate.Get());
        hide(m_saveTime.Get());
        tag = DialogController_Saveload::kNewSaveRow;
    } else {
        show(m_mapName.Get(), header->MapName());
        if (quick) {
            show(m_slotNumber.Get(), iWideString(L"Q"));
            tag = DialogController_Saveload::kQuickSaveRow;
        } else if (autosave) {
            show(m_slotNumber.Get(), iWideString(L"A"));
            tag = DialogController_Saveload::kAutosaveRow;
        } else {
            show(m_slotNumber.Get(), iFormat(L"%d", slot));
        }
        // A save time of 0 means that the save carries none, and both labels are hidden rather
        // than showing a date made from zero.
        if (header->m_saveTime != 0) {
            const std::time_t when = static_cast<std::time_t>(header->m_saveTime);
            show(m_saveTime.Get(), FormatTime(when));
            show(m_saveDate.Get(), FormatDate(when, false));
        } else {
            hide(m_saveTime.Get());
            hide(m_saveDate.Get());
        }
    }
    row->SetTag(tag);
    engine::Node* container = m_content->GetContainer();
    const float height = container->GetContentSize().height;
    // With a container 200 high and rows of 50, index 0 lies at y = 150 and index 3 at y = 0.
    row->SetPosition(engine::Point{0, height - static_cast<float>(index + 1) * m_rowHeight});
    container->AddChild(row.Get());
    // The entry keeps bare pointers, which stay valid because the container now holds the row and
    // its labels.
    m_rows.push_back(Row{tag, row.Get(), m_slotNumber.Get(), m_mapName.Get(), m_saveDate.Get(), m_saveTime.Get()});
    ClearRowMembers();
}

void DialogView_Saveload::onElement(engine::Object* sender) {
    auto* model = static_cast<DialogController_Saveload*>(Model());
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!model || !button || !button->Parent()) return;
    const engine::Node* row = button->Parent()->Parent();
    // A missing grandparent matches no entry, so row is dereferenced only once it is known to be a
    // listed row.
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return r.node == row; });
    if (found == m_rows.end()) {
        LOG_WARN("vd", "a saved game's button outside its row: nothing to save or load");
        return;
    }
    const int tag = row->GetTag();
    // A free slot overwrites nothing, so no question is asked. Here the save runs before Finish,
    // while performAction finishes first.
    if (tag == DialogController_Saveload::kNewSaveRow) {
        // Held: finishing pops this view.
        engine::RefPtr<DialogView_Saveload> self(this);
        Game().Save(gSaveManager.getFirstFreeSlot());
        Finish();
        return;
    }
    // Kept in the model because the answer to the question arrives later, in questionAnswered,
    // with no reference to the row.
    model->SetChosenRow(tag);
    // Loading with no game started loses nothing, so it goes ahead without a question.
    if (!m_saveMode && !Game().Started()) {
        performAction();
        return;
    }
    DoModal(std::make_unique<DialogController_YesNo>(
                iWideString(), m_saveMode ? gTextMgr[L"CONFIRM_OVERWRITE"] : gTextMgr[L"CONFIRM_RELOAD"], iWideString(),
                iWideString(), iPoint(0, 0), -1.0f),
            this, &DialogView_Saveload::questionAnswered);
}

// Any answer but yes leaves the list open, and the next tap simply replaces the chosen row.
void DialogView_Saveload::questionAnswered(DialogController* question) {
    if (question && question->Result() == DialogController::RESULT_YES) performAction();
}

// The tag and the mode are copied before Finish, which pops this view; self keeps the view alive
// until the method returns.
void DialogView_Saveload::performAction() {
    auto* model = static_cast<DialogController_Saveload*>(Model());
    if (!model) return;
    const int tag = model->ChosenRow();
    const bool save = m_saveMode;
    engine::RefPtr<DialogView_Saveload> self(this);
    Finish();
    iGame& game = Game();
    // The special tags are tested before the slot branches, which pass the tag on as a slot
    // number; otherwise -1 would reach Save or Load.
    if (tag == DialogController_Saveload::kQuickSaveRow) {
        if (save)
            game.Quicksave();
        else
            game.Quickload();
    } else if (tag == DialogController_Saveload::kAutosaveRow) {
        if (!save) game.Autoload();
    } else if (save) {
        game.Save(tag);
    } else {
        game.Load(tag);
    }
}
