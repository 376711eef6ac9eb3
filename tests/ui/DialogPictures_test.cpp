// The message dialogs as they look, drawn on the CPU from their node trees (no GL
// renderer here yet): over the dimmed screen the panel shows its background, its
// buttons their pictures with their captions inside, the icon its picture and the
// scroll bar its parts. The pictures stay under test-output/dialogs for a person to
// look at, with those of the slider and the resources bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiTestBed.h"
#include "platform/engine/LabelBMFont.h"
#include "support/NodePreview.h"
#include "ui/MessageDialogs.h"
#include "ui/ResourceNaming.h"
#include "ui/ResourcesUI.h"
#include "ui/SliderUI.h"
#include "ui/UICommon.h"

namespace {

using engine::MakeMenuHandler;
using engine::MakeRef;
using engine::RefPtr;
using testing_support::RgbaImage;

struct Colour {
    int r, g, b;
};

// Within a few steps of the colour: the atlas painter's fill of a frame.
::testing::AssertionResult Near(const RgbaImage& image, const engine::Point& at, Colour want) {
    const int x = static_cast<int>(at.x);
    const int y = image.height - 1 - static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return ::testing::AssertionFailure() << "off the picture";
    const uint8_t* p = image.At(x, y);
    if (std::abs(p[0] - want.r) <= 6 && std::abs(p[1] - want.g) <= 6 && std::abs(p[2] - want.b) <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << at.y << ") is " << int(p[0]) << "," << int(p[1]) << ","
                                         << int(p[2]) << ", not " << want.r << "," << want.g << "," << want.b;
}

engine::Point Centre(const engine::Node* node) {
    const engine::Rect r = node->ScreenRect();
    return engine::Point{r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f};
}

class DialogPreview : public ui_testbed::BundledUiTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        BundledUiTest::SetUp();
        UseIdiom(GetParam());
        AddMessageDialogViews(views);
        scene = MakeRef<SceneWithSubviews>();
        RefPtr<ui_testbed::TestView> screen = MakeRef<ui_testbed::TestView>("screen", engine::Size{800, 600});
        RefPtr<engine::Layer> layer = screen->ReloadNode();
        scene->PushSubview(layer.Get(), screen.Get());
        Run(scene.Get());
    }
    RgbaImage Picture(const std::string& name) {
        RgbaImage image = testing_support::PreviewNodeTree(*scene, 800, 600, 0x406040ff);
        const std::string idiom = GetParam() == DeviceMgr::kIdiomLargeScreen ? "pc" : "iphone";
        EXPECT_TRUE(testing_support::WritePng(
            std::string(VD_TEST_OUTPUT_DIR) + "/dialogs/" + name + "-" + idiom + ".png", image));
        return image;
    }
    template <class View>
    View* Open(std::unique_ptr<DialogController> model) {
        return dynamic_cast<View*>(views.ViewOf(*gDialogMgr.DoModal(std::move(model))));
    }

    RefPtr<SceneWithSubviews> scene;
};

// The atlas painter's fills of the frames (tools/gen_spriteset.py), and the screen's
// background under the dimming layer's half black.
constexpr Colour kPanel{0x2c, 0x2a, 0x48};
constexpr Colour kButton{0x4a, 0x6a, 0x9a};
constexpr Colour kDimmed{0x20, 0x30, 0x20};

TEST_P(DialogPreview, AQuestionShowsItsPanelButtonsCaptionsAndIcon) {
    auto* view = Open<DialogView_YesNo>(std::make_unique<DialogController_YesNo>(
        L"Old Place", L"Will the peasants join your army?", L"prskills/icon-mana.png", L"12"));
    ASSERT_NE(view, nullptr);
    const RgbaImage image = Picture("yes-no");
    EXPECT_TRUE(Near(image, engine::Point{4, 4}, kDimmed));
    const engine::Rect panel = view->Panel()->ScreenRect();
    EXPECT_TRUE(Near(image, engine::Point{panel.origin.x + 20, panel.origin.y + panel.size.height * 0.5f}, kPanel));
    for (const engine::MenuHandler handler :
         {MakeMenuHandler(&DialogView_YesNo::onYes), MakeMenuHandler(&DialogView_YesNo::onNo)}) {
        const engine::MenuItem* button = ui_testbed::ItemWithHandler(view->Panel(), handler);
        ASSERT_NE(button, nullptr);
        const engine::Rect r = button->ScreenRect();
        EXPECT_TRUE(Near(image, engine::Point{r.origin.x + 6, r.origin.y + 6}, kButton));
    }
    // The icon's own colour shows in its middle.
    EXPECT_FALSE(Near(image, Centre(view->IconSprite()), kPanel));
}

