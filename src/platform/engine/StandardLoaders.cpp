/*
 * Ties the property names of layouts to setters on nodes, with one loader class for each kind of
 * node, and registers the loaders by name in a library. A loader's constructor records its
 * handlers through On, and CreateNode makes the bare node that they later act on. Handlers that
 * need a number, a flag or a frame call the setter only when the property yields one, so unusable
 * text leaves the node as it was. Where order matters the handler names a phase: pictures and
 * fonts go first, and the insets that refine a button's pictures go last.
 */
#include "platform/engine/StandardLoaders.h"

#include <algorithm>
#include <string>

#include "platform/engine/LabelBMFont.h"
#include "platform/engine/LayoutReader.h"
#include "platform/engine/LayoutValues.h"
#include "platform/engine/Menu.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/MenuItemColor.h"
#include "platform/engine/MenuItemScale9.h"
#include "platform/engine/NodeLoaderLibrary.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TilingSprite.h"

namespace engine {

namespace {

// The colour texts of coloured buttons: up to four numbers, missing ones 0, read
// from at most 256 characters.
std::optional<Color4B> ReadColor4(const LayoutProperty& p) {
    // Only the part that is parsed is cut to the limit; the warning quotes the whole text.
    const std::string_view text = p.Text().substr(0, 256);
    const std::vector<std::string_view> parts = SplitLayoutList(text);
    int values[4] = {};
    // Checked before the loop, so the index can never run past the four values.
    bool good = parts.size() <= 4;
    for (size_t i = 0; good && i < parts.size(); ++i) {
        // An empty part keeps its 0: the parts 255, nothing and 10 give 255, 0, 10, 0. The fourth
        // value is 0 as well unless it is written.
        if (parts[i].empty()) continue;
        const std::optional<int> value = ParseLayoutInt(parts[i]);
        // The range check is what makes the casts to uint8_t below exact; 256 would otherwise wrap
        // round to 0.
        good = value && *value >= 0 && *value <= 255;
        if (good) values[i] = *value;
    }
    if (!good) {
        p.Warn("\"" + std::string(p.Text()) + "\" is not a colour (up to four numbers from 0 to 255)");
        return std::nullopt;
    }
    return Color4B{static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[2]),
                   static_cast<uint8_t>(values[3])};
}

// Works as ReadColor4 does but for two numbers and without an upper limit. A missing number counts
// as 0, so an empty text reads as 0 by 0 rather than as a fault. The result is not scaled.
std::optional<Size> ReadIntSize(const LayoutProperty& p) {
    const std::vector<std::string_view> parts = SplitLayoutList(p.Text().substr(0, 256));
    int values[2] = {};
    bool good = parts.size() <= 2;
    for (size_t i = 0; good && i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        const std::optional<int> value = ParseLayoutInt(parts[i]);
        good = value && *value >= 0;
        if (good) values[i] = *value;
    }
    if (!good) {
        p.Warn("\"" + std::string(p.Text()) + "\" is not a size (two whole numbers)");
        return std::nullopt;
    }
    return Size{static_cast<float>(values[0]), static_cast<float>(values[1])};
}

}  // namespace

LayerLoader::LayerLoader() {
    On<Layer>("touchEnabled", [](Layer& layer, const LayoutProperty& p) {
        if (auto v = p.Bool()) layer.SetTouchEnabled(*v);
    });
    On<Layer>("touchPriority", [](Layer& layer, const LayoutProperty& p) {
        if (auto v = p.Int()) layer.SetTouchPriority(*v);
    });
    // The words are compared exactly, so "All" only logs a warning and the mode stays as it was.
    On<Layer>("touchMode", [](Layer& layer, const LayoutProperty& p) {
        if (p.Text() == "all")
            layer.SetTouchMode(Layer::TouchMode::kAllAtOnce);
        else if (p.Text() == "one")
            layer.SetTouchMode(Layer::TouchMode::kOneByOne);
        else
            p.Warn("\"" + std::string(p.Text()) + "\" is not \"all\" or \"one\"");
    });
    On<Layer>("swallows", [](Layer& layer, const LayoutProperty& p) {
        if (auto v = p.Bool()) layer.SetSwallowsTouches(*v);
    });
    On<Layer>("keypadEnabled", [](Layer& layer, const LayoutProperty& p) {
        if (auto v = p.Bool()) layer.SetKeypadEnabled(*v);
    });
    On<Layer>("mouseProxy", [](Layer& layer, const LayoutProperty& p) {
        if (auto v = p.Bool()) layer.SetMouseProxy(*v);
    });
}

