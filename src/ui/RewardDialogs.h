// The views of the rules' reward and chest dialogs.
//
// DialogView_Rewards shows DialogController_Rewards on the text dialog's layout
// ("dialog/dialog-standard-scrolling"): the title, the text, and below the text one
// row per reward ("dialog/dialog-reward-item", one file for every idiom: "lbl" and
// "sprite"), as many to a line as fit the scroll view's width, each line centred. A
// teleport takes no row. OK closes it with result 1; taps outside do nothing. The
// rows come from the model's own copy of the rewards, so a rebuild lays them out
// again.
//
// DialogView_Chest shows DialogController_Chest ("dialog/dialog-chest": "goldlbl",
// "explbl"): "onGold" closes it with result 1, "onExp" with 2; taps outside do
// nothing.
#pragma once

#include <string>
#include <vector>

#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/DialogViews.h"
#include "ui/LayoutDialogView.h"
#include "ui/MessageDialogs.h"
#include "world/Rewards.h"

class DialogView_Rewards : public DialogView_Text {
public:
    static constexpr const wchar_t* kRowLayout = L"dialog/dialog-reward-item";

    explicit DialogView_Rewards(DialogController_Rewards& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    // A row and its parts, null where its layout lacks them.
    struct Row {
        engine::RefPtr<engine::Node> node;
        engine::RefPtr<engine::LabelBMFont> label;
        engine::RefPtr<engine::Sprite> sprite;
    };
    // The rows shown, in the order of the rewards (teleports have none).
    const std::vector<Row>& Rows() const { return m_rows; }

protected:
    void ClearMembers() override;
    void Fill() override;

private:
    // One row loaded with its parts bound; an empty node when the layout is missing.
    Row LoadRow();
    // Lays the rows out under the text in the scroll view's container.
    void AddRows();

    iRewardsCtr m_rewards;
    std::vector<Row> m_rows;
    engine::RefPtr<engine::LabelBMFont> m_rowLabel;
    engine::RefPtr<engine::Sprite> m_rowSprite;
};

class DialogView_Chest : public LayoutDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-chest";

    explicit DialogView_Chest(DialogController_Chest& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onGold(engine::Object*) { Answer(1); }
    void onExp(engine::Object*) { Answer(2); }

    engine::LabelBMFont* GoldLabel() const { return m_gold.Get(); }
    engine::LabelBMFont* ExpLabel() const { return m_exp.Get(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    void Answer(int32_t result);

    int32_t m_goldAmount;
    int32_t m_expAmount;
    engine::RefPtr<engine::LabelBMFont> m_gold;
    engine::RefPtr<engine::LabelBMFont> m_exp;
};

// The two views' rows of the dialog presenter.
void AddRewardDialogViews(DialogViews& views);
