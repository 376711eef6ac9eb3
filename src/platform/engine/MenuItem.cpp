/*
 * Keeps the pressed, toggled and sticky state of a menu item, shows the look that fits it and
 * calls the handler on activation. The image item keeps up to three child nodes, one for each
 * look, and shows at most one at a time. A toggle changes in activate(), which expects
 * unselected() to have been called first on release, as the menu does.
 */
#include "platform/engine/MenuItem.h"

#include "platform/Clock.h"
#include "platform/engine/Scheduler.h"

namespace engine {

namespace {

// Held while a handler runs, unless it is already on its way out.
RefPtr<Object> HoldWhileCalled(Object* object) {
    return object && object->RetainCount() > 0 ? RefPtr<Object>(object) : RefPtr<Object>();
}

}  // namespace

// The pressed state survives disabling unless unselected() is called meanwhile, so enabling again
// can bring the selected look back.
void MenuItem::SetEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled)
        ShowDisabledLook();
    else if (m_selected)
        ShowSelectedLook();
    else
        ShowNormalLook();
}

void MenuItem::selected() {
    if (!m_enabled) return;
    // An off toggle keeps its normal look while pressed: it changes on release.
    if (m_toggle && !m_on) {
        unselected();
        return;
    }
    m_selected = true;
    ShowSelectedLook();
    // From here on unselected() returns early, so the selected look outlasts the release.
    if (m_sticky) m_on = true;
}

void MenuItem::unselected() {
    if ((m_sticky && m_on) || (m_toggle && m_on)) return;
    m_selected = false;
    if (m_enabled)
        ShowNormalLook();
    else
        ShowDisabledLook();
}

void MenuItem::activate() {
    if (!m_enabled) return;
    // The handler may take this item's whole tree away: it returns into a living item.
    RefPtr<MenuItem> self(this);
    if (m_toggle) {
        // Flipped before the calls below because both read it: with the old value selected() would
        // turn an item being switched on back to normal, and unselected() would leave one being
        // switched off as it is.
        m_on = !m_on;
        if (m_on)
            selected();
        else
            unselected();
    }
    bool doublePress = false;
    if (m_doubleHandler) {
        const double now = Scheduler::Instance().ClockInUse().Monotonic();
        // The first press of a pair has already run the plain handler, since nothing waits for a
        // second. Three quick presses therefore run plain, double, plain.
        doublePress = m_hasLastActivation && now - m_lastActivation <= kDoublePressInterval;
        // A third press starts a new pair.
        m_hasLastActivation = !doublePress;
        m_lastActivation = now;
    }
    Object* target = doublePress ? m_doubleTarget : m_target;
    const MenuHandler handler = doublePress ? m_doubleHandler : m_handler;
    // A double press whose target is missing ends here and does not fall back to the plain
    // handler.
    if (!target || !handler) return;
    RefPtr<Object> held = HoldWhileCalled(target);
    (target->*handler)(this);
}

RefPtr<MenuItemImage> MenuItemImage::Create(SpriteFrame* normal, SpriteFrame* selected, SpriteFrame* disabled) {
    RefPtr<MenuItemImage> item = Create();
    item->SetNormalSpriteFrame(normal);
    item->SetSelectedSpriteFrame(selected);
    item->SetDisabledSpriteFrame(disabled);
    return item;
}

void MenuItemImage::Replace(Node*& slot, Node* image, int tag) {
    if (slot == image) return;
    if (image) {
        AddChild(image, 0, tag);
        image->SetAnchorPoint(Point{0, 0});
        image->SetPosition(Point{0, 0});
    }
    if (slot) RemoveChild(slot, true);
    // Set before the look is refreshed, because Show() reads the images through these members. The
    // refresh is needed since a new image may not be the one to show in the current state.
    slot = image;
    if (!IsEnabled())
        ShowDisabledLook();
    else if (IsSelected())
        ShowSelectedLook();
    else
        ShowNormalLook();
}

void MenuItemImage::SetNormalImage(Node* image) {
    Replace(m_normalImage, image, kNormalTag);
    // The item takes its size from the normal image alone; clearing that image keeps the last
    // size.
    if (image) SetContentSize(image->GetContentSize());
}

void MenuItemImage::SetSelectedImage(Node* image) {
    Replace(m_selectedImage, image, kSelectedTag);
}

void MenuItemImage::SetDisabledImage(Node* image) {
    Replace(m_disabledImage, image, kDisabledTag);
}

void MenuItemImage::SetNormalSpriteFrame(SpriteFrame* frame) {
    // The temporary reference lasts until the call returns, and by then Replace has added the
    // sprite as a child.
    SetNormalImage(frame ? Sprite::CreateWithSpriteFrame(frame).Get() : nullptr);
}

void MenuItemImage::SetSelectedSpriteFrame(SpriteFrame* frame) {
    SetSelectedImage(frame ? Sprite::CreateWithSpriteFrame(frame).Get() : nullptr);
}

void MenuItemImage::SetDisabledSpriteFrame(SpriteFrame* frame) {
    SetDisabledImage(frame ? Sprite::CreateWithSpriteFrame(frame).Get() : nullptr);
}

// Null hides all the images, which happens when neither the wanted image nor the normal one is
// set.
void MenuItemImage::Show(const Node* shown) {
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image) image->SetVisible(image == shown);
}

void MenuItemImage::ShowSelectedLook() {
    Show(m_selectedImage ? m_selectedImage : m_normalImage);
}

void MenuItemImage::ShowNormalLook() {
    Show(m_normalImage);
}

void MenuItemImage::ShowDisabledLook() {
    Show(m_disabledImage ? m_disabledImage : m_normalImage);
}

}  // namespace engine
