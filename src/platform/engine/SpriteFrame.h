// One picture inside an atlas texture, with the geometry the atlas packer recorded:
// the rectangle it occupies in the texture, the size of the picture before the packer
// cut its transparent border away (the untrimmed size), and the shift of the kept
// rectangle from the picture's centre (x right, y up). All in pixels; the point
// versions divide by the director's content scale factor.
#pragma once

#include <memory>

#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Size.h"
#include "platform/engine/Texture2D.h"

namespace engine {

class SpriteFrame : public std::enable_shared_from_this<SpriteFrame> {
public:
    SpriteFrame(std::shared_ptr<Texture2D> texture, const Rect& rectInPixels, bool rotated, const Point& offsetInPixels,
                const Size& originalSizeInPixels);

    // A frame of its own with the same geometry and texture; changing the copy
    // leaves the original as it is.
    std::shared_ptr<SpriteFrame> Clone() const { return std::make_shared<SpriteFrame>(*this); }

    // A handle that keeps the frame alive while held when the frame is shared (as every
    // cached frame is); for a frame owned some other way, a handle that owns nothing.
    std::shared_ptr<SpriteFrame> KeepAlive();

    Texture2D* GetTexture() const { return m_texture.get(); }
    const std::shared_ptr<Texture2D>& TextureRef() const { return m_texture; }

    // A negative width draws the picture mirrored left to right.
    const Rect& RectInPixels() const { return m_rectInPixels; }
    void SetRectInPixels(const Rect& rect) { m_rectInPixels = rect; }
    // Rotated frames are stored a quarter turn clockwise in the texture; the
    // rectangle is still given in the picture's own orientation.
    bool IsRotated() const { return m_rotated; }
    // A part of the kept picture (pixels from its top-left corner, in its own
    // orientation) as a rectangle of the texture in the same terms as RectInPixels: for
    // a rotated frame the origin is the top-left corner of where the part lies turned,
    // and the size is still the part's own. What stretches or tiles a frame cuts it so.
    Rect PartInPixels(const Rect& part) const;
    const Point& OffsetInPixels() const { return m_offsetInPixels; }
    const Size& OriginalSizeInPixels() const { return m_originalSizeInPixels; }

    Rect GetRect() const;
    Point GetOffset() const;
    Size GetOriginalSize() const;

private:
    std::shared_ptr<Texture2D> m_texture;
    Rect m_rectInPixels;
    bool m_rotated;
    Point m_offsetInPixels;
    Size m_originalSizeInPixels;
};

}  // namespace engine
