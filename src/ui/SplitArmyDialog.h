// The split dialog: a slider shares a total of creatures of one kind between two
// cells; the value word it closes with is the amount in the second cell. Its model,
// DialogController_Splitarmy, is a dialog of the presentation (the rules never split
// a stack by asking); its view, DialogView_Splitarmy, is loaded from
// "dialog/dialog-splitarmy" (members "slider", "title", "cell1", "cell2"; selector
// "onOk", result 1).
//
// Two openers use it. An army strip opens it with the source stack's kind, the sum of
// both stacks and the target stack's count, and a Callback_SplitArmy (made by
// SplitArmyDlgCallback) that hands the chosen amount back to the strip:
//
//   gDialogMgr.DoModal(std::make_unique<DialogController_Splitarmy>(type, total, target),
//                      SplitArmyDlgCallback(strip, sourceSlot, targetSlot));
//
// The creature information screen opens it with its stack's kind and count and 0.
// Until the player answers, the value word holds the starting amount, so a dialog that
// closes unanswered moves nothing.
#pragma once

#include <memory>
#include <string>

#include "core/Enums.h"
#include "core/WideString.h"
#include "game/Callback.h"
#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/Dialog.h"
#include "ui/GarrisonCellUI.h"
#include "ui/LayoutDialogView.h"
#include "ui/SliderUI.h"

class SingleGarrisonUILayer;

class DialogController_Splitarmy : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Splitarmy)
    DialogController_Splitarmy(CREATURE_TYPE creature, int32_t total, int32_t amount)
        : m_creature(creature), m_total(total), m_amount(amount) {
        SetValue(amount);
    }
    CREATURE_TYPE Creature() const { return m_creature; }
    int32_t Total() const { return m_total; }
    // The creatures in the second cell: the starting amount until the slider moves.
    int32_t Amount() const { return m_amount; }
    void SetAmount(int32_t amount) { m_amount = amount; }
    iWideString Describe() const override;

private:
    CREATURE_TYPE m_creature;
    int32_t m_total;
    int32_t m_amount;
};

class DialogView_Splitarmy : public LayoutDialogView, public SliderDelegate {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-splitarmy";

    explicit DialogView_Splitarmy(DialogController_Splitarmy& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    // The slider moved: the cells show what each would hold.
    void sliderDidChanged(SliderUILayer* slider) override;
    // The amount becomes the value word; result 1; close.
    void onOk(engine::Object* sender);

    SliderUILayer* Slider() const { return m_slider.Get(); }
    engine::LabelBMFont* TitleLabel() const { return m_title.Get(); }
    GarrisonCellUILayer* FirstCell() const { return m_cell1.Get(); }
    GarrisonCellUILayer* SecondCell() const { return m_cell2.Get(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    void UpdateLabels();
    DialogController_Splitarmy* Split() const { return static_cast<DialogController_Splitarmy*>(Model()); }

    CREATURE_TYPE m_creature;
    int32_t m_total;
    engine::RefPtr<SliderUILayer> m_slider;
    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<GarrisonCellUILayer> m_cell1;
    engine::RefPtr<GarrisonCellUILayer> m_cell2;
};

// The split dialog closed: its value word is the amount the target slot takes from
// the two slots' total (SingleGarrisonUILayer::onFinishedSplit). Fired with no dialog,
// or another kind of dialog, it moves nothing, with a warning. It holds the strip
// until it fires.
class Callback_SplitArmy : public Callback {
public:
    Callback_SplitArmy(SingleGarrisonUILayer* strip, int32_t sourceSlot, int32_t targetSlot);
    ~Callback_SplitArmy() override;
    void fire(DialogController* dialog) override;

private:
    engine::RefPtr<SingleGarrisonUILayer> m_strip;
    int32_t m_source;
    int32_t m_target;
};

std::unique_ptr<Callback> SplitArmyDlgCallback(SingleGarrisonUILayer* strip, int32_t sourceSlot, int32_t targetSlot);
