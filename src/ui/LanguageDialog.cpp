/*
 * Binds the buttons of the layout to language codes and turns a tap into a language change. While
 * the layout loads, onAssignLayoutMember fills m_buttons by code; a tap then reaches onLng through
 * Handler, which finds the code by comparing the sender with the stored buttons. ClearMembers
 * empties the map before a rebuild, so it holds buttons of the current layout.
 */
#include "ui/LanguageDialog.h"

#include "core/Settings.h"
#include "platform/engine/MessageBox.h"
#include "ui/UICommon.h"

const wchar_t* const DialogView_Language::kLanguageCodes[] = {L"EN", L"PL", L"DE", L"IT", L"ES",
                                                              L"SK", L"RU", L"FR", L"CZ", L""};

DialogView_Language::DialogView_Language(DialogController_Language& model)
    : MessageDialogView(model, kLayout, {"onOk"}) {}

bool DialogView_Language::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    for (const wchar_t* const* code = kLanguageCodes; **code; ++code) {
        // The code "PL" is matched by the member "btn_PL".
        if (name != iFormat(L"btn_%s", iWideString(*code)).toUTF().Std()) continue;
        auto* button = dynamic_cast<engine::MenuItemImage*>(node);
        if (!button) {
            const LayoutPlace place = VD_LAYOUT_PLACE;
            engine::AssertBox(place.file, place.function, place.line);
            // The name counts as handled though nothing is bound, so the base class is not asked
            // about it.
            return true;
        }
        m_buttons[iWideString(*code)] = engine::RefPtr<engine::MenuItemImage>(button);
        return true;
    }
    return DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_Language::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&DialogViewController::onOk);
    if (name == "onLng") return engine::MakeMenuHandler(&DialogView_Language::onLng);
    return nullptr;
}

void DialogView_Language::ClearMembers() {
    MessageDialogView::ClearMembers();
    m_buttons.clear();
}

engine::MenuItemImage* DialogView_Language::Button(const iWideString& code) const {
    const auto found = m_buttons.find(code);
    return found == m_buttons.end() ? nullptr : found->second.Get();
}

void DialogView_Language::onLng(engine::Object* sender) {
    if (!Model()) return;
    for (const auto& [code, button] : m_buttons) {
        if (button.Get() != sender) continue;
        // Copied and held: the rebuild below binds new buttons and may take this one away.
        const iWideString chosen = code;
        engine::RefPtr<DialogView_Language> self(this);
        // Stored before the rebuild, so that the rebuilt views find the new language in the
        // settings.
        gSettings.SetLanguageCode(chosen);
        DialogViews::ReloadAllViews();
        Finish();
        // The rebuild has cleared m_buttons, so the loop must not go on with its old iterator.
        return;
    }
}
