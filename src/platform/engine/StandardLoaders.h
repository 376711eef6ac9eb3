// The loaders of the engine's node classes (NodeLoader.h) and their properties, each
// on top of its base class's. A game's loader of a layer class derives from
// LayerLoader and makes its own node.
//
// - Node: pos, size, anchor, scale, visible, tag, ignoreAnchor, color, opacity,
//   cascadeColor, cascadeOpacity.
// - Layer: touchEnabled, touchPriority, touchMode ("all" or "one"), swallows,
//   keypadEnabled, mouseProxy.
// - LayerColor: as Layer; "color" and "opacity" are its fill.
// - Sprite, TilingSprite: frame. Scale9Sprite: frame, insets ("left,top,right,bottom"
//   in layout units), insetLeft, insetTop, insetRight, insetBottom.
// - LabelBMFont: font, text, textKey (a text of the game's language files), width
//   (layout units; lines wrap there), align ("left", "center", "right").
// - Menu: as Layer, and enabled. MenuItem: enabled, toggle, sticky, on.
// - MenuItemImage: normalSpriteFrame, selectedSpriteFrame, disabledSpriteFrame.
// - MenuItemScale9: the three frames, contentSize (points, not scaled), and the twelve
//   insets normalInsetLeft ... disabledInsetBottom (layout units).
// - MenuItemColor: normalcolor, selectedcolor ("r,g,b,a"; missing fields are 0),
//   contentsize ("w,h" in points; the scale becomes 1).
// - ScrollView, PagedScrollView: as Layer, and direction ("horizontal", "vertical",
//   "both"), clip, containerSize (layout units). The element's one child node is the
//   content container; without one the container is an empty node of containerSize.
#pragma once

#include "platform/engine/Layer.h"
#include "platform/engine/NodeLoader.h"
#include "platform/engine/RefPtr.h"

namespace engine {

class NodeLoaderLibrary;

class LayerLoader : public NodeLoader {
public:
    LayerLoader();
    RefPtr<Node> CreateNode() override { return Layer::Create(); }
};

class LayerColorLoader : public LayerLoader {
public:
    RefPtr<Node> CreateNode() override;
};

class SpriteLoader : public NodeLoader {
public:
    SpriteLoader();
    RefPtr<Node> CreateNode() override;
};

class TilingSpriteLoader : public NodeLoader {
public:
    TilingSpriteLoader();
    RefPtr<Node> CreateNode() override;
};

class Scale9SpriteLoader : public NodeLoader {
public:
    Scale9SpriteLoader();
    RefPtr<Node> CreateNode() override;
};

class LabelBMFontLoader : public NodeLoader {
public:
    LabelBMFontLoader();
    RefPtr<Node> CreateNode() override;
};

class MenuLoader : public LayerLoader {
public:
    MenuLoader();
    RefPtr<Node> CreateNode() override;
};

class MenuItemLoader : public NodeLoader {
public:
    MenuItemLoader();
    RefPtr<Node> CreateNode() override;
};

class MenuItemImageLoader : public MenuItemLoader {
public:
    MenuItemImageLoader();
    RefPtr<Node> CreateNode() override;
};

class MenuItemScale9Loader : public MenuItemLoader {
public:
    MenuItemScale9Loader();
    RefPtr<Node> CreateNode() override;
};

class MenuItemColorLoader : public MenuItemLoader {
public:
    MenuItemColorLoader();
    RefPtr<Node> CreateNode() override;
};

class ScrollViewLoader : public LayerLoader {
public:
    ScrollViewLoader();
    RefPtr<Node> CreateNode() override;
    void AddChildNode(Node& node, Node& child, int zOrder, const LayoutProperty& where) override;
};

class PagedScrollViewLoader : public ScrollViewLoader {
public:
    RefPtr<Node> CreateNode() override;
};

// Registers the loaders above under their class names.
void RegisterStandardLoaders(NodeLoaderLibrary& library);

}  // namespace engine
