/*
 * Turns the text of a layout property into a typed value and applies it to a node through a table
 * of handlers keyed by property name. A parser that fails logs a warning and yields an empty
 * result, which the handlers test before they call a setter. The constructor fills the table with
 * the common properties; a derived loader's constructor runs after it, so what that registers
 * under the same name wins.
 */
#include "platform/engine/NodeLoader.h"

#include <string>

#include "platform/engine/LayoutReader.h"
#include "platform/engine/LayoutValues.h"
#include "platform/engine/SpriteFrameCache.h"

namespace engine {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// An empty name marks a warning about the element as a whole, so the text then goes out without
// the property prefix.
void LayoutProperty::Warn(const std::string& what) const {
    m_reader.Warn(m_file, m_line, m_element,
                  m_name.empty() ? what : "property \"" + std::string(m_name) + "\": " + what);
}

std::optional<float> LayoutProperty::Float() const {
    const std::optional<float> value = ParseLayoutFloat(m_text);
    if (!value) Warn(Quoted(m_text) + " is not a number");
    return value;
}

std::optional<int> LayoutProperty::Int() const {
    const std::optional<int> value = ParseLayoutInt(m_text);
    if (!value) Warn(Quoted(m_text) + " is not a whole number");
    return value;
}

std::optional<bool> LayoutProperty::Bool() const {
    const std::optional<bool> value = ParseLayoutBool(m_text);
    if (!value) Warn(Quoted(m_text) + " is not true or false");
    return value;
}

// Parsed as an int first so that the range can be tested before narrowing: "256" warns here, while
// a bare cast would turn it into 0.
std::optional<uint8_t> LayoutProperty::Byte() const {
    const std::optional<int> value = ParseLayoutInt(m_text);
    if (!value || *value < 0 || *value > 255) {
        Warn(Quoted(m_text) + " is not a number from 0 to 255");
        return std::nullopt;
    }
    return static_cast<uint8_t>(*value);
}

// Both halves must parse before either is resolved, so one bad half rejects the pair, and a wrong
// count ends at the same warning. The x resolves against the parent's width and the y against its
// height, with one coefficient for both.
std::optional<Point> LayoutProperty::PointIn(float coefficient) const {
    const std::vector<std::string_view> parts = SplitLayoutList(m_text);
    if (parts.size() == 2) {
        const std::optional<LayoutCoordinate> x = ParseLayoutCoordinate(parts[0]);
        const std::optional<LayoutCoordinate> y = ParseLayoutCoordinate(parts[1]);
        if (x && y)
            return Point{x->Resolve(m_parentSize.width, coefficient), y->Resolve(m_parentSize.height, coefficient)};
    }
    Warn(Quoted(m_text) + " is not two coordinates");
    return std::nullopt;
}

std::optional<Size> LayoutProperty::SizeIn(float coefficient) const {
    const std::optional<Point> point = PointIn(coefficient);
    if (!point) return std::nullopt;
    return Size{point->x, point->y};
}

std::optional<Point> LayoutProperty::Pair() const {
    float values[2];
    if (!Numbers(values, 2)) return std::nullopt;
    return Point{values[0], values[1]};
}

// The count is checked before any parsing, which keeps parts[i] in range. Values are written as
// they are read, so out may be partly filled on failure: "1,x" with a count of 2 sets out[0] to 1
// and returns false. Callers must use out only after true.
bool LayoutProperty::Numbers(float* out, size_t count) const {
    const std::vector<std::string_view> parts = SplitLayoutList(m_text);
    bool good = parts.size() == count;
    for (size_t i = 0; good && i < count; ++i) {
        const std::optional<float> value = ParseLayoutFloat(parts[i]);
        good = value.has_value();
        if (good) out[i] = *value;
    }
    if (!good) Warn(Quoted(m_text) + " is not " + std::to_string(count) + " numbers");
    return good;
}

std::optional<Color3B> LayoutProperty::Color3() const {
    const std::vector<std::string_view> parts = SplitLayoutList(m_text);
    uint8_t rgb[3] = {};
    bool good = parts.size() == 3;
    // Stops at the first bad part: "10,300,5" stores 10, fails at 300 and yields no colour.
    for (size_t i = 0; good && i < 3; ++i) {
        const std::optional<int> value = ParseLayoutInt(parts[i]);
        good = value && *value >= 0 && *value <= 255;
        if (good) rgb[i] = static_cast<uint8_t>(*value);
    }
    if (!good) {
        Warn(Quoted(m_text) + " is not a colour (three numbers from 0 to 255)");
        return std::nullopt;
    }
    return Color3B{rgb[0], rgb[1], rgb[2]};
}

SpriteFrame* LayoutProperty::Frame() const {
    SpriteFrame* frame = SpriteFrameCache::Instance().SpriteFrameByName(std::string(m_text));
    if (!frame) Warn("no sprite frame " + Quoted(m_text));
    return frame;
}

NodeLoader::NodeLoader() {
    // Without a phase argument, On registers in kPhaseMain. Positions and sizes take separate
    // coefficients from the reader's scales.
    On<Node>("pos", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.PointIn(p.Reader().Scales().position)) node.SetPosition(*v);
    });
    On<Node>("size", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.SizeIn(p.Reader().Scales().size)) node.SetContentSize(*v);
    });
    On<Node>("anchor", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.Pair()) node.SetAnchorPoint(*v);
    });
    On<Node>("scale", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.Float()) node.SetScale(*v);
    });
    On<Node>("visible", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.Bool()) node.SetVisible(*v);
    });
    On<Node>("tag", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.Int()) node.SetTag(*v);
    });
    On<Node>("ignoreAnchor", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.Bool()) node.SetIgnoreAnchorPointForPosition(*v);
    });
    On<Node>("color", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.Color3()) node.SetColor(*v);
    });
    On<Node>("opacity", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.Byte()) node.SetOpacity(*v);
    });
    On<Node>("cascadeColor", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.Bool()) node.SetCascadeColorEnabled(*v);
    });
    On<Node>("cascadeOpacity", [](Node& node, const LayoutProperty& p) {
        if (auto v = p.Bool()) node.SetCascadeOpacityEnabled(*v);
    });
}

void NodeLoader::AddChildNode(Node& node, Node& child, int zOrder, const LayoutProperty& where) {
    (void)where;
    node.AddChild(&child, zOrder);
}

// Replaces the whole entry, so a name registered again takes the new phase along with the new
// handler.
void NodeLoader::SetHandler(std::string name, int phase, Handler handler) {
    m_handlers[std::move(name)] = Entry{phase, std::move(handler)};
}

std::optional<int> NodeLoader::PhaseOf(std::string_view name) const {
    const auto found = m_handlers.find(name);
    if (found == m_handlers.end()) return std::nullopt;
    return found->second.phase;
}

// A name without a handler passes silently; a caller that wants to report it can ask PhaseOf
// first.
void NodeLoader::HandleProperty(Node& node, const LayoutProperty& property) const {
    const auto found = m_handlers.find(property.Name());
    if (found != m_handlers.end()) found->second.handler(node, property);
}

}  // namespace engine
