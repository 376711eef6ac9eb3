// The language choice: one button per language ("btn_EN" ... "btn_CZ"). A tap stores
// the language and rebuilds every open view of the running scene in it, this dialog's
// too, then closes the dialog unanswered (result -1), so a callback hears that the
// choice was made whatever it was. "onOk" closes it with result 1 and no change.
//
// A language whose button the layout lacks cannot be chosen; a member named like a
// button that is no image button is reported with the "Assert error" box.
//
// The model is the presentation's own: the main menu and the settings screen open it.
#pragma once

#include <map>
#include <string>

#include "core/TypeAware.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "ui/DialogViews.h"
#include "ui/MessageDialogs.h"

class DialogController_Language : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Language)
    iWideString Describe() const override { return iWideString(L"Language"); }
};

class DialogView_Language : public MessageDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-language";
    // The languages offered, in order; the table ends with an empty code.
    static const wchar_t* const kLanguageCodes[];

    explicit DialogView_Language(DialogController_Language& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    // A language's button.
    void onLng(engine::Object* sender);

    // The button of a language; null when the layout has none.
    engine::MenuItemImage* Button(const iWideString& code) const;
    size_t ButtonCount() const { return m_buttons.size(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override {}

private:
    std::map<iWideString, engine::RefPtr<engine::MenuItemImage>> m_buttons;
};
