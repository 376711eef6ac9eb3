// Checks of a screen's picture drawn by the engine renderer off-screen: every node that
// draws something and is shown puts its pixels on the picture, all inside its own
// rectangle (as clipped by the scroll views it lies in); every node that is hidden
// (with its ancestors shown) would put pixels there when shown, so the picture holds
// none of it. Each node is judged by the picture drawn again with that one node
// hidden, or shown: what changes is its pixels. A node wholly under opaque nodes drawn
// after it (the screen below a modal view, a button's normal picture under its pressed
// one) is judged with those taken away.
//
// And the texts: each text key the screen's layout files name is shown by one of its
// labels in the current language.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/TextMgr.h"
#include "platform/FileUtils.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "platform/render/OffscreenRenderer.h"

namespace picture_checks {

// Whether the node itself draws anything (not its children).
inline bool DrawsItself(const engine::Node& node) {
    if (node.GetContentSize().width <= 0 || node.GetContentSize().height <= 0) return false;
    if (const auto* label = dynamic_cast<const engine::LabelBMFont*>(&node)) return !label->Quads().empty();
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) return sprite->GetSpriteFrame() != nullptr;
    if (dynamic_cast<const engine::Scale9Sprite*>(&node)) return true;
    if (dynamic_cast<const engine::LayerColor*>(&node)) return true;
    return false;
}

inline bool Intersect(const engine::Rect& a, const engine::Rect& b, engine::Rect& out) {
    const float x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
    const float x1 = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const float y1 = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    if (x1 <= x0 || y1 <= y0) return false;
    out = engine::Rect{engine::Point{x0, y0}, engine::Size{x1 - x0, y1 - y0}};
    return true;
}

// The part of the node's rectangle the picture can show: inside the window and the
// clipping scroll views above it; none when nothing is left.
inline std::optional<engine::Rect> ShownRect(const engine::Node& node, const engine::Rect& window) {
    engine::Rect shown;
    if (!Intersect(node.ScreenRect(), window, shown)) return std::nullopt;
    for (const engine::Node* up = node.Parent(); up; up = up->Parent()) {
        const auto* scroll = dynamic_cast<const engine::ScrollView*>(up);
        if (!scroll || !scroll->IsClippingToBounds()) continue;
        if (!Intersect(shown, scroll->ScreenRect(), shown)) return std::nullopt;
    }
    return shown;
}

inline bool SubtreeDraws(const engine::Node& node, const engine::Rect& window) {
    if (DrawsItself(node) && ShownRect(node, window)) return true;
    for (const engine::Node* child : node.Children())
        if (SubtreeDraws(*child, window)) return true;
    return false;
}

// The box of the pixels that differ, in points from the bottom left; none when equal.
inline std::optional<engine::Rect> Changed(const render::Image& a, const render::Image& b) {
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 3) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    if (x1 < 0) return std::nullopt;
    // Image rows run top down; points bottom up.
    return engine::Rect{engine::Point{float(x0), float(a.height - 1 - y1)},
                        engine::Size{float(x1 - x0 + 1), float(y1 - y0 + 1)}};
}

inline std::string Describe(const engine::Node& node) {
    std::string what = typeid(node).name();
    if (const auto* label = dynamic_cast<const engine::LabelBMFont*>(&node)) what += " \"" + label->GetString() + "\"";
    const engine::Rect r = node.ScreenRect();
    return what + " at (" + std::to_string(int(r.origin.x)) + ", " + std::to_string(int(r.origin.y)) + ") " +
           std::to_string(int(r.size.width)) + " x " + std::to_string(int(r.size.height));
}

struct Outcome {
    int shownChecked = 0;
    int hiddenChecked = 0;
    // Of those, the ones judged with the nodes over them taken away.
    int coveredChecked = 0;
};

// The nodes as the renderer draws them: a node's children below z 0, the node, the rest.
inline void CollectInDrawOrder(engine::Node& node, std::vector<engine::Node*>& order) {
    const std::vector<engine::Node*>& children = node.Children();
    size_t i = 0;
    for (; i < children.size() && children[i]->GetZOrder() < 0; ++i) CollectInDrawOrder(*children[i], order);
    order.push_back(&node);
    for (; i < children.size(); ++i) CollectInDrawOrder(*children[i], order);
}

inline bool Contains(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.origin.x <= inner.origin.x + 0.5f && outer.origin.y <= inner.origin.y + 0.5f &&
           outer.origin.x + outer.size.width >= inner.origin.x + inner.size.width - 0.5f &&
           outer.origin.y + outer.size.height >= inner.origin.y + inner.size.height - 0.5f;
}

inline bool IsUnder(const engine::Node& node, const engine::Node& ancestor) {
    for (const engine::Node* up = &node; up; up = up->Parent())
        if (up == &ancestor) return true;
    return false;
}

// The shown, opaque nodes drawn after the node (outside its subtree) whose rectangles
// hold all of the node's: a modal view's panel over the screen below it, a button's
// pressed picture over its normal one. What they cover cannot show in the picture.
inline std::vector<engine::Node*> CoversOf(const std::vector<engine::Node*>& order, const engine::Node& node,
                                           const engine::Rect& shown, const engine::Rect& window) {
    std::vector<engine::Node*> covers;
    const auto at = std::find(order.begin(), order.end(), &node);
    if (at == order.end()) return covers;
    for (auto it = at + 1; it != order.end(); ++it) {
        engine::Node* cover = *it;
        if (IsUnder(*cover, node) || !DrawsItself(*cover) || !cover->IsVisibleWithAncestors()) continue;
        if (cover->GetDisplayedOpacity() != 255 || dynamic_cast<const engine::LabelBMFont*>(cover)) continue;
        const std::optional<engine::Rect> over = ShownRect(*cover, window);
        if (over && Contains(*over, shown)) covers.push_back(cover);
    }
    return covers;
}