RefPtr<Node> LayerColorLoader::CreateNode() {
    // Black with a full fourth component, so the layer has a defined colour before any property is
    // applied.
    return LayerColor::Create(Color4B{0, 0, 0, 255});
}

SpriteLoader::SpriteLoader() {
    // Runs in the first phase, so that the picture is in place before the properties of later
    // phases are applied. Without a frame the sprite stays as it was created.
    On<Sprite>("frame", kPhaseFirst, [](Sprite& sprite, const LayoutProperty& p) {
        if (SpriteFrame* frame = p.Frame()) sprite.SetSpriteFrame(frame);
    });
}

RefPtr<Node> SpriteLoader::CreateNode() {
    return Sprite::Create();
}

TilingSpriteLoader::TilingSpriteLoader() {
    On<TilingSprite>("frame", kPhaseFirst, [](TilingSprite& sprite, const LayoutProperty& p) {
        if (SpriteFrame* frame = p.Frame()) sprite.SetSpriteFrame(frame);
    });
}

RefPtr<Node> TilingSpriteLoader::CreateNode() {
    return TilingSprite::Create();
}

Scale9SpriteLoader::Scale9SpriteLoader() {
    On<Scale9Sprite>("frame", kPhaseFirst, [](Scale9Sprite& sprite, const LayoutProperty& p) {
        SpriteFrame* frame = p.Frame();
        if (!frame) return;
        // The frame's own size until the layout gives one.
        const bool sized = sprite.GetContentSize() != Size{};
        // The size is tested before this call, so whatever SetSpriteFrame does to it cannot pass
        // for a size from the layout. A sprite without a size takes the frame's, say 40 by 50,
        // while one already set to 200 by 60 keeps that.
        sprite.SetSpriteFrame(frame);
        if (!sized) sprite.SetContentSize(frame->GetRect().size);
    });
    On<Scale9Sprite>("insets", [](Scale9Sprite& sprite, const LayoutProperty& p) {
        float v[4];
        // All four numbers or nothing: a shorter list leaves the present insets alone.
        if (!p.Numbers(v, 4)) return;
        // Insets have a scale factor of their own, separate from the one for sizes. With a factor
        // of 2, an inset written as 10 is set as 20.
        const float k = p.Reader().Scales().insets;
        sprite.SetInsets(Insets{v[0] * k, v[1] * k, v[2] * k, v[3] * k});
    });
    // Pairs a property name with the setter it drives, so that one loop can register the four
    // sides with the same handler body.
    struct Side {
        const char* name;
        void (Scale9Sprite::*set)(float);
    };
    for (const Side side :
         {Side{"insetLeft", &Scale9Sprite::SetInsetLeft}, Side{"insetTop", &Scale9Sprite::SetInsetTop},
          Side{"insetRight", &Scale9Sprite::SetInsetRight}, Side{"insetBottom", &Scale9Sprite::SetInsetBottom}}) {
        // The setter is captured by value because the handler runs long after the loop variable is
        // gone; a reference would dangle. Each handler changes one side only and leaves the other
        // three.
        On<Scale9Sprite>(side.name, [set = side.set](Scale9Sprite& sprite, const LayoutProperty& p) {
            if (auto v = p.Float()) (sprite.*set)(*v * p.Reader().Scales().insets);
        });
    }
}

RefPtr<Node> Scale9SpriteLoader::CreateNode() {
    return Scale9Sprite::Create();
}

