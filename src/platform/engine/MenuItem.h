// The buttons of a menu (Menu.h). A menu item is a node with a handler: a member of a
// target object, called with the item when the item is activated (a touch that began
// on it ends on it). An item has a normal and a selected look (pressed), and shows a
// disabled look while it is disabled; a disabled item is never selected or activated.
//
// Every item can also be:
// - a toggle: each activation flips its on state and shows the selected look while it
//   is on and the normal one while it is off, before its handler runs; pressing an
//   item that is off does not change its look;
// - sticky: once pressed it stays pressed (on) until the program clears it;
// - given a second handler for a double press: an activation that follows the
//   previous one within the double-press interval (on the scheduler's clock) runs that
//   handler in place of the first; the toggle still flips.
// The on state can be read and set by the program; setting it changes no look.
//
// An item holds its target only while a handler runs; whoever owns the item keeps
// the target alive longer than the item's tree.
//
// MenuItemImage draws its looks with sprites: its normal, selected and disabled
// images are child nodes, of which it shows one.
#pragma once

#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrame.h"

namespace engine {

// A handler of a menu item: a member function of the target taking the item.
using MenuHandler = void (Object::*)(Object* sender);

template <class T>
MenuHandler MakeMenuHandler(void (T::*member)(Object* sender)) {
    return static_cast<MenuHandler>(member);
}

class MenuItem : public Node {
public:
    // Seconds within which a second activation is a double press.
    static constexpr double kDoublePressInterval = 0.35;

    MenuItem() = default;
    static RefPtr<MenuItem> Create() { return MakeRef<MenuItem>(); }

    void SetTarget(Object* target, MenuHandler handler) {
        m_target = target;
        m_handler = handler;
    }
    Object* Target() const { return m_target; }
    MenuHandler Handler() const { return m_handler; }
    // No handler (null) ends double presses: every activation is a single one.
    void SetDoublePressTarget(Object* target, MenuHandler handler) {
        m_doubleTarget = target;
        m_doubleHandler = handler;
    }
    MenuHandler DoublePressHandler() const { return m_doubleHandler; }

    bool IsEnabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);
    bool IsSelected() const { return m_selected; }

    bool IsToggle() const { return m_toggle; }
    void SetToggle(bool toggle) { m_toggle = toggle; }
    bool IsSticky() const { return m_sticky; }
    void SetSticky(bool sticky) { m_sticky = sticky; }
    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

    // The touch went down on the item.
    virtual void selected();
    // The touch left the item or ended.
    virtual void unselected();
    // The touch ended on the item (after unselected): flips a toggle, then runs the
    // handler, or the double-press handler for the second press of a double press.
    virtual void activate();

    // The item's rectangle in its parent's space, where touches hit it.
    Rect HitRect() const { return BoundingBox(); }

protected:
    // The looks; the base item has none.
    virtual void ShowSelectedLook() {}
    virtual void ShowNormalLook() {}
    virtual void ShowDisabledLook() {}

private:
    Object* m_target = nullptr;
    MenuHandler m_handler = nullptr;
    Object* m_doubleTarget = nullptr;
    MenuHandler m_doubleHandler = nullptr;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_toggle = false;
    bool m_sticky = false;
    bool m_on = false;
    bool m_hasLastActivation = false;
    double m_lastActivation = 0.0;
};

class MenuItemImage : public MenuItem {
public:
    static constexpr int kNormalTag = 1;
    static constexpr int kSelectedTag = 2;
    static constexpr int kDisabledTag = 3;

    MenuItemImage() { SetAnchorPoint(Point{0.5f, 0.5f}); }
    static RefPtr<MenuItemImage> Create() { return MakeRef<MenuItemImage>(); }
    // Frames may be null (no such look); the item takes the normal frame's size.
    static RefPtr<MenuItemImage> Create(SpriteFrame* normal, SpriteFrame* selected, SpriteFrame* disabled = nullptr);

    // Any node as a look: added at the item's bottom left, the old one removed.
    void SetNormalImage(Node* image);
    void SetSelectedImage(Node* image);
    void SetDisabledImage(Node* image);
    Node* NormalImage() const { return m_normalImage; }
    Node* SelectedImage() const { return m_selectedImage; }
    Node* DisabledImage() const { return m_disabledImage; }
    // A sprite of the frame as that look; the normal one also gives the item its size.
    void SetNormalSpriteFrame(SpriteFrame* frame);
    void SetSelectedSpriteFrame(SpriteFrame* frame);
    void SetDisabledSpriteFrame(SpriteFrame* frame);

protected:
    void ShowSelectedLook() override;
    void ShowNormalLook() override;
    void ShowDisabledLook() override;

private:
    void Replace(Node*& slot, Node* image, int tag);
    void Show(const Node* shown);

    Node* m_normalImage = nullptr;  // children: the item holds them
    Node* m_selectedImage = nullptr;
    Node* m_disabledImage = nullptr;
};

}  // namespace engine
