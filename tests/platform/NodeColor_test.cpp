// Colour and opacity on nodes: what a node shows is its own value times what its
// ancestors pass down, each ancestor passing only while it cascades; colour layers keep
// their fill to themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"

namespace {

using engine::Color3B;
using engine::MakeRef;
using engine::Node;
using engine::RefPtr;

// Checks the opacity and colour a node shows against the values set on it and on its ancestors.
// The parameterised test builds a chain of nodes from the root down out of a Chain row, then
// compares the last node's shown and own opacity with that row. Two plain tests do the same for
// colour and for a colour layer. A row holds one cascade flag fewer than it has opacities, since
// the last node has nothing below it to pass a value to.
struct Chain {
    const char* name;
    std::vector<uint8_t> opacities;  // root first; the last is the node looked at
    std::vector<bool> cascades;      // of each node above the last
    uint8_t shown;
};

class NodeOpacity : public ::testing::TestWithParam<Chain> {};

TEST_P(NodeOpacity, TheShownOpacityMultipliesDownTheCascadingAncestors) {
    const Chain& chain = GetParam();
    std::vector<RefPtr<Node>> nodes;
    for (size_t i = 0; i < chain.opacities.size(); ++i) {
        nodes.push_back(Node::Create());
        nodes.back()->SetOpacity(chain.opacities[i]);
        if (i < chain.cascades.size()) nodes.back()->SetCascadeOpacityEnabled(chain.cascades[i]);
        // nodes[i - 1] already hangs from the chain above it when the next node joins, and the
        // vector keeps a reference to all of them until the checks are done.
        if (i > 0) nodes[i - 1]->AddChild(nodes.back().Get());
    }
    EXPECT_EQ(nodes.back()->GetDisplayedOpacity(), chain.shown);
    EXPECT_EQ(nodes.back()->GetOpacity(), chain.opacities.back()) << "the own value stays as set";
}

// Values multiply as fractions of 255: 128 under 128 shows 128 * 128 / 255 = 64, and a 255 in
// between changes nothing. The row names become part of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Chains, NodeOpacity,
                         ::testing::Values(Chain{"Alone", {128}, {}, 128},
                                           Chain{"HalfUnderOpaque", {255, 128}, {true}, 128},
                                           Chain{"HalfUnderHalf", {128, 128}, {true}, 64},
                                           Chain{"ThreeDeep", {128, 255, 128}, {true, true}, 64},
                                           Chain{"ParentKeepsItsOwn", {0, 200}, {false}, 200},
                                           // A grandparent's opacity stops at a parent that does not cascade.
                                           Chain{"StopsAtABreak", {0, 128, 255}, {true, false}, 255},
                                           Chain{"TransparentParent", {0, 255}, {true}, 0}),
                         [](const ::testing::TestParamInfo<Chain>& info) { return std::string(info.param.name); });

TEST(NodeColor, TheShownColourTintsChannelByChannel) {
    RefPtr<Node> panel = Node::Create();
    RefPtr<Node> icon = Node::Create();
    panel->AddChild(icon.Get());
    panel->SetColor(Color3B{255, 128, 0});
    icon->SetColor(Color3B{128, 255, 255});
    // Red is 128 * 255 / 255 = 128, green 255 * 128 / 255 = 128 and blue 255 * 0 / 255 = 0.
    EXPECT_EQ(icon->GetDisplayedColor(), (Color3B{128, 128, 0}));
    // The child is already attached here, so the change has to reach its shown colour without
    // adding it again.
    panel->SetCascadeColorEnabled(false);
    EXPECT_EQ(icon->GetDisplayedColor(), (Color3B{128, 255, 255}));
}

TEST(NodeColor, AColourLayersFillIsItsOwnColourAndOpacity) {
    RefPtr<engine::LayerColor> layer = engine::LayerColor::Create(engine::Color4B{255, 0, 0, 128}, 10, 10);
    // The layer's own GetColor gives a Color4B and hides the node's, so the Color3B needs the
    // qualified call.
    EXPECT_EQ(layer->Node::GetColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(layer->GetOpacity(), 128);
    EXPECT_EQ(layer->GetColor(), (engine::Color4B{255, 0, 0, 128}));
    RefPtr<Node> child = Node::Create();
    layer->AddChild(child.Get());
    EXPECT_EQ(child->GetDisplayedOpacity(), 255) << "the fill's alpha is not passed on";
    EXPECT_EQ(child->GetDisplayedColor(), engine::kWhite3B);

    RefPtr<Node> holder = Node::Create();
    holder->SetOpacity(128);
    holder->AddChild(layer.Get());
    EXPECT_EQ(layer->GetDisplayedOpacity(), 64) << "but a layer itself fades with what holds it";
}

}  // namespace
