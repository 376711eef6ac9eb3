// How each kind of node is drawn: a table from node classes to drawing functions. A
// node is drawn by the entry of the last class registered that it is a kind of, so a
// subclass registered after its base draws its own way, and a subclass with no entry
// draws as its base. A kind of node is one registration:
//
//   drawers.Register<engine::Sprite>([](engine::Sprite& s, DrawContext& c) { ... });
//
// An entry may also prepare its node each frame before the node's children are
// visited (a view that shows one child or another by its zoom, say). Drawers and
// preparations never add or remove nodes of the tree being drawn.
#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Node.h"

namespace render {

class DrawContext;

class NodeDrawers {
public:
    using DrawFunction = std::function<void(engine::Node&, DrawContext&)>;
    using PrepareFunction = std::function<void(engine::Node&)>;
    struct Entry {
        std::function<bool(const engine::Node&)> matches;
        DrawFunction draw;
        PrepareFunction prepare;
    };

    template <class T>
    void Register(std::function<void(T&, DrawContext&)> draw, std::function<void(T&)> prepare = {}) {
        Entry entry;
        entry.matches = [](const engine::Node& node) { return dynamic_cast<const T*>(&node) != nullptr; };
        if (draw)
            entry.draw = [draw = std::move(draw)](engine::Node& node, DrawContext& context) {
                draw(static_cast<T&>(node), context);
            };
        if (prepare)
            entry.prepare = [prepare = std::move(prepare)](engine::Node& node) { prepare(static_cast<T&>(node)); };
        Add(std::move(entry));
    }

    // Null for a node of no registered kind (it draws nothing of its own; its
    // children still draw).
    const Entry* Find(const engine::Node& node) const;
    size_t Count() const { return m_entries.size(); }

private:
    void Add(Entry entry);

    std::vector<Entry> m_entries;
    // The entry index of each class met so far (-1: none), found once per class.
    mutable std::unordered_map<std::type_index, int> m_byClass;
};

}  // namespace render
