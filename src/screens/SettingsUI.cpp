/*
 * Shows the settings entries as check boxes and sliders on three tabs and writes each change
 * straight to gSettings. ReloadNode clears the old controls, loads the layout, which binds the new
 * ones by name, and then fills them from the stored values. The arrays of controls are indexed by
 * entry or by tab, and the handlers search them for the control that sent the event, so the index
 * tells which setting or tab is meant.
 */
#include "screens/SettingsUI.h"

#include <memory>

#include "core/Log.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "ui/LanguageDialog.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"

int SettingsUIController::sm_lastTab = SettingsUIController::TAB_OVERLAND;

namespace {

// In tab order.
constexpr const char* kTabButtonNames[SettingsUIController::kTabCount] = {"tabbtn_music", "tabbtn_overland",
                                                                          "tabbtn_combat"};
// Both name tables share their index with the Tab values and with the arrays of buttons and
// layers, so a new tab needs its place in all of them.
constexpr const char* kTabLayerNames[SettingsUIController::kTabCount] = {"soundtab", "overlandtab", "combattab"};

// The entry indexes CONFIG_ENTRY_DESC directly and must be below CET_COUNT.
std::string EntryMemberName(int entry, const char* suffix) {
    return CONFIG_ENTRY_DESC[entry].key.toUTF().Std() + suffix;
}

// Sets the item's state and its look together, as check boxes and tab buttons both need: onToggle
// later reads the state, while the player sees the look.
void ShowOn(engine::MenuItem& item, bool on) {
    item.SetOn(on);
    if (on)
        item.selected();
    else
        item.unselected();
}

}  // namespace

void SettingsUIController::ClearMembers() {
    m_title.Reset();
    m_langIcon.Reset();
    for (auto& toggle : m_toggles) toggle.Reset();
    for (auto& slider : m_sliders) slider.Reset();
    for (auto& label : m_labels) label.Reset();
    for (auto& button : m_tabButtons) button.Reset();
    for (auto& layer : m_tabLayers) layer.Reset();
    // Without this, the mark from an earlier load would hide that the next layout has no close
    // button.
    m_closerResolved = false;
}

bool SettingsUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    if (BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "langicon", m_langIcon, VD_LAYOUT_PLACE))
        return true;
    // Tab names are tried before entry names, and the first match ends the search. A name that
    // fits nothing here goes on to the base class.
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (BindLayoutMember(name, node, kTabButtonNames[tab], m_tabButtons[tab], VD_LAYOUT_PLACE) ||
            BindLayoutMember(name, node, kTabLayerNames[tab], m_tabLayers[tab], VD_LAYOUT_PLACE))
            return true;
    }
    // The first entry of a key takes its controls: entry 21 shares entry 2's.
    for (int entry = 0; entry < CET_COUNT; ++entry) {
        if (BindLayoutMember(name, node, EntryMemberName(entry, "_toggle").c_str(), m_toggles[entry],
                             VD_LAYOUT_PLACE) ||
            BindLayoutMember(name, node, EntryMemberName(entry, "_slider").c_str(), m_sliders[entry],
                             VD_LAYOUT_PLACE) ||
            BindLayoutMember(name, node, EntryMemberName(entry, "_lbl").c_str(), m_labels[entry], VD_LAYOUT_PLACE))
            return true;
    }
    return DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler SettingsUIController::onResolveMenuSelector(const std::string& name) {
    if (name == "onOk") {
        // ReloadNode checks this mark after loading to know whether the player has a way out.
        m_closerResolved = true;
        return engine::MakeMenuHandler(&SettingsUIController::onClose);
    }
    if (name == "onLanguage") return engine::MakeMenuHandler(&SettingsUIController::onLanguage);
    if (name == "onToggle") return engine::MakeMenuHandler(&SettingsUIController::onToggle);
    if (name == "onTab") return engine::MakeMenuHandler(&SettingsUIController::onTab);
    return nullptr;
}

