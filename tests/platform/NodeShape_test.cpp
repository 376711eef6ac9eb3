// A node's scale per axis, skew and rotation: where its points land in its parent's
// space and on the screen, the same as the renderer places what it draws, and back.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Node.h"
#include "platform/render/NodeLook.h"
#include "support/EngineReset.h"

namespace {

using engine::Node;
using engine::Point;
using engine::RefPtr;
using engine::Size;

// Builds nodes with unequal scales, skews and rotations and checks where their points land. Make
// turns a Shape into a node; the first test compares its points with positions worked out by hand,
// the second with the renderer's transform for the same node, and also takes them to the screen
// and back. The last test covers shapes that cannot be undone. Angles are in degrees, and a
// positive rotation turns clockwise.
struct Shape {
    const char* name;
    float scaleX = 1.0f, scaleY = 1.0f;
    float skewX = 0.0f, skewY = 0.0f;
    float rotation = 0.0f;
};

RefPtr<Node> Make(const Shape& s, const Point& at, const Size& size, const Point& anchor) {
    RefPtr<Node> node = Node::Create();
    node->SetPosition(at);
    node->SetContentSize(size);
    node->SetAnchorPoint(anchor);
    node->SetScaleX(s.scaleX);
    node->SetScaleY(s.scaleY);
    node->SetSkewX(s.skewX);
    node->SetSkewY(s.skewY);
    node->SetRotation(s.rotation);
    return node;
}

class NodeShape : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ResetEngine(); }
    void TearDown() override { testing_support::ResetEngine(); }
};

TEST_F(NodeShape, PointsLandWhereKnownShapesPutThem) {
    struct Case {
        Shape shape;
        Point local;
        Point expected;  // in the parent's space, the node at (100, 50) anchored at its bottom left
    };
    // The node's position is added last. Leaning 45 degrees on x shifts x by y * tan 45, so (0,
    // 10) becomes (10, 10) and lands at (110, 60); doubled, it is (20, 20) and lands at (120, 70).
    // A quarter turn clockwise, with y pointing up, takes (10, 0) to (0, -10) and so to (100, 40).
    const Case cases[] = {
        {{"mirrored left to right", -1.0f, 1.0f}, {10, 5}, {90, 55}},
        {{"squashed to three quarters", 1.0f, 0.75f}, {10, 20}, {110, 65}},
        {{"leaned 45 degrees on x", 1, 1, 45.0f}, {0, 10}, {110, 60}},
        {{"leaned minus 45 degrees on x", 1, 1, -45.0f}, {0, 10}, {90, 60}},
        {{"leaned 45 degrees on y", 1, 1, 0, 45.0f}, {10, 0}, {110, 60}},
        {{"turned a quarter clockwise", 1, 1, 0, 0, 90.0f}, {10, 0}, {100, 40}},
        {{"turned half round", 1, 1, 0, 0, 180.0f}, {10, 5}, {90, 45}},
        {{"leaned, then doubled", 2.0f, 2.0f, 45.0f}, {0, 10}, {120, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.name);
        RefPtr<Node> node = Make(c.shape, Point{100, 50}, Size{40, 20}, Point{0, 0});
        const Point p = node->ConvertToParentSpace(c.local);
        // Sines and tangents of these angles are rounded, so the results are compared within a
        // tolerance.
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    }
}

TEST_F(NodeShape, TheNodeAndTheRendererAgreeAndTheScreenPointComesBack) {
    // The last shape mixes unequal scales, both skews and a turn, so the result depends on the
    // order in which they are applied, and node and renderer must use the same one.
    const Shape shapes[] = {
        {"plain"},
        {"mirrored", -0.5f, 0.5f},
        {"shadow", 0.5f, 0.375f, -45.0f},
        {"ray", 1.0f, 1.0f, 0.0f, 20.0f},
        {"missile", 0.5f, 0.5f, 0.0f, 0.0f, 135.0f},
        {"everything", 1.5f, -0.7f, 10.0f, -25.0f, 33.0f},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // Its scale and off-centre position count in the trip to the screen and back, but not in
        // the comparison with the renderer, which stays in the parent's space.
        RefPtr<Node> parent = Make(Shape{"parent", 2.0f, 2.0f}, Point{30, 40}, Size{200, 100}, Point{0.5f, 0.5f});
        RefPtr<Node> node = Make(shape, Point{60, 20}, Size{40, 30}, Point{0.25f, 0.75f});
        parent->AddChild(node.Get());
        const render::Affine drawn = render::LocalTransform(render::ReadGeometry(*node));
        // Three corners that do not lie on one line fix an affine transform completely; the fourth
        // point lies inside the node.
        for (const Point local : {Point{0, 0}, Point{40, 0}, Point{40, 30}, Point{7, 19}}) {
            const Point byNode = node->ConvertToParentSpace(local);
            const Point byRenderer = drawn.Apply(local);
            EXPECT_NEAR(byNode.x, byRenderer.x, 1e-3) << local.x << "," << local.y;
            EXPECT_NEAR(byNode.y, byRenderer.y, 1e-3) << local.x << "," << local.y;
            const Point back = node->ConvertToNodeSpace(node->ConvertToWorldSpace(local));
            EXPECT_NEAR(back.x, local.x, 1e-3);
            EXPECT_NEAR(back.y, local.y, 1e-3);
        }
    }
}

TEST_F(NodeShape, ANodeWithoutAnInverseSendsEveryPointToItsOrigin) {
    // Both shapes flatten the node onto a line, so many local points share one place. With no
    // width, x is lost; leaned 45 degrees both ways, (1, 0) and (0, 1) both go to (1, 1), and the
    // determinant is 1 - 1 * 1 = 0.
    for (const Shape& shape : {Shape{"no width", 0.0f, 1.0f}, Shape{"leaned flat", 1, 1, 45.0f, 45.0f}}) {
        SCOPED_TRACE(shape.name);
        RefPtr<Node> node = Make(shape, Point{10, 10}, Size{20, 20}, Point{0.5f, 0.5f});
        const Point p = node->ConvertToNodeSpace(Point{123, 45});
        // Compared exactly, since the origin is a fixed answer here and not the result of dividing
        // by a determinant of zero.
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
}

}  // namespace