LabelBMFontLoader::LabelBMFontLoader() {
    // The font comes first, so that text, width and alignment are applied to a label that already
    // has it.
    On<LabelBMFont>("font", kPhaseFirst,
                    [](LabelBMFont& label, const LayoutProperty& p) { label.SetFntFile(std::string(p.Text())); });
    On<LabelBMFont>("text", [](LabelBMFont& label, const LayoutProperty& p) { label.SetString(p.Text()); });
    // The text is a key which the reader turns into the words to show. It ends in the same
    // SetString as "text", so if a layout gives both, the handler that runs later wins.
    On<LabelBMFont>("textKey", [](LabelBMFont& label, const LayoutProperty& p) {
        label.SetString(p.Reader().ResolveText(std::string(p.Text())));
    });
    On<LabelBMFont>("width", [](LabelBMFont& label, const LayoutProperty& p) {
        // A width is a length in the layout and takes the size factor, not the one for insets: 120
        // with a factor of 0.5 becomes 60.
        if (auto v = p.Float()) label.SetWidth(*v * p.Reader().Scales().size);
    });
    // An unknown word is reported and the alignment stays as it was; there is no fallback to
    // "left".
    On<LabelBMFont>("align", [](LabelBMFont& label, const LayoutProperty& p) {
        if (p.Text() == "left")
            label.SetAlignment(TextAlignment::kLeft);
        else if (p.Text() == "center")
            label.SetAlignment(TextAlignment::kCenter);
        else if (p.Text() == "right")
            label.SetAlignment(TextAlignment::kRight);
        else
            p.Warn("\"" + std::string(p.Text()) + "\" is not \"left\", \"center\" or \"right\"");
    });
}

RefPtr<Node> LabelBMFontLoader::CreateNode() {
    return LabelBMFont::Create();
}

MenuLoader::MenuLoader() {
    On<Menu>("enabled", [](Menu& menu, const LayoutProperty& p) {
        if (auto v = p.Bool()) menu.SetEnabled(*v);
    });
}

RefPtr<Node> MenuLoader::CreateNode() {
    return Menu::Create();
}

MenuItemLoader::MenuItemLoader() {
    On<MenuItem>("enabled", [](MenuItem& item, const LayoutProperty& p) {
        if (auto v = p.Bool()) item.SetEnabled(*v);
    });
    On<MenuItem>("toggle", [](MenuItem& item, const LayoutProperty& p) {
        if (auto v = p.Bool()) item.SetToggle(*v);
    });
    On<MenuItem>("sticky", [](MenuItem& item, const LayoutProperty& p) {
        if (auto v = p.Bool()) item.SetSticky(*v);
    });
    // Like the other three it names no phase, so nothing here settles whether it runs before or
    // after "toggle".
    On<MenuItem>("on", [](MenuItem& item, const LayoutProperty& p) {
        if (auto v = p.Bool()) item.SetOn(*v);
    });
}

RefPtr<Node> MenuItemLoader::CreateNode() {
    return MenuItem::Create();
}

MenuItemImageLoader::MenuItemImageLoader() {
    // One entry for each look of the button, pairing the property with its setter. A new look
    // needs only a new row in the list below.
    struct Look {
        const char* name;
        void (MenuItemImage::*set)(SpriteFrame*);
    };
    for (const Look look : {Look{"normalSpriteFrame", &MenuItemImage::SetNormalSpriteFrame},
                            Look{"selectedSpriteFrame", &MenuItemImage::SetSelectedSpriteFrame},
                            Look{"disabledSpriteFrame", &MenuItemImage::SetDisabledSpriteFrame}}) {
        // Each look is set by itself, so a layout may leave some out, and a frame that is not
        // found does not disturb the others.
        On<MenuItemImage>(look.name, kPhaseFirst, [set = look.set](MenuItemImage& item, const LayoutProperty& p) {
            if (SpriteFrame* frame = p.Frame()) (item.*set)(frame);
        });
    }
}

