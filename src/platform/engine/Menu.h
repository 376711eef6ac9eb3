// A menu: the layer that holds menu items (MenuItem.h) as its children and gives them
// touches. It takes touches one by one before ordinary layers (priority -128),
// swallowing those that begin on an enabled, visible item: the item is selected while
// the touch stays on it and activated when it ends there. Touches outside every item
// pass on to whoever is behind. The left mouse button works as a touch.
//
// A menu takes nothing while it or an ancestor is hidden or it is disabled, and takes
// only points that lie inside every clipping scroll view it is in.
#pragma once

#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Touch.h"

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kHandlerPriority = -128;

    Menu();
    static RefPtr<Menu> Create() { return MakeRef<Menu>(); }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // The item a touch is on, while one is tracked.
    MenuItem* SelectedItem() const { return m_selectedItem.Get(); }

    // The enabled, visible item child at a point of the screen, or null.
    MenuItem* ItemForTouch(const Point& world) const;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

    void OnExit() override;

private:
    bool InsideClipping(const Point& world) const;

    bool m_enabled = true;
    RefPtr<MenuItem> m_selectedItem;
};

}  // namespace engine
