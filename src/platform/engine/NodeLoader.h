// A node loader makes the nodes of one class of a layout file and reads their
// properties (LayoutReader.h). Each property is read by a handler registered under its
// name; a loader of a derived class inherits its base's handlers and adds or replaces
// its own, so a custom loader is a small class that makes its node and perhaps reads a
// property or two. Handlers run in phases, and in the order the file writes them
// within a phase: pictures and fonts first (phase 0), then everything else (phase 1),
// then what refines those (phase 2: the insets of a button's pictures).
//
// LayoutProperty is what a handler gets: the property's name and text, the node's
// parent and the parsers of the value syntax (LayoutValues.h). A parser that cannot
// read the text warns (naming the file, the line, the element and the property) and
// answers nothing; the handler then leaves the node as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Color.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Size.h"
#include "platform/engine/SpriteFrame.h"

namespace engine {

class LayoutReader;

class LayoutProperty {
public:
    LayoutProperty(LayoutReader& reader, std::string_view file, int line, std::string_view element,
                   std::string_view name, std::string_view text, const Size& parentSize)
        : m_reader(reader),
          m_file(file),
          m_line(line),
          m_element(element),
          m_name(name),
          m_text(text),
          m_parentSize(parentSize) {}

    std::string_view Name() const { return m_name; }
    std::string_view Text() const { return m_text; }
    LayoutReader& Reader() const { return m_reader; }
    // What shares ("50%") refer to: the parent's size, the reader's root size for the root.
    const Size& ParentSize() const { return m_parentSize; }

    std::optional<float> Float() const;
    std::optional<int> Int() const;
    std::optional<bool> Bool() const;
    // 0 to 255.
    std::optional<uint8_t> Byte() const;
    // "x,y": coordinates, units scaled by the coefficient, shares of the parent's size.
    std::optional<Point> PointIn(float coefficient) const;
    std::optional<Size> SizeIn(float coefficient) const;
    // "x,y" or "s": plain numbers.
    std::optional<Point> Pair() const;
    // "r,g,b" with each 0 to 255.
    std::optional<Color3B> Color3() const;
    // The numbers of a comma-separated list, exactly count of them.
    bool Numbers(float* out, size_t count) const;
    // The frame of that name in the sprite-frame cache; a warning when it is not there.
    SpriteFrame* Frame() const;

    // "<file>:<line>: <element>: property "<name>": <what>" in the reader's log group.
    void Warn(const std::string& what) const;

private:
    LayoutReader& m_reader;
    std::string_view m_file;
    int m_line;
    std::string_view m_element;
    std::string_view m_name;
    std::string_view m_text;
    Size m_parentSize;
};

class NodeLoader : public Object {
public:
    using Handler = std::function<void(Node& node, const LayoutProperty& property)>;
    static constexpr int kPhaseFirst = 0;
    static constexpr int kPhaseMain = 1;
    static constexpr int kPhaseLast = 2;

    // The properties of every node: "pos", "size", "anchor", "scale", "visible", "tag",
    // "ignoreAnchor", "color", "opacity", "cascadeColor", "cascadeOpacity".
    NodeLoader();

    // A new node of the loader's class; null when it cannot be made.
    virtual RefPtr<Node> CreateNode() { return Node::Create(); }
    // Where the element's child nodes go; the node itself unless said otherwise.
    virtual void AddChildNode(Node& node, Node& child, int zOrder, const LayoutProperty& where);

    // The phase of the handler of a name, or none when the loader has none.
    std::optional<int> PhaseOf(std::string_view name) const;
    void HandleProperty(Node& node, const LayoutProperty& property) const;

protected:
    // Adds, or replaces, the handler of a name; a handler for nodes of class T warns on
    // any other node.
    void SetHandler(std::string name, int phase, Handler handler);
    template <class T>
    void On(std::string name, int phase, std::function<void(T&, const LayoutProperty&)> handler) {
        SetHandler(std::move(name), phase, [handler = std::move(handler)](Node& node, const LayoutProperty& property) {
            if (T* typed = dynamic_cast<T*>(&node))
                handler(*typed, property);
            else
                property.Warn("the node's class does not have it");
        });
    }
    template <class T>
    void On(std::string name, std::function<void(T&, const LayoutProperty&)> handler) {
        On<T>(std::move(name), kPhaseMain, std::move(handler));
    }

private:
    struct Entry {
        int phase;
        Handler handler;
    };
    std::map<std::string, Entry, std::less<>> m_handlers;
};

}  // namespace engine