RefPtr<Node> MenuItemImageLoader::CreateNode() {
    return MenuItemImage::Create();
}

MenuItemScale9Loader::MenuItemScale9Loader() {
    // Cannot be shared with the image item above, because a pointer to a member function belongs
    // to one class.
    struct Look {
        const char* name;
        void (MenuItemScale9::*set)(SpriteFrame*);
    };
    for (const Look look : {Look{"normalSpriteFrame", &MenuItemScale9::setNormalSpriteFrame},
                            Look{"selectedSpriteFrame", &MenuItemScale9::setSelectedSpriteFrame},
                            Look{"disabledSpriteFrame", &MenuItemScale9::setDisabledSpriteFrame}}) {
        // The first phase here and the last phase for the insets below form a pair: moving either
        // one could apply an inset before its picture is set.
        On<MenuItemScale9>(look.name, kPhaseFirst, [set = look.set](MenuItemScale9& item, const LayoutProperty& p) {
            if (SpriteFrame* frame = p.Frame()) (item.*set)(frame);
        });
    }
    // The size as written: the item's pictures are laid out in points already.
    On<MenuItemScale9>("contentSize", [](MenuItemScale9& item, const LayoutProperty& p) {
        if (auto v = p.Pair()) item.SetContentSize(Size{v->x, v->y});
    });
    struct Inset {
        const char* name;
        void (MenuItemScale9::*set)(float);
    };
    // Three looks with four sides each. The property name and the setter in a row must agree,
    // since nothing else checks that "normalInsetLeft" drives the left side of the normal picture.
    const Inset insets[] = {
        {"normalInsetLeft", &MenuItemScale9::setNormalInsetLeft},
        {"normalInsetTop", &MenuItemScale9::setNormalInsetTop},
        {"normalInsetRight", &MenuItemScale9::setNormalInsetRight},
        {"normalInsetBottom", &MenuItemScale9::setNormalInsetBottom},
        {"selectedInsetLeft", &MenuItemScale9::setSelectedInsetLeft},
        {"selectedInsetTop", &MenuItemScale9::setSelectedInsetTop},
        {"selectedInsetRight", &MenuItemScale9::setSelectedInsetRight},
        {"selectedInsetBottom", &MenuItemScale9::setSelectedInsetBottom},
        {"disabledInsetLeft", &MenuItemScale9::setDisabledInsetLeft},
        {"disabledInsetTop", &MenuItemScale9::setDisabledInsetTop},
        {"disabledInsetRight", &MenuItemScale9::setDisabledInsetRight},
        {"disabledInsetBottom", &MenuItemScale9::setDisabledInsetBottom},
    };
    // After the pictures they refine.
    for (const Inset& inset : insets) {
        // Scaled like the insets of a plain nine-part sprite, so 6 with a factor of 2 becomes 12.
        // The setter is copied into the handler because the table is local to this constructor.
        On<MenuItemScale9>(inset.name, kPhaseLast, [set = inset.set](MenuItemScale9& item, const LayoutProperty& p) {
            if (auto v = p.Float()) (item.*set)(*v * p.Reader().Scales().insets);
        });
    }
}

RefPtr<Node> MenuItemScale9Loader::CreateNode() {
    return MenuItemScale9::create();
}

MenuItemColorLoader::MenuItemColorLoader() {
    On<MenuItemColor>("normalcolor", [](MenuItemColor& item, const LayoutProperty& p) {
        // ReadColor4 has already logged a warning when it returns nothing, so the handler just
        // keeps the present colour.
        if (auto v = ReadColor4(p)) item.setNormalColor(*v);
    });
    On<MenuItemColor>("selectedcolor", [](MenuItemColor& item, const LayoutProperty& p) {
        if (auto v = ReadColor4(p)) item.setSelectedColor(*v);
    });
    On<MenuItemColor>("contentsize", [](MenuItemColor& item, const LayoutProperty& p) {
        // Whole numbers only and no layout scale, unlike the sizes of labels and scroll views.
        if (auto v = ReadIntSize(p)) {
            item.updateContentSize(*v);
            // Drops any scale the item had before, so that it appears at the size just written. A
            // scale applied after this handler still counts.
            item.SetScale(1.0f);
        }
    });
}

