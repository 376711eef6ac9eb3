// Where a node lies on the screen: positions, anchors, scales and layers that ignore
// their anchor, through nested parents; what the player can see of it; and what its
// owner attaches to it.
#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "support/EngineReset.h"

namespace {

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::RefPtr;
using engine::Size;

// Places nodes from small tables of values and compares where they land with rectangles worked out
// by hand. Place turns a Placement into a node; the tests attach it to a parent and read its
// screen rectangle, its bounding box or a converted point. The other tests cover visibility
// through ancestors, the user data pointer and the size layers take when created. The fixture
// resets the engine around each test because the director is one shared instance, and a test here
// changes its design size.
struct Placement {
    Point position;
    Size size;
    Point anchor{0.5f, 0.5f};
    float scale = 1.0f;
    // When set, the position is that of the unscaled node's lower left corner, while scaling still
    // works from the anchor.
    bool ignoreAnchor = false;
};

RefPtr<Node> Place(const Placement& p) {
    RefPtr<Node> node = Node::Create();
    node->SetPosition(p.position);
    node->SetContentSize(p.size);
    node->SetAnchorPoint(p.anchor);
    node->SetScale(p.scale);
    node->SetIgnoreAnchorPointForPosition(p.ignoreAnchor);
    return node;
}

class NodeGeometry : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ResetEngine(); }
    void TearDown() override { testing_support::ResetEngine(); }
};

