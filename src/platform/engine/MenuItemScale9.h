// A button drawn with stretchable pictures (Scale9Sprite.h) that keep their borders at
// any size: a normal, a selected and a disabled image, each optional, each a child of
// the item at z-order 0 (tags 1, 2 and 3) anchored at its bottom left and as large as
// the item. It has the toggle and sticky modes of every menu item (MenuItem.h).
#pragma once

#include <string>

#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/SpriteFrame.h"

namespace engine {

class MenuItemScale9 : public MenuItem {
public:
    static constexpr int kNormalTag = 1;
    static constexpr int kSelectedTag = 2;
    static constexpr int kDisabledTag = 3;

    // An item with no images.
    static RefPtr<MenuItemScale9> create();
    // Each image from a frame or image file of that name (Scale9Sprite::CreateWithName);
    // an empty name leaves the image out. The item takes the normal image's size.
    static RefPtr<MenuItemScale9> create(const std::string& normal, const std::string& selected,
                                         const std::string& disabled = std::string(), Object* target = nullptr,
                                         MenuHandler handler = nullptr);

    static RefPtr<MenuItemScale9> itemWithNormalImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled = std::string(),
                                                      Object* target = nullptr, MenuHandler handler = nullptr) {
        return create(normal, selected, disabled, target, handler);
    }

    void initWithNormalSprite(Scale9Sprite* normal, Scale9Sprite* selected, Scale9Sprite* disabled, Object* target,
                              MenuHandler handler);

    Scale9Sprite* getNormalImage() const { return m_normal; }
    Scale9Sprite* getSelectedImage() const { return m_selectedImage; }
    Scale9Sprite* getDisabledImage() const { return m_disabled; }
    // A different image replaces the old one (which goes, cleaned up) and takes the
    // item's size, full opacity and white.
    void setNormalImage(Scale9Sprite* image);
    void setSelectedImage(Scale9Sprite* image);
    void setDisabledImage(Scale9Sprite* image);
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

    // Each sets that inset of that image when the image exists.
    void setNormalInsetLeft(float inset);
    void setNormalInsetTop(float inset);
    void setNormalInsetRight(float inset);
    void setNormalInsetBottom(float inset);
    void setSelectedInsetLeft(float inset);
    void setSelectedInsetTop(float inset);
    void setSelectedInsetRight(float inset);
    void setSelectedInsetBottom(float inset);
    void setDisabledInsetLeft(float inset);
    void setDisabledInsetTop(float inset);
    void setDisabledInsetRight(float inset);
    void setDisabledInsetBottom(float inset);

    // The item's size and every image's.
    void SetContentSize(const Size& size) override;
    // Enabled: the normal image alone; disabled: the disabled image alone when there
    // is one, else the normal image.
    void updateImagesVisibility();

    // Stops the item's running actions after its handler while it is enabled.
    void activate() override;
    void SetEnabled(bool enabled) override;

protected:
    void ShowSelectedLook() override;
    void ShowNormalLook() override;
    void ShowDisabledLook() override { updateImagesVisibility(); }

private:
    void Replace(Scale9Sprite*& slot, Scale9Sprite* image, int tag);

    Scale9Sprite* m_normal = nullptr;  // children: the item holds them
    Scale9Sprite* m_selectedImage = nullptr;
    Scale9Sprite* m_disabled = nullptr;
};

}  // namespace engine