RefPtr<Node> MenuItemColorLoader::CreateNode() {
    return MenuItemColor::create();
}

ScrollViewLoader::ScrollViewLoader() {
    // Decides the axes along which the view scrolls; a word other than these three is reported and
    // changes nothing.
    On<ScrollView>("direction", [](ScrollView& view, const LayoutProperty& p) {
        if (p.Text() == "horizontal")
            view.SetDirection(ScrollView::Direction::kHorizontal);
        else if (p.Text() == "vertical")
            view.SetDirection(ScrollView::Direction::kVertical);
        else if (p.Text() == "both")
            view.SetDirection(ScrollView::Direction::kBoth);
        else
            p.Warn("\"" + std::string(p.Text()) + "\" is not \"horizontal\", \"vertical\" or \"both\"");
    });
    On<ScrollView>("clip", [](ScrollView& view, const LayoutProperty& p) {
        if (auto v = p.Bool()) view.SetClippingToBounds(*v);
    });
    On<ScrollView>("containerSize", [](ScrollView& view, const LayoutProperty& p) {
        // The size factor is handed to SizeIn, so the container size arrives already scaled and
        // must not be multiplied again.
        if (auto v = p.SizeIn(p.Reader().Scales().size)) view.SetContainerSize(*v);
    });
}

RefPtr<Node> ScrollViewLoader::CreateNode() {
    return MakeRef<ScrollView>();
}

// Replaces the usual adding of a child: the first child of a scroll view becomes its container,
// the content that is scrolled. For a node that is not a scroll view the base class adds the child
// as usual.
void ScrollViewLoader::AddChildNode(Node& node, Node& child, int zOrder, const LayoutProperty& where) {
    auto* view = dynamic_cast<ScrollView*>(&node);
    if (!view) {
        NodeLoader::AddChildNode(node, child, zOrder, where);
        return;
    }
    // True only while the view still has the empty container it made itself. Once a child has
    // taken that place, a further child is reported and dropped instead of pushing out the first.
    if (!view->HasOwnEmptyContainer()) {
        where.Warn("a scroll view holds one content node; this one is left out");
        return;
    }
    // The z order is not passed on, since a single content node has no siblings here to be ordered
    // against.
    view->SetContainer(&child);
}

RefPtr<Node> PagedScrollViewLoader::CreateNode() {
    return MakeRef<PagedScrollView>();
}

void RegisterStandardLoaders(NodeLoaderLibrary& library) {
    // The parameter gives up its reference when the lambda returns, so the library must hold one
    // of its own for the loader to live on.
    auto add = [&library](const char* name, RefPtr<NodeLoader> loader) {
        library.RegisterNodeLoader(name, loader.Get());
    };
    // The names are the keys under which the library finds a loader. A new standard loader needs a
    // line here besides its class, because this list is what ties the two together.
    add("Node", MakeRef<NodeLoader>());
    add("Layer", MakeRef<LayerLoader>());
    add("LayerColor", MakeRef<LayerColorLoader>());
    add("Sprite", MakeRef<SpriteLoader>());
    add("TilingSprite", MakeRef<TilingSpriteLoader>());
    add("Scale9Sprite", MakeRef<Scale9SpriteLoader>());
    add("LabelBMFont", MakeRef<LabelBMFontLoader>());
    add("Menu", MakeRef<MenuLoader>());
    add("MenuItem", MakeRef<MenuItemLoader>());
    add("MenuItemImage", MakeRef<MenuItemImageLoader>());
    add("MenuItemScale9", MakeRef<MenuItemScale9Loader>());
    add("MenuItemColor", MakeRef<MenuItemColorLoader>());
    add("ScrollView", MakeRef<ScrollViewLoader>());
    add("PagedScrollView", MakeRef<PagedScrollViewLoader>());
}

}  // namespace engine
