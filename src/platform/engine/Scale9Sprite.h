// A picture that stretches to any size and keeps its borders: its frame is cut by four
// insets into nine patches; the corners keep their size, the edges stretch along one
// side and the centre both ways. The node's content size is the size it is drawn at
// (its preferred size); its colour and opacity tint the whole picture.
//
// The patches are plain data for a renderer: each takes a rectangle of the frame's
// texture in the frame's own terms (SpriteFrame::PartInPixels: of a rotated frame, where
// the patch lies turned, drawn with the frame's flag), and covers a rectangle of the
// node in points. The kept rectangle of a trimmed frame is the picture; its transparent
// border is not part of what stretches. A size smaller than the two insets of an axis
// shrinks that axis' border patches in proportion and leaves no centre.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/SpriteFrame.h"

namespace engine {

struct Insets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    friend bool operator==(const Insets&, const Insets&) = default;
};

struct Scale9Patch {
    Rect source;       // in the frame's texture, pixels from its top left, like the frame's own rectangle
    Rect destination;  // in the node, points, from its bottom left

    friend bool operator==(const Scale9Patch&, const Scale9Patch&) = default;
};

class Scale9Sprite : public Node {
public:
    Scale9Sprite() = default;
    static RefPtr<Scale9Sprite> Create() { return MakeRef<Scale9Sprite>(); }
    // The frame at its own size.
    static RefPtr<Scale9Sprite> CreateWithSpriteFrame(SpriteFrame* frame);
    // The frame of that name in the sprite-frame cache, else the whole image file of
    // that name; null when there is neither.
    static RefPtr<Scale9Sprite> CreateWithName(const std::string& name);

    SpriteFrame* GetSpriteFrame() const { return m_frame.get(); }
    // A null frame shows nothing; a frame sets no size.
    void SetSpriteFrame(SpriteFrame* frame);

    // In points of the frame; negative insets count as 0.
    const Insets& GetInsets() const { return m_insets; }
    void SetInsets(const Insets& insets);
    void SetInsetLeft(float inset);
    void SetInsetTop(float inset);
    void SetInsetRight(float inset);
    void SetInsetBottom(float inset);

    const Size& GetPreferredSize() const { return GetContentSize(); }
    void SetPreferredSize(const Size& size) { SetContentSize(size); }
    void SetContentSize(const Size& size) override;

    // The nine patches, bottom row first, left to right; patches of no area are left
    // out. Empty without a frame.
    const std::vector<Scale9Patch>& Patches() const { return m_patches; }
    // Counts the changes of the patches, so a renderer rebuilds only after one.
    unsigned Revision() const { return m_revision; }

private:
    void Rebuild();

    std::shared_ptr<SpriteFrame> m_frame;
    Insets m_insets;
    std::vector<Scale9Patch> m_patches;
    unsigned m_revision = 0;
};

}  // namespace engine
