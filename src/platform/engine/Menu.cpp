/*
 * Follows a touch over the menu's items and tells them when to look pressed and when to act. The
 * item under the touch is held in m_selectedItem from the beginning of the touch, passed on as the
 * touch slides to another item, and activated if still held at the end. Cancelling the touch or
 * exiting lets go of it without activating.
 */
#include "platform/engine/Menu.h"

#include "platform/engine/ScrollView.h"

namespace engine {

Menu::Menu() {
    SetTouchMode(TouchMode::kOneByOne);
    SetTouchPriority(kHandlerPriority);
    SetSwallowsTouches(true);
    SetMouseProxy(true);
    SetTouchEnabled(true);
}

bool Menu::InsideClipping(const Point& world) const {
    // One clipping view that misses the point is enough to refuse it, however far up it sits.
    for (const Node* node = Parent(); node; node = node->Parent()) {
        const auto* view = dynamic_cast<const ScrollView*>(node);
        if (view && view->IsClippingToBounds() && !view->ScreenRect().Contains(world)) return false;
    }
    return true;
}

MenuItem* Menu::ItemForTouch(const Point& world) const {
    if (!InsideClipping(world)) return nullptr;
    const Point local = ConvertToNodeSpace(world);
    // The topmost first: later children are drawn over earlier ones.
    const std::vector<Node*>& children = Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // A hidden or disabled item is passed over rather than blocking, so an item beneath it can
        // still be hit.
        if (!item || !item->IsVisible() || !item->IsEnabled()) continue;
        if (item->HitRect().Contains(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch) {
    // While an item is held, a second touch is turned away.
    if (m_selectedItem || !m_enabled || !IsVisibleWithAncestors()) return false;
    MenuItem* item = ItemForTouch(touch->getLocation());
    if (!item) return false;
    m_selectedItem = RefPtr<MenuItem>(item);
    item->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (!m_selectedItem) return;
    MenuItem* item = ItemForTouch(touch->getLocation());
    if (item == m_selectedItem.Get()) return;
    RefPtr<MenuItem> left = std::move(m_selectedItem);
    left->unselected();
    if (item) {
        m_selectedItem = RefPtr<MenuItem>(item);
        item->selected();
    }
}

void Menu::ccTouchEnded(Touch* touch) {
    (void)touch;
    // Held through the handler: it may rebuild the layout this menu is in.
    RefPtr<Menu> self(this);
    // Taken out of the member before the handler runs, so the menu no longer tracks it if the
    // handler causes another touch call or an exit.
    RefPtr<MenuItem> item = std::move(m_selectedItem);
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::ccTouchCancelled(Touch* touch) {
    (void)touch;
    RefPtr<MenuItem> item = std::move(m_selectedItem);
    if (item) item->unselected();
}

void Menu::OnExit() {
    if (RefPtr<MenuItem> item = std::move(m_selectedItem)) item->unselected();
    Layer::OnExit();
}

}  // namespace engine
