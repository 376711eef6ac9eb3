/*
 * Shows amounts of minerals in labels with icons and buttons, and lets the buttons act as a single
 * choice. The first update records the places the layout gave the entries; that and later updates
 * put the shown entries into those places in turn, and centring then shifts them from there. Taps
 * go through one shared method that settles which button is on before the delegate hears of it.
 * The arrays are all indexed by mineral, while the recorded places are indexed by slot.
 */
#include "ui/ResourcesUI.h"

#include <algorithm>

#include "core/WideString.h"
#include "ui/UICommon.h"

namespace {

// The member names' stems, by mineral.
constexpr const char* kStems[MINERAL_COUNT][3] = {
    {"goldlbl", "goldicn", "goldbtn"}, {"orelbl", "oreicn", "orebtn"},    {"woodlbl", "woodicn", "woodbtn"},
    {"merclbl", "mercicn", "mercbtn"}, {"gemslbl", "gemsicn", "gemsbtn"}, {"crystlbl", "crysticn", "crystbtn"},
    {"sulflbl", "sulficn", "sulfbtn"},
};

void ShowIf(engine::Node* node, bool shown) {
    if (node) node->SetVisible(shown);
}

}  // namespace

// Appends one icon place and one label place for each mineral, also for missing nodes, so both
// lists have MINERAL_COUNT entries and any slot index below that is valid.
void ResourcesUILayer::RecordPlaces(bool sorted) {
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        // Without an icon the button stands for it, and without either the label.
        const engine::Node* icon = m_icons[i]     ? static_cast<engine::Node*>(m_icons[i].Get())
                                   : m_buttons[i] ? static_cast<engine::Node*>(m_buttons[i].Get())
                                                  : static_cast<engine::Node*>(m_labels[i].Get());
        m_iconPlaces.push_back(icon ? icon->GetPosition() : engine::Point{});
        m_labelPlaces.push_back(m_labels[i] ? m_labels[i]->GetPosition() : engine::Point{});
    }
    if (!sorted) return;
    auto byX = [](const engine::Point& a, const engine::Point& b) { return a.x < b.x; };
    // Icons and labels are sorted separately but both by x, so slot n of one list belongs with
    // slot n of the other as long as the labels run in the same left-to-right order as the icons.
    // The stable sort keeps mineral order where x is equal.
    std::stable_sort(m_iconPlaces.begin(), m_iconPlaces.end(), byX);
    std::stable_sort(m_labelPlaces.begin(), m_labelPlaces.end(), byX);
}

void ResourcesUILayer::updateResources(const iMineralSet& minerals, bool showAll) {
    for (const auto& button : m_buttons)
        if (button) button->SetToggle(true);
    m_shown = 0;
    // Done once, since the loop below moves the nodes and their later positions are no longer the
    // layout's. The first call's showAll therefore settles the order of the slots for good.
    if (m_iconPlaces.empty()) RecordPlaces(!showAll);
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        if (m_labels[i]) m_labels[i]->SetString(iFormat(L"%d", minerals[i]).View());
        const bool shown = minerals[i] != 0 || showAll;
        ShowIf(m_labels[i].Get(), shown);
        ShowIf(m_icons[i].Get(), shown);
        ShowIf(m_buttons[i].Get(), shown);
        if (!shown) continue;
        // Only an entry with an icon is moved; one without stays where it is but still uses up a
        // slot.
        if (m_icons[i]) {
            const engine::Point from = m_icons[i]->GetPosition();
            // m_shown counts the entries shown so far and so is the next free slot. If only gold
            // and wood are not 0, gold takes slot 0 and wood slot 1.
            const engine::Point& to = m_iconPlaces[static_cast<size_t>(m_shown)];
            m_icons[i]->SetPosition(to);
            if (m_labels[i]) m_labels[i]->SetPosition(m_labelPlaces[static_cast<size_t>(m_shown)]);
            // The button moves by the same distance as the icon rather than to the slot itself,
            // which keeps its offset from the icon. The icon's old position had to be read before
            // it was moved.
            Shift(i, engine::Point{to.x - from.x, to.y - from.y});
        }
        ++m_shown;
    }
}