inline std::string DescribeAll(const std::vector<engine::Node*>& nodes) {
    std::string text;
    for (const engine::Node* node : nodes) text += (text.empty() ? "" : ", ") + Describe(*node);
    return text;
}

// Every node under the root: the shown ones that draw change the picture inside their
// rectangle when hidden; the hidden ones change it when shown. A node all under opaque
// nodes drawn after it is judged with those taken away: covered, it must still draw
// once uncovered. The picture is of the whole root at points = pixels.
inline Outcome ExpectNodesDrawInTheirRectangles(render::OffscreenRenderer& offscreen, engine::Node& root, int width,
                                                int height, const render::Image& base, const render::Rgba& background,
                                                const std::string& where) {
    Outcome outcome;
    const engine::Rect window{engine::Point{0, 0}, engine::Size{float(width), float(height)}};
    std::vector<engine::Node*> nodes;
    const auto collect = [&](auto& self, engine::Node* node) -> void {
        nodes.push_back(node);
        for (engine::Node* child : node->Children()) self(self, child);
    };
    collect(collect, &root);
    std::vector<engine::Node*> order;
    CollectInDrawOrder(root, order);
    bool failed = false;
    // The picture with the node shown or not, and the covers taken away.
    const auto render = [&](engine::Node& node, bool shown,
                            const std::vector<engine::Node*>& covers) -> std::optional<render::Image> {
        const bool was = node.IsVisible();
        node.SetVisible(shown);
        for (engine::Node* cover : covers) cover->SetVisible(false);
        std::optional<render::Image> picture = offscreen.Render(root, width, height, background);
        for (engine::Node* cover : covers) cover->SetVisible(true);
        node.SetVisible(was);
        if (!picture) {
            ADD_FAILURE() << where << ": no picture";
            failed = true;
        }
        return picture;
    };
    for (engine::Node* node : nodes) {
        if (failed) break;
        if (node == &root || !node->Parent() || !node->Parent()->IsVisibleWithAncestors()) continue;
        const bool visible = node->IsVisible();
        if (visible && (!DrawsItself(*node) || node->GetDisplayedOpacity() == 0)) continue;
        if (!visible && !SubtreeDraws(*node, window)) continue;
        const std::optional<engine::Rect> shown = ShownRect(*node, window);
        if (visible && !shown) continue;
        // The pictures with and without the node, uncovered when nothing changed.
        std::optional<render::Image> with, without;
        if (visible) {
            with = base;
            without = render(*node, false, {});
        } else {
            with = render(*node, true, {});
            without = base;
        }
        if (!with || !without) break;
        std::optional<engine::Rect> changed = Changed(*with, *without);
        std::vector<engine::Node*> covers;
        if (!changed && shown) {
            covers = CoversOf(order, *node, *shown, window);
            if (!covers.empty()) {
                with = render(*node, true, covers);
                without = render(*node, false, covers);
                if (!with || !without) break;
                changed = Changed(*with, *without);
                ++outcome.coveredChecked;
            }
        }
        const std::string uncovered = covers.empty() ? "" : " (with " + DescribeAll(covers) + " over it taken away)";
        if (!visible) {
            ++outcome.hiddenChecked;
            EXPECT_TRUE(changed) << where << ": the hidden " << Describe(*node) << " would show nothing either"
                                 << uncovered << ": its absence proves nothing";
            continue;
        }
        ++outcome.shownChecked;
        EXPECT_TRUE(changed) << where << ": " << Describe(*node) << " shows nothing" << uncovered;
        if (!changed) continue;
        const engine::Rect slack{engine::Point{shown->origin.x - 1, shown->origin.y - 1},
                                 engine::Size{shown->size.width + 2, shown->size.height + 2}};
        EXPECT_TRUE(Contains(slack, *changed))
            << where << ": " << Describe(*node) << " draws outside its rectangle" << uncovered << ", at ("
            << changed->origin.x << ", " << changed->origin.y << ") " << changed->size.width << " x "
            << changed->size.height;
    }
    return outcome;
}

// The text keys a layout file and the files it includes name.
inline void CollectTextKeys(const std::string& path, std::set<std::string>& keys) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex key("textKey=\"([A-Za-z0-9_]+)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1].str());
    const std::regex include("<Include file=\"([^\"]+)\"");
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it)
        CollectTextKeys(folder + (*it)[1].str(), keys);
}

inline void CollectLabels(const engine::Node& node, std::multiset<std::string>& texts) {
    if (const auto* label = dynamic_cast<const engine::LabelBMFont*>(&node)) texts.insert(label->GetString());
    for (const engine::Node* child : node.Children()) CollectLabels(*child, texts);
}

// Each key of the layouts (resource paths) is a label's text, in the current language.
inline void ExpectLayoutTextsShown(const engine::Node& root, const std::vector<std::string>& layouts,
                                   const std::string& where) {
    std::set<std::string> keys;
    for (const std::string& layout : layouts)
        CollectTextKeys(platform::FileUtils::Instance().FullPathForFilename(layout), keys);
    std::multiset<std::string> texts;
    CollectLabels(root, texts);
    for (const std::string& key : keys)
        EXPECT_GT(texts.count(gTextMgr[iWideString(key)].toUTF().Std()), 0u) << where << ": no label shows " << key;
}

}  // namespace picture_checks
