// The view of the battle result dialog (DialogController_BattleResult): the outcome told
// from the human side, the experience line, and for each side its name, description,
// picture and losses. Loaded from "dialog/dialog-combatresult" ("title", "result"
// labels; "assaulter", "defender" layers; "onOk" closes with result 1); each side's
// part is loaded into its layer from "dialog/dialog-combatresult-hero" when the side
// has a picture, else "dialog/dialog-combatresult-event" ("side_name" label,
// "side_garrison" army strip; optional "side_title", "side_desc" labels and the
// picture "side_icon"). The view reads only the model, which copied the battle when it
// was built, so a rebuild after the battle's clean-up reads nothing freed.
#pragma once

#include <array>
#include <string>

#include "game/BattleResultDialog.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "ui/LayoutDialogView.h"
#include "ui/SingleGarrisonUI.h"

class DialogView_BattleResult : public LayoutDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-combatresult";
    static constexpr const wchar_t* kHeroSideLayout = L"dialog/dialog-combatresult-hero";
    static constexpr const wchar_t* kEventSideLayout = L"dialog/dialog-combatresult-event";

    // The members of one side's part.
    struct SideMembers {
        engine::RefPtr<engine::Node> root;  // the side's loaded part
        engine::RefPtr<engine::LabelBMFont> title;
        engine::RefPtr<engine::LabelBMFont> name;
        engine::RefPtr<engine::LabelBMFont> desc;
        engine::RefPtr<SingleGarrisonUILayer> garrison;
        engine::RefPtr<engine::MenuItemImage> icon;
        bool eventLayout = false;
    };

    explicit DialogView_BattleResult(DialogController_BattleResult& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    engine::LabelBMFont* TitleLabel() const { return m_title.Get(); }
    engine::LabelBMFont* ResultLabel() const { return m_result.Get(); }
    engine::Layer* SideLayer(int side) const { return m_sideLayers[side == 0 ? 0 : 1].Get(); }
    // s: 0 the attacker, 1 the defender.
    const SideMembers& Side(int side) const { return m_sides[side == 0 ? 0 : 1]; }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    void FillSide(int side, const DialogController_BattleResult::SideView& shown);

    const DialogController_BattleResult* Result() const {
        return static_cast<const DialogController_BattleResult*>(Model());
    }

    int m_bindingSide = 0;  // whose part the side members go to
    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<engine::LabelBMFont> m_result;
    std::array<engine::RefPtr<engine::Layer>, 2> m_sideLayers;
    std::array<SideMembers, 2> m_sides;
};