TEST_P(DialogPreview, ATextShowsItsLinesAndItsScrollBar) {
    iWideString body;
    for (int i = 0; i < 40; ++i) body += iWideString(L"Lorem ipsum dolor sit amet, the road goes on. ");
    auto* view = Open<DialogView_Text>(std::make_unique<DialogController_Text>(L"Chronicle", body));
    ASSERT_NE(view, nullptr);
    const RgbaImage image = Picture("text");
    ASSERT_TRUE(view->ScrollBar()->IsVisible());
    EXPECT_FALSE(Near(image, Centre(view->ScrollBar()->Thumb()), kPanel)) << "the thumb shows";
    EXPECT_FALSE(Near(image, Centre(view->ScrollBar()->UpButton()), kPanel)) << "the step button shows";
}

TEST_P(DialogPreview, AnIconNoticeShowsItsPicture) {
    auto* view = Open<DialogView_Glyph>(std::make_unique<DialogController_Glyph>(
        L"prskills/icon-mana.png", L"Magic Well", L"Your mana is restored to its fullest.", L"+10"));
    ASSERT_NE(view, nullptr);
    const RgbaImage image = Picture("icon");
    EXPECT_FALSE(Near(image, Centre(view->IconSprite()), kPanel));
    EXPECT_TRUE(Near(
        image, engine::Point{view->Panel()->ScreenRect().origin.x + 20, view->Panel()->ScreenRect().origin.y + 200},
        kPanel));
}

TEST_P(DialogPreview, TheWidgetsShowTheirValues) {
    RefPtr<engine::Node> sliderRoot =
        LoadNodeFromLayout(constructLayoutName(L"widgets/slider", true, false, true), nullptr);
    RefPtr<engine::Node> barRoot =
        LoadNodeFromLayout(constructLayoutName(L"widgets/resources-picker", true, false, true), nullptr);
    auto* slider = dynamic_cast<SliderUILayer*>(sliderRoot.Get());
    auto* bar = dynamic_cast<ResourcesUILayer*>(barRoot.Get());
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(bar, nullptr);
    slider->SetPosition(engine::Point{40, 400});
    slider->SetMax(10);
    slider->SetValue(6);
    slider->update();
    bar->SetPosition(engine::Point{40, 300});
    iMineralSet amounts;
    for (int i = 0; i < MINERAL_COUNT; ++i) amounts[i] = 1000 * i;
    bar->updateResources(amounts, false);
    bar->Button(MINERAL_GEMS)->activate();
    scene->AddChild(sliderRoot.Get(), 100);
    scene->AddChild(barRoot.Get(), 100);
    const RgbaImage image = Picture("widgets");
    // The value's bar fills six tenths of its run: its colour left of there, the track's right of it.
    const engine::Rect run = slider->Bar()->ScreenRect();
    EXPECT_TRUE(Near(image, engine::Point{run.origin.x + run.size.width * 0.5f, run.origin.y + run.size.height * 0.5f},
                     Colour{0xc0, 0xa0, 0x40}));
    const engine::Rect track = slider->Track()->ScreenRect();
    EXPECT_TRUE(Near(image,
                     engine::Point{track.origin.x + track.size.width - 10, track.origin.y + track.size.height * 0.5f},
                     Colour{0x1c, 0x1c, 0x2c}));
    EXPECT_EQ(bar->Shown(), 6) << "gold is 0 and hides";
    const engine::Rect gems = bar->Button(MINERAL_GEMS)->ScreenRect();
    EXPECT_TRUE(Near(image, engine::Point{gems.origin.x + 3, gems.origin.y + gems.size.height * 0.5f},
                     Colour{0xe0, 0xc0, 0x40}))
        << "the picked mineral's button is on";
}

INSTANTIATE_TEST_SUITE_P(Idioms, DialogPreview, ::testing::Values(DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == DeviceMgr::kIdiomLargeScreen ? "Large" : "Phone");
                         });

}  // namespace
