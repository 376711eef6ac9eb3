/*
 * Builds straight lines and slanted bands, each from one solid-colour layer. MakeLine passes a
 * line that is not upright on to MakeStrip, and the two Add functions assemble their figures from
 * MakeLine and attach them to the given parent, in whose coordinates the points are read. Nothing
 * is remembered between calls.
 */
#include "screens/BattleFieldDrawing.h"

#include <cmath>
#include <numbers>
#include <utility>

engine::RefPtr<engine::LayerColor> MakeStrip(const engine::Point& from, const engine::Point& to, float thickness,
                                             const engine::Color3B& colour) {
    engine::Point left = from, right = to;
    // Ordering the ends left to right keeps the width from going negative.
    if (right.x < left.x) std::swap(left, right);
    const float width = right.x - left.x;
    engine::RefPtr<engine::LayerColor> strip =
        engine::LayerColor::Create(engine::Color4B{colour.r, colour.g, colour.b, 255}, width, thickness);
    // Leaned about its bottom left, which stands on the left end.
    strip->SetAnchorPoint(engine::Point{0.0f, 0.0f});
    strip->SetPosition(left);
    // From (0, 0) to (40, 20) the layer is 40 wide and leans by atan2(20, 40), about 26.6 degrees.
    // With no width there is no slope to take.
    if (width > 0.0f)
        strip->SetSkewY(static_cast<float>(std::atan2(right.y - left.y, width) * 180.0 / std::numbers::pi));
    return strip;
}

engine::RefPtr<engine::LayerColor> MakeLine(const engine::Point& from, const engine::Point& to,
                                            const engine::Color3B& colour) {
    // A skew cannot give height to a layer of no width, so this case sizes its layer directly.
    if (from.x == to.x) {
        // Upright: a layer one point wide.
        const float bottom = std::min(from.y, to.y);
        engine::RefPtr<engine::LayerColor> line = engine::LayerColor::Create(
            engine::Color4B{colour.r, colour.g, colour.b, 255}, 1.0f, std::fabs(to.y - from.y));
        line->SetAnchorPoint(engine::Point{0.0f, 0.0f});
        line->SetPosition(engine::Point{from.x - 0.5f, bottom});
        return line;
    }
    return MakeStrip(engine::Point{from.x, from.y - 0.5f}, engine::Point{to.x, to.y - 0.5f}, 1.0f, colour);
}

void AddHexOutline(engine::Node& parent, const engine::Point& centre, const engine::Color3B& colour) {
    static constexpr float kCorners[6][2] = {{-20, 20}, {20, 20}, {40, 0}, {20, -20}, {-20, -20}, {-40, 0}};
    for (int i = 0; i < 6; ++i) {
        const float* a = kCorners[i];
        // The modulo joins the last corner back to the first. No two neighbouring corners share an
        // x, so each edge is a leaned strip: (20, 20) to (40, 0) leans by -45 degrees.
        const float* b = kCorners[(i + 1) % 6];
        engine::RefPtr<engine::LayerColor> edge = MakeLine(engine::Point{centre.x + a[0], centre.y + a[1]},
                                                           engine::Point{centre.x + b[0], centre.y + b[1]}, colour);
        parent.AddChild(edge.Get());
    }
}

void AddCross(engine::Node& parent, const engine::Point& centre, float length) {
    const engine::Color3B white{255, 255, 255};
    const float half = length / 2;
    for (auto line :
         {MakeLine(engine::Point{centre.x - half, centre.y}, engine::Point{centre.x + half, centre.y}, white),
          MakeLine(engine::Point{centre.x, centre.y - half}, engine::Point{centre.x, centre.y + half}, white)})
        parent.AddChild(line.Get());
}
