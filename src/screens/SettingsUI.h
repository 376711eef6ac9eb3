// The settings screen: the persistent settings entries on three tabs (sound, the
// adventure map, combat), each offered as a check box ("<key>_toggle"), a slider
// ("<key>_slider") or both, as the layout chooses, with its name ("<key>_lbl"). A
// change is stored at once (iSettings::SetEntryValue, flushed); opening the screen
// stores every slider's value again. A button opens the language choice and a flag
// ("langicon") shows the current language. The screen reopens on the tab it was left
// on, for the rest of the run.
//
// On the large-screen idiom it is the dialog "dialog/dialog-settings" (any
// orientation); on phones the full-screen "settings/settings" of the orientation.
// Either way the loaded layout is the view itself. Its three tab buttons
// ("tabbtn_music", "tabbtn_overland", "tabbtn_combat") and tab layers ("soundtab",
// "overlandtab", "combattab") are required; the title, the flag and every entry's
// controls are optional. Entries 2 and 21 share their key: the controls named by it
// are entry 2's, the scroll speed's five choices.
//
// The model is the presentation's own: the game menu opens the screen.
#pragma once

#include <array>
#include <string>

#include "core/Settings.h"
#include "core/TypeAware.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/Dialog.h"
#include "ui/DialogViews.h"
#include "ui/SliderUI.h"

class DialogController_Settings : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Settings)
    iWideString Describe() const override { return iWideString(L"Settings"); }
};

class SettingsUIController : public DialogViewController, public SliderDelegate {
public:
    static constexpr const wchar_t* kDialogLayout = L"dialog/dialog-settings";
    static constexpr const wchar_t* kScreenLayout = L"settings/settings";
    static constexpr int kTabCount = 3;
    enum Tab { TAB_SOUND = 0, TAB_OVERLAND = 1, TAB_COMBAT = 2 };

    // The tab shown last; the overland tab at the start of a run.
    static int sm_lastTab;

    explicit SettingsUIController(DialogController_Settings& model) : DialogViewController(model) {}

    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override { ClearMembers(); }
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;
    void sliderDidChanged(SliderUILayer* slider) override;

    void onLanguage(engine::Object* sender);
    void onToggle(engine::Object* sender);
    void onTab(engine::Object* sender);
    // Closes the screen; the result word stays as it is.
    void onClose(engine::Object* sender);

    engine::MenuItemImage* Toggle(ConfigEntryType entry) const { return m_toggles[entry].Get(); }
    SliderUILayer* Slider(ConfigEntryType entry) const { return m_sliders[entry].Get(); }
    engine::LabelBMFont* EntryLabel(ConfigEntryType entry) const { return m_labels[entry].Get(); }
    engine::MenuItemImage* TabButton(int tab) const { return m_tabButtons[tab].Get(); }
    engine::Layer* TabLayer(int tab) const { return m_tabLayers[tab].Get(); }
    engine::LabelBMFont* Title() const { return m_title.Get(); }
    engine::Sprite* LanguageIcon() const { return m_langIcon.Get(); }

private:
    void ClearMembers();
    void ShowTab(int tab);

    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<engine::Sprite> m_langIcon;
    std::array<engine::RefPtr<engine::MenuItemImage>, CET_COUNT> m_toggles;
    std::array<engine::RefPtr<SliderUILayer>, CET_COUNT> m_sliders;
    std::array<engine::RefPtr<engine::LabelBMFont>, CET_COUNT> m_labels;
    std::array<engine::RefPtr<engine::MenuItemImage>, kTabCount> m_tabButtons;
    std::array<engine::RefPtr<engine::Layer>, kTabCount> m_tabLayers;
    bool m_closerResolved = false;
};
