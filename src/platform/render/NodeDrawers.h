// How each kind of node is drawn: a table from node classes to drawing functions. A
// node is drawn by the entry of the last class registered that it is a kind of, so a
// subclass registered after its base draws its own way, and a subclass with no entry
// draws as its base. A kind of node is one registration, from anywhere that holds the
// renderer (the engine's own kinds are registered with it, the map view adds its own):
//
//   drawers.Register<engine::Sprite>([](engine::Sprite& s, DrawContext& c) { ... });
//
// An entry may also prepare its node each frame before the node's children are
// visited (a view that shows one child or another by its zoom, say). Drawers and
// preparations never add or remove nodes of the tree being drawn.
//
// Clipping is a table of its own, looked up the same way, so that a kind drawing its
// own way still clips as its base does: a node whose clip answers a rectangle (in its
// own space) shows itself and its subtree only inside it.
#pragma once

#include <functional>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"

namespace render {

class DrawContext;

class NodeDrawers {
public:
    using DrawFunction = std::function<void(engine::Node&, DrawContext&)>;
    using PrepareFunction = std::function<void(engine::Node&)>;
    using ClipFunction = std::function<std::optional<engine::Rect>(const engine::Node&)>;
    struct Entry {
        DrawFunction draw;
        PrepareFunction prepare;
    };

    template <class T>
    void Register(std::function<void(T&, DrawContext&)> draw, std::function<void(T&)> prepare = {}) {
        Entry entry;
        if (draw)
            entry.draw = [draw = std::move(draw)](engine::Node& node, DrawContext& context) {
                draw(static_cast<T&>(node), context);
            };
        if (prepare)
            entry.prepare = [prepare = std::move(prepare)](engine::Node& node) { prepare(static_cast<T&>(node)); };
        m_entries.Add(Matcher<T>(), std::move(entry));
    }
    // None from the function: that node does not clip this frame.
    template <class T>
    void RegisterClip(std::function<std::optional<engine::Rect>(const T&)> clip) {
        m_clips.Add(Matcher<T>(),
                    [clip = std::move(clip)](const engine::Node& node) { return clip(static_cast<const T&>(node)); });
    }

    // Null for a node of no registered kind (it draws nothing of its own; its
    // children still draw).
    const Entry* Find(const engine::Node& node) const { return m_entries.Find(node); }
    // Null for a node of no clipping kind.
    const ClipFunction* FindClip(const engine::Node& node) const { return m_clips.Find(node); }
    size_t Count() const { return m_entries.Size(); }

private:
    using MatchFunction = bool (*)(const engine::Node&);
    template <class T>
    static MatchFunction Matcher() {
        return [](const engine::Node& node) { return dynamic_cast<const T*>(&node) != nullptr; };
    }

    // Entries by class, the last registered match winning; found once per class.
    template <class E>
    class Table {
    public:
        void Add(MatchFunction matches, E value) {
            m_rows.emplace_back(matches, std::move(value));
            m_byClass.clear();
        }
        const E* Find(const engine::Node& node) const {
            const std::type_index cls(typeid(node));
            auto found = m_byClass.find(cls);
            if (found == m_byClass.end()) {
                int index = -1;
                for (int i = static_cast<int>(m_rows.size()) - 1; i >= 0 && index < 0; --i)
                    if (m_rows[static_cast<size_t>(i)].first(node)) index = i;
                found = m_byClass.emplace(cls, index).first;
            }
            return found->second < 0 ? nullptr : &m_rows[static_cast<size_t>(found->second)].second;
        }
        size_t Size() const { return m_rows.size(); }

    private:
        std::vector<std::pair<MatchFunction, E>> m_rows;
        mutable std::unordered_map<std::type_index, int> m_byClass;  // -1: none
    };

    Table<Entry> m_entries;
    Table<ClipFunction> m_clips;
};

}  // namespace render
