// The views of the rules' three message dialogs, each loaded from its layout (per
// idiom, any orientation) into the dialog's root and centred there:
// - DialogView_Text shows DialogController_Text: a title and a scrolling text with a
//   scroll bar, closed by "onOk" (result 1); taps outside do nothing.
// - DialogView_YesNo shows DialogController_YesNo: a question with an optional icon
//   and a short text beside it, answered by "onYes" (1) or "onNo" (0); taps outside
//   do nothing.
// - DialogView_Glyph shows DialogController_Glyph: an icon with a title, a text and a
//   short text, closed by "onOk" (1) or by a tap outside (-1).
// An icon is the interface frame the model names (or the sprite catalogue's picture of
// that name, as the rules name creatures' pictures), moved by the model's offset from
// its layout place (placed then by its bottom left) and scaled by the model's scale
// (-1 keeps the layout's). A view rebuilt (rotation, language) shows the same again.
//
// A layout that is missing, or lacks the buttons that close its dialog, is logged and
// the dialog closes unanswered a frame later; a missing label or sprite is logged and
// left out.
#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "ui/Dialog.h"
#include "ui/DialogViews.h"
#include "ui/LayoutDialogView.h"
#include "ui/ScrollBarUI.h"

// What the three views share: the text and title labels.
class MessageDialogView : public LayoutDialogView {
public:
    engine::LabelBMFont* TextLabel() const { return m_text.Get(); }
    engine::LabelBMFont* TitleLabel() const { return m_title.Get(); }

protected:
    MessageDialogView(DialogController& model, const wchar_t* layout, std::vector<std::string> closers)
        : LayoutDialogView(model, layout, std::move(closers)) {}

    void ClearMembers() override;

    engine::RefPtr<engine::LabelBMFont> m_text;
    engine::RefPtr<engine::LabelBMFont> m_title;
};

class DialogView_Text : public MessageDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-standard-scrolling";

    explicit DialogView_Text(DialogController_Text& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::ScrollView* Content() const { return m_content.Get(); }
    ScrollBarUILayer* ScrollBar() const { return m_scrollbar.Get(); }

protected:
    // For dialogs that show more than a text in the same layout.
    DialogView_Text(DialogController& model, const iWideString& title, const iWideString& text)
        : MessageDialogView(model, kLayout, {"onOk"}), m_titleText(title), m_bodyText(text) {}

    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    iWideString m_titleText;
    iWideString m_bodyText;
    engine::RefPtr<engine::ScrollView> m_content;
    engine::RefPtr<ScrollBarUILayer> m_scrollbar;
};

// What the question and icon dialogs share: the small label and the icon.
class IconDialogView : public MessageDialogView {
public:
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::LabelBMFont* SmallLabel() const { return m_lbl.Get(); }
    engine::Sprite* IconSprite() const { return m_sprite.Get(); }

protected:
    struct Content {
        iWideString title, text, text2, icon;
        iPoint iconOffset;
        float iconScale;
    };
    IconDialogView(DialogController& model, const wchar_t* layout, std::vector<std::string> closers, Content content)
        : MessageDialogView(model, layout, std::move(closers)), m_content(std::move(content)) {}

    void ClearMembers() override;
    void Fill() override;

private:
    Content m_content;
    engine::RefPtr<engine::LabelBMFont> m_lbl;
    engine::RefPtr<engine::Sprite> m_sprite;
};

class DialogView_YesNo : public IconDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-yes-no";

    explicit DialogView_YesNo(DialogController_YesNo& model);

    void onYes(engine::Object* sender);
    void onNo(engine::Object* sender);

protected:
    engine::MenuHandler Handler(const std::string& name) override;
};

class DialogView_Glyph : public IconDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-icon";

    explicit DialogView_Glyph(DialogController_Glyph& model);

    // Closes the dialog unanswered.
    void onEmptySpaceClicked() override { Finish(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
};

// The three views' rows of the dialog presenter.
void AddMessageDialogViews(DialogViews& views);
