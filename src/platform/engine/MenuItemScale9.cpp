/*
 * Builds a button from up to three stretchable child images and switches their visibility as the
 * item is pressed, released, enabled or disabled. Names and frames are first turned into sprites,
 * and every image then enters through one replacement step that attaches it, sizes it and sets
 * what is visible. The image pointers are plain ones, kept valid by the references the item's
 * child list holds. Resizing the item passes the new size on to the images.
 */
#include "platform/engine/MenuItemScale9.h"

namespace engine {

RefPtr<MenuItemScale9> MenuItemScale9::create() {
    return MakeRef<MenuItemScale9>();
}

RefPtr<MenuItemScale9> MenuItemScale9::create(const std::string& normal, const std::string& selected,
                                              const std::string& disabled, Object* target, MenuHandler handler) {
    auto image = [](const std::string& name) {
        return name.empty() ? RefPtr<Scale9Sprite>() : Scale9Sprite::CreateWithName(name);
    };
    RefPtr<MenuItemScale9> item = create();
    // The three temporary references last until this call returns, by which time the child list
    // has retained the sprites. An empty name passes null for its image.
    item->initWithNormalSprite(image(normal).Get(), image(selected).Get(), image(disabled).Get(), target, handler);
    return item;
}

void MenuItemScale9::initWithNormalSprite(Scale9Sprite* normal, Scale9Sprite* selected, Scale9Sprite* disabled,
                                          Object* target, MenuHandler handler) {
    SetTarget(target, handler);
    // The images' own sizes count, not the item's (still empty).
    const Size size = normal ? normal->GetContentSize() : Size{};
    // Attaching gives each image the item's present size as its preferred size, so the normal
    // image's own size had to be read before this. The closing SetContentSize then brings all the
    // images to that size.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (normal) SetContentSize(size);
}

void MenuItemScale9::Replace(Scale9Sprite*& slot, Scale9Sprite* image, int tag) {
    // Setting the image already in place, or null on an empty slot, changes nothing; going on
    // would remove the very image being set.
    if (slot == image) return;
    if (image) {
        AddChild(image, 0, tag);
        image->SetAnchorPoint(Point{0, 0});
    }
    // Removal can destroy the old image, so the slot is given its new value right after, before
    // anything reads it again.
    if (slot) RemoveChild(slot, true);
    slot = image;
    if (image) {
        image->SetPreferredSize(GetContentSize());
        image->SetOpacity(255);
        image->SetColor(kWhite3B);
    }
    // A new selected image is hidden here and waits for ShowSelectedLook.
    updateImagesVisibility();
}

void MenuItemScale9::setNormalImage(Scale9Sprite* image) {
    Replace(m_normal, image, kNormalTag);
}

void MenuItemScale9::setSelectedImage(Scale9Sprite* image) {
    Replace(m_selectedImage, image, kSelectedTag);
}

void MenuItemScale9::setDisabledImage(Scale9Sprite* image) {
    Replace(m_disabled, image, kDisabledTag);
}

void MenuItemScale9::setNormalSpriteFrame(SpriteFrame* frame) {
    // The temporary reference holds the new sprite through the call; after that the child list
    // keeps it alive.
    setNormalImage(Scale9Sprite::CreateWithSpriteFrame(frame).Get());
}

void MenuItemScale9::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Scale9Sprite::CreateWithSpriteFrame(frame).Get());
}

void MenuItemScale9::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Scale9Sprite::CreateWithSpriteFrame(frame).Get());
}

void MenuItemScale9::setNormalInsetLeft(float inset) {
    if (m_normal) m_normal->SetInsetLeft(inset);
}
void MenuItemScale9::setNormalInsetTop(float inset) {
    if (m_normal) m_normal->SetInsetTop(inset);
}
void MenuItemScale9::setNormalInsetRight(float inset) {
    if (m_normal) m_normal->SetInsetRight(inset);
}
void MenuItemScale9::setNormalInsetBottom(float inset) {
    if (m_normal) m_normal->SetInsetBottom(inset);
}
void MenuItemScale9::setSelectedInsetLeft(float inset) {
    if (m_selectedImage) m_selectedImage->SetInsetLeft(inset);
}
void MenuItemScale9::setSelectedInsetTop(float inset) {
    if (m_selectedImage) m_selectedImage->SetInsetTop(inset);
}
void MenuItemScale9::setSelectedInsetRight(float inset) {
    if (m_selectedImage) m_selectedImage->SetInsetRight(inset);
}
void MenuItemScale9::setSelectedInsetBottom(float inset) {
    if (m_selectedImage) m_selectedImage->SetInsetBottom(inset);
}
void MenuItemScale9::setDisabledInsetLeft(float inset) {
    if (m_disabled) m_disabled->SetInsetLeft(inset);
}
void MenuItemScale9::setDisabledInsetTop(float inset) {
    if (m_disabled) m_disabled->SetInsetTop(inset);
}
void MenuItemScale9::setDisabledInsetRight(float inset) {
    if (m_disabled) m_disabled->SetInsetRight(inset);
}
void MenuItemScale9::setDisabledInsetBottom(float inset) {
    if (m_disabled) m_disabled->SetInsetBottom(inset);
}

void MenuItemScale9::SetContentSize(const Size& size) {
    MenuItem::SetContentSize(size);
    for (Scale9Sprite* image : {m_normal, m_selectedImage, m_disabled})
        if (image) image->SetPreferredSize(size);
}

void MenuItemScale9::updateImagesVisibility() {
    const bool disabledAlone = !IsEnabled() && m_disabled;
    if (m_normal) m_normal->SetVisible(!disabledAlone);
    if (m_selectedImage) m_selectedImage->SetVisible(false);
    if (m_disabled) m_disabled->SetVisible(disabledAlone);
}

void MenuItemScale9::SetEnabled(bool enabled) {
    // The base call comes first because updateImagesVisibility reads IsEnabled.
    MenuItem::SetEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemScale9::ShowSelectedLook() {
    // With no normal image the looks do not switch at all; the lines below use m_normal without a
    // further check.
    if (!m_normal) return;
    if (m_disabled) m_disabled->SetVisible(false);
    if (m_selectedImage) {
        m_normal->SetVisible(false);
        m_selectedImage->SetVisible(true);
    } else {
        // Without a selected image the normal one also serves as the pressed look.
        m_normal->SetVisible(true);
    }
}

void MenuItemScale9::ShowNormalLook() {
    if (!m_normal) return;
    m_normal->SetVisible(true);
    if (m_selectedImage) m_selectedImage->SetVisible(false);
    if (m_disabled) m_disabled->SetVisible(false);
}

void MenuItemScale9::activate() {
    // The handler may drop the last outside reference to this item; this one keeps it alive for
    // the IsEnabled test after it.
    RefPtr<MenuItemScale9> self(this);
    MenuItem::activate();
    // Tested after the handler has run, so a handler that disables the item leaves its actions
    // running.
    if (IsEnabled()) StopAllActions();
}

}  // namespace engine
