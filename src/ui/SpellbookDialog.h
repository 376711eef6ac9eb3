// The spell book as a modal dialog: a hero's spells in the spell book widget
// ("dialog/dialog-spellbook", whose root is the widget). A tap on a spell closes it
// with that spell (MAGIC_SPELL) in the value word; the result word stays -1. A tap
// outside the book or the back key closes it with -1 in the value word, which the
// opener takes as no spell. The hero screen opens it on large screens:
//
//   gDialogMgr.DoModal(std::make_unique<DialogController_Spellbook>(hero, SpellbookUILayer::kBothKinds),
//                      MakeTargetCallback(this, &HeroScreenUIController::onSpellbookDialogFinished));
//
// The hero must outlive the dialog. A spell chosen for the map is the opener's to cast
// (iHero::CastSpell).
#pragma once

#include "core/Enums.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"
#include "ui/Dialog.h"
#include "ui/DialogViews.h"
#include "ui/SpellbookUI.h"

class iHero;

class DialogController_Spellbook : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Spellbook)
    // mask: the spell kinds listed (SpellbookUILayer::SpellKindMask).
    DialogController_Spellbook(iHero* hero, int mask) : m_hero(hero), m_mask(mask) { SetValue(-1); }
    iHero* Hero() const { return m_hero; }
    int Mask() const { return m_mask; }
    iWideString Describe() const override;

private:
    iHero* m_hero;
    int m_mask;
};

class DialogView_Spellbook : public DialogViewController, public SpellbookDelegate {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-spellbook";

    explicit DialogView_Spellbook(DialogController_Spellbook& model)
        : DialogViewController(model), m_hero(model.Hero()), m_mask(model.Mask()) {}

    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override;

    void onSpellbookSpellSelected(SpellbookUILayer* book, MAGIC_SPELL spell) override;
    void onEmptySpaceClicked() override { Close(-1); }
    void keyBackClicked() override;

    SpellbookUILayer* Book() const { return m_book.Get(); }

private:
    void Close(int32_t value);

    iHero* m_hero;
    int m_mask;
    engine::RefPtr<SpellbookUILayer> m_book;
};

// The view's row of the dialog presenter.
void AddSpellbookDialogView(DialogViews& views);