void ResourcesUILayer::updateResourcesAndCenter(const iMineralSet& minerals, bool showAll) {
    updateResources(minerals, showAll);
    const float first = m_iconPlaces[0].x;
    // The first two slots give the spacing for the whole row, so the places are taken to be evenly
    // spread.
    const float spacing = m_iconPlaces[1].x - first;
    // Half of the width left free by the shown entries. With slots at 0, 50 up to 300 and three
    // entries shown, this is (300 - 2 x 50) x 0.5 = 100, which puts them at 100, 150 and 200.
    const float shift =
        ((m_iconPlaces[MINERAL_COUNT - 1].x - first) - static_cast<float>(m_shown - 1) * spacing) * 0.5f;
    // Hidden entries are shifted too, which does no lasting harm: an entry with an icon gets its
    // recorded place again when an update next shows it.
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        if (!m_icons[i]) continue;
        for (engine::Node* node :
             {static_cast<engine::Node*>(m_icons[i].Get()), static_cast<engine::Node*>(m_labels[i].Get())}) {
            if (!node) continue;
            const engine::Point place = node->GetPosition();
            node->SetPosition(engine::Point{place.x + shift, place.y});
        }
        Shift(i, engine::Point{shift, 0});
    }
}

void ResourcesUILayer::Shift(int mineral, const engine::Point& by) {
    // A button stays on its icon, wherever the icon goes.
    if (!m_buttons[mineral]) return;
    const engine::Point place = m_buttons[mineral]->GetPosition();
    m_buttons[mineral]->SetPosition(engine::Point{place.x + by.x, place.y + by.y});
}

void ResourcesUILayer::updateText(const std::vector<iWideString>& texts) {
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        if (m_labels[i]) {
            // Labels hidden by an earlier update must be shown again. Fewer texts than minerals
            // leave the remaining labels empty: with three texts, those from index 3 on are blank.
            m_labels[i]->SetVisible(true);
            m_labels[i]->SetString(static_cast<size_t>(i) < texts.size() ? texts[static_cast<size_t>(i)].View()
                                                                         : std::wstring_view());
        }
        ShowIf(m_icons[i].Get(), true);
    }
}

int ResourcesUILayer::Selected() const {
    for (int i = 0; i < MINERAL_COUNT; ++i)
        if (m_buttons[i] && m_buttons[i]->IsOn()) return i;
    return -1;
}

void ResourcesUILayer::UnselectAll() {
    for (const auto& button : m_buttons) {
        if (!button) continue;
        button->SetOn(false);
        button->unselected();
    }
}

// Makes the toggles exclusive by switching all of them off and then restoring the tapped one if it
// was on.
void ResourcesUILayer::Tapped(int mineral) {
    engine::MenuItem* button = m_buttons[mineral].Get();
    if (!button) return;
    // Held: the delegate may rebuild the screen this bar is on.
    engine::RefPtr<ResourcesUILayer> self(this);
    // This is the state after the tap, and it has to be read before UnselectAll clears it. Off
    // means the tap cleared the choice.
    const bool on = button->IsOn();
    UnselectAll();
    if (on) {
        button->SetOn(true);
        button->selected();
    }
    // Comes last, so that Selected already agrees with the reported mineral when the delegate
    // asks.
    if (m_delegate) m_delegate->onResourceSelected(this, on ? mineral : -1);
}

bool ResourcesUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        // The first stem that binds ends the search; false tells the caller that the name is none
        // of this bar's.
        if (BindLayoutMember(name, node, kStems[i][0], m_labels[i], VD_LAYOUT_PLACE) ||
            BindLayoutMember(name, node, kStems[i][1], m_icons[i], VD_LAYOUT_PLACE) ||
            BindLayoutMember(name, node, kStems[i][2], m_buttons[i], VD_LAYOUT_PLACE))
            return true;
    }
    return false;
}

engine::MenuHandler ResourcesUILayer::onResolveMenuSelector(const std::string& name) {
    using Handler = void (ResourcesUILayer::*)(engine::Object*);
    struct Row {
        const char* name;
        Handler handler;
    };
    static const Row kRows[] = {
        {"onOre", &ResourcesUILayer::onOre},         {"onWood", &ResourcesUILayer::onWood},
        {"onMercury", &ResourcesUILayer::onMercury}, {"onGems", &ResourcesUILayer::onGems},
        {"onCrystal", &ResourcesUILayer::onCrystal}, {"onSulfur", &ResourcesUILayer::onSulfur},
        {"onGold", &ResourcesUILayer::onGold},
    };
    // Matched by name, so the order of the table does not have to follow the minerals.
    for (const Row& row : kRows)
        if (name == row.name) return engine::MakeMenuHandler(row.handler);
    return nullptr;
}