// Normally the lower left corner is position - anchor * size * scale, so the 10 wide node scaled
// about its anchor starts at 50 - 0.5 * 10 * 2 = 40. Placed by its corner at 0, such a node has
// its anchor at 5, and doubling moves the corner to 5 - 10 = -5. A parent then scales and moves
// the result: 100 + 20 * 0.5 = 110.
TEST_F(NodeGeometry, TheScreenRectangleFollowsEveryAncestor) {
    struct Case {
        const char* name;
        Placement parent;
        Placement child;
        Rect expected;
    };
    // With position and anchor at zero and scale 1, this parent changes nothing, so those rows
    // test the child's placement alone.
    const Placement root{{0, 0}, {800, 600}, {0, 0}};
    const Case cases[] = {
        {"anchored in the middle", root, {{100, 50}, {40, 20}}, {{80, 40}, {40, 20}}},
        {"anchored at the bottom left", root, {{100, 50}, {40, 20}, {0, 0}}, {{100, 50}, {40, 20}}},
        {"scaled about its anchor", root, {{50, 50}, {10, 10}, {0.5f, 0.5f}, 2.0f}, {{40, 40}, {20, 20}}},
        {"placed by its corner", root, {{10, 20}, {30, 30}, {0.5f, 0.5f}, 1.0f, true}, {{10, 20}, {30, 30}}},
        {"placed by its corner, scaled about its anchor",
         root,
         {{0, 0}, {10, 10}, {0.5f, 0.5f}, 2.0f, true},
         {{-5, -5}, {20, 20}}},
        {"inside a moved parent", {{5, 5}, {100, 100}, {0, 0}}, {{10, 20}, {30, 30}, {0, 0}}, {{15, 25}, {30, 30}}},
        {"inside a scaled parent",
         {{100, 100}, {100, 100}, {0, 0}, 0.5f},
         {{20, 40}, {10, 10}, {0, 0}},
         {{110, 120}, {5, 5}}},
        {"inside a flipped parent",
         {{100, 100}, {10, 10}, {0, 0}, -1.0f},
         {{0, 0}, {10, 10}, {0, 0}},
         {{90, 90}, {10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> parent = Place(c.parent);
        RefPtr<Node> child = Place(c.child);
        parent->AddChild(child.Get());
        // The rectangle has its smallest corner as origin and a positive size even when mirrored:
        // under the flipped parent 0 to 10 maps to 100 down to 90, which gives origin 90 and width
        // 10.
        const Rect r = child->ScreenRect();
        EXPECT_FLOAT_EQ(r.origin.x, c.expected.origin.x);
        EXPECT_FLOAT_EQ(r.origin.y, c.expected.origin.y);
        EXPECT_FLOAT_EQ(r.size.width, c.expected.size.width);
        EXPECT_FLOAT_EQ(r.size.height, c.expected.size.height);

        // A screen point and the node's own space go both ways.
        const Point inside{3, 7};
        // Inside the scaled parent (3, 7) goes to (100 + 23 * 0.5, 100 + 47 * 0.5) = (111.5,
        // 123.5), and the inverse has to undo both nodes.
        const Point world = child->ConvertToWorldSpace(inside);
        const Point back = child->ConvertToNodeSpace(world);
        EXPECT_FLOAT_EQ(back.x, inside.x);
        EXPECT_FLOAT_EQ(back.y, inside.y);
    }
}

TEST_F(NodeGeometry, TheBoundingBoxIsInTheParentsSpace) {
    RefPtr<Node> parent = Place({{300, 300}, {100, 100}, {0, 0}});
    RefPtr<Node> child = Place({{10, 10}, {20, 20}, {0, 0}, 1.5f});
    parent->AddChild(child.Get());
    // The box includes the node's own scale, 20 * 1.5 = 30, but not the parent's position, which
    // the screen rectangle adds: 300 + 10 = 310.
    EXPECT_EQ(child->BoundingBox(), (Rect{{10, 10}, {30, 30}}));
    EXPECT_EQ(child->ScreenRect(), (Rect{{310, 310}, {30, 30}}));
}

TEST_F(NodeGeometry, ANodeIsSeenOnlyWhenItAndEveryAncestorAreVisible) {
    RefPtr<Node> top = Node::Create(), middle = Node::Create(), leaf = Node::Create();
    top->AddChild(middle.Get());
    middle->AddChild(leaf.Get());
    EXPECT_TRUE(leaf->IsVisibleWithAncestors());
    top->SetVisible(false);
    EXPECT_FALSE(leaf->IsVisibleWithAncestors());
    // Hiding an ancestor leaves the node's own flag alone, so showing the ancestor again is enough
    // to bring the leaf back.
    EXPECT_TRUE(leaf->IsVisible());
    top->SetVisible(true);
    leaf->SetVisible(false);
    EXPECT_FALSE(leaf->IsVisibleWithAncestors());
    EXPECT_TRUE(middle->IsVisibleWithAncestors());
}

TEST_F(NodeGeometry, UserDataIsTheOwnersAndStaysAsSet) {
    RefPtr<Node> node = Node::Create();
    EXPECT_EQ(node->GetUserData(), nullptr);
    // Declared after the node and so destroyed before it: the node may hand the pointer back but
    // must not use or free what it points to.
    int model = 7;
    node->SetUserData(&model);
    EXPECT_EQ(static_cast<int*>(node->GetUserData()), &model);
}

TEST_F(NodeGeometry, LayersTakeTheWindowsSizeAndColourLayersTheirColour) {
    // Has to come before the layers are created, since they take their size from it at creation.
    engine::Director::Instance().SetDesignSize(Size{1024, 768});
    RefPtr<engine::Layer> layer = engine::Layer::Create();
    EXPECT_EQ(layer->GetContentSize(), (Size{1024, 768}));
    EXPECT_TRUE(layer->IsIgnoreAnchorPointForPosition());
    EXPECT_FALSE(layer->IsTouchEnabled());

    RefPtr<engine::LayerColor> dim = engine::LayerColor::Create(engine::Color4B{0, 0, 0, 128});
    EXPECT_EQ(dim->GetContentSize(), (Size{1024, 768}));
    EXPECT_EQ(dim->GetColor(), (engine::Color4B{0, 0, 0, 128}));
    RefPtr<engine::LayerColor> cover = engine::LayerColor::Create(engine::Color4B{0, 0, 0, 255}, 2048, 2048);
    // The opacity and the colour's alpha are one value: setting it to 0 turns the alpha of 255
    // into 0 and leaves red, green and blue as they were.
    cover->SetOpacity(0);
    EXPECT_EQ(cover->GetContentSize(), (Size{2048, 2048}));
    EXPECT_EQ(cover->GetColor(), (engine::Color4B{0, 0, 0, 0}));
}

}  // namespace
