// The picture checks themselves, on scenes of colour layers: a node under an opaque
// node drawn after it is judged with that cover taken away, so a covered node that
// would draw passes and one that would draw nothing even uncovered still fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "PictureChecks.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/render/OffscreenRenderer.h"

namespace {

constexpr render::Rgba kBackground{48, 72, 56, 255};
constexpr int kWidth = 64, kHeight = 48;

struct Case {
    const char* name;
    // The layer under the panel: its colour, whether it is shown, whether the panel covers it.
    engine::Color4B colour;
    bool shown;
    bool covered;
    // The failure the checks must report; none when empty.
    const char* failure;
};

const engine::Color4B kRed{200, 30, 30, 255};
const engine::Color4B kAsBackground{kBackground.r, kBackground.g, kBackground.b, 255};

const Case kCases[] = {
    {"covered, draws once uncovered", kRed, true, true, ""},
    {"covered, draws nothing even uncovered", kAsBackground, true, true, "taken away)"},
    {"hidden and covered, would draw uncovered", kRed, false, true, ""},
    {"hidden and covered, would draw nothing uncovered", kAsBackground, false, true, "its absence proves nothing"},
    {"uncovered, draws nothing", kAsBackground, true, false, "shows nothing"},
};

class PictureChecks : public ::testing::TestWithParam<Case> {};

TEST_P(PictureChecks, ACoveredNodeIsJudgedUncovered) {
    std::string why;
    auto offscreen = render::OffscreenRenderer::Create(&why);
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    const Case& c = GetParam();
    engine::RefPtr<engine::Node> root = engine::Node::Create();
    engine::RefPtr<engine::LayerColor> under = engine::LayerColor::Create(c.colour, 16, 12);
    under->SetPosition(engine::Point{c.covered ? 10.0f : 40.0f, 10});
    under->SetVisible(c.shown);
    root->AddChild(under.Get());
    // The modal panel, added after: drawn over what it holds.
    engine::RefPtr<engine::LayerColor> panel = engine::LayerColor::Create(engine::Color4B{40, 40, 90, 255}, 30, 30);
    panel->SetPosition(engine::Point{4, 4});
    root->AddChild(panel.Get());

    const std::optional<render::Image> base = offscreen->Render(*root, kWidth, kHeight, kBackground);
    ASSERT_TRUE(base);
    picture_checks::Outcome outcome;
    const auto check = [&] {
        outcome = picture_checks::ExpectNodesDrawInTheirRectangles(*offscreen, *root, kWidth, kHeight, *base,
                                                                   kBackground, c.name);
    };
    if (*c.failure) {
        EXPECT_NONFATAL_FAILURE(check(), c.failure);
    } else {
        check();
    }
    EXPECT_EQ(outcome.coveredChecked, c.covered ? 1 : 0);
    EXPECT_EQ(outcome.hiddenChecked, c.shown ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureChecks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Case" + std::to_string(info.index);
                         });

}  // namespace