engine::RefPtr<engine::Layer> SettingsUIController::ReloadNode() {
    ClearMembers();
    const bool dialog = gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen;
    const iWideString path = dialog ? constructLayoutName(iWideString(kDialogLayout), true, false, true)
                                    : constructLayoutName(iWideString(kScreenLayout), true, true, true);
    engine::RefPtr<engine::Node> node = LoadNodeFromLayout(path, this);
    engine::RefPtr<engine::Layer> view(dynamic_cast<engine::Layer*>(node.Get()));
    // This covers both a layout that did not load and one whose root is no layer; only the second
    // gets the extra message.
    if (!view) {
        if (node) LOG_ERROR("vd", "the settings layout %s has no layer at its root", path);
        LOG_ERROR("vd", "the settings screen cannot be shown: it closes");
        // A layout with the wrong root may already have bound its controls, so they are released
        // before the base class supplies another view.
        ClearMembers();
        CloseUnansweredLater();
        return DialogViewController::ReloadNode();
    }
    // The view is still filled and returned here, unlike above, and the screen then closes by
    // itself.
    if (!m_closerResolved) {
        LOG_ERROR("vd", "the settings layout %s has no \"onOk\" button: the screen closes", path);
        CloseUnansweredLater();
    }
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (!m_tabButtons[tab]) LOG_ERROR("vd", "the settings layout %s lacks \"%s\"", path, kTabButtonNames[tab]);
        if (!m_tabLayers[tab]) LOG_ERROR("vd", "the settings layout %s lacks \"%s\"", path, kTabLayerNames[tab]);
    }

    for (int entry = 0; entry < CET_COUNT; ++entry) {
        engine::MenuItemImage* toggle = m_toggles[entry].Get();
        if (!toggle) continue;
        toggle->SetToggle(true);
        // Only a stored 1 shows as on; 0 or 2 would both show as off. onToggle writes back just 1
        // or 0.
        ShowOn(*toggle, gSettings.GetEntryValue(static_cast<ConfigEntryType>(entry)) == 1);
    }
    if (m_langIcon) {
        if (engine::SpriteFrame* flag = gSpriteFrameMgr.getFlag(gSettings.GetCurrentLanguage()))
            m_langIcon->SetSpriteFrame(flag);
        else
            LOG_WARN("vd", "no flag for the language %s", gSettings.GetCurrentLanguage());
    }
    // The last tab is static, so it outlives this controller and also holds through a rebuild.
    ShowTab(sm_lastTab);
    for (int entry = 0; entry < CET_COUNT; ++entry) {
        SliderUILayer* slider = m_sliders[entry].Get();
        if (!slider) continue;
        const auto which = static_cast<ConfigEntryType>(entry);
        slider->SetDelegate(this);
        // The range goes in before the value, so that the value is placed on this entry's scale
        // and not on the one the layout came with.
        slider->SetMin(gSettings.GetMinVal(which));
        slider->SetMax(gSettings.GetMaxVal(which));
        slider->update();
        slider->SetValue(gSettings.GetEntryValue(which));
        slider->update();
        // Called directly, so the value the slider now holds is stored whether or not SetValue
        // notified the delegate.
        sliderDidChanged(slider);
    }
    if (m_title) m_title->SetString(gTextMgr[L"MENU_GAMESETTINGS"].View());
    return view;
}

// Turns one tab on and the others off in a single pass. Missing buttons or layers, which
// ReloadNode has only logged, are skipped.
void SettingsUIController::ShowTab(int shown) {
    for (int tab = 0; tab < kTabCount; ++tab) {
        const bool on = tab == shown;
        if (m_tabButtons[tab]) ShowOn(*m_tabButtons[tab], on);
        if (m_tabLayers[tab]) m_tabLayers[tab]->SetVisible(on);
    }
}

// Finds the entry by the slider's identity; a slider that is not bound here changes nothing.
void SettingsUIController::sliderDidChanged(SliderUILayer* slider) {
    for (int entry = 0; entry < CET_COUNT; ++entry) {
        if (m_sliders[entry].Get() != slider) continue;
        gSettings.SetEntryValue(static_cast<ConfigEntryType>(entry), slider->Value());
        return;
    }
}

void SettingsUIController::onToggle(engine::Object* sender) {
    for (int entry = 0; entry < CET_COUNT; ++entry) {
        engine::MenuItemImage* toggle = m_toggles[entry].Get();
        if (!toggle || toggle != sender) continue;
        // The handler does not flip the box itself: it stores the state the item already has, so
        // the item must have switched before this runs.
        gSettings.SetEntryValue(static_cast<ConfigEntryType>(entry), toggle->IsOn() ? 1 : 0);
        return;
    }
}

void SettingsUIController::onTab(engine::Object* sender) {
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (m_tabButtons[tab].Get() != sender) continue;
        // Remembered before showing, so the next ReloadNode opens on the same tab.
        sm_lastTab = tab;
        ShowTab(tab);
        return;
    }
}

void SettingsUIController::onLanguage(engine::Object* sender) {
    (void)sender;
    // The dialog opens over this screen, which stays open, and the manager takes ownership of its
    // model.
    gDialogMgr.DoModal(std::make_unique<DialogController_Language>());
}

void SettingsUIController::onClose(engine::Object* sender) {
    (void)sender;
    Finish();
}
