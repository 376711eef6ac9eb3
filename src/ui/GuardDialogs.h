// The views of the three dialogs about guard armies on the adventure map:
// - DialogView_Fightguard (DialogController_Fightguard, "dialog/dialog-fightguard"):
//   the guarded object's name, the guard army drawn with creature sprites and the
//   question; "onYes" fights on the battle screen (result 1), "onNo" does not (0),
//   "onAuto" fights with the automatic battle (3).
// - DialogView_Pursue (DialogController_Pursue, "dialog/dialog-pursue"): a wandering
//   stack flees; the same three answers.
// - DialogView_Leaveguards (DialogController_Leaveguards, "dialog/dialog-leaveguards"):
//   the hero's army and the construction's guards as two partner strips in which
//   stacks move across; "onOk" closes with result 1. The strips change the armies
//   themselves; the dialog changes none and has no undo.
// A tap outside any of them does nothing.
#pragma once

#include <string>

#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "ui/DialogViews.h"
#include "ui/LayoutDialogView.h"
#include "ui/SingleGarrisonUI.h"
#include "world/Army.h"

class iArmyOwner;

// The fight-or-flee answers both guard questions share.
class GuardQuestionView : public LayoutDialogView {
public:
    void onYes(engine::Object*) { Answer(DialogController::RESULT_YES); }
    void onNo(engine::Object*) { Answer(DialogController::RESULT_NO); }
    void onAuto(engine::Object*) { Answer(DialogController::RESULT_AUTO); }

protected:
    GuardQuestionView(DialogController& model, const wchar_t* layout)
        : LayoutDialogView(model, layout, {"onYes", "onNo", "onAuto"}) {}
    engine::MenuHandler Handler(const std::string& name) override;

private:
    void Answer(int32_t result);
};

class DialogView_Fightguard : public GuardQuestionView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-fightguard";

    explicit DialogView_Fightguard(DialogController_Fightguard& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    engine::LabelBMFont* TitleLabel() const { return m_title.Get(); }
    engine::LabelBMFont* TextLabel() const { return m_text1.Get(); }
    engine::LabelBMFont* QuestionLabel() const { return m_text2.Get(); }
    SingleGarrisonUILayer* GuardStrip() const { return m_guardStrip.Get(); }

protected:
    void ClearMembers() override;
    void Fill() override;

private:
    iWideString m_titleText;
    iArmyOwner* m_guard;
    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<engine::LabelBMFont> m_text1;
    engine::RefPtr<engine::LabelBMFont> m_text2;
    engine::RefPtr<SingleGarrisonUILayer> m_guardStrip;
};

class DialogView_Pursue : public GuardQuestionView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-pursue";

    explicit DialogView_Pursue(DialogController_Pursue& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    engine::LabelBMFont* TextLabel() const { return m_text.Get(); }
    // The message of a fleeing stack.
    static iWideString EscapeMessage(CREATURE_TYPE creature);

protected:
    void ClearMembers() override;
    void Fill() override;

private:
    iCreatGroup m_fleeing;
    engine::RefPtr<engine::LabelBMFont> m_text;
};

class DialogView_Leaveguards : public LayoutDialogView, public GarrisonDelegate {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-leaveguards";

    explicit DialogView_Leaveguards(DialogController_Leaveguards& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    void onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) override {
        (void)strip;
        (void)index;
    }
    void onGarrisonTavern(SingleGarrisonUILayer* strip) override { (void)strip; }
    void onGarrisonHero(SingleGarrisonUILayer* strip) override { (void)strip; }
    void onGarrisonCastle(SingleGarrisonUILayer* strip) override { (void)strip; }

    engine::LabelBMFont* TextLabel() const { return m_text.Get(); }
    engine::LabelBMFont* TitleLabel() const { return m_title.Get(); }
    SingleGarrisonUILayer* HeroStrip() const { return m_army1.Get(); }
    SingleGarrisonUILayer* GuardStrip() const { return m_army2.Get(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    iArmyOwner* m_hero;
    iArmyOwner* m_guard;
    engine::RefPtr<engine::LabelBMFont> m_text;
    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<SingleGarrisonUILayer> m_army1;
    engine::RefPtr<SingleGarrisonUILayer> m_army2;
};

// The rows of the three guard dialogs and the battle result dialog.
void AddGuardDialogViews(DialogViews& views);
