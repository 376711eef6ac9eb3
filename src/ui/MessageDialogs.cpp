/*
 * Fills the message dialogs from texts and icon data copied out of their models at construction,
 * so a rebuild can show them again without asking the model. During a load onAssignLayoutMember
 * binds the labels, sprite and scroll parts, then Fill writes the content into them. Button
 * handlers put the answer into the model and then finish the dialog.
 */
#include "ui/MessageDialogs.h"

#include "core/Log.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/SpriteMgr.h"
#include "ui/UICommon.h"

void MessageDialogView::ClearMembers() {
    LayoutDialogView::ClearMembers();
    m_text.Reset();
    m_title.Reset();
}

// Delegates to the protected constructor, which keeps its own copies of both strings for later
// rebuilds.
DialogView_Text::DialogView_Text(DialogController_Text& model) : DialogView_Text(model, model.Title(), model.Text()) {}

bool DialogView_Text::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // The chain stops at the first binding that takes the name; a name none of them takes goes to
    // the base class.
    return BindLayoutMember(name, node, "text", m_text, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "content", m_content, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "scrollbar", m_scrollbar, VD_LAYOUT_PLACE) ||
           DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_Text::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&DialogViewController::onOk);
    return nullptr;
}

void DialogView_Text::ClearMembers() {
    MessageDialogView::ClearMembers();
    m_content.Reset();
    m_scrollbar.Reset();
}

void DialogView_Text::Fill() {
    if (Present(m_text.Get(), "text")) m_text->SetString(m_bodyText.View());
    if (Present(m_title.Get(), "title")) m_title->SetString(m_titleText.View());
    // The labels are filled by now; without the scroll view there is nothing to position or to tie
    // a scroll bar to.
    if (!Present(m_content.Get(), "content")) return;
    // The text starts at its top.
    m_content->SetContentOffset(engine::Point{0, m_content->MinContainerOffset().y});
    // The scroll bar is optional and its absence is not logged.
    if (!m_scrollbar) return;
    // The bar gets its scroll view before it is updated from it, and the starting offset is
    // already set, so the bar begins at the top of the text. As the delegate it then hears of
    // later scrolling.
    m_scrollbar->SetScrollView(m_content.Get());
    m_scrollbar->updateFromScrollview();
    m_content->SetDelegate(m_scrollbar.Get());
}

bool IconDialogView::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "text", m_text, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "lbl", m_lbl, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "sprite", m_sprite, VD_LAYOUT_PLACE) ||
           DialogViewController::onAssignLayoutMember(name, node);
}

void IconDialogView::ClearMembers() {
    MessageDialogView::ClearMembers();
    m_lbl.Reset();
    m_sprite.Reset();
}

void IconDialogView::Fill() {
    // The label "text" takes the main text, while "lbl" takes the short text2.
    if (Present(m_text.Get(), "text")) m_text->SetString(m_content.text.View());
    if (Present(m_title.Get(), "title")) m_title->SetString(m_content.title.View());
    if (Present(m_lbl.Get(), "lbl")) m_lbl->SetString(m_content.text2.View());
    if (!Present(m_sprite.Get(), "sprite")) return;
    engine::SpriteFrame* frame = nullptr;
    if (!m_content.icon.Empty()) {
        // The frame cache is asked first; the sprite catalogue is the fallback for names the cache
        // does not know.
        frame = engine::SpriteFrameCache::Instance().SpriteFrameByName(m_content.icon.toUTF().Std());
        // The rules name a creature's picture by its sprite catalogue name.
        if (!frame) {
            const uint32_t sprite = gSpriteMgr.FindId(m_content.icon);
            if (sprite != iSpriteMgr::kNoSprite) frame = gSpriteMgr.getFrame(sprite);
        }
        if (!frame) LOG_WARN("vd", "no sprite frame %s for a dialog's icon: it shows none", m_content.icon);
    }
    // There is no frame either because the model names no icon, which is not logged, or because
    // the lookups failed. The sprite is hidden so that the layout's own picture does not show.
    if (!frame) {
        m_sprite->SetVisible(false);
        return;
    }
    m_sprite->SetSpriteFrame(frame);
    const iPoint& offset = m_content.iconOffset;
    // The offset is added to the layout's place: a sprite at (100, 50) with offset (10, -4) goes
    // to (110, 46). Each build loads the sprite anew, so offsets do not add up over rebuilds. A
    // zero offset keeps the layout's anchor handling as well.
    if (offset.x != 0 || offset.y != 0) {
        const engine::Point place = m_sprite->GetPosition();
        m_sprite->SetPosition(
            engine::Point{place.x + static_cast<float>(offset.x), place.y + static_cast<float>(offset.y)});
        m_sprite->SetIgnoreAnchorPointForPosition(true);
    }
    if (m_content.iconScale != -1.0f) m_sprite->SetScale(m_content.iconScale);
}

// Both buttons are closers: a layout with only one of them would leave the player a single answer,
// so the dialog closes unanswered instead.
DialogView_YesNo::DialogView_YesNo(DialogController_YesNo& model)
    : IconDialogView(
          model, kLayout, {"onYes", "onNo"},
          Content{model.Title(), model.Text(), model.Text2(), model.Icon(), model.IconOffset(), model.IconScale()}) {}

void DialogView_YesNo::onYes(engine::Object* sender) {
    (void)sender;
    if (!Model()) return;
    // The answer is set before Finish, so that it is in place when the dialog closes.
    Model()->SetResult(DialogController::RESULT_YES);
    Finish();
}

void DialogView_YesNo::onNo(engine::Object* sender) {
    (void)sender;
    if (!Model()) return;
    // No is an answer of its own (0), distinct from closing unanswered (-1).
    Model()->SetResult(DialogController::RESULT_NO);
    Finish();
}

engine::MenuHandler DialogView_YesNo::Handler(const std::string& name) {
    // A closer must get a handler here, since ReloadNode counts a button as present only when its
    // selector resolves to one.
    if (name == "onYes") return engine::MakeMenuHandler(&DialogView_YesNo::onYes);
    if (name == "onNo") return engine::MakeMenuHandler(&DialogView_YesNo::onNo);
    return nullptr;
}

// Only "onOk" is required; a tap outside closes this dialog too, but leaves the result unset.
DialogView_Glyph::DialogView_Glyph(DialogController_Glyph& model)
    : IconDialogView(
          model, kLayout, {"onOk"},
          Content{model.Title(), model.Text(), model.Text2(), model.Icon(), model.IconOffset(), model.IconScale()}) {}

engine::MenuHandler DialogView_Glyph::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&DialogViewController::onOk);
    return nullptr;
}

// Pairs each model type with the view type that presents it.
void AddMessageDialogViews(DialogViews& views) {
    views.AddView<DialogController_Text, DialogView_Text>();
    views.AddView<DialogController_YesNo, DialogView_YesNo>();
    views.AddView<DialogController_Glyph, DialogView_Glyph>();
}
