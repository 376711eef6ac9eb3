// Checks of a screen's picture drawn by the engine renderer off-screen: every node that
// draws something and is shown puts its pixels on the picture, all inside its own
// rectangle (as clipped by the scroll views it lies in); every node that is hidden
// (with its ancestors shown) would put pixels there when shown, so the picture holds
// none of it. Each node is judged by the picture drawn again with that one node
// hidden, or shown: what changes is its pixels.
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
};

// Every node under the root: the shown ones that draw change the picture inside their
// rectangle when hidden; the hidden ones change it when shown. The picture is of the
// whole root at points = pixels.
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
    for (engine::Node* node : nodes) {
        if (node == &root || !node->Parent() || !node->Parent()->IsVisibleWithAncestors()) continue;
        if (node->IsVisible()) {
            if (!DrawsItself(*node) || node->GetDisplayedOpacity() == 0) continue;
            const std::optional<engine::Rect> shown = ShownRect(*node, window);
            if (!shown) continue;
            node->SetVisible(false);
            const std::optional<render::Image> without = offscreen.Render(root, width, height, background);
            node->SetVisible(true);
            ++outcome.shownChecked;
            if (!without) {
                ADD_FAILURE() << where << ": no picture";
                return outcome;
            }
            const std::optional<engine::Rect> changed = Changed(base, *without);
            // A node all under others would change nothing; none of these screens has one.
            EXPECT_TRUE(changed) << where << ": " << Describe(*node) << " shows nothing";
            if (!changed) continue;
            const engine::Rect slack{engine::Point{shown->origin.x - 1, shown->origin.y - 1},
                                     engine::Size{shown->size.width + 2, shown->size.height + 2}};
            engine::Rect inside;
            const bool within = Intersect(*changed, slack, inside) && inside.size.width == changed->size.width &&
                                inside.size.height == changed->size.height;
            EXPECT_TRUE(within) << where << ": " << Describe(*node) << " draws outside its rectangle, at ("
                                << changed->origin.x << ", " << changed->origin.y << ") " << changed->size.width
                                << " x " << changed->size.height;
        } else {
            if (!SubtreeDraws(*node, window)) continue;
            // A pressed button's normal look lies under its pressed one.
            if (const auto* item = dynamic_cast<const engine::MenuItemImage*>(node->Parent());
                item && node == item->NormalImage() && item->SelectedImage() && item->SelectedImage()->IsVisible())
                continue;
            node->SetVisible(true);
            const std::optional<render::Image> with = offscreen.Render(root, width, height, background);
            node->SetVisible(false);
            ++outcome.hiddenChecked;
            if (!with) {
                ADD_FAILURE() << where << ": no picture";
                return outcome;
            }
            EXPECT_TRUE(Changed(base, *with)) << where << ": the hidden " << Describe(*node)
                                              << " would show nothing either: its absence proves nothing";
        }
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
