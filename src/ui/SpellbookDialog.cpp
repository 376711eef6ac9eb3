/*
 * Shows the spell book widget as a dialog and turns the player's choice into the dialog's value
 * word. ReloadNode drops the old widget, loads a new one, fills it and centres it on the base
 * view's root. A tapped spell, a tap outside and the back key all end in Close.
 */
#include "ui/SpellbookDialog.h"

#include "core/Log.h"
#include "game/DialogManager.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"

iWideString DialogController_Spellbook::Describe() const {
    return iFormat(L"spellbook (kinds %d)", m_mask);
}

engine::RefPtr<engine::Layer> DialogView_Spellbook::ReloadNode() {
    engine::RefPtr<engine::Layer> root = DialogViewController::ReloadNode();
    Cleanup();
    const iWideString path = constructLayoutName(iWideString(kLayout), true, false, true);
    engine::RefPtr<engine::Node> loaded = LoadNodeFromLayout(path, this);
    auto* book = dynamic_cast<SpellbookUILayer*>(loaded.Get());
    if (!book) {
        LOG_ERROR("vd", "the spell book's layout %s is missing or not a spell book: the dialog closes unanswered",
                  path);
        // The root is still returned, without a book in it.
        CloseUnansweredLater();
        return root;
    }
    m_book = engine::RefPtr<SpellbookUILayer>(book);
    m_book->SetDelegate(this);
    m_book->SetHero(m_hero);
    m_book->updateSpells();
    // The widget applies the mask only at its next updateSpells, hence the call after it.
    m_book->SetSpellKindMask(m_mask);
    m_book->updateSpells();
    root->AddChild(book);
    const engine::Size& rootSize = root->GetContentSize();
    const engine::Size& size = book->GetContentSize();
    book->SetPosition(
        engine::Point{rootSize.width * 0.5f - size.width * 0.5f, rootSize.height * 0.5f - size.height * 0.5f});
    return root;
}

void DialogView_Spellbook::Cleanup() {
    // A widget of an old tree must not report to a view that has moved on.
    if (m_book) m_book->SetDelegate(nullptr);
    m_book.Reset();
}

void DialogView_Spellbook::onSpellbookSpellSelected(SpellbookUILayer* book, MAGIC_SPELL spell) {
    (void)book;
    Close(spell);
}

void DialogView_Spellbook::keyBackClicked() {
    // With another dialog on top, the key is not this one's to answer.
    if (Model() && gDialogMgr.Top() == Model()) Close(-1);
}

void DialogView_Spellbook::Close(int32_t value) {
    if (!Model()) return;
    // The value must be in the model before Finish ends the dialog.
    Model()->SetValue(value);
    Finish();
}

void AddSpellbookDialogView(DialogViews& views) {
    views.AddView<DialogController_Spellbook, DialogView_Spellbook>();
}
